// The road between the real garden scene and the level scene: the running
// screen's runBattleScene (the level-start panel's call) enters the level of
// the level-file locator, and the level's runGardenScene returns.
#include <gtest/gtest.h>

#include "app/common/ui/UIButton.h"
#include "app/garden/GardenSceneMapUi.h"
#include "app/battlescene/BattleBoard.h"
#include "app/battlescene/BattleScene.h"
#include "app/battlescene/LevelSceneHooks.h"
#include "tests/app/battlescene/LevelSceneTestSupport.h"
#include "tests/app/garden/GardenSceneTestSupport.h"

namespace {

class LevelRoadTest : public garden_test::GardenSceneTest {
public:
    using GardenSceneTest::advance;
    bool pump(const std::function<bool()>& done) { return pumpUntil(done); }
};

TEST_F(LevelRoadTest, TheGardenStartsTheLocatorsLevelAndTheLevelReturnsToTheGarden) {
    auto garden = enterThroughSwitcher();
    ASSERT_TRUE(garden);
    EXPECT_EQ(app::runningLevelScene(), nullptr);
    engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/levels/scene", true);
    app::MapFactory::getInstance()->init();
    app::MapFactory::getInstance()->setLevel(4);

    ASSERT_TRUE(app::Game::current().runningScreen()->runBattleScene(4));
    level_test::finishSwitch(*this);
    auto level = std::dynamic_pointer_cast<app::BattleScene>(director->getRunningScene());
    ASSERT_TRUE(level);
    EXPECT_EQ(level->world().mode().level, 4);
    EXPECT_EQ(level->world().modeConfig().targets().size(), 2u);
    EXPECT_TRUE(level->world().battleBoard()->isLoaded());
    EXPECT_FALSE(app::LoadingLayer::current() && app::LoadingLayer::current()->getParent()) << "the curtain is gone";
    advance(4.f);
    EXPECT_EQ(level->world().battleBoard()->model()->status(), velk::match3::Status::Playing);

    engine::Value params = engine::Value::table();
    params.set("isNormalWin", false);
    app::Game::current().runningScreen()->runGardenScene(params);
    level_test::finishSwitch(*this);
    auto back = std::dynamic_pointer_cast<app::GardenScene>(director->getRunningScene());
    ASSERT_TRUE(back);
    // The result reaches the garden: its HUD is built with it, and the quests' trigger check takes it.
    ASSERT_TRUE(back->getUI());
    EXPECT_TRUE(back->getUI()->params().get("isNormalWin").isBool());
    EXPECT_FALSE(back->getUI()->params().get("isNormalWin").asBool());
    EXPECT_FALSE(back->params().has("isNormalWin"));
}

}  // namespace
