// A scroll view of many same-kind rows (or columns) built on demand: only the
// cells that show are in the content; a cell scrolled out is recycled and
// handed back by dequeueCell() to build the next one.
//
// The data source says how many cells there are, how big each is and builds
// (or refills) the cell for an index. A vertical table fills top-down (index
// 0 at the top, the default) or bottom-up; a horizontal one fills from the
// left. The content is never smaller than the view, so a short top-down table
// starts at the top of the view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {

class TableView;

/// One row of a table. Its index is set by the table; a recycled cell has INVALID_INDEX.
class TableViewCell : public Node {
public:
    static constexpr size_t INVALID_INDEX = SIZE_MAX;

    static std::shared_ptr<TableViewCell> create();

    [[nodiscard]] size_t getIdx() const { return m_idx; }
    void setIdx(size_t idx) { m_idx = idx; }
    void reset() { m_idx = INVALID_INDEX; }

private:
    size_t m_idx = INVALID_INDEX;
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    /// What the table asks of its owner. All three are needed; the table is passed in so that
    /// the functions need not hold it.
    struct DataSource {
        std::function<size_t(TableView& table)> numberOfCells;
        /// The cell's size in points; only the height (vertical) or width (horizontal) counts.
        std::function<Size(TableView& table, size_t idx)> cellSizeForIndex;
        /// A cell showing entry `idx`: usually table.dequeueCell() refilled, else a new one.
        std::function<std::shared_ptr<TableViewCell>(TableView& table, size_t idx)> cellAtIndex;
    };
    using CellCallback = std::function<void(TableView& table, TableViewCell& cell)>;

    /// A vertical top-down table of `viewSize`; call reloadData() to fill it.
    static std::shared_ptr<TableView> create(DataSource dataSource, const Size& viewSize);

    void setDataSource(DataSource dataSource) { m_dataSource = std::move(dataSource); }
    /// Horizontal lays cells out left to right; anything else is vertical.
    void setDirection(Direction direction) override;
    void setVerticalFillOrder(VerticalFillOrder order);
    [[nodiscard]] VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }

    /// Forgets every cell (they are recycled) and asks the data source again. Keeps the
    /// scroll position measured from the start of the fill (top for top-down).
    void reloadData();
    /// A recycled cell, or nullptr when there is none.
    [[nodiscard]] std::shared_ptr<TableViewCell> dequeueCell();
    /// The live cell showing `idx`, or nullptr when it is not on screen.
    [[nodiscard]] std::shared_ptr<TableViewCell> cellAtIndex(size_t idx) const;
    /// Asks the data source for the cell of `idx` again (when it is on screen).
    void updateCellAtIndex(size_t idx);
    /// The data source already counts the new entry at `idx`; the cells from `idx` on move along.
    void insertCellAtIndex(size_t idx);
    /// The data source no longer counts the entry that was at `idx`; the cells after it move back.
    void removeCellAtIndex(size_t idx);

    /// The count from the last reload, insert or remove.
    [[nodiscard]] size_t getNumberOfCells() const { return m_count; }
    /// The live cells, by index.
    [[nodiscard]] std::vector<std::shared_ptr<TableViewCell>> getCellsInUse() const;
    /// Where cell `idx` has its bottom left corner in the container.
    [[nodiscard]] Vec2 offsetFromIndex(size_t idx) const;
    /// The index of the cell under a point of the container, or INVALID_INDEX.
    [[nodiscard]] size_t indexFromOffset(const Vec2& containerPoint) const;

    /// A tap (no drag) that began and ended on the cell.
    void setCellTouchedCallback(CellCallback callback) { m_touched = std::move(callback); }
    /// A touch began on the cell / left it (drag, cancel or release).
    void setCellHighlightCallback(CellCallback callback) { m_highlight = std::move(callback); }
    void setCellUnhighlightCallback(CellCallback callback) { m_unhighlight = std::move(callback); }
    /// The cell is about to go to the reuse pool.
    void setCellWillRecycleCallback(CellCallback callback) { m_willRecycle = std::move(callback); }

protected:
    void onScrolled() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    [[nodiscard]] bool isVertical() const { return getDirection() != Direction::Horizontal; }
    /// Recounts, remeasures, resizes the content (keeping the distance from the fill's start)
    /// and places the live cells.
    void relayout();
    /// Brings the live cells in line with what the view shows.
    void refreshCells();
    void recycle(size_t idx);
    void placeCell(TableViewCell& cell, size_t idx);
    /// Along the fill: 0 at the start of cell 0.
    [[nodiscard]] size_t indexAtDistance(float distance) const;
    void clearHighlight();
    [[nodiscard]] size_t indexAtWorldPoint(const Vec2& worldPoint) const;

    DataSource m_dataSource;
    VerticalFillOrder m_fillOrder = VerticalFillOrder::TopDown;
    size_t m_count = 0;
    std::vector<float> m_positions;  // m_count + 1 running lengths from the start of the fill
    std::map<size_t, std::shared_ptr<TableViewCell>> m_live;
    std::vector<std::shared_ptr<TableViewCell>> m_free;
    std::shared_ptr<TableViewCell> m_touchedCell;
    bool m_refreshing = false;  // a data source that scrolls must not re-enter the refresh

    CellCallback m_touched;
    CellCallback m_highlight;
    CellCallback m_unhighlight;
    CellCallback m_willRecycle;
};

}  // namespace engine
