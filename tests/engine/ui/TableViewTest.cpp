/*
 * Fills a TableView from a list of strings and checks which cells are live, where they stand and
 * what they show. The table asks the data source for counts, sizes and cells, and the source reads
 * the fixture's entries at that moment, so a case edits the entries first and then tells the
 * table. Cells that leave the view go back for reuse, and a counter of newly made ones shows
 * whether that works. A shared check compares the live cells with the entries and the scroll
 * offset after each change.
 */
#include "engine/ui/TableView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/Input.h"

using namespace engine;
using testing_support::drag;
using testing_support::tapPoint;

namespace {

// A cell that remembers which entry it was last filled with.
class TextCell : public TableViewCell {
public:
    std::string shown;
};

class TableViewTest : public testing_support::EngineTest {
protected:
    static constexpr float CELL = 50.f;

    // Adds entries and puts an empty table in the scene; the caller still has to call reloadData.
    // The data source refers to this fixture, so the entries must outlive any use of the table.
    std::shared_ptr<TableView> makeTable(size_t count, const Size& viewSize = {400, 300}) {
        for (size_t i = 0; i < count; ++i) entries.push_back("entry " + std::to_string(i));
        TableView::DataSource source;
        source.numberOfCells = [this](TableView&) { return entries.size(); };
        source.cellSizeForIndex = [](TableView&, size_t) { return Size(CELL, CELL); };
        source.cellAtIndex = [this](TableView& table, size_t idx) {
            // A null result means that no cell is waiting for reuse, and a new one is made and
            // counted. The cast holds because this function makes no other kind of cell.
            auto cell = std::static_pointer_cast<TextCell>(table.dequeueCell());
            if (!cell) {
                cell = std::make_shared<TextCell>();
                cell->setContentSize({CELL, CELL});
                ++created;
            }
            // A reused cell still carries its former entry, so it is filled on every request and
            // not just when made.
            cell->shown = entries[idx];
            return std::static_pointer_cast<TableViewCell>(cell);
        };
        auto table = TableView::create(source, viewSize);
        scene->addChild(table);
        return table;
    }

    // Every live cell sits in its slot and shows its own entry; exactly the slots that meet the view are live.
    void expectCellsMatchView(TableView& table) {
        auto cells = table.getCellsInUse();
        ASSERT_FALSE(cells.empty());
        size_t fit = static_cast<size_t>(table.getViewSize().height / CELL);
        // 300 / 50 gives six full rows. When the offset cuts a row at the top, another is cut at
        // the bottom, which makes seven.
        EXPECT_LE(cells.size(), fit + 1);
        for (auto& cell : cells) {
            EXPECT_EQ(static_cast<TextCell&>(*cell).shown, entries[cell->getIdx()]);
            EXPECT_EQ(cell->getPosition(), table.offsetFromIndex(cell->getIdx()));
            EXPECT_EQ(cell->getParent(), table.getContainer().get());
            // The slot meets the view: its top above the view's bottom, its bottom below the view's top.
            float bottomInView = cell->getPositionY() + table.getContentOffset().y;
            EXPECT_LT(bottomInView, table.getViewSize().height);
            EXPECT_GT(bottomInView + CELL, 0.f);
        }
        // Cells no longer in use must also have left the container, or there would be more
        // children than live cells.
        EXPECT_EQ(table.getContainer()->getChildrenCount(), cells.size());
    }

    std::vector<std::string> entries;
    int created = 0;
};

}  // namespace

TEST_F(TableViewTest, CellsAreReusedAndShowTheirOwnIndexWhileScrolling) {
    auto table = makeTable(100);
    table->reloadData();
    EXPECT_EQ(table->getNumberOfCells(), 100u);
    EXPECT_FLOAT_EQ(table->getInnerContainerSize().height, 5000.f);
    // Top-down opens at the top: cells 0 to 5 fill the view exactly.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -4700.f);
    EXPECT_EQ(table->getCellsInUse().size(), 6u);
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    // Index 0 is at the top of the content and y points up: 5000 - 50 is 4950. The opening offset
    // is 300 - 5000.
    EXPECT_EQ(table->cellAtIndex(0)->getPositionY(), 4950.f);
    expectCellsMatchView(*table);

    // Steps of 17 do not divide the cell size of 50, so rows are cut at many different heights.
    // They also miss 0, which is set separately below.
    for (float y = -4700.f; y <= 0.f; y += 17.f) {
        table->setContentOffset({0, y});
        expectCellsMatchView(*table);
    }
    table->setContentOffset({0, 0});
    EXPECT_NE(table->cellAtIndex(99), nullptr);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    // No more than seven cells are live at once, so seven are enough for all hundred entries if
    // they are reused.
    EXPECT_LE(created, 7);

    // A drag and its fling refill the cells too.
    drag({200, 50}, {200, 250}, 4);
    advance(2.f);
    expectCellsMatchView(*table);
}

