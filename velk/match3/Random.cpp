/*
 * One seed is stretched by splitmix64 into four state words per stream; each stream then steps
 * alone, and a bounded draw scales the top 32 bits of a step.
 */
#include "velk/match3/Random.h"

namespace velk::match3 {

namespace {
constexpr uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

uint64_t Xoshiro256::next() {
    const uint64_t result = rotl(m_s[1] * 5, 7) * 9;
    // Saved now because the xors below overwrite m_s[1].
    const uint64_t t = m_s[1] << 17;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = rotl(m_s[3], 45);
    return result;
}

uint32_t Xoshiro256::below(uint32_t bound) {
    if (bound == 0) return 0;
    // Lemire: the high half of a 32 x 32 product, rejecting the few low halves that would bias it.
    uint64_t product = (next() >> 32) * bound;
    auto low = static_cast<uint32_t>(product);
    if (low < bound) {
        // Equals 2^32 mod bound: for bound 6 it is 4, so low halves 0 to 3 are redrawn.
        const uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
        while (low < threshold) {
            product = (next() >> 32) * bound;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

Streams::Streams(uint64_t seed) {
    uint64_t mix = seed;
    // Streams take four outputs each in enum order, so an appended one leaves earlier states
    // unchanged.
    for (auto& stream : m_streams) {
        std::array<uint64_t, 4> state{};
        for (auto& word : state) word = splitmix64(mix);
        stream = Xoshiro256(state);
    }
}

}  // namespace velk::match3
