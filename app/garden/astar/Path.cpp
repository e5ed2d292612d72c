/*
 * Keeps a cursor on a list of way points: a new list rewinds it and clears the finished flag, and
 * each advance steps on, wraps or finishes. When finished, the cursor stays on the last point.
 */
#include "app/garden/astar/Path.h"

#include "engine/Log.h"

namespace app {

void Path::setWayPoints(std::vector<engine::Vec2> points) {
    m_wayPoints = std::move(points);
    m_curWayPointIndex = 0;
    m_finished = false;
}

// The loop setting survives clearing.
void Path::clear() { setWayPoints({}); }

engine::Vec2 Path::currentWayPoint() const {
    return m_curWayPointIndex < m_wayPoints.size() ? m_wayPoints[m_curWayPointIndex] : engine::Vec2{};
}

void Path::goToNextWayPoint() {
    if (m_wayPoints.empty()) {
        engine::logWarning("Path: no waypoints to follow");
        m_finished = true;
        return;
    }
    if (m_curWayPointIndex + 1 < m_wayPoints.size()) {
        ++m_curWayPointIndex;
    } else if (m_isLoop) {
        m_curWayPointIndex = 0;
    } else {
        m_finished = true;
    }
}

bool Path::isArrivedCurrentPoint(const engine::Vec2& point) const {
    if (m_wayPoints.empty()) return false;
    const engine::Vec2 d = point - currentWayPoint();
    // Strictly less: an offset of (18, 24) gives 324 + 576 = 900 and has not arrived.
    return d.x * d.x + d.y * d.y < WayPointSeekDistSq;
}

}  // namespace app
