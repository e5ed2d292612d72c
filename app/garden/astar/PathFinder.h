// Turns a walk request into an A* search on the walk grid and its result into
// a way-point list. Points here are "calculate points": (45 * col, 45 * row)
// of a cell, not path-grid points.
#pragma once

#include <optional>

#include "app/garden/astar/AStar.h"
#include "app/garden/astar/Path.h"
#include "app/garden/astar/WalkGrid.h"

namespace app {

class PathFinder {
public:
    explicit PathFinder(AStar& astar) : m_astar(astar) {}

    /// The cells' path-grid points from start to goal, then the goal point itself; nullopt when
    /// there is no path (or the goal has no cell).
    [[nodiscard]] std::optional<Path> calculate(const engine::Vec2& startPoint, const engine::Vec2& goalPoint,
                                                const WalkGrid& cells, bool flying,
                                                const Path* previousPath = nullptr);
    /// The neighbour rule of the grid.
    static void neighbors(int cell, const WalkGrid& cells, bool flying, WalkGrid::Neighbours& out) {
        cells.neighbors(cell, flying, out);
    }
    /// The start cell: the previous path's current way point when given, else findClosetBlock.
    [[nodiscard]] static int findBeginBlock(const engine::Vec2& point, const WalkGrid& cells, bool flying,
                                            const Path* previousPath);
    /// The exact cell when both coordinates divide by 45, else find_.
    [[nodiscard]] static int findClosetBlock(const engine::Vec2& point, const WalkGrid& cells, bool flying);
    /// The nearest enterable of the four cells around a point, or NO_CELL.
    [[nodiscard]] static int find_(const engine::Vec2& point, const WalkGrid& cells, bool flying);
    [[nodiscard]] static bool jugeNeighbor(int cell, const WalkGrid& cells, bool flying) {
        return cells.jugeNeighbor(cell, flying);
    }
    /// The calculate point of a cell, (45 col, 45 row).
    [[nodiscard]] static engine::Vec2 calculatePoint(StaggeredCell c);

private:
    AStar& m_astar;  // non-owning: PathfindManager owns both
};

}  // namespace app
