// The tower's marker: a tap walks it to a floor and opens that floor's
// level-start panel, a closed tower only shows its tip, a tap during a walk
// replaces the walk, and the unlock animation after a passed floor.
#include "app/AdministrateFrame.h"
#include "app/ModuleRegistry.h"
#include "app/data/piggyTowerData.h"
#include "app/towerscene/TMovePanel.h"
#include "app/towerscene/TowerLevelButton.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/app/towerscene/TowerTestSupport.h"

using app::PiggyTowerData;
using app::TMovePanel;
using app::TowerMoveStep;
using engine::Value;

namespace {

// The marker is tested without the map: SetUp() gives it the points, the 15 buttons and the floor
// lookup by hand. Tests then call it, step the clock and read the bird's position, the model's
// click level and `opened`.
class TMovePanelTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        testing_support::recordTowerPopups({"ChapterPreparePanel", "TipBox"}, opened);
        scene = engine::Scene::create();
        director->replaceScene(scene);
        step(0.f);
        std::vector<engine::Vec2> points;
        // Index 0 is a filler so that a floor is its own index. Floor 3 stands at (30, 300), so a
        // position tells the floor.
        for (int floor = 0; floor <= 15; ++floor) points.emplace_back(10.f * floor, 100.f * floor);
        marker = TMovePanel::create({});
        marker->setAvatarsData(points);
        marker->init();
        for (int floor = 1; floor <= 15; ++floor) {
            auto button = app::TowerLevelButton::create();
            button->setImage({"#t_level_1.png", "#super_1.png", "#f_level_1.png"});
            button->createTowerButton({"#text_1.png", 0, 0, 1}, false);
            buttons.push_back(button);
            scene->addChild(button);
        }
        // Floors outside 1 to 15 get null and not an index past the buttons, where floor 1 sits at
        // index 0.
        marker->floorButton = [this](int floor) {
            return floor >= 1 && floor <= 15 ? buttons[static_cast<size_t>(floor - 1)] : nullptr;
        };
        scene->addChild(marker);
        tower().setCloseTime(3600);
    }
    static PiggyTowerData& tower() { return PiggyTowerData::getInstance(); }
    [[nodiscard]] int panels() const {
        int n = 0;
        for (const auto& [name, params] : opened) n += name == "ChapterPreparePanel";
        return n;
    }
    // This empties the frame but not `opened`, so panels() goes on counting earlier panels until a
    // test clears the record.
    void closeAll() { app::AdministrateFrame::getInstance()->clear(); }
    [[nodiscard]] engine::Vec2 at() const { return marker->bird->getPosition(); }
    [[nodiscard]] std::string look(int floor) const {
        auto bg = std::dynamic_pointer_cast<engine::Sprite>(buttons[static_cast<size_t>(floor - 1)]->getBtnBg());
        return bg ? bg->getResourceName() : "";
    }

    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<TMovePanel> marker;
    std::vector<std::shared_ptr<app::TowerLevelButton>> buttons;
    testing_support::OpenedPopups opened;
};

TEST_F(TMovePanelTest, ATapWalksToTheFloorThenOpensItsPanel) {
    // With true the marker is placed at once and no panel follows; with false, on another floor,
    // it waits, walks and then opens the panel.
    marker->setClickMove(1, true);
    EXPECT_EQ(at(), engine::Vec2(10, 100));
    EXPECT_TRUE(opened.empty());

    marker->setClickMove(3, false);
    EXPECT_EQ(tower().getClickLevel(), 3);
    step(0.19f);
    EXPECT_EQ(at(), engine::Vec2(10, 100));  // waits 0.2 s first
    step(0.2f);
    EXPECT_EQ(at(), engine::Vec2(30, 300));
    EXPECT_EQ(panels(), 0);
    step(0.5f);
    ASSERT_EQ(panels(), 1);
    EXPECT_EQ(opened.back().second.get(1.0).asNumber(), 3);
    EXPECT_FALSE(opened.back().second.get(2.0).asBool());

    // The selected floor opens its panel at once.
    closeAll();
    marker->setClickMove(3, false);
    EXPECT_EQ(panels(), 2);
}

