// The one clock of the game, owned by the game: "now" in seconds since the
// epoch and the strictly increasing time stamp. By default the wall-clock
// epoch is read once and then moved only by the director's virtual clock, so
// timers and "now" agree and a test that steps the director moves "now" by
// exactly that much; a test may replace the source outright.
//
// Game code reads it through utils::now(), utils::getTimeStamp() and the day
// keys of utils, which forward to the current game's clock.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class Director;
}

namespace app {

class GameClock {
public:
    using EpochSource = std::function<double()>;

    /// Seconds since the epoch (with fraction).
    [[nodiscard]] double now();
    /// Seconds since the epoch x 10,000, whole; never at or below the last one given.
    [[nodiscard]] int64_t getTimeStamp();
    /// Replaces the source (tests); an empty function restores the engine-backed one.
    void setSource(EpochSource epochSeconds) { m_source = std::move(epochSeconds); }
    /// Forgets the last stamp given.
    void resetTimeStamp() { m_lastStamp = 0; }

private:
    double engineNow();

    EpochSource m_source;
    int64_t m_lastStamp = 0;
    // The engine-backed clock's anchor; a new director (tests make one each) takes a new one.
    const engine::Director* m_director = nullptr;  // key only, never dereferenced
    double m_anchorEpoch = 0.0;
    double m_anchorTotal = 0.0;
};

}  // namespace app
