#include "app/utils/GameClock.h"

#include <chrono>
#include <cmath>

#include "engine/Director.h"

namespace app {

double GameClock::engineNow() {
    const engine::Director* director = engine::Director::instanceIfAlive();
    const double total = director ? director->getTotalTime() : 0.0;
    if (m_anchorEpoch == 0.0 || director != m_director) {
        using namespace std::chrono;
        m_director = director;
        m_anchorEpoch = duration<double>(system_clock::now().time_since_epoch()).count();
        m_anchorTotal = total;
    }
    return m_anchorEpoch + (total - m_anchorTotal);
}

double GameClock::now() { return m_source ? m_source() : engineNow(); }

int64_t GameClock::getTimeStamp() {
    // Whole units: a fraction would be lost once the stamp is written as a key, and two
    // actions could then share one.
    int64_t stamp = static_cast<int64_t>(std::ceil(now() * 10000.0));
    if (stamp <= m_lastStamp) stamp = m_lastStamp + 1;
    m_lastStamp = stamp;
    return stamp;
}

}  // namespace app