TEST_F(TMovePanelTest, ATapDuringAWalkGivesOneWalkAndOnePanel) {
    marker->setClickMove(1, true);
    marker->setClickMove(4, false);
    // The first tap is past its 0.2 s wait but has opened nothing yet. If its steps outlived the
    // second tap, floor 4 would add a panel of its own.
    step(0.3f);
    marker->setClickMove(6, false);
    step(2.f);
    EXPECT_EQ(panels(), 1);
    EXPECT_EQ(opened.back().second.get(1.0).asNumber(), 6);
    EXPECT_EQ(at(), engine::Vec2(60, 600));
    EXPECT_EQ(tower().getClickLevel(), 6);
}

TEST_F(TMovePanelTest, AClosedTowerOnlyShowsItsTipButThePlacementStands) {
    tower().setCloseTime(0);
    ASSERT_FALSE(tower().checkTower());
    marker->setClickMove(2, true);
    EXPECT_EQ(at(), engine::Vec2(20, 200));
    EXPECT_TRUE(opened.empty());
    // The refusal comes before the model changes: the click level stays 2, and no walk starts in
    // the 2 s that follow.
    marker->setClickMove(5, false);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "TipBox");
    EXPECT_EQ(opened[0].second.get("tipDesc").asString(), "TipBox_00004");
    EXPECT_TRUE(opened[0].second.get("isHide").asBool());
    step(2.f);
    EXPECT_EQ(at(), engine::Vec2(20, 200));
    EXPECT_EQ(tower().getClickLevel(), 2);
}

TEST_F(TMovePanelTest, TheUnlockAnimationWalksToTheNextFloor) {
    struct Case {
        int state, passed;
        int panelsAfter;
    };
    // States 1 and 2 both walk from floor 3 to floor 4, but only 1 opens the panel there; 0 starts
    // no walk.
    for (const Case& c : std::vector<Case>{{1, 3, 1}, {2, 3, 0}, {0, 3, 0}}) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        opened.clear();
        closeAll();
        // The cases share one marker and one model, and a walk leaves them at floor 4, so each
        // case goes back to floor 3 first.
        tower().setClickLevel(c.passed);
        marker->setClickMove(c.passed, true);
        // Floor 4 has index 3. The reset gives it "#t_level_1.png", so a later "#f_level_1.png"
        // can come only from setAutoMove().
        buttons[3]->toNormalBg();
        marker->setAutoMove(c.state);
        if (c.state == 0) {
            step(3.f);
            EXPECT_EQ(tower().getClickLevel(), c.passed);
            EXPECT_EQ(look(4), "#t_level_1.png");
            continue;
        }
        EXPECT_EQ(tower().getClickLevel(), 4);
        EXPECT_EQ(look(4), "#f_level_1.png");
        step(0.4f);
        EXPECT_EQ(at(), engine::Vec2(30, 300));
        step(0.3f);
        EXPECT_EQ(at(), engine::Vec2(40, 400));
        // This makes 2.6 s in total, and the next step 2.8 s, so the panel has to open between the
        // two.
        step(1.9f);
        EXPECT_EQ(panels(), 0);  // 2 s after the walk
        step(0.2f);
        EXPECT_EQ(panels(), c.panelsAfter);
    }
    // From the top floor nothing unlocks: its panel opens at once, whatever the state.
    opened.clear();
    closeAll();
    tower().setClickLevel(15);
    marker->setAutoMove(2);
    EXPECT_EQ(panels(), 1);
    EXPECT_EQ(at(), engine::Vec2(150, 1500));
}

TEST_F(TMovePanelTest, AStepListSkipsUnknownSteps) {
    // A list without a known step yields null, not an empty action; in the next list the unknown
    // step drops out and the one after it still runs.
    EXPECT_EQ(marker->setAnim({TowerMoveStep{}}), nullptr);
    int calls = 0;
    marker->bird->runAction(marker->setAnim(
        {TowerMoveStep::scaleTo(0.1f, 2.f), TowerMoveStep{}, TowerMoveStep::callFunc([&] { ++calls; })}));
    step(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(marker->bird->getScale(), 2.f);
}

}  // namespace
