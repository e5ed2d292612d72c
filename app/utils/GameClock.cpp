#include "app/utils/GameClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace app {

GameClock::TimeSources GameClock::systemSources() {
    using namespace std::chrono;
    return {[] { return duration<double>(system_clock::now().time_since_epoch()).count(); },
            [] { return duration<double>(steady_clock::now().time_since_epoch()).count(); }};
}

void GameClock::setTimeSources(TimeSources sources) {
    TimeSources system = systemSources();
    m_sources.wall = sources.wall ? std::move(sources.wall) : std::move(system.wall);
    m_sources.monotonic = sources.monotonic ? std::move(sources.monotonic) : std::move(system.monotonic);
    m_started = false;
}

double GameClock::followWallClock() {
    const double wall = m_sources.wall();
    const double monotonic = m_sources.monotonic();
    if (!m_started) {
        m_started = true;
        m_last = wall;
    } else if (wall >= m_last) {
        // The wall clock leads: a suspend, which the monotonic clock does not count, and a
        // stalled loop are both seen whole.
        m_last = wall;
    } else {
        // Set back: carry on from the last value rather than run the game's time backwards.
        m_last += std::max(0.0, monotonic - m_lastMonotonic);
    }
    m_lastMonotonic = monotonic;
    return m_last;
}

double GameClock::now() { return (m_source ? m_source() : followWallClock()) + m_ahead; }

int64_t GameClock::getTimeStamp() {
    // Whole units: a fraction would be lost once the stamp is written as a key, and two
    // actions could then share one.
    int64_t stamp = static_cast<int64_t>(std::ceil(now() * 10000.0));
    if (stamp <= m_lastStamp) stamp = m_lastStamp + 1;
    m_lastStamp = stamp;
    return stamp;
}

}  // namespace app
