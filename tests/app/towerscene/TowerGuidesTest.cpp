// The tower scene's first-visit guides: the climb guide from the garden (not
// after a floor), the first-floor guide that keeps home dead until floor 1 is
// touched, the tower-passed guide marked only once its popup stands, and the
// golden-floor guide.
#include "app/AdministrateFrame.h"
#include "app/LoadingScene.h"
#include "app/ModuleRegistry.h"
#include "app/data/UserData.h"
#include "app/data/piggyTowerData.h"
#include "app/guide/GuideData.h"
#include "app/guide/GuideLayer.h"
#include "app/towerscene/PigTowerScene.h"
#include "app/towerscene/TowerLayout.h"
#include "engine/Director.h"
#include "tests/app/towerscene/TowerTestSupport.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/engine/Input.h"

using app::GuideData;
using app::PigTowerScene;
using app::PiggyTowerData;
using engine::Value;

namespace {

class TowerGuidesTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        testing_support::recordTowerPopups({"ExplainPanel", "LevelRewardBox"}, opened);
    }
    /// The season with floors 1..top passed and the given golden floors, open for an hour.
    static void season(int top, const std::vector<int>& golden = {}) {
        PiggyTowerData::getInstance().initInfo(testing_support::towerSeason(top, golden));
    }
    // The last scene is set before the tower is created, because where the player comes from
    // decides whether the climb guide runs. Each call replaces `scene`, and the other helpers work
    // on the newest one.
    std::shared_ptr<PigTowerScene> enter(const std::string& from) {
        app::UserData::getInstance().setLastScene(from);
        scene = PigTowerScene::create(0, 1);
        director->replaceScene(scene);
        step(0.f);
        return scene;
    }
    // Null when no guide layer hangs on the scene, which is how the tests see that no guide runs.
    [[nodiscard]] std::shared_ptr<app::GuideLayer> guideLayer() const {
        return std::dynamic_pointer_cast<app::GuideLayer>(scene->getChildByName(app::GuideLayer::NODE_NAME));
    }
    // A guide has data until it is marked finished, so a non-null entry means it is still to be
    // shown.
    static bool due(int guide) { return GuideData::getInstance().getGuideData(guide, 0, true) != nullptr; }
    static void finish(int guide) { GuideData::getInstance().addFinishForID(guide, 0, true); }
    // The rank flag serves as the trace of a working home button: it is cleared, home is pressed,
    // and the flag is set again only if the press took effect. This really presses home, so a test
    // expects true only as its last step.
    bool homeLeaves() {
        PiggyTowerData::getInstance().updateForceRankSign(false);
        step(0.25f);
        scene->ui->home->activate();
        return PiggyTowerData::getInstance().refreshRankFlag();
    }

    std::shared_ptr<PigTowerScene> scene;
    testing_support::OpenedPopups opened;
};

TEST_F(TowerGuidesTest, TheClimbGuideRunsFromTheGardenAndNotAfterAFloor) {
    season(0);
    // With 9935 marked done, the golden-floor guide cannot be the one that an entry starts.
    finish(9935);
    // Guide 9932 is still due at this point. The same season gives a guide from the garden a few
    // lines on, so the scene the player left makes the difference.
    enter(app::LoadingScene::BATTLE_SCENE);
    EXPECT_FALSE(guideLayer());
    EXPECT_FALSE(scene->isPlayGuide);

    enter(app::LoadingScene::GARDEN_SCENE);
    auto layer = guideLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->level(), 9932);
    EXPECT_EQ(layer->getLocalZOrder(), PigTowerScene::Z_GUIDE);
    EXPECT_TRUE(scene->isPlayGuide);
    auto entry = GuideData::getInstance().getGuideData(9932, 0, true);
    EXPECT_EQ(entry->step(3)->showTarget.lock(), scene->ui->explain);
    // The map scrolls to its top.
    step(2.f);
    const float zoom = scene->scrollView->getZoomScale();
    // The offset is negative by the part of the zoomed map that does not fit the screen. A map
    // 3000 high at zoom 0.5 on a screen 1000 high would give -(1500 - 1000) = -500.
    EXPECT_FLOAT_EQ(scene->getScrollViewOffset().y,
                    -(app::TowerLayout::mapHeight * zoom - director->getVisibleSize().height));
}

