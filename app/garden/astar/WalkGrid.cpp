/*
 * Holds the state of each cell and derives neighbours and connected regions from it. Every real
 * change raises a version number; the region labels remember the version they were built from and
 * are rebuilt by the first reachability question that finds them outdated. Neighbour listing and
 * region labelling share one edge-neighbour rule, so they agree on which cells touch.
 */
#include "app/garden/astar/WalkGrid.h"

#include <charconv>

namespace app {

WalkGrid::WalkGrid() : m_state(CELL_COUNT, State::Missing) {}

StaggeredCell WalkGrid::cellOfKey(const std::string& key) {
    const auto bar = key.find('_');
    if (bar == std::string::npos) return {};
    StaggeredCell c;
    const char* end = key.data() + key.size();
    auto col = std::from_chars(key.data(), key.data() + bar, c.col);
    auto row = std::from_chars(key.data() + bar + 1, end, c.row);
    // Each number must fill its whole side of the bar: "12_7" gives {12, 7}, while "12_" and
    // "12_7x" give {0, 0}, even though the column was already parsed.
    if (col.ec != std::errc{} || col.ptr != key.data() + bar || row.ec != std::errc{} || row.ptr != end) return {};
    return c;
}

void WalkGrid::makeAllWalkable() {
    m_state.assign(CELL_COUNT, State::Walkable);
    ++m_version;
}

void WalkGrid::markWalkable(int index) {
    // A missing cell is not created here, and a call that changes nothing leaves the version
    // alone, which spares a relabelling.
    if (!exists(index) || m_state[index] == State::Walkable) return;
    m_state[index] = State::Walkable;
    ++m_version;
}

void WalkGrid::markBlocked(int index) {
    if (index < 0 || m_state[index] == State::Blocked) return;
    m_state[index] = State::Blocked;
    ++m_version;
}

// Neighbouring rows are shifted by half a cell, so the columns depend on the row's parity. Cell
// {5, 3} has {4, 4}, {5, 2}, {4, 2}, {5, 4}; cell {5, 4} has {5, 5}, {6, 3}, {5, 3}, {6, 5}. The
// order matters: neighbors() unpacks the result by position.
std::array<int, 4> WalkGrid::edgeNeighbours(int index) {
    const StaggeredCell c = cellOf(index);
    const int w = c.col, h = c.row;
    if (h % 2 != 0)
        return {indexOf({w - 1, h + 1}), indexOf({w, h - 1}), indexOf({w - 1, h - 1}), indexOf({w, h + 1})};
    return {indexOf({w, h + 1}), indexOf({w + 1, h - 1}), indexOf({w, h - 1}), indexOf({w + 1, h + 1})};
}

void WalkGrid::neighbors(int index, bool flying, Neighbours& out) const {
    out.count = 0;
    const auto [downLeft, upRight, upLeft, downRight] = edgeNeighbours(index);
    const bool dl = jugeNeighbor(downLeft, flying), ur = jugeNeighbor(upRight, flying);
    const bool ul = jugeNeighbor(upLeft, flying), dr = jugeNeighbor(downRight, flying);
    if (dl) out.cells[out.count++] = downLeft;
    if (ur) out.cells[out.count++] = upRight;
    if (ul) out.cells[out.count++] = upLeft;
    if (dr) out.cells[out.count++] = downRight;
    const StaggeredCell c = cellOf(index);
    auto corner = [&](StaggeredCell cell, bool flankA, bool flankB) {
        const int i = indexOf(cell);
        // Both flanks must be enterable, so a walk cannot cut past a blocked cell's corner: the
        // left cell needs down-left and up-left. When flying, the flanks need only exist.
        if (flankA && flankB && jugeNeighbor(i, flying)) out.cells[out.count++] = i;
    };
    corner({c.col - 1, c.row}, dl, ul);      // left
    corner({c.col, c.row + 2}, dl, dr);      // down
    corner({c.col, c.row - 2}, ur, ul);      // up
    corner({c.col + 1, c.row}, ur, dr);      // right
}

// Flood fill from each walkable cell that has no label yet. It is const because it only refreshes
// the mutable labels. An explicit stack avoids deep recursion on a grid of 192 * 546 = 104832
// cells.
void WalkGrid::labelRegions() const {
    // A corner move needs both flanking edge cells walkable, so edge moves alone decide
    // which cells are connected.
    m_region.assign(CELL_COUNT, -1);
    std::vector<int> stack;
    int label = 0;
    for (int seed = 0; seed < CELL_COUNT; ++seed) {
        if (m_state[seed] != State::Walkable || m_region[seed] >= 0) continue;
        m_region[seed] = label;
        stack.push_back(seed);
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            for (int next : edgeNeighbours(cell))
                if (next >= 0 && m_state[next] == State::Walkable && m_region[next] < 0) {
                    // Labelled when pushed, not when popped, so no cell enters the stack twice.
                    m_region[next] = label;
                    stack.push_back(next);
                }
        }
        ++label;
    }
    m_regionVersion = m_version;
}

bool WalkGrid::mayReach(int start, int goal) const {
    if (start < 0 || goal < 0) return false;
    // Comes before the walkable test, so a blocked cell still reaches itself.
    if (start == goal) return true;
    if (!couldCross(goal)) return false;
    // Needed before any label is read below; the initial version, all bits set, forces the first
    // labelling.
    if (m_regionVersion != m_version) labelRegions();
    if (couldCross(start)) return m_region[start] == m_region[goal];
    // A blocked start is left through its walkable edge neighbours.
    for (int next : edgeNeighbours(start))
        if (next >= 0 && couldCross(next) && m_region[next] == m_region[goal]) return true;
    return false;
}

}  // namespace app
