// The tower's floor button: its looks and star strip by the top floor, the
// press that scales and holds the map, the tap told from a scroll by five
// units, the skip-level switch, and the guards of its development log.
#include "app/data/piggyTowerData.h"
#include "app/towerscene/TowerLevelButton.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"
#include "tests/app/towerscene/TowerTestSupport.h"
#include "tests/support/app/AppTest.h"
#include "velk/GameConfig.h"

using app::TowerLevelButton;
using engine::Value;

namespace {

// Drives one floor button at a time on a scene made for each test. floorButton() loads the shared
// tower model with a chosen top floor, builds the button through its setters and hangs it on the
// running scene. The tests then read its child nodes or feed it the touch phases by hand, and look
// at the scale after advance() has let time pass. Taps come back through the button's callback
// into `taps`, so a test that counts them in several rounds clears the list in between.
class TowerLevelButtonTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        scene = engine::Scene::create();
        director->replaceScene(scene);
        step(0.f);
    }
    /// Floor `floor` with top floor `top` passed, built as the map builds it.
    std::shared_ptr<TowerLevelButton> floorButton(int floor, int top) {
        app::PiggyTowerData::getInstance().initInfo(testing_support::towerFloors(top));
        auto button = TowerLevelButton::create();
        button->setImage({"#t_level_1.png", "#super_1.png", "#f_level_1.png"});
        // The floor after the top one is open too: with top 4, floor 5 is enabled and floor 6 is
        // locked. The stars are read from the model, so initInfo() has to come first.
        button->initData({floor, app::PiggyTowerData::getInstance().getLevelStar(floor), floor <= top + 1});
        app::TowerStarsConfig stars;
        stars.starsPng = "#stars_2.png";
        button->setStarsData(stars);
        button->setCallBack([this](int level) { taps.push_back(level); });
        button->createTowerButton({"#text_1.png", 1, -45, 1}, false);
        scene->addChild(button);
        return button;
    }

    std::shared_ptr<engine::Scene> scene;
    std::vector<int> taps;
};

TEST_F(TowerLevelButtonTest, LooksAndStarsFollowTheTopFloor) {
    struct Case {
        const char* name;
        int floor, top;
        bool enabled, stars;
    };
    // The star strip needs a passed floor, not just an open one: floor 5 over top 4 is enabled
    // without stars, floor 4 has both.
    for (const Case& c : std::vector<Case>{{"the next floor", 5, 4, true, false},
                                           {"a passed floor", 4, 4, true, true},
                                           {"a locked floor", 6, 4, false, false},
                                           {"floor 1 of a new tower", 1, 0, true, false},
                                           {"floor 15 of a passed tower", 15, 15, true, true}}) {
        SCOPED_TRACE(c.name);
        auto button = floorButton(c.floor, c.top);
        EXPECT_EQ(button->isImageType(), c.enabled);
        ASSERT_TRUE(button->getBtnBg());
        EXPECT_EQ(button->exNode->getChildByTag(TowerLevelButton::TAG_STARS) != nullptr, c.stars);
        EXPECT_TRUE(button->exNode->getChildByTag(TowerLevelButton::TAG_TEXT));
        button->removeFromParent();
    }
    auto bare = TowerLevelButton::create();
    EXPECT_FALSE(bare->getBtnBg());
    EXPECT_EQ(bare->getBtnContentSize().width, 0);
    bare->toSuperBg();  // nothing to change, and no crash
    EXPECT_EQ(bare->getSuperImage(), bare->getNormalImage());
}

TEST_F(TowerLevelButtonTest, APressScalesAndOnlyAStillTouchTaps) {
    auto button = floorButton(2, 1);
    int holds = 0;
    button->onPressHold = [&] { ++holds; };
    struct Case {
        const char* name;
        engine::Vec2 moveBy;
        size_t taps;
    };
    // The limit counts per axis and includes five itself: (5, -5) still taps although the finger
    // went about 7.1 units, while 6 on one axis is a scroll.
    for (const Case& c : std::vector<Case>{{"still", {0, 0}, 1}, {"five units", {5, -5}, 1}, {"six units", {0, 6}, 0}}) {
        SCOPED_TRACE(c.name);
        taps.clear();
        button->onTouch(app::Tapable::Phase::Began, {100, 100});
        // The press scale is animated, so the exact value can be compared once this time has
        // passed.
        advance(0.1f);
        EXPECT_FLOAT_EQ(button->exNode->getScale(), TowerLevelButton::PRESS_SCALE);
        button->onTouch(app::Tapable::Phase::Moved, {100 + c.moveBy.x, 100 + c.moveBy.y});
        button->onTouch(app::Tapable::Phase::Ended, {100 + c.moveBy.x, 100 + c.moveBy.y});
        advance(0.1f);
        EXPECT_FLOAT_EQ(button->exNode->getScale(), 1.f);
        EXPECT_EQ(taps.size(), c.taps);
    }
    // One hold per press, the third one included, which ended as a scroll.
    EXPECT_EQ(holds, 3);
}

TEST_F(TowerLevelButtonTest, ALockedFloorTapsOnlyWithTheSkipLevelSwitch) {
    auto button = floorButton(9, 2);
    button->onTouch(app::Tapable::Phase::Began, {0, 0});
    button->onTouch(app::Tapable::Phase::Ended, {0, 0});
    EXPECT_TRUE(taps.empty());
    // The button was built before the switch changes and still obeys it, so the switch is looked
    // up during the touch and not at creation.
    ASSERT_EQ(velk::GameConfig::getInstance().setOverride("switches.isSkipLevel", "true"), std::nullopt);
    button->onTouch(app::Tapable::Phase::Began, {0, 0});
    button->onTouch(app::Tapable::Phase::Ended, {0, 0});
    // The configuration is one shared instance, so the switch goes back to off before the result
    // is checked.
    ASSERT_EQ(velk::GameConfig::getInstance().setOverride("switches.isSkipLevel", "false"), std::nullopt);
    EXPECT_EQ(taps, std::vector<int>{9});
}

TEST_F(TowerLevelButtonTest, MisuseIsToldInTheDevelopmentLog) {
    engine::LogCapture log;
    auto button = floorButton(1, 1);
    button->enableTextImg({"#text_1.png"});
    button->enableLabel({"1"});
    button->setStarsData(std::nullopt);
    // With the stars data taken away, these two calls between them leave the two star messages
    // checked below.
    button->enableStars(false);
    button->enableStars(true);
    EXPECT_TRUE(log.contains(" [TowerLevelButton] enableTextImg() invalid self.label"));
    EXPECT_TRUE(log.contains(" [TowerLevelButton] enableLabel() invalid self.label"));
    EXPECT_TRUE(log.contains(" [TowerLevelButton] enableImgStars() invalid pos"));
    EXPECT_TRUE(log.contains(" [TowerLevelButton] enableSpineStars() invalid params"));
    EXPECT_EQ(button->getTextSize(), 60);
}

}  // namespace
