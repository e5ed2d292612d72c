// The road into a level from the garden, end to end: a fresh record registered
// on the stand-in game server enters the real garden scene (composed as the
// game composes it) through the scene switcher, the level-start panel opens
// there as the garden's next-level button opens it, the player ticks +3 moves
// and presses Play, and the level scene runs the level with its board.
#include <gtest/gtest.h>

#include "app/AdministrateFrame.h"
#include "app/GameSeams.h"
#include "app/LoadingLayer.h"
#include "app/LoadingScene.h"
#include "app/battlescene/BattleBoard.h"
#include "app/battlescene/BattleScene.h"
#include "app/battlescene/LevelWorld.h"
#include "app/common/popupview/ChapterPreparePanel.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/MapFactory.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "engine/Director.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/engine/Input.h"
#include "velk/match3/Board.h"

namespace {

using app::ChapterPreparePanel;
using engine::Value;

class LevelStartRoadTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({std::string(GAME_SOURCE_DIR) + "/res", std::string(GAME_SOURCE_DIR)});
        // The level files: a fixture set in front of the shipped ones.
        files->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/levels/prepare", true);
        app::utils::setLanguage("en");
        app::LoadingScene::setSceneProfiles({{app::LoadingScene::GARDEN_SCENE, {}}, {app::LoadingScene::BATTLE_SCENE, {}}});
        app::plugGameSeams(game());
        app::GardenManager::getInstance()->init();
        app::MapFactory::getInstance()->init();
    }
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> running() const {
        return std::dynamic_pointer_cast<T>(director->getRunningScene());
    }
    /// Steps the game's clock in frames until `done` holds, `limitSec` at most.
    bool playUntil(const std::function<bool()>& done, float limitSec) {
        for (float t = 0; t < limitSec && !done(); t += 0.1f) advance(0.1f, 0.05f);
        return done();
    }
};

TEST_F(LevelStartRoadTest, AFreshPlayerTicksThreeMoreMovesAndStartsLevelOneFromTheGarden) {
    ASSERT_TRUE(registerPlayer());
    auto& user = record();
    app::GardenManager::setIsFirstEnterGarden(true);
    ASSERT_TRUE(app::LoadingScene::getInstance()->replaceScene(app::LoadingScene::GARDEN_SCENE));
    ASSERT_TRUE(playUntil([&] { return running<app::GardenScene>() != nullptr; }, 10.f)) << "no garden scene";
    // The first entry pulls the garden save from the stand-in.
    ASSERT_TRUE(pumpUntil([&] { return running<app::GardenScene>()->isBuilt(); })) << "the garden was never built";
    ASSERT_TRUE(playUntil([] {
        auto curtain = app::LoadingLayer::current();
        return !curtain || !curtain->getParent();
    }, 10.f)) << "the curtain stays";
    auto garden = running<app::GardenScene>();
    EXPECT_EQ(user.getCurrentTopLevel(), 0);

    // +3 moves unlocks at level 32: the development console's house debug switch unlocks it here,
    // and a reward has given the player two.
    app::gameState().IsOpenHouseDebug = true;
    user.updateItemAmount(Value(app::USER_PROP_ADDSTEP), 2);
    const int lives = user.getLife();
    ASSERT_GT(lives, 0);

    // The next-level button's parameter: {top level + 1}.
    engine::Node::Ptr parent = garden->getMapUiNode() ? garden->getMapUiNode() : engine::Node::Ptr(garden);
    auto panel = std::dynamic_pointer_cast<ChapterPreparePanel>(app::AdministrateFrame::getInstance()->newBox(
        ChapterPreparePanel::NAME, parent, Value::list({Value(user.getCurrentTopLevel() + 1)})));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->index(), 1);
    advance(0.5f);
    // The HUD, the panel's parent, is hidden while the first quest's opening story plays: the
    // buttons are pressed as their taps would press them.
    ASSERT_FALSE(garden->getMapUiNode()->isVisible());
    ASSERT_TRUE(panel->itemButton(app::USER_PROP_ADDSTEP)->activate());
    EXPECT_EQ(ChapterPreparePanel::isSelectMoves(), 1);
    advance(0.3f);
    now += 0.3;  // the record's clock, which the buttons' tap gap reads
    ASSERT_TRUE(panel->playButton()->activate());
    panel.reset();

    advance(ChapterPreparePanel::START_DELAY_SEC + 0.1f);
    // The switcher loads the level's resources, each reported as it arrives.
    ASSERT_TRUE(playUntil([&] { return running<app::LoadingScene>() != nullptr; }, 10.f)) << "no switch";
    ASSERT_TRUE(pumpUntil([&] { return running<app::BattleScene>() != nullptr; })) << "no level scene";
    auto level = running<app::BattleScene>();
    EXPECT_EQ(user.getLife(), lives - 1);
    EXPECT_EQ(user.getItemAmount(Value(app::USER_PROP_ADDSTEP)), 1);
    EXPECT_EQ(user.getDailyQuestData(app::DAILY_QUEST_ID_ENTER_LEVEL_5_TIMES), 1);
    EXPECT_EQ(user.getDailyQuestData(app::DAILY_QUEST_ID_USE_PRE_PROP_TWICE), 1);
    EXPECT_EQ(userLogsWithCode(8003), 1);

    const auto& board = level->world().battleBoard();
    ASSERT_TRUE(playUntil([&] { return board->model() && board->model()->status() == velk::match3::Status::Playing; },
                          app::BattleBoard::CARD_DELAY_SEC + app::BattleBoard::CARD_IN_SEC +
                              app::BattleBoard::CARD_STAY_SEC + app::BattleBoard::CARD_OUT_SEC +
                              app::BattleBoard::ADD_STEPS_WAIT_SEC + 2.f))
        << "the board never started";
    advance(app::BattleBoard::ADD_STEPS_WAIT_SEC);
    EXPECT_EQ(board->model()->movesLeft(), 20 + 3) << "level 1's 20 moves and the three ticked";
    EXPECT_EQ(level->getStepNumber(), 23);
}

}  // namespace
