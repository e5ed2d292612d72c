// The one clock of the game, owned by the game: "now" in seconds since the
// epoch and the strictly increasing time stamp.
//
// Game time follows the wall clock, whatever the frames do: after a stalled
// loop, a sleep or a suspend, "now" has moved by the whole gap, so lives refill,
// income is credited and the day changes in the same run. Only the director's
// frame delta (animations, actions, timers) is capped per frame; it is not this
// clock. A wall clock set back inside a run is not followed: a monotonic clock
// carries time on from the last value until the wall clock passes it again, so
// "now" never runs backwards within a run. A new run starts from the wall clock.
//
// Tests give virtual wall and monotonic sources (setTimeSources), or replace
// "now" outright (setSource). Game code reads it through utils::now(),
// utils::getTimeStamp() and the day keys of utils, which forward to the current
// game's clock.
#pragma once

#include <cstdint>
#include <functional>

namespace app {

class GameClock {
public:
    using EpochSource = std::function<double()>;

    /// What the clock reads: the wall clock (seconds since the epoch) and a monotonic
    /// clock (seconds from any fixed point; must never go back).
    struct TimeSources {
        EpochSource wall;
        std::function<double()> monotonic;
    };
    /// The system's wall clock and its steady clock.
    [[nodiscard]] static TimeSources systemSources();

    GameClock() : m_sources(systemSources()) {}

    /// Seconds since the epoch (with fraction); never below an earlier value of this run
    /// (unless a source replaces it outright).
    [[nodiscard]] double now();
    /// Seconds since the epoch x 10,000, whole; never at or below the last one given.
    [[nodiscard]] int64_t getTimeStamp();
    /// Replaces "now" outright (tests); an empty function goes back to the time sources.
    void setSource(EpochSource epochSeconds) { m_source = std::move(epochSeconds); }
    /// Reads these sources from now on (tests: a virtual wall and monotonic clock), starting
    /// again from their wall clock; empty members stand for the system's.
    void setTimeSources(TimeSources sources);
    /// Moves "now" on by `seconds` for the rest of the run (the developer's level bot, when
    /// the lives run out); whatever the source.
    void moveAhead(double seconds) { m_ahead += seconds; }
    /// Forgets the last stamp given.
    void resetTimeStamp() { m_lastStamp = 0; }

private:
    double followWallClock();

    EpochSource m_source;
    TimeSources m_sources;
    int64_t m_lastStamp = 0;
    bool m_started = false;     // whether m_last and m_lastMonotonic hold a reading
    double m_last = 0.0;        // the last "now" given from the sources
    double m_lastMonotonic = 0.0;
    double m_ahead = 0.0;       // moveAhead's sum
};

}  // namespace app
