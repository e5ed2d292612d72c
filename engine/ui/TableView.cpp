/*
 * Keeps a scrolling list filled with just the cells the view shows. relayout() turns the data
 * source's count and sizes into running lengths in m_positions; refreshCells() maps the visible
 * stretch onto them, recycles live cells outside it and asks for missing ones. Reloads, inserts
 * and removals change m_live and then call relayout(), while scrolling goes straight to
 * refreshCells(). m_refreshing stops a scroll raised while cells are measured or built from
 * starting another pass. Touches are resolved against the same lengths.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "engine/input/Touch.h"

namespace engine {
namespace {

// Sets a flag for a scope, however the scope ends (a data source may throw).
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagScope() { m_flag = m_old; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

}  // namespace

std::shared_ptr<TableViewCell> TableViewCell::create() { return std::make_shared<TableViewCell>(); }

std::shared_ptr<TableView> TableView::create(DataSource dataSource, const Size& viewSize) {
    auto table = std::make_shared<TableView>();
    table->initScrollView(viewSize, nullptr);
    table->getContainer()->setContentSize(viewSize);
    table->ScrollView::setDirection(Direction::Vertical);
    table->m_dataSource = std::move(dataSource);
    return table;
}

// Clears the offset and the content size before reloading, so that relayout() does not carry a
// distance scrolled along the old axis over to the new one.
void TableView::setDirection(Direction direction) {
    if (direction == getDirection()) return;
    ScrollView::setDirection(direction);
    setContentOffset({0.f, 0.f});
    getContainer()->setContentSize(getViewSize());
    reloadData();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == m_fillOrder) return;
    m_fillOrder = order;
    reloadData();
}

// ---- cells

std::shared_ptr<TableViewCell> TableView::dequeueCell() {
    if (m_free.empty()) return nullptr;
    auto cell = m_free.front();
    m_free.erase(m_free.begin());
    return cell;
}

std::shared_ptr<TableViewCell> TableView::cellAtIndex(size_t idx) const {
    auto it = m_live.find(idx);
    return it == m_live.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::getCellsInUse() const {
    std::vector<std::shared_ptr<TableViewCell>> cells;
    cells.reserve(m_live.size());
    for (const auto& [idx, cell] : m_live) cells.push_back(cell);
    return cells;
}

void TableView::reloadData() {
    while (!m_live.empty()) recycle(m_live.begin()->first);
    relayout();
}

// Rebuilds the cell but does not measure it again: it is placed by the lengths of the last
// relayout(), so a changed size shows after the next one.
void TableView::updateCellAtIndex(size_t idx) {
    if (idx >= m_count) {
        logWarning("TableView::updateCellAtIndex: index ", idx, " is past the ", m_count, " cells");
        return;
    }
    if (m_live.count(idx)) recycle(idx);
    refreshCells();
}

// The data source must have grown by exactly one before the call: with 5 cells known it has to
// report 6, and idx may be 0 to 5, where 5 appends. Otherwise shifting the live cells could
// mismatch them, so everything is reloaded.
void TableView::insertCellAtIndex(size_t idx) {
    size_t count = m_dataSource.numberOfCells ? m_dataSource.numberOfCells(*this) : 0;
    if (idx >= count || count != m_count + 1) {
        logWarning("TableView::insertCellAtIndex: the data source has ", count, " cells, not ", m_count + 1,
                   " with one at ", idx, "; reloading");
        reloadData();
        return;
    }
    // Inserting at 2 with 1, 2 and 3 live gives 1, 3 and 4; key 2 stays empty until refreshCells()
    // asks for it. A second map avoids clashes between old and new keys.
    std::map<size_t, std::shared_ptr<TableViewCell>> shifted;
    for (auto& [i, cell] : m_live) {
        size_t to = i >= idx ? i + 1 : i;
        cell->setIdx(to);
        shifted.emplace(to, cell);
    }
    m_live = std::move(shifted);
    relayout();
}

void TableView::removeCellAtIndex(size_t idx) {
    if (idx >= m_count) {
        logWarning("TableView::removeCellAtIndex: index ", idx, " is past the ", m_count, " cells");
        return;
    }
    // The removed entry's cell has to leave first: with 2 removed, cell 3 moves to key 2, and
    // emplace() would drop it if that key were taken.
    if (m_live.count(idx)) recycle(idx);
    std::map<size_t, std::shared_ptr<TableViewCell>> shifted;
    for (auto& [i, cell] : m_live) {
        size_t to = i > idx ? i - 1 : i;
        cell->setIdx(to);
        shifted.emplace(to, cell);
    }
    m_live = std::move(shifted);
    relayout();
}

void TableView::recycle(size_t idx) {
    auto it = m_live.find(idx);
    if (it == m_live.end()) return;
    // This copy keeps the cell alive once the map entry is gone. The unhighlight and recycle
    // callbacks run before reset(), so they can still read the cell's index.
    auto cell = it->second;
    m_live.erase(it);
    if (cell == m_touchedCell) clearHighlight();
    if (m_willRecycle) guardedCall("table cell recycled", [&] { m_willRecycle(*this, *cell); });
    cell->reset();
    if (cell->getParent() == getContainer().get()) getContainer()->removeChild(cell, true);
    m_free.push_back(cell);
}

// ---- geometry

void TableView::relayout() {
    Vec2 oldOffset = getContentOffset();
    Vec2 oldMin = minContainerOffset();
    {
        FlagScope busy(m_refreshing);
        m_count = m_dataSource.numberOfCells ? m_dataSource.numberOfCells(*this) : 0;
        m_positions.assign(1, 0.f);
        m_positions.reserve(m_count + 1);
        for (size_t i = 0; i < m_count; ++i) {
            Size size = m_dataSource.cellSizeForIndex ? m_dataSource.cellSizeForIndex(*this, i) : Size();
            // Negative sizes count as 0, so m_positions never falls, which the binary search in
            // indexAtDistance() depends on. Sizes 40, 60 and 50 give 0, 40, 100, 150.
            m_positions.push_back(m_positions.back() + std::max(0.f, isVertical() ? size.height : size.width));
        }
        // Cells whose entries are gone (a reload with fewer) go back to the pool.
        while (!m_live.empty() && m_live.rbegin()->first >= m_count) recycle(m_live.rbegin()->first);

        const Size& view = getViewSize();
        float total = m_positions.back();
        getContainer()->setContentSize(isVertical() ? Size(view.width, std::max(total, view.height))
                                                    : Size(std::max(total, view.width), view.height));
        for (auto& [idx, cell] : m_live) placeCell(*cell, idx);
    }
    // With a minimum offset of -200 before and -250 after, an offset of -150 was 50 from the top
    // and becomes -200, again 50 from it.
    Vec2 offset = oldOffset;
    // A top-down table keeps its distance from the top, where its first cell is.
    if (isVertical() && m_fillOrder == VerticalFillOrder::TopDown)
        offset.y = minContainerOffset().y - (oldMin.y - oldOffset.y);
    applyOffset(clampOffset(offset));
    // Refreshes blocked while the flag was set were dropped, not queued, so one is made here.
    refreshCells();
}

// An index past the last cell gives the end of the fill. Top-down, the lower corner lies at the
// cell's end: heights 40 and 60 in a container 300 high put cell 0 at y 260 and cell 1 at 200.
Vec2 TableView::offsetFromIndex(size_t idx) const {
    idx = std::min(idx, m_count);
    float start = m_positions.empty() ? 0.f : m_positions[idx];
    if (!isVertical()) return {start, 0.f};
    if (m_fillOrder == VerticalFillOrder::BottomUp) return {0.f, start};
    float end = idx < m_count ? m_positions[idx + 1] : start;
    return {0.f, getInnerContainerSize().height - end};
}

// Needs m_count above 0, which both callers check, or m_count - 1 would wrap around. With lengths
// 0, 40, 100, distance 40 belongs to cell 1, and the far end, 100, is clamped to cell 1 as well.
size_t TableView::indexAtDistance(float distance) const {
    auto it = std::upper_bound(m_positions.begin(), m_positions.end(), distance);
    size_t idx = it == m_positions.begin() ? 0 : static_cast<size_t>(it - m_positions.begin()) - 1;
    return std::min(idx, m_count - 1);
}

size_t TableView::indexFromOffset(const Vec2& containerPoint) const {
    if (m_count == 0) return TableViewCell::INVALID_INDEX;
    float distance = !isVertical() ? containerPoint.x
                     : m_fillOrder == VerticalFillOrder::BottomUp
                         ? containerPoint.y
                         : getInnerContainerSize().height - containerPoint.y;
    if (distance < 0.f || distance > m_positions.back()) return TableViewCell::INVALID_INDEX;
    return indexAtDistance(distance);
}

void TableView::placeCell(TableViewCell& cell, size_t idx) {
    cell.setIdx(idx);
    cell.setAnchorPoint({0.f, 0.f});
    cell.setPosition(offsetFromIndex(idx));
}

void TableView::onScrolled() { refreshCells(); }

void TableView::refreshCells() {
    if (m_refreshing) return;
    FlagScope busy(m_refreshing);

    // The part of the fill that the view shows, measured from the fill's start.
    const Size& view = getViewSize();
    // The negated offset, divided by the zoom, is the container point at the view's lower left.
    // Top-down with a container 300 high, a view of 100, scale 1 and offset -200, bottom is 200
    // and top 300, so from is 0 and to is 100.
    Vec2 offset = getContentOffset();
    float scale = getZoomScale();
    float from = 0.f, to = 0.f;
    if (!isVertical()) {
        from = -offset.x / scale;
        to = from + view.width / scale;
    } else {
        float bottom = -offset.y / scale;
        float top = bottom + view.height / scale;
        if (m_fillOrder == VerticalFillOrder::BottomUp) {
            from = bottom;
            to = top;
        } else {
            float height = getInnerContainerSize().height;
            from = height - top;
            to = height - bottom;
        }
    }
    float total = m_positions.empty() ? 0.f : m_positions.back();
    if (m_count == 0 || to <= 0.f || from >= total) {
        while (!m_live.empty()) recycle(m_live.begin()->first);
        return;
    }
    from = std::max(from, 0.f);
    to = std::min(to, total);
    size_t first = indexAtDistance(from);
    // With rows of 50 and to at 100, the search lands on cell 2, which starts at 100; the step
    // back below leaves cell 1 as the last.
    size_t last = indexAtDistance(to);
    // A cell that only touches the view's far edge is not shown.
    if (last > first && m_positions[last] >= to) --last;

    // Collected first, because recycle() erases from m_live and would invalidate the loop's
    // iterator.
    std::vector<size_t> gone;
    for (const auto& [idx, cell] : m_live)
        if (idx < first || idx > last) gone.push_back(idx);
    for (size_t idx : gone) recycle(idx);

    for (size_t idx = first; idx <= last; ++idx) {
        if (m_live.count(idx)) continue;
        std::shared_ptr<TableViewCell> cell;
        if (m_dataSource.cellAtIndex) cell = m_dataSource.cellAtIndex(*this, idx);
        // An index left without a cell stays out of m_live, so the next refresh that shows it asks
        // again.
        if (!cell) {
            logWarning("TableView: the data source gave no cell for index ", idx);
            continue;
        }
        bool liveElsewhere = std::any_of(m_live.begin(), m_live.end(), [&](const auto& e) { return e.second == cell; });
        if (liveElsewhere) {
            logWarning("TableView: the data source gave the cell of index ", cell->getIdx(), " for index ", idx);
            continue;
        }
        std::erase(m_free, cell);  // handed back without dequeueCell
        placeCell(*cell, idx);
        if (cell->getParent() != getContainer().get()) {
            if (cell->getParent()) cell->removeFromParent(false);
            getContainer()->addChild(cell);
        }
        m_live.emplace(idx, cell);
    }
}

// ---- touches

size_t TableView::indexAtWorldPoint(const Vec2& worldPoint) const {
    if (!isPointInView(worldPoint)) return TableViewCell::INVALID_INDEX;
    return indexFromOffset(getContainer()->convertToNodeSpace(worldPoint));
}

void TableView::clearHighlight() {
    // Emptying the member before the callback means a callback that reloads the table does not
    // raise it twice.
    auto cell = std::move(m_touchedCell);
    m_touchedCell = nullptr;
    if (cell && m_unhighlight) guardedCall("table cell unhighlighted", [&] { m_unhighlight(*this, *cell); });
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    if (!isDragging()) {
        clearHighlight();  // a second finger: a pinch, not a tap
        return true;
    }
    if (auto cell = cellAtIndex(indexAtWorldPoint(touch->getLocation()))) {
        m_touchedCell = cell;
        if (m_highlight) guardedCall("table cell highlighted", [&] { m_highlight(*this, *cell); });
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    if (m_touchedCell && (isTouchMoved() || !isDragging())) clearHighlight();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    if (auto cell = m_touchedCell) {
        // Decided before the highlight is cleared and the base class handles the release. getIdx()
        // follows a cell whose index shifted during the touch; a cell recycled meanwhile has
        // already emptied m_touchedCell.
        bool tapped = isDragging() && !isTouchMoved() && indexAtWorldPoint(touch->getLocation()) == cell->getIdx();
        clearHighlight();
        if (tapped && m_touched) guardedCall("table cell touched", [&] { m_touched(*this, *cell); });
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    clearHighlight();
    ScrollView::onTouchCancelled(touch, event);
}

}  // namespace engine
