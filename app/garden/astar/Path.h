// A list of way points with a cursor that a walker can follow (the garden's
// walk reads the list only). Past the last point the cursor wraps to the first
// when the path loops, else the path is finished.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/Types.h"

namespace app {

class Path {
public:
    /// A way point counts as reached within 30 points (squared: 900).
    static constexpr float WayPointSeekDistSq = 30.f * 30.f;

    void addWayPoint(const engine::Vec2& point) { m_wayPoints.push_back(point); }
    void setWayPoints(std::vector<engine::Vec2> points);
    [[nodiscard]] const std::vector<engine::Vec2>& getWayPoints() const { return m_wayPoints; }
    [[nodiscard]] std::vector<engine::Vec2>& getWayPoints() { return m_wayPoints; }
    /// Empties the list and puts the cursor back on the first point.
    void clear();

    /// The point under the cursor ((0, 0) on an empty path).
    [[nodiscard]] engine::Vec2 currentWayPoint() const;
    [[nodiscard]] bool isLastPoint() const { return m_curWayPointIndex + 1 >= m_wayPoints.size(); }
    [[nodiscard]] bool finished() const { return m_finished; }
    /// Advances the cursor; logs and stops on an empty list.
    void goToNextWayPoint();
    void setIsLoop(bool loop) { m_isLoop = loop; }
    [[nodiscard]] bool isLoop() const { return m_isLoop; }
    /// Whether `point` lies within 30 points of the current way point.
    [[nodiscard]] bool isArrivedCurrentPoint(const engine::Vec2& point) const;

private:
    std::vector<engine::Vec2> m_wayPoints;
    size_t m_curWayPointIndex = 0;  // the first point
    bool m_isLoop = false;
    bool m_finished = false;
};

}  // namespace app
