/*
 * Checks how a list places its items, keeps its scroll offset and reports selection. Items stack
 * from the top or run from the left, while positions are measured from the bottom left with y up,
 * so expected values are worked out downwards from the container's height. Lists are 400 by 300
 * and sit in the test scene, which lets simulated touches and frames reach them.
 */
#include "engine/ui/ListView.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/Input.h"

using namespace engine;
using testing_support::drag;
using testing_support::tapPoint;

namespace {

// With the default anchor a node's position is its bottom left corner. Other anchors show that the
// list allows for them when placing an item.
Node::Ptr box(float width, float height, const Vec2& anchor = {0, 0}) {
    auto node = Node::create();
    node->setContentSize({width, height});
    node->setAnchorPoint(anchor);
    return node;
}

class ListViewTest : public testing_support::EngineTest {
protected:
    std::shared_ptr<ListView> makeList(ScrollView::Direction direction = ScrollView::Direction::Vertical) {
        auto list = ListView::create({400, 300}, direction);
        scene->addChild(list);
        return list;
    }
    /// A list of `count` full-width rows 50 high.
    std::shared_ptr<ListView> makeRows(int count) {
        auto list = makeList();
        // Rows have no margin, so `count` rows are count * 50 high: 20 rows make 1000, which is
        // 700 more than the view.
        for (int i = 0; i < count; ++i) list->pushBackCustomItem(box(400, 50));
        return list;
    }
};

}  // namespace

TEST_F(ListViewTest, VerticalItemsStackFromTheTopWithMarginAndGravity) {
    auto list = makeList();
    list->setItemsMargin(10);
    auto a = box(100, 50);
    auto b = box(200, 80, {0.5f, 0.5f});
    auto c = box(50, 30);
    for (auto& item : {a, b, c}) list->pushBackCustomItem(item);
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 300.f);  // 180 of items, never below the view

    struct Case {
        ListView::Gravity gravity;
        float ax, bx, cx;
    };
    // Worked for the centre case: a's bottom is 300 - 50 = 250. After the margin, b spans 240 to
    // 160, and its centre anchor gives 200. c then spans 150 to 120. Gravity changes x alone; b is
    // 200 wide, so its centre is at 100 on the left and 300 on the right.
    for (const Case& g : {Case{ListView::Gravity::CenterHorizontal, 150, 200, 175},
                          Case{ListView::Gravity::Left, 0, 100, 0}, Case{ListView::Gravity::Right, 300, 300, 350}}) {
        list->setGravity(g.gravity);
        EXPECT_EQ(a->getPosition(), Vec2(g.ax, 250)) << static_cast<int>(g.gravity);
        EXPECT_EQ(b->getPosition(), Vec2(g.bx, 200)) << static_cast<int>(g.gravity);
        EXPECT_EQ(c->getPosition(), Vec2(g.cx, 120)) << static_cast<int>(g.gravity);
    }
}

TEST_F(ListViewTest, HorizontalItemsRunFromTheLeft) {
    auto list = makeList(ScrollView::Direction::Horizontal);
    list->setItemsMargin(5);
    auto a = box(100, 50);
    auto b = box(100, 100, {0.5f, 0.5f});
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(b);
    list->setGravity(ListView::Gravity::Top);
    EXPECT_EQ(a->getPosition(), Vec2(0, 250));
    // b starts after a and the margin, at 105, and its centre anchor adds 50. Its y of 250 puts
    // its top edge at 300.
    EXPECT_EQ(b->getPosition(), Vec2(155, 250));
    list->setGravity(ListView::Gravity::Bottom);
    EXPECT_EQ(a->getPosition(), Vec2(0, 0));
    EXPECT_EQ(b->getPosition(), Vec2(155, 50));
}

