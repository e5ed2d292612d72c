/*
 * Finds routes between grid cells with A* and caches those it finds. path answers from the cache
 * or runs search, and store then files the route under its start and goal and notes that key at
 * each cell it crosses. invalidateCell uses those notes to drop just the routes through one cell.
 * The cache, its age order and the notes by cell must change together. The search arrays are
 * members reused by each search, so two searches must not overlap on one object.
 */
#include "app/garden/astar/AStar.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace app {

// Meant for a step between neighbours: a move in both column and row costs one DIAGONAL, however
// far it goes.
AStar::Cost AStar::stepCost(int a, int b) {
    const StaggeredCell ca = WalkGrid::cellOf(a), cb = WalkGrid::cellOf(b);
    const int dx = std::abs(ca.col - cb.col), dy = std::abs(ca.row - cb.row);
    return dx != 0 && dy != 0 ? DIAGONAL : (dx + dy) * STRAIGHT;
}

// Takes as many diagonals as the shorter side allows and goes straight for the rest: 5 columns and
// 2 rows cost 2 diagonals and 3 straights.
AStar::Cost AStar::estimateCost(int a, int b) {
    const StaggeredCell ca = WalkGrid::cellOf(a), cb = WalkGrid::cellOf(b);
    const Cost dx = std::abs(ca.col - cb.col), dy = std::abs(ca.row - cb.row);
    const Cost diagonals = std::min(dx, dy);
    return (std::max(dx, dy) - diagonals) * STRAIGHT + diagonals * DIAGONAL;
}

std::shared_ptr<const AStar::CellPath> AStar::path(const WalkGrid& grid, int start, int goal, bool ignoreCache,
                                                   bool flying) {
    if (start < 0 || goal < 0) return nullptr;
    const Key key = keyOf(start, goal);
    // ignoreCache skips only this lookup; a route found afterwards still replaces the stored one.
    if (!ignoreCache)
        if (auto it = m_cache.find(key); it != m_cache.end()) return it->second;
    auto found = search(grid, start, goal, flying);
    // A failed search stores nothing, so the next request searches again.
    if (found) store(key, found);
    return found;
}

std::shared_ptr<const AStar::CellPath> AStar::search(const WalkGrid& grid, int start, int goal, bool flying) {
    // Rejects an unreachable goal before any cell is expanded. Flyers skip the test, as it
    // concerns walking.
    if (!flying && !grid.mayReach(start, goal)) return nullptr;
    if (m_stamp.empty()) {
        m_stamp.assign(WalkGrid::CELL_COUNT, 0);
        m_g.assign(WalkGrid::CELL_COUNT, 0);
        m_parent.assign(WalkGrid::CELL_COUNT, WalkGrid::NO_CELL);
        m_closed.assign(WalkGrid::CELL_COUNT, 0);
    }
    // A new search number makes all older stamps stale at once, which saves clearing the arrays
    // each time.
    if (++m_search == 0) {  // the stamps wrapped: start them over
        std::fill(m_stamp.begin(), m_stamp.end(), 0);
        m_search = 1;
    }
    struct Open {
        Cost f;
        Cost g;
        int cell;
        // Lowest f first; among equal f the one nearer the goal (higher g).
        bool operator<(const Open& o) const { return f != o.f ? f > o.f : g < o.g; }
    };
    std::priority_queue<Open> open;
    // Resets a cell on its first visit in this search and tells whether it had been visited
    // before. m_g keeps its old value, so callers must test the result before trusting the cost.
    auto touch = [&](int cell) {
        if (m_stamp[cell] != m_search) {
            m_stamp[cell] = m_search;
            m_closed[cell] = 0;
            m_parent[cell] = WalkGrid::NO_CELL;
            return false;
        }
        return true;
    };
    touch(start);
    m_g[start] = 0;
    open.push({estimateCost(start, goal), 0, start});
    WalkGrid::Neighbours around;
    while (!open.empty()) {
        const Open best = open.top();
        open.pop();
        const int current = best.cell;
        // A cell reached more cheaply is pushed again and its old entry stays queued: after pushes
        // with g 30 and then 20, the 30 is dropped here.
        if (m_closed[current] || best.g > m_g[current]) continue;  // a stale entry
        if (current == goal) {
            auto result = std::make_shared<CellPath>();
            // The start has NO_CELL as parent, which ends the walk; when start and goal are equal,
            // the path is that one cell.
            for (int c = goal; c != WalkGrid::NO_CELL; c = m_parent[c]) result->push_back(c);
            std::reverse(result->begin(), result->end());
            return result;
        }
        m_closed[current] = 1;
        grid.neighbors(current, flying, around);
        for (int i = 0; i < around.count; ++i) {
            const int next = around.cells[i];
            const bool seen = touch(next);
            if (seen && m_closed[next]) continue;
            const Cost t = m_g[current] + stepCost(current, next);
            if (!seen || t < m_g[next]) {
                m_parent[next] = current;
                m_g[next] = t;
                open.push({t + estimateCost(next, goal), t, next});
            }
        }
    }
    return nullptr;
}

void AStar::store(Key key, std::shared_ptr<const CellPath> path) {
    // Dropping the old route first keeps the key from standing twice in the age order or in the
    // cell lists.
    if (m_cache.count(key)) forget(key);
    // Evicts by age of storing; a cache hit does not renew a route.
    while (m_cache.size() >= MAX_CACHED_PATHS && !m_order.empty()) {
        const Key oldest = m_order.front();
        forget(oldest);
    }
    for (int cell : *path) {
        auto& keys = m_pathsThrough[cell];
        // This key's entries are added in one run, so comparing with the last one is enough to
        // avoid duplicates when a path repeats a cell.
        if (keys.empty() || keys.back() != key) keys.push_back(key);
    }
    m_cache.emplace(key, std::move(path));
    m_order.push_back(key);
}

void AStar::forget(Key key) {
    auto it = m_cache.find(key);
    if (it == m_cache.end()) return;
    for (int cell : *it->second) {
        auto through = m_pathsThrough.find(cell);
        if (through == m_pathsThrough.end()) continue;
        auto& keys = through->second;
        keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
        // Empty lists are removed, so the index holds only cells that some cached route crosses.
        if (keys.empty()) m_pathsThrough.erase(through);
    }
    // Erased only after the loop, which still reads the path through this iterator.
    m_cache.erase(it);
    m_order.erase(std::remove(m_order.begin(), m_order.end(), key), m_order.end());
}

void AStar::invalidateCell(int cell) {
    auto through = m_pathsThrough.find(cell);
    if (through == m_pathsThrough.end()) return;
    const std::vector<Key> keys = through->second;  // forget() edits the list
    for (Key key : keys) forget(key);
}

// All three are emptied together, or the index would name routes that are gone. The search arrays
// can stay, as their stamps expire by themselves.
void AStar::clear_cached_paths() {
    m_cache.clear();
    m_order.clear();
    m_pathsThrough.clear();
}

}  // namespace app
