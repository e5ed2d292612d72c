/*
 * Snaps the goal and then the start to grid cells, has the shared A* connect them, and turns the
 * resulting cells into way points. A request fails with nullopt when either end has no existing
 * cell or the search finds nothing.
 */
#include "app/garden/astar/PathFinder.h"

#include <cmath>
#include <limits>

namespace app {

namespace {
constexpr float STEP = mapcoords::HALF_TILE_WIDTH;  // 45

int cellAt(float col, float row) {
    // The cast truncates, so callers pass whole numbers; a position off the grid gives NO_CELL.
    return WalkGrid::indexOf({static_cast<int>(col), static_cast<int>(row)});
}
}  // namespace

engine::Vec2 PathFinder::calculatePoint(StaggeredCell c) { return {STEP * c.col, STEP * c.row}; }

int PathFinder::find_(const engine::Vec2& point, const WalkGrid& cells, bool flying) {
    const float col = point.x / STEP, row = point.y / STEP;
    int best = WalkGrid::NO_CELL;
    float bestDistance = std::numeric_limits<float>::max();
    // On a grid line floor and ceil agree and the same cell is tried twice, harmlessly. For x =
    // 100, col is 2.22 and columns 2 and 3 are tried.
    for (float c : {std::floor(col), std::ceil(col)})
        for (float r : {std::floor(row), std::ceil(row)}) {
            const int cell = cellAt(c, r);
            if (!cells.jugeNeighbor(cell, flying)) continue;
            const float dx = c * STEP - point.x, dy = r * STEP - point.y;
            // Strict comparison: on a tie the first candidate stays, so the lower column wins,
            // then the lower row.
            if (dx * dx + dy * dy < bestDistance) {
                bestDistance = dx * dx + dy * dy;
                best = cell;
            }
        }
    return best;
}

int PathFinder::findClosetBlock(const engine::Vec2& point, const WalkGrid& cells, bool flying) {
    // An exact point returns its cell without asking whether it may be entered, so a walk can
    // start on a blocked cell. Only points between cells are moved to an enterable one.
    if (std::fmod(point.x, STEP) == 0.f && std::fmod(point.y, STEP) == 0.f)
        return cellAt(point.x / STEP, point.y / STEP);
    return find_(point, cells, flying);
}

int PathFinder::findBeginBlock(const engine::Vec2& point, const WalkGrid& cells, bool flying,
                               const Path* previousPath) {
    if (previousPath && !previousPath->getWayPoints().empty())
        return findClosetBlock(previousPath->currentWayPoint(), cells, flying);
    return findClosetBlock(point, cells, flying);
}

std::optional<Path> PathFinder::calculate(const engine::Vec2& startPoint, const engine::Vec2& goalPoint,
                                          const WalkGrid& cells, bool flying, const Path* previousPath) {
    const int goal = findClosetBlock(goalPoint, cells, flying);
    // Without a goal cell the start counts as missing too.
    const int start = goal == WalkGrid::NO_CELL ? WalkGrid::NO_CELL
                                                : findBeginBlock(startPoint, cells, flying, previousPath);
    // The exact branch can return a cell that is still missing from the grid, hence the checks on
    // both ends.
    if (start == WalkGrid::NO_CELL || !cells.exists(start) || !cells.exists(goal)) return std::nullopt;
    auto found = m_astar.path(cells, start, goal, false, flying);
    if (!found || found->empty()) return std::nullopt;
    Path path;
    for (int cell : *found) path.addWayPoint(mapcoords::pathGridPoint(WalkGrid::cellOf(cell)));
    // The list therefore has one more point than the path has cells; a caller that wants only
    // cells removes the last one, as PathfindManager::getPath does.
    path.addWayPoint(goalPoint);
    return path;
}

}  // namespace app