TEST_F(ListViewTest, InsertAndRemoveShiftTheFollowingItems) {
    auto list = makeList();
    list->setItemsMargin(10);
    std::vector<Node::Ptr> rows;
    for (int i = 0; i < 3; ++i) {
        rows.push_back(box(400, 50));
        list->pushBackCustomItem(rows.back());
    }
    // The first row takes 300 to 250, and after the margin the second takes 240 to 190.
    EXPECT_EQ(rows[1]->getPositionY(), 190.f);

    auto inserted = box(400, 40);
    list->insertCustomItem(inserted, 1);
    EXPECT_EQ(list->getItems().size(), 4u);
    EXPECT_EQ(list->getItem(1), inserted);
    EXPECT_EQ(list->getIndex(rows[1]), 2);
    EXPECT_EQ(inserted->getPositionY(), 200.f);
    EXPECT_EQ(rows[0]->getPositionY(), 250.f);
    EXPECT_EQ(rows[1]->getPositionY(), 140.f);  // down by the new item and one margin
    EXPECT_EQ(rows[2]->getPositionY(), 80.f);

    list->removeItem(0);
    // An index of -1 marks a node that is not in the list; removal also detaches it from its
    // parent.
    EXPECT_EQ(list->getIndex(rows[0]), -1);
    EXPECT_EQ(rows[0]->getParent(), nullptr);
    EXPECT_EQ(list->getIndex(inserted), 0);
    EXPECT_EQ(inserted->getPositionY(), 260.f);
    EXPECT_EQ(rows[1]->getPositionY(), 200.f);

    // An item taken out behind the list's back leaves the list too.
    rows[1]->removeFromParent();
    // The list notices the missing child during layout, so this call is needed before its items
    // are counted.
    list->doLayout();
    EXPECT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(rows[2]->getPositionY(), 200.f);

    list->removeItem(7);  // past the end: nothing happens
    EXPECT_EQ(list->getItem(7), nullptr);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getContainer()->getChildrenCount(), 0u);
}

TEST_F(ListViewTest, ScrollingToAnItemAndToTheEnds) {
    auto list = makeRows(20);  // 1000 high
    EXPECT_FLOAT_EQ(list->getContentOffset().y, -700.f);  // opens at the top

    list->pushBackCustomItem(box(400, 50));  // growing keeps the top in view
    // The offset at the top is view height minus content height, 300 - 1050 = -750, so it has to
    // move as the content grows.
    EXPECT_FLOAT_EQ(list->getContentOffset().y, -750.f);
    // Brings the content back to 1000 high, which the offsets below assume.
    list->removeLastItem();

    // Item 10's centre (475 in the content) to the view's centre.
    list->jumpToItem(10, {0.5f, 0.5f}, {0.5f, 0.5f});
    // The view's centre is at 150, and 150 - 475 = -325.
    EXPECT_FLOAT_EQ(list->getContentOffset().y, -325.f);
    list->jumpToItem(0, {0, 0}, {0, 0});  // would need -950: limited to the top
    EXPECT_FLOAT_EQ(list->getContentOffset().y, -700.f);
    list->jumpToBottom();
    EXPECT_FLOAT_EQ(list->getContentOffset().y, 0.f);
    list->jumpToTop();
    EXPECT_FLOAT_EQ(list->getContentOffset().y, -700.f);

    // The last row's bottom is the content's bottom, so the target offset is 0. Halfway through
    // the one second scroll, the offset is halfway from -700.
    list->scrollToItem(19, {0, 0}, {0, 0}, 1.f);
    step(0.5f);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, -350.f);
    step(0.5f);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, 0.f);
}

TEST_F(ListViewTest, ASizeChangeIsLaidOutOnRequest) {
    auto list = makeRows(2);
    auto first = list->getItem(0);
    first->setContentSize({400, 100});
    list->requestDoLayout();
    // A request merely marks the layout as due; positions stay as they were until the next frame
    // is drawn.
    EXPECT_EQ(list->getItem(1)->getPositionY(), 200.f);  // not yet
    director->drawScene();
    EXPECT_EQ(first->getPositionY(), 200.f);
    EXPECT_EQ(list->getItem(1)->getPositionY(), 150.f);
}

TEST_F(ListViewTest, ATapSelectsAnItemAndADragDoesNotEndTheSelection) {
    auto list = makeRows(10);
    std::vector<std::pair<ListView::EventType, std::ptrdiff_t>> events;
    // The index is read inside the callback, so it records what the list reports at the moment of
    // each event.
    list->setSelectedItemCallback(
        [&](ListView& l, ListView::EventType type) { events.emplace_back(type, l.getCurSelectedIndex()); });

    tapPoint({200, 180});  // 120 from the top: the third row
    using E = ListView::EventType;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], std::make_pair(E::OnSelectedItemStart, std::ptrdiff_t{2}));
    EXPECT_EQ(events[1], std::make_pair(E::OnSelectedItemEnd, std::ptrdiff_t{2}));

    events.clear();
    // The touch begins 20 below the top, on the first row, and that press already starts a
    // selection. Once it turns into a scroll, no end event may follow, so code that acts on the
    // end event does not react to scrolling.
    drag({200, 280}, {200, 100}, 3);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(E::OnSelectedItemStart, std::ptrdiff_t{0}));
}
