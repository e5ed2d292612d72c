// The composition root: a new game starts every service afresh and registers
// the feature folders; only the running scene's screen counts; a reply that
// arrives after its owner is gone does nothing.
#include <gtest/gtest.h>

#include <optional>

#include "app/Game.h"
#include "app/GameTables.h"
#include "app/GameScreen.h"
#include "app/ModuleRegistry.h"
#include "app/config/TextLookup.h"
#include "app/config/consts.h"
#include "app/config/prop.h"
#include "app/config/taskUtils.h"
#include "app/data/MessageData.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/mapscene/SchedulerManager.h"
#include "app/utils/SQlite.h"
#include "app/utils/utils.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/FakeSeams.h"

namespace {

using engine::Value;

class GameTest : public testing_support::AppTest {};

// Puts each service into a state that a new game must not show, then looks for leftovers after
// restartGame(). The plugged game server is the exception: it has to survive.
TEST_F(GameTest, ANewGameStartsEveryServiceAfresh) {
    app::UserData::getInstance().setGoldCoin(1234);
    app::utils::setLanguage("en");
    app::utils::setClockForTests([] { return 1000.0; });
    app::SchedulerManager::getInstance()->setFun([] {});
    app::ModuleRegistry::getInstance().registerPopup("OnlyInTheOldGame", [](const Value&) { return nullptr; });
    app::setConfigTextLookup([](const std::string&) { return "old game's text"; });
    ASSERT_TRUE(app::SQlite::initDB());
    // Points the shop at a file that does not exist. The lookup below must come back empty before
    // the restart, or the later check could not tell a table read again from one that was never
    // lost.
    app::Prop::reset("config/no_such_shop.json");
    engine::LogCapture missingShop;
    ASSERT_EQ(app::Prop::getCostFromAll(app::USER_PROP_REFRESH), std::nullopt);
    game().plugSeams({.gameServer = std::make_shared<testing_support::FakeGameServer>()});

    restartGame();
    EXPECT_NE(app::UserData::getInstance().getGoldCoin(), 1234);
    EXPECT_EQ(app::utils::getLanguage(), "zh");
    EXPECT_NE(app::utils::now(), 1000.0) << "the clock of the new game";
    EXPECT_EQ(app::SchedulerManager::getInstance()->getJobCount(), 0u);
    // This check adds a job itself, so it has to follow the count of 0 above. Id 1 shows that the
    // counter restarted along with the list.
    EXPECT_EQ(app::SchedulerManager::getInstance()->setFun([] {}), 1) << "ids start again";
    EXPECT_FALSE(app::ModuleRegistry::getInstance().hasPopup("OnlyInTheOldGame"));
    EXPECT_NE(app::configText("Dailypanel_0006"), "old game's text");
    EXPECT_EQ(game().sqlStore().handle, nullptr) << "the store opens again in each game";
    EXPECT_NE(app::Prop::getCostFromAll(app::USER_PROP_REFRESH), std::nullopt) << "the shop table is read again";
    EXPECT_NE(game().gameServer(), nullptr) << "a restart keeps the plugged seams";
}

TEST_F(GameTest, WhatTheGameKeepsCanStillReachTheServicesBeforeItWhileTheGameEnds) {
    // Static because a member function of a local struct cannot use an automatic variable of the
    // enclosing function.
    static std::optional<double> seenAtEnd;
    struct ReadsTheClockAtEnd {
        ~ReadsTheClockAtEnd() { seenAtEnd = app::utils::now(); }
    };
    app::utils::setClockForTests([] { return 4321.0; });
    (void)game().tables().get<ReadsTheClockAtEnd>();
    // Cleared right before the restart, so the value checked below can only come from the
    // destructor that runs while the old game ends. Had the clock gone first, 4321.0 could not be
    // read there.
    seenAtEnd.reset();
    restartGame();
    EXPECT_EQ(seenAtEnd, 4321.0) << "the old game's clock, through the forwarder";
}

TEST_F(GameTest, TheFeatureFoldersAreRegisteredAndTheRegistryCanBeReset) {
    auto& registry = app::ModuleRegistry::getInstance();
    EXPECT_TRUE(registry.hasPopup("DemoWelcomePopup"));
    // Drops the entries made at game start as well, and nothing brings them back by itself; code
    // that resets the registry must register what it still needs.
    registry.reset();
    EXPECT_FALSE(registry.hasPopup("DemoWelcomePopup"));
    EXPECT_TRUE(registry.registerPopup("DemoWelcomePopup", [](const Value&) { return nullptr; }))
        << "the name is free again";
}

class CountingScreen : public app::GameScreen {
public:
    void onKeyback() override { ++backs; }
    int backs = 0;
};

TEST_F(GameTest, OnlyTheRunningScenesScreenIsFoundAndAGoneOneIsForgotten) {
    auto screen = std::make_shared<CountingScreen>();
    auto other = engine::Scene::create();
    game().attachScreen(other, screen);
    EXPECT_EQ(game().runningScreen(), nullptr) << "attached to a scene that does not run";

    game().attachScreen(scene, screen);
    EXPECT_EQ(game().runningScreen(), screen);
    // This was the last owner. The game does not keep an attached screen alive, so whoever creates
    // one must hold it for as long as it should receive input.
    screen.reset();
    EXPECT_EQ(game().runningScreen(), nullptr);
}

TEST_F(GameTest, ALateReplyAfterANewGameChangesNothing) {
    auto server = std::make_shared<testing_support::FakeGameServer>();
    std::vector<app::ServerReply> held;
    // The fake server answers nothing by itself; it stores the success callbacks so that the test
    // can deliver them after the restart.
    server->onReceiveLife = [&](const Value&, bool, app::ServerReply ok, app::ServerReply) { held.push_back(ok); };
    server->onGetScores = [&](app::ServerReply ok, app::ServerReply) { held.push_back(ok); };
    game().plugSeams({.gameServer = server});

    app::UserData::getInstance().setLife(0);
    int oks = 0;
    app::MessageData::getInstance().createReceiveLife(7, true, [&](const Value&) { ++oks; }, nullptr);
    Value info = Value::parseJsonOrThrow(R"({"userInfo": {"new_level": 5}, "config": {}})");
    app::UserData::getInstance().initUserData(info, false, true);
    ASSERT_EQ(held.size(), 2u);

    restartGame();
    // Sets life to 0 again because the new game starts with a value of its own; a late reply that
    // still granted a life would now show up.
    app::UserData::getInstance().setLife(0);
    // One reply serves both held callbacks. If the scores were still applied, level 1 would have a
    // best score of 900 instead of 0.
    const Value scores = Value::parseJsonOrThrow(R"({"data": {"scores": [{"level": 1, "score": 900, "star": 3}]}})");
    for (const auto& reply : held) reply(scores);
    EXPECT_EQ(oks, 0);
    EXPECT_EQ(app::UserData::getInstance().getLife(), 0);
    EXPECT_EQ(app::UserData::getInstance().getLevelBestScore(1), 0);
}

TEST_F(GameTest, AReplyAfterTheTaskBookIsGoneChangesNothing) {
    auto server = std::make_shared<testing_support::FakeGameServer>();
    app::ServerReply held;
    server->onSendTaskCommand = [&](const std::string&, const Value&, app::ServerReply ok, app::ServerReply) {
        held = ok;
    };
    game().plugSeams({.gameServer = server});
    // Declared outside the block because the player's callback refers to it and the reply is
    // delivered after the block. Leaving the block destroys the book first and then the player it
    // was built on.
    std::vector<std::string> completed;
    {
        app::TaskPlayer player;
        player.setMasterCompleted = [&](const std::vector<std::string>& ids) { completed = ids; };
        app::TaskBook book(player);
        book.getMasterTaskList(nullptr, nullptr);
    }
    // Proves that the book did send its request; without a held reply the test would have nothing
    // late to deliver.
    ASSERT_TRUE(held);
    held(Value::parseJsonOrThrow(R"({"masterList": [10000]})"));
    EXPECT_TRUE(completed.empty());
}

}  // namespace
