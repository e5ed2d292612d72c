// The tower's floor map: the looks by the top floor and the golden floors, the
// gifts of unclaimed boxes, the marker's positions, and a touch told a tap (on
// the lowest floor under it) from a scroll by five units.
#include "app/AdministrateFrame.h"
#include "app/ModuleRegistry.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/data/piggyTowerData.h"
#include "app/towerscene/TButtonView.h"
#include "app/towerscene/TowerLevelLayout.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/app/towerscene/TowerTestSupport.h"
#include "tests/support/engine/Input.h"

using app::PiggyTowerData;
using app::TButtonView;
using app::TowerLevelButton;
using engine::Value;

namespace {

// SetUp() leaves `view` null, so a test calls mapAt() before look() or centre(), which reach the
// map's buttons through it. Touches go in as world points and come out as entries in `opened`.
class TButtonViewTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        testing_support::recordTowerPopups({"ChapterPreparePanel", "TipBox", "LevelRewardBox"}, opened);
        scene = engine::Scene::create();
        director->replaceScene(scene);
        step(0.f);
    }
    /// The map with floors 1..top passed (two stars each) and the given golden floors.
    std::shared_ptr<TButtonView> mapAt(int top, std::vector<int> golden = {}) {
        // The season goes into the model before the map is created, because the looks, gifts and
        // marker checked later must come from this case's floors and not from the last one's.
        PiggyTowerData::getInstance().initInfo(testing_support::towerSeason(top, golden));
        if (view) view->removeFromParent();
        view = TButtonView::create(0, nullptr, 7);
        scene->addChild(view);
        step(0.f);
        return view;
    }
    [[nodiscard]] std::string look(int floor) const {
        auto bg = std::dynamic_pointer_cast<engine::Sprite>(view->floorButton(floor)->getBtnBg());
        return bg ? bg->getResourceName() : "";
    }
    // Floors and image types count from 1 and both tables from 0, hence the two subtractions:
    // floor 3 reads levels()[2], and an imageType of 2 there would read levelImage()[1].
    [[nodiscard]] static const app::TowerLevelLayout::Looks& looksOf(int floor) {
        const int type = app::TowerLevelLayout::levels()[static_cast<size_t>(floor - 1)].imageType;
        return app::TowerLevelLayout::levelImage()[static_cast<size_t>(type - 1)];
    }
    [[nodiscard]] engine::Vec2 centre(int floor) const {
        const engine::Rect& r = view->floorButton(floor)->getRect();
        return {r.origin.x + r.size.width / 2.f, r.origin.y + r.size.height / 2.f};
    }
    [[nodiscard]] int panels() const {
        int n = 0;
        // Only this panel counts, and only since `opened` was last cleared; a recorded TipBox or
        // LevelRewardBox adds 0.
        for (const auto& [name, params] : opened) n += name == "ChapterPreparePanel";
        return n;
    }

    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<TButtonView> view;
    testing_support::OpenedPopups opened;
};

