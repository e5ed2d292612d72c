// A* over the walk grid, with a bounded cache of the paths found.
//
// Costs are straight-line distances between the cells' path-grid points (45,
// 45 * sqrt 2 or 90 per move). The heuristic is the octile distance to the goal
// on the path grid: never above the true cost (each move covers at most its
// own octile distance) and never below the straight line, and exact on a free
// grid for the steep walks that the staggered rows make common, so the search
// keeps to the cells near the best path. The open set is a binary heap; a goal
// in another walkable region than the start is refused before any search.
//
// The cache keeps the path found for each (start, goal) pair, at most
// MAX_CACHED_PATHS of them (the oldest goes first). Blocking a cell drops
// every cached path that crosses it, so no walk goes through a building placed
// later; freeing a cell keeps the paths that went around it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/garden/astar/WalkGrid.h"

namespace app {

class AStar {
public:
    /// Cell indexes from the start to the goal, both included.
    using CellPath = std::vector<int>;
    static constexpr size_t MAX_CACHED_PATHS = 256;

    /// The path from `start` to `goal`, or nullptr when there is none. The result is shared with
    /// the cache; `ignoreCache` searches again (and stores the new result).
    std::shared_ptr<const CellPath> path(const WalkGrid& grid, int start, int goal, bool ignoreCache = false,
                                         bool flying = false);
    void clear_cached_paths();
    /// Drops every cached path through `cell` (it has just been blocked).
    void invalidateCell(int cell);
    [[nodiscard]] size_t cachedPathCount() const { return m_cache.size(); }

    /// Costs as the search adds them: fixed point, one straight move (45 points) = 2^32, so that
    /// routes of the same moves cost exactly the same and ties are real ties.
    using Cost = int64_t;
    static constexpr Cost STRAIGHT = Cost{1} << 32;
    static constexpr Cost DIAGONAL = 6074000999;  // 2^32 * sqrt 2, rounded
    /// The cost of a move between two neighbouring cells: the straight-line distance of their
    /// path-grid points (45, 45 sqrt 2 or 90 points).
    [[nodiscard]] static Cost stepCost(int a, int b);
    /// The octile distance of two cells' path-grid points: the heuristic.
    [[nodiscard]] static Cost estimateCost(int a, int b);

private:
    using Key = uint64_t;
    static Key keyOf(int start, int goal) { return (static_cast<Key>(static_cast<uint32_t>(start)) << 32) | static_cast<uint32_t>(goal); }
    std::shared_ptr<const CellPath> search(const WalkGrid& grid, int start, int goal, bool flying);
    void store(Key key, std::shared_ptr<const CellPath> path);
    void forget(Key key);

    // Search state, kept between searches; a stamp tells this search's entries from stale ones.
    std::vector<uint32_t> m_stamp;
    std::vector<Cost> m_g;
    std::vector<int> m_parent;
    std::vector<uint8_t> m_closed;
    uint32_t m_search = 0;

    std::unordered_map<Key, std::shared_ptr<const CellPath>> m_cache;
    std::deque<Key> m_order;                                // insertion order, for the bound
    std::unordered_map<int, std::vector<Key>> m_pathsThrough;  // cell -> cached paths crossing it
};

}  // namespace app
