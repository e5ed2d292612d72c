/*
 * Keeps the walk grid and the path cache in step as obstacles come and go, and answers walk
 * requests in node points. Blocking updates both the grid and the cache, freeing only the grid. A
 * request goes from screen position to cell, through the finder, and back from cells to screen
 * positions.
 */
#include "app/garden/astar/PathfindManager.h"

#include <cmath>

#include "app/garden/GardenWorld.h"
#include "engine/Log.h"

namespace app {

PathfindManager* PathfindManager::getInstance() {
    auto* world = GardenWorld::current();
    return world ? &world->paths() : nullptr;
}

void PathfindManager::init() { m_grid.makeAllWalkable(); }

std::vector<std::string> PathfindManager::addObstaclesBlock(const std::vector<TileIndex>& tiles) {
    std::vector<std::string> keys;
    keys.reserve(tiles.size());
    for (const TileIndex& tile : tiles) {
        const StaggeredCell cell = mapcoords::tileToCell(tile);
        const int index = WalkGrid::indexOf(cell);
        if (index != WalkGrid::NO_CELL) {
            m_grid.markBlocked(index);
            m_astar.invalidateCell(index);
        }
        // A tile off the grid blocks nothing but still gets a key, so keys and tiles match by
        // position. Freeing such a key later changes nothing.
        keys.push_back(WalkGrid::keyOf(cell));
    }
    return keys;
}

void PathfindManager::freeBlock(const std::string& key) {
    m_grid.markWalkable(WalkGrid::indexOf(WalkGrid::cellOfKey(key)));
}

std::optional<std::vector<engine::Vec2>> PathfindManager::getPath(const engine::Vec2& from, const MapPoint& to) {
    const StaggeredCell start = mapcoords::simpleScreenToStaggered(from);
    const StaggeredCell goal = mapcoords::screenToStaggered(to);
    // Calculate points are exact multiples of 45, so the finder takes these very cells and never
    // moves to a nearby one.
    auto path = m_finder.calculate(PathFinder::calculatePoint(start), PathFinder::calculatePoint(goal), m_grid, false);
    if (!path) {
        engine::logInfo("path: the target cannot be reached");
        return std::nullopt;
    }
    // Drop the goal point that calculate appended, then the start cell; each remaining
    // path-grid point becomes its cell's centre.
    auto& points = path->getWayPoints();
    points.pop_back();
    std::vector<engine::Vec2> result;
    // A path of one cell gives an empty list, not nullopt.
    for (size_t i = 1; i < points.size(); ++i) {
        // Undoes the path-grid conversion, whose y axis runs against the rows: (450, 2250) is
        // column 10, row 546 - 50 = 496. Rounding absorbs float error that a plain cast would turn
        // into the cell before.
        const StaggeredCell cell{static_cast<int>(std::lround(points[i].x / mapcoords::HALF_TILE_WIDTH)),
                                 GardenConfig::height - static_cast<int>(std::lround(points[i].y / mapcoords::HALF_TILE_WIDTH))};
        result.push_back(mapcoords::staggeredToScreen(mapcoords::cellToTile(cell)) -
                         engine::Vec2(0, mapcoords::HALF_TILE_HEIGHT));
    }
    return result;
}

}  // namespace app