TEST_F(TableViewTest, FillOrderAndDirectionPlaceTheCells) {
    auto table = makeTable(3);  // 150 points: shorter than the view
    table->reloadData();
    // Content shorter than the view is made as high as the view. Top-down cells therefore hang
    // from y 300, with the first at 250, instead of sitting at the bottom.
    EXPECT_FLOAT_EQ(table->getInnerContainerSize().height, 300.f);
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 250));
    EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(0, 150));

    table->setVerticalFillOrder(TableView::VerticalFillOrder::BottomUp);
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(0, 100));

    entries.resize(20, "more");
    table->setDirection(ScrollView::Direction::Horizontal);
    EXPECT_FLOAT_EQ(table->getInnerContainerSize().width, 1000.f);
    table->setContentOffset({-120, 0});  // shows 120..520: cells 2 to 10
    auto cells = table->getCellsInUse();
    // Cell 2 covers 100 to 150 and cell 10 covers 500 to 550. Both are cut by the view's edges but
    // still count, so nine cells are live, in order of index.
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells.front()->getIdx(), 2u);
    EXPECT_EQ(cells.front()->getPosition(), Vec2(100, 0));
    EXPECT_EQ(cells.back()->getIdx(), 10u);
}

TEST_F(TableViewTest, InsertAndRemoveShiftTheFollowingCells) {
    auto table = makeTable(10);
    table->reloadData();

    entries.insert(entries.begin() + 1, "new");
    // The entry is already in the list, so the table finds the new text at index 1 and what was
    // there moves to index 2.
    table->insertCellAtIndex(1);
    EXPECT_EQ(table->getNumberOfCells(), 11u);
    EXPECT_EQ(static_cast<TextCell&>(*table->cellAtIndex(1)).shown, "new");
    EXPECT_EQ(static_cast<TextCell&>(*table->cellAtIndex(2)).shown, "entry 1");
    expectCellsMatchView(*table);

    entries.erase(entries.begin());
    table->removeCellAtIndex(0);
    EXPECT_EQ(table->getNumberOfCells(), 10u);
    EXPECT_EQ(static_cast<TextCell&>(*table->cellAtIndex(0)).shown, "new");
    EXPECT_EQ(static_cast<TextCell&>(*table->cellAtIndex(1)).shown, "entry 1");
    expectCellsMatchView(*table);

    entries[1] = "changed";
    table->updateCellAtIndex(1);
    EXPECT_EQ(static_cast<TextCell&>(*table->cellAtIndex(1)).shown, "changed");
    expectCellsMatchView(*table);

    // Out of range: nothing changes.
    table->removeCellAtIndex(10);
    table->updateCellAtIndex(42);
    EXPECT_EQ(table->getNumberOfCells(), 10u);

    entries.clear();
    table->reloadData();
    EXPECT_TRUE(table->getCellsInUse().empty());
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u);
}

TEST_F(TableViewTest, ATapTouchesTheCellUnderItAndADragDoesNot) {
    auto table = makeTable(10);
    table->reloadData();
    std::vector<size_t> touched;
    int highlights = 0, unhighlights = 0;
    table->setCellTouchedCallback([&](TableView&, TableViewCell& cell) { touched.push_back(cell.getIdx()); });
    table->setCellHighlightCallback([&](TableView&, TableViewCell&) { ++highlights; });
    table->setCellUnhighlightCallback([&](TableView&, TableViewCell&) { ++unhighlights; });

    tapPoint({20, 280});  // the top row
    tapPoint({20, 120});  // 180 from the top: the fourth row
    // The content is 500 high and opens at its top. The second tap is 180 below the view's top
    // edge, and 180 / 50 rounds down to index 3.
    EXPECT_EQ(touched, (std::vector<size_t>{0, 3}));

    drag({20, 120}, {20, 200}, 4);
    EXPECT_EQ(touched.size(), 2u);
    // Two taps and one drag each highlight a cell when the finger comes down. The drag ends its
    // highlight without reporting a touch, so the two counts stay equal.
    EXPECT_EQ(highlights, 3);
    EXPECT_EQ(unhighlights, 3);
}
