// The first 30 shipped levels played end to end by the level bot: from a fresh
// record registered on the stand-in game server, in the fixture garden, through
// the real screens (the level-start panel opened by name and its Play, the
// target card, taps on the cells and on what the board tutorials ask, the retry
// panel, the win panel back to the garden), with lives regenerating on the
// game's clock when they run out.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AdministrateFrame.h"
#include "app/LoadingScene.h"
#include "app/battlescene/BattleBoard.h"
#include "app/battlescene/BattleScene.h"
#include "app/battlescene/LevelBot.h"
#include "app/battlescene/popupview/ExitTipPanel.h"
#include "app/data/DataClock.h"
#include "app/data/MapFactory.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "tests/app/garden/GardenSceneTestSupport.h"
#include "tests/app/network/NetworkTestFixture.h"

namespace {

constexpr int LEVELS = 30;
constexpr float FRAME_SEC = 1.f / 20.f;
constexpr float LIMIT_SEC = 12.f * 3600.f;  // of game time: far more than 30 levels and their retries take, under load too

class LevelBotTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        garden = garden_test::useFixtureGarden(game());
        ASSERT_TRUE(registerPlayer());
        app::MapFactory::getInstance()->init();
    }

    std::shared_ptr<app::GardenManager> garden;
};

TEST_F(LevelBotTest, TheBotWinsTheFirstThirtyLevelsThroughTheScreens) {
    ASSERT_EQ(app::MapFactory::getInstance()->getMaxLevel(), 346) << "the shipped level set";
    const double goldBefore = record().getGoldCoin();
    ASSERT_TRUE(app::LoadingScene::getInstance()->replaceScene(app::LoadingScene::GARDEN_SCENE));
    advance(3.f);
    ASSERT_TRUE(std::dynamic_pointer_cast<app::GardenScene>(director->getRunningScene()));

    app::LevelBot bot({.wins = LEVELS});
    // The main character of each garden entered, whose reactions to the won levels count.
    std::vector<std::shared_ptr<testing_support::FakeCharacter>> mainCharacters;
    std::weak_ptr<app::GardenScene> lastGarden;
    auto watchGarden = [&] {
        auto gardenScene = std::dynamic_pointer_cast<app::GardenScene>(director->getRunningScene());
        if (!gardenScene) return;
        if (gardenScene != lastGarden.lock()) {
            lastGarden = gardenScene;
            mainCharacters.push_back(nullptr);
        }
        if (!mainCharacters.back())
            mainCharacters.back() = std::dynamic_pointer_cast<testing_support::FakeCharacter>(
                gardenScene->world().elements().getElement("reza"));
    };
    float elapsed = 0.f;
    while (!bot.done() && elapsed < LIMIT_SEC) {
        step(FRAME_SEC);
        elapsed += FRAME_SEC;
        watchGarden();
    }
    if (!bot.done()) {
        // Where the bot stood when the time ran out: the screen and the popups it waited on.
        std::string popups;
        for (const auto& name : app::AdministrateFrame::getInstance()->getTab())
            popups += " " + name + (director->getRunningScene()->findChildRecursive(name) ? "" : " (not on the screen)");
        FAIL() << bot.wins() << " levels won in " << bot.plays() << " plays; stopped on "
               << director->getRunningScene()->getName() << ", popups:" << (popups.empty() ? " none" : popups);
    }

    // The last win panel (after the hatchlings' show), tapped back to the garden.
    auto level = std::dynamic_pointer_cast<app::BattleScene>(director->getRunningScene());
    ASSERT_TRUE(level);
    advance(5.f);
    auto panel = std::dynamic_pointer_cast<app::PopupView>(level->getChildByName(app::BattleScene::WIN_LAYER));
    ASSERT_TRUE(panel);
    panel->onClose();
    advance(5.f);
    ASSERT_TRUE(std::dynamic_pointer_cast<app::GardenScene>(director->getRunningScene()));
    watchGarden();
    int wonReturns = 0;
    for (const auto& reza : mainCharacters)
        if (reza) wonReturns += static_cast<int>(std::count(reza->levelActions.begin(), reza->levelActions.end(), true));

    EXPECT_EQ(record().getCurrentTopLevel(), LEVELS);
    EXPECT_EQ(record().getCurrentLevel(), LEVELS + 1);
    // Each win reports the stars its score reached against the level's thresholds, and the record
    // counts them; the bot's plays earn more than one a level.
    int starsWon = 0;
    EXPECT_GE(record().getGoldCoin() - goldBefore, LEVELS * 50.0);
    EXPECT_EQ(wonReturns, LEVELS) << "the garden reacts to every win";

    const engine::Value scores = server->scores(UUID);
    ASSERT_EQ(scores.length(), static_cast<size_t>(LEVELS));
    auto* levels = app::MapFactory::getInstance();
    for (size_t i = 1; i <= scores.length(); ++i) {
        const engine::Value& row = scores.get(static_cast<double>(i));
        levels->setLevel(static_cast<int>(row.get("level").asInt()));
        const auto file = levels->getLevelData();
        ASSERT_TRUE(file);
        const engine::Value& thresholds = file->get("scores");
        const double score = row.get("score").asNumber();
        const int reached = 1 + (score >= thresholds.get(2.0).asNumber()) + (score >= thresholds.get(3.0).asNumber());
        EXPECT_EQ(row.get("star").asNumber(), reached) << "level " << row.get("level").asInt() << ", score " << score;
        starsWon += static_cast<int>(row.get("star").asInt());
    }
    EXPECT_EQ(record().getCurrentStar(), starsWon + 1);
    EXPECT_GT(starsWon, LEVELS * 3 / 2);
    ASSERT_TRUE(pumpUntil([&] {
        bool finished = false;
        runner().runAllCommands([&](bool) { finished = true; });
        return pumpUntil([&] { return finished; }) && record().getSyncCommandList().empty();
    }));
    // A level check that finds the server's level behind (a result still queued) reports the
    // levels between with state 5, which only raises the best score; every play comes once.
    size_t played = 0;
    std::string rows;
    for (const auto& r : server->levelResults()) {
        const int state = static_cast<int>(r.get("state").asInt());
        if (state != 5) ++played;
        else EXPECT_LE(r.get("level").asInt(), LEVELS) << "a report of a level the bot won";
        rows += " " + r.get("key").asString() + ":" + std::to_string(r.get("level").asInt()) + "/" +
                std::to_string(state);
    }
    EXPECT_EQ(played, static_cast<size_t>(bot.plays())) << "every play reached the server once:" << rows;
}

