// The garden's walk grid and path search, one per garden world: the element
// registry blocks and frees cells, the characters ask for paths.
//
// init() makes every cell of the 192 x 546 grid walkable (the garden runs it on
// each entry); cells blocked by elements are then blocked again by them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/garden/astar/AStar.h"
#include "app/garden/astar/PathFinder.h"
#include "app/garden/astar/WalkGrid.h"

namespace app {

class PathfindManager {
public:
    /// The current garden world's grid; nullptr while no garden world stands.
    static PathfindManager* getInstance();

    PathfindManager() : m_finder(m_astar) {}
    PathfindManager(const PathfindManager&) = delete;
    PathfindManager& operator=(const PathfindManager&) = delete;

    void init();
    /// Blocks the cell of each tile index, in order, and returns their keys (repeats kept).
    /// Cached paths through a blocked cell are dropped.
    std::vector<std::string> addObstaclesBlock(const std::vector<TileIndex>& tiles);
    /// Marks the cell of a key walkable again (the element registry, when no element blocks it).
    void freeBlock(const std::string& key);

    /// The cells after the start up to the goal, each as its centre's node point; nullopt (logged)
    /// when there is no path. `from` is a node point, `to` a map point.
    [[nodiscard]] std::optional<std::vector<engine::Vec2>> getPath(const engine::Vec2& from, const MapPoint& to);

    [[nodiscard]] WalkGrid& getBlocks() { return m_grid; }
    [[nodiscard]] const WalkGrid& getBlocks() const { return m_grid; }
    [[nodiscard]] AStar& getAStar() { return m_astar; }

    [[nodiscard]] static StaggeredCell screenToStaggered(const MapPoint& p) { return mapcoords::screenToStaggered(p); }
    [[nodiscard]] static engine::Vec2 staggeredToScreen(const TileIndex& t) { return mapcoords::staggeredToScreen(t); }
    [[nodiscard]] static StaggeredCell simpleScreenToStaggered(const engine::Vec2& nodePoint) {
        return mapcoords::simpleScreenToStaggered(nodePoint);
    }
    /// Nothing to stop: the grid goes with its world.
    void onExit() {}

private:
    WalkGrid m_grid;
    AStar m_astar;
    PathFinder m_finder;
};

}  // namespace app
