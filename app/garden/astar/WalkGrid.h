// The walk grid: one record per staggered cell of the 192 x 546 map, walkable
// or blocked, plus the cells' neighbour rule.
//
// A cell exists once the garden has initialised the grid (or an element has
// blocked it); before that no path can be found. Cells are indexed
// (row - 1) * 192 + (col - 1). Blocking goes through PathfindManager (which
// drops the cached paths that cross the cell); freeing only marks the cell.
//
// Connected regions of walkable cells are labelled on demand after any
// change, so that an unreachable goal is known without a search.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/garden/base/MapCoordinates.h"

namespace app {

class WalkGrid {
public:
    static constexpr int COLUMNS = GardenConfig::width;
    static constexpr int ROWS = GardenConfig::height;
    static constexpr int CELL_COUNT = COLUMNS * ROWS;
    static constexpr int NO_CELL = -1;

    /// Up to eight neighbours, in the order of the neighbour rule.
    struct Neighbours {
        std::array<int, 8> cells{};
        int count = 0;
    };

    WalkGrid();

    [[nodiscard]] static constexpr bool contains(StaggeredCell c) { return mapcoords::isInGrid(c); }
    /// The cell's index, or NO_CELL outside the grid.
    [[nodiscard]] static constexpr int indexOf(StaggeredCell c) {
        return contains(c) ? (c.row - 1) * COLUMNS + (c.col - 1) : NO_CELL;
    }
    [[nodiscard]] static constexpr StaggeredCell cellOf(int index) { return {index % COLUMNS + 1, index / COLUMNS + 1}; }
    /// "col_row".
    [[nodiscard]] static std::string keyOf(StaggeredCell c) { return GardenConfig::pathCellKey(c.col, c.row); }
    /// The cell a key names; {0, 0} for a key that is not "col_row".
    [[nodiscard]] static StaggeredCell cellOfKey(const std::string& key);

    [[nodiscard]] bool exists(int index) const { return index >= 0 && m_state[index] != State::Missing; }
    [[nodiscard]] bool couldCross(int index) const { return index >= 0 && m_state[index] == State::Walkable; }
    /// An existing cell that may be entered (any existing cell when flying).
    [[nodiscard]] bool jugeNeighbor(int index, bool flying) const {
        return flying ? exists(index) : couldCross(index);
    }

    /// Every cell of the grid exists and is walkable.
    void makeAllWalkable();
    /// Marks an existing cell walkable (freeing never invalidates a path found before).
    void markWalkable(int index);
    /// Creates or overwrites the cell as blocked.
    void markBlocked(int index);

    /// The neighbour rule: the four edge neighbours, then each corner cell whose two flanking
    /// edge neighbours are both walkable.
    void neighbors(int index, bool flying, Neighbours& out) const;

    /// Whether a walk from `start` (which may itself be blocked) can reach `goal`.
    [[nodiscard]] bool mayReach(int start, int goal) const;

    /// Raised by every change of a cell.
    [[nodiscard]] uint64_t version() const { return m_version; }

private:
    enum class State : uint8_t { Missing, Walkable, Blocked };
    /// The four edge neighbours (down-left, up-right, up-left, down-right), NO_CELL off the grid.
    static std::array<int, 4> edgeNeighbours(int index);
    void labelRegions() const;

    std::vector<State> m_state;
    uint64_t m_version = 0;
    mutable std::vector<int32_t> m_region;  // region label of walkable cells, -1 otherwise
    mutable uint64_t m_regionVersion = ~uint64_t{0};
};

}  // namespace app