// A play given up on purpose goes out through the settings bar's home and the exit box's Quit,
// counts as a loss and costs its life; the owner's answer hook sees the popups first.
TEST_F(LevelBotTest, APlayGivenUpLeavesThroughTheSettingsBarAndTheOwnerAnswersPopupsFirst) {
    ASSERT_TRUE(app::LoadingScene::getInstance()->replaceScene(app::LoadingScene::GARDEN_SCENE));
    advance(3.f);
    const int lives = record().getLife();
    std::vector<int> givenUp;
    bool exitBoxShown = false;
    app::LevelBot bot({.wins = 1,
                       .advanceClock = {},
                       .giveUp = [&](int play) {
                           if (play == 1) givenUp.push_back(play);
                           return play == 1;
                       },
                       .answer = [&](app::PopupView& popup) {
                           exitBoxShown = exitBoxShown || dynamic_cast<app::ExitTipPanel*>(&popup) != nullptr;
                           return false;
                       }});
    for (float elapsed = 0.f; !bot.done() && elapsed < LIMIT_SEC; elapsed += FRAME_SEC) step(FRAME_SEC);
    ASSERT_TRUE(bot.done());
    EXPECT_EQ(givenUp, std::vector<int>{1});
    EXPECT_TRUE(exitBoxShown) << "home asked before leaving, and the owner saw the box first";
    EXPECT_EQ(bot.plays(), 2);
    EXPECT_EQ(bot.fails(), 1);
    EXPECT_EQ(record().getLife(), lives - 1) << "the lost play cost its life, the won one gave it back";
}

}  // namespace