TEST_F(TowerGuidesTest, HomeStaysDeadFromTheClimbGuideUntilFloorOneIsTouched) {
    season(0);
    finish(9935);
    enter(app::LoadingScene::GARDEN_SCENE);
    ASSERT_TRUE(guideLayer());
    // The press leaves the rank flag unset, so home is dead while the climb guide shows.
    EXPECT_FALSE(homeLeaves());
    guideLayer()->removeFromParent();  // its last step opened the rules, which now close

    // Starts the second guide, which scrolls down to floor 1. The colour layer stands above the
    // scene for as long as the scroll lasts.
    scene->checkGuideForDown();
    EXPECT_TRUE(scene->isPlayGuideForDown);
    ASSERT_TRUE(scene->colorLayer);
    EXPECT_EQ(scene->colorLayer->getLocalZOrder(), PigTowerScene::Z_GUIDE_BLOCK);
    scene->checkGuideForDown();  // running already: nothing new
    step(2.f);
    EXPECT_FALSE(scene->colorLayer);
    // Offset 0 is the bottom of the map, where floor 1 lies.
    EXPECT_EQ(scene->getScrollViewOffset().y, 0.f);
    auto floor1 = scene->buttonView->floorButton(1);
    for (const char* name : {"hand", "labelBg", "bird"}) EXPECT_TRUE(floor1->getChildByName(name)) << name;
    // The blocking layer is gone by now, yet home stays dead, because the guide waits for floor 1
    // to be touched.
    EXPECT_FALSE(homeLeaves());

    // The rect is in the button view's coordinates, so its centre is converted to world space for
    // the tap. An origin x of 100 and a width of 80 would give 140 before the conversion.
    const engine::Rect& rect = floor1->getRect();
    testing_support::tapPoint(scene->buttonView->convertToWorldSpace(
        {rect.origin.x + rect.size.width / 2.f, rect.origin.y + rect.size.height / 2.f}));
    step(0.1f);
    for (const char* name : {"hand", "labelBg", "bird"}) EXPECT_FALSE(floor1->getChildByName(name)) << name;
    EXPECT_FALSE(due(9934));
    EXPECT_FALSE(scene->isPlayGuide);
    // Popups that the tap on the floor may have opened are cleared before home is pressed.
    app::AdministrateFrame::getInstance()->clear();
    EXPECT_TRUE(homeLeaves());
}

TEST_F(TowerGuidesTest, TheRulesClosingWithoutTheFirstFloorGuideFreesHome) {
    season(0);
    finish(9935);
    // With 9934 done there is no first-floor guide left to follow the climb guide.
    finish(9934);
    enter(app::LoadingScene::GARDEN_SCENE);
    ASSERT_TRUE(scene->isPlayGuide);
    guideLayer()->removeFromParent();
    // No second guide starts, so this call itself has to end the guide state. If it did not, no
    // later touch of floor 1 would free home.
    scene->checkGuideForDown();
    EXPECT_FALSE(scene->isPlayGuideForDown);
    EXPECT_FALSE(scene->colorLayer);
    EXPECT_TRUE(homeLeaves());
}

TEST_F(TowerGuidesTest, ThePassedGuideIsMarkedOnlyOnceItsPopupStands) {
    testing_support::recordTowerPopups({"PigTowerPassGuide"}, opened);
    // Fourteen floors passed do not bring up the guide; fifteen, further down, do.
    season(14);  // not yet at the top
    for (int guide : {9932, 9935}) finish(guide);
    enter(app::LoadingScene::BATTLE_SCENE);
    scene->checkGuideForShow();
    EXPECT_TRUE(opened.empty());
    // Drops the recorder registered above, so the popup cannot be opened on the next try.
    app::ModuleRegistry::getInstance().reset();
    season(15);
    for (int guide : {9932, 9935}) finish(guide);
    enter(app::LoadingScene::BATTLE_SCENE);
    app::AdministrateFrame::getInstance()->clear();
    scene->checkGuideForShow();  // the popup is not there to open
    // The failed opening must leave the guide due. Marking it first would use it up without the
    // player having seen it.
    EXPECT_TRUE(due(9933));
    // With the popup registered again, the same call opens it and only then marks the guide done.
    testing_support::recordTowerPopups({"PigTowerPassGuide"}, opened);
    scene->checkGuideForShow();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().first, "PigTowerPassGuide");
    EXPECT_FALSE(due(9933));
}

TEST_F(TowerGuidesTest, TheGoldenFloorGuideShowsWhenAFloorIsGolden) {
    finish(9932);
    season(3);
    enter(app::LoadingScene::BATTLE_SCENE);
    EXPECT_FALSE(guideLayer());
    // The same three floors as before, now with floor 2 golden. That alone brings up the guide,
    // even when coming from a floor.
    season(3, {2});
    enter(app::LoadingScene::BATTLE_SCENE);
    ASSERT_TRUE(guideLayer());
    EXPECT_EQ(guideLayer()->level(), 9935);
}

}  // namespace