TEST_F(TButtonViewTest, LooksStarsAndGiftsFollowTheModel) {
    struct Case {
        const char* name;
        int top;
        std::vector<int> golden;
    };
    // With top 4, floors 1 to 4 have stars, floor 5 is open without them and 6 to 15 are locked.
    // Top 15 locks none, and floor 3 of the last case shows that golden wins over the normal look.
    for (const Case& c : std::vector<Case>{{"a new tower", 0, {}}, {"top floor 4", 4, {}},
                                           {"a passed tower", 15, {}}, {"a golden floor", 6, {3}}}) {
        SCOPED_TRACE(c.name);
        mapAt(c.top, c.golden);
        ASSERT_EQ(view->btn.size(), 15u);
        for (int floor = 1; floor <= 15; ++floor) {
            SCOPED_TRACE(floor);
            auto button = view->floorButton(floor);
            EXPECT_EQ(button->getTag(), floor);
            EXPECT_EQ(button->isImageType(), floor <= c.top + 1);
            const bool golden = std::find(c.golden.begin(), c.golden.end(), floor) != c.golden.end();
            const auto& looks = looksOf(floor);
            EXPECT_EQ(look(floor), golden ? looks.golden : floor <= c.top + 1 ? looks.normal : looks.locked);
            EXPECT_EQ(button->exNode->getChildByTag(TowerLevelButton::TAG_STARS) != nullptr, floor <= c.top);
            // The marker stands 40 units above the middle of the rectangle's top edge.
            const engine::Rect& r = button->getRect();
            // avatarsData is indexed by the floor itself, with no subtraction. A rectangle at
            // (100, 100) of 200 by 100 gives (200, 240).
            EXPECT_EQ(view->movePanel->avatarsData[static_cast<size_t>(floor)],
                      engine::Vec2(r.origin.x + r.size.width / 2.f, r.origin.y + r.size.height + 40.f));
        }
        for (const auto& row : app::TowerLevelLayout::chests())
            EXPECT_EQ(view->gift(row.floor) != nullptr, PiggyTowerData::getInstance().checkLevelBoxShow(row.floor));
        EXPECT_EQ(view->movePanel->bird->getPosition(),
                  view->movePanel->avatarsData[static_cast<size_t>(PiggyTowerData::getInstance().getClickLevel())]);
    }
    // A fresh player's boxes are unclaimed: every gift shows, whether its floor is reached or not.
    mapAt(4);
    ASSERT_TRUE(view->gift(5));
    testing_support::tapPoint(view->convertToWorldSpace(view->gift(5)->getPosition() + engine::Vec2(0, 20)));
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().first, "LevelRewardBox");
    EXPECT_EQ(opened.back().second.get("level").asNumber(), 5);
    // Running the popup's callback by hand plays the end of a claim, which must take floor 5's
    // gift off the map.
    EXPECT_TRUE(app::PopupCallbacks::call(opened.back().second.get("callBack")));
    EXPECT_FALSE(view->gift(5));
}

TEST_F(TButtonViewTest, AStillTouchTapsAndAMovedOneScrolls) {
    mapAt(5);
    const engine::Vec2 at = view->convertToWorldSpace(centre(3));
    struct Case {
        float moved;
        int panels;
    };
    // Five units is the last distance that is still a tap: 6 must give no panel and 5 exactly one.
    for (const Case& c : std::vector<Case>{{6.f, 0}, {5.f, 1}}) {
        SCOPED_TRACE(c.moved);
        opened.clear();
        app::AdministrateFrame::getInstance()->clear();
        testing_support::drag(at, at + engine::Vec2(0, c.moved));
        step(1.f);
        EXPECT_EQ(panels(), c.panels);
    }
    EXPECT_EQ(PiggyTowerData::getInstance().getClickLevel(), 3);

    // A locked floor only presses.
    opened.clear();
    // With top floor 5 the open floors end at 6, so 9 is locked; the second that follows rules out
    // a panel that is merely late.
    testing_support::tapPoint(view->convertToWorldSpace(centre(9)));
    step(1.f);
    EXPECT_EQ(panels(), 0);
    EXPECT_EQ(PiggyTowerData::getInstance().getClickLevel(), 3);
}

TEST_F(TButtonViewTest, AnOverlapPressesTheLowerFloor) {
    // Passing all 15 floors lets both overlapping floors open a panel, so its floor number tells
    // which one took the touch.
    mapAt(15);
    // Floors 2 and 3 share a strip; a touch there presses floor 2.
    view->floorButton(2)->setRect(100, 100, 200, 100);
    view->floorButton(3)->setRect(150, 150, 200, 100);
    // Floor 2 spans x 100 to 300 and y 100 to 200, floor 3 x 150 to 350 and y 150 to 250; (200,
    // 175) lies inside both.
    const std::pair<int, engine::Vec2> overlap{2, {200, 175}};
    testing_support::tapPoint(view->convertToWorldSpace(overlap.second));
    step(1.f);
    ASSERT_EQ(panels(), 1);
    EXPECT_EQ(opened.back().second.get(1.0).asNumber(), overlap.first);
}

}  // namespace
