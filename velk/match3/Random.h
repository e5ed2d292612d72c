// The board's own random numbers: xoshiro256** streams seeded through
// splitmix64, one per domain, so that a draw in one domain never shifts another.
// Bounded draws use Lemire's multiply-and-reject; no floating point anywhere.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velk::match3 {

/// What a stream is drawn for. The order is part of the seeding: append, never reorder.
enum class Stream : uint8_t { Refill, Shuffle, Specials, Bonus, Spawn, Hooks, Count };

class Xoshiro256 {
public:
    Xoshiro256() = default;
    explicit Xoshiro256(const std::array<uint64_t, 4>& state) : m_s(state) {}

    uint64_t next();
    /// A whole number in [0, bound); 0 when bound is 0.
    uint32_t below(uint32_t bound);

    [[nodiscard]] const std::array<uint64_t, 4>& state() const { return m_s; }
    bool operator==(const Xoshiro256&) const = default;

private:
    std::array<uint64_t, 4> m_s{};
};

/// The splitmix64 step: advances `state` and gives the next output.
uint64_t splitmix64(uint64_t& state);

/// One generator per `Stream`, all from one seed.
class Streams {
public:
    Streams() = default;
    explicit Streams(uint64_t seed);

    Xoshiro256& operator[](Stream s) { return m_streams[static_cast<size_t>(s)]; }
    const Xoshiro256& operator[](Stream s) const { return m_streams[static_cast<size_t>(s)]; }
    bool operator==(const Streams&) const = default;

private:
    std::array<Xoshiro256, static_cast<size_t>(Stream::Count)> m_streams{};
};

}  // namespace velk::match3
