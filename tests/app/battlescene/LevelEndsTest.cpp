// The level's ends on the fixture level set, with a registered player on the
// stand-in game server: what a win, a fail, a quit and the out-of-moves point
// send (directly or through the queue, exactly once), the posted arguments, and
// where each end leads.
#include <gtest/gtest.h>

#include <map>

#include "app/AdministrateFrame.h"
#include "app/battlescene/BattleScene.h"
#include "app/battlescene/LevelResult.h"
#include "app/battlescene/popupview/ExitTipPanel.h"
#include "app/battlescene/popupview/GameWinPanel.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/consts.h"
#include "app/data/MapFactory.h"
#include "app/data/piggyTowerData.h"
#include "tests/app/battlescene/LevelSceneTestSupport.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/app/FakeSeams.h"
#include "tests/support/app/PopupFakes.h"

namespace {

using app::BattleScene;
using devserver::Fault;
using engine::Value;

// Plays fixture levels to an end by posting the board's events to a real scene, then follows the
// result to the server. A result goes out directly, held in a pending slot of the record until the
// send settles, or waits in the sync queue. The background runner is stopped in the setup, so
// queued results move only when a test flushes them or a direct send flushes first. Tests
// therefore start a level, post its end, pump until the slot or the queue reaches the awaited
// state, and only then count what the server stored.
class LevelEndsTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        level_test::LevelSceneTest::useLevelFixtures();
        testing_support::registerRecordingBoxes({"ChapterPreparePanel", "DigWinPanel"});
        ASSERT_TRUE(registerPlayer());
        runner().stop();  // the tests flush the queue themselves
    }

    // Loads the level's data, builds the scene and makes it the running one. The tower needs two
    // steps: the data is looked up in normal mode, and the mode is switched before the scene is
    // created, so the scene starts as a floor.
    std::shared_ptr<BattleScene> runLevel(int level, const std::string& mode = "normal") {
        auto* levels = app::MapFactory::getInstance();
        levels->setMapMode(mode == "tower" ? "normal" : mode);
        levels->setLevel(level);
        auto record = levels->getLevelData();
        EXPECT_TRUE(record);
        if (mode == "tower") levels->setMapMode("tower");  // a normal board played as a floor
        auto scene = BattleScene::create(*record);
        director->replaceScene(scene);
        step(0.f);
        return scene;
    }
    static void send(const std::string& name, const std::string& data = {}) {
        level_test::LevelSceneTest::send(name, data);
    }
    // A win takes two events in this order: the end itself, then the show that carries the removed
    // elements and the score.
    static void win(const std::string& show = R"({"elements":{"10010":12},"score":4500})") {
        send("WIN");
        send("WIN_SHOW", show);
    }
    /// The queued "score/newLevelUpdate" actions, oldest first.
    std::vector<Value> queuedResults() {
        // Other queued commands, such as item changes, are passed over, so the size counts level
        // results only. A command's actions may sit under number or text keys, and both are
        // walked.
        std::vector<Value> out;
        for (const auto& command : record().getSyncCommandList()) {
            for (const auto& [stamp, action] : command.actions.numberMembers())
                if (action.get(1).asString() == "score/newLevelUpdate") out.push_back(action);
            for (const auto& [stamp, action] : command.actions.textMembers())
                if (action.get(1).asString() == "score/newLevelUpdate") out.push_back(action);
        }
        return out;
    }
    // True only when the run finished and reported success; a wait that runs out also gives false.
    // The callback writes to locals, so the pump has to see it through before returning.
    bool flush() {
        bool finished = false, sent = false;
        runner().runAllCommands([&](bool ok) { finished = true, sent = ok; });
        return pumpUntil([&] { return finished; }) && sent;
    }
    // The slot holds a table from the moment a win is saved until its direct send settles one way
    // or the other.
    bool hasPending() { return record().get(app::LevelResult::PENDING_MEMBER).isTable(); }
    [[nodiscard]] std::vector<nlohmann::json> trackerEvents(const std::string& name) const {
        return level_test::trackerEventsIn(writable(velk::GameTracker::FILE_NAME), name);
    }
};

TEST_F(LevelEndsTest, AFirstPassWinIsSentDirectlyWithEveryArgumentAndAReplayIsQueued) {
    // The level played equals the player's current level, which makes this win a first pass and
    // sends it directly.
    record().setCurrentLevel(2);
    auto scene = runLevel(2);
    scene->setStepNumber("9");
    scene->continueGame(5);                     // one purchase of five moves
    // Sets the final count outright, whatever the purchase added; the expected figures below start
    // from these 7 moves.
    scene->setStepNumber("7");
    record().addCurrentPreProp(app::USER_PROP_ADDBOMB);
    send("UPDATE_WIN_BOMB_GOLDICON", "7");
    win();
    ASSERT_TRUE(pumpUntil([&] { return !server->receivedActions("score/newLevelUpdate").empty(); }));
    // The request reaches the server before the reply reaches the game, so a second wait is needed
    // until the reply has been handled.
    ASSERT_TRUE(pumpUntil([&] { return !hasPending(); }));
    EXPECT_TRUE(queuedResults().empty());

    const Value action = server->receivedActions("score/newLevelUpdate").front();
    EXPECT_EQ(action.get(2).asNumber(), 1) << "state";
    EXPECT_EQ(action.get(3).asNumber(), 2) << "level";
    EXPECT_EQ(action.get(4).asNumber(), 4500) << "score";
    EXPECT_EQ(action.get(5).asNumber(), 2) << "star: 4500 reaches the second of 1000, 3000, 6000";
    const Value useProp = action.get(6);
    // The booster added before the win and the one purchase of moves are both reported as used
    // items, each with its own count.
    EXPECT_EQ(useProp.get("1541").asNumber(), 1) << "the pre-level bomb";
    EXPECT_EQ(useProp.get("1540").asNumber(), 1) << "the bought moves";
    EXPECT_EQ(action.get(7).get("10010").asNumber(), 12) << "del";
    const Value passData = action.get(8);
    // With 7 moves left and one purchase of five, 2 are reported.
    EXPECT_EQ(passData.get("step").asNumber(), 7 - 5) << "moves left less five a purchase";
    EXPECT_EQ(passData.get("counts").asNumber(), 1);
    EXPECT_EQ(passData.get("difficult").asString(), "0");
    EXPECT_EQ(passData.get("map_name").asString(), "default");
    EXPECT_TRUE(passData.get("duration").isNumber());
    EXPECT_TRUE(passData.get("map_version").isNumber());
    EXPECT_TRUE(passData.get("giveUp").isNil());
    // The 7 posted with the win-bomb event is added to the base reward: 50 + 7 = 57.
    EXPECT_EQ(action.get(9).get("1280").asNumber(), 57) << "50 and the win-bomb gold";

    // The stand-in took it: best score, star and gold.
    const Value scores = server->scores(UUID);
    ASSERT_EQ(scores.length(), 1u);
    EXPECT_EQ(scores.get(1).get("score").asNumber(), 4500);
    // The win on level 2 moved the player on, which is what makes level 1 below a replay.
    EXPECT_EQ(record().getCurrentLevel(), 3);

    EXPECT_GT(record().getGoldCoin(), 0);
    EXPECT_EQ(server->userRecord(UUID)->get("userInfo").get("silver_coin").asNumber(), 1000 + 57);
    const auto ends = trackerEvents("level_end");
    ASSERT_EQ(ends.size(), 1u);
    // Bought moves count as available: 25 + 5 - 7 = 23.
    EXPECT_EQ(ends[0]["params"]["moves_used"], "23") << "25 + 5 bought - 7 left";
    EXPECT_EQ(ends[0]["params"]["moves_bought"], 5);
    EXPECT_EQ(ends[0]["params"]["level"], 2);

    // A replay of a passed level is queued, never sent.
    const size_t sent = server->receivedActions("score/newLevelUpdate").size();
    auto replay = runLevel(1);
    win();
    // Gives a direct send time to show up, so that the unchanged count proves there was none.
    for (int i = 0; i < 20; ++i) step(0.f);
    EXPECT_EQ(server->receivedActions("score/newLevelUpdate").size(), sent);
    ASSERT_EQ(queuedResults().size(), 1u);
    EXPECT_EQ(queuedResults()[0].get(2).asNumber(), 1);
    ASSERT_TRUE(flush());
    // One result from the direct send and one from the queue.
    EXPECT_EQ(server->levelResults().size(), 2u);
}

TEST_F(LevelEndsTest, AFailOrAQuitWithMovesLeftIsStateTwoAlsoInTheTowerAndALossWithoutMovesStateZero) {
    // The clicked floor is 4 while the board played is level 2, so the reported number shows which
    // of the two was used.
    game().piggyTower().setClickLevel(4);
    struct Case {
        const char* name;
        std::string mode;
        int movesLeft;
        double queuedState;   // -1: none queued
        // How many direct tower reports the case should cause.
        int towerReports;
        // The number expected in the report: the level on a normal board, the clicked floor in the
        // tower.
        double level;
    };
    for (const Case& c : {Case{"a quit with moves left", "normal", 6, 2, 0, 2},
                          Case{"a quit with moves left in the tower", "tower", 6, 2, 0, 4},
                          Case{"a loss without moves", "normal", 0, 0, 0, 2},
                          Case{"a floor lost without moves", "tower", 0, -1, 1, 4}}) {
        SCOPED_TRACE(c.name);
        // The queue outlives a case, so it is emptied for the next one to find only its own
        // result.
        record().removeAllSyncCommand();
        const size_t towerReports = server->receivedActions("piggytower/levelUpdate").size();
        auto scene = runLevel(2, c.mode);
        scene->setStepNumber(std::to_string(c.movesLeft));
        // With moves left the player quits; without any, the board posts the failure with its
        // score.
        if (c.movesLeft > 0) scene->quitLevel();
        else send("FAIL", "800");
        const auto queued = queuedResults();
        if (c.queuedState < 0) {
            EXPECT_TRUE(queued.empty());
        } else {
            ASSERT_EQ(queued.size(), 1u);
            EXPECT_EQ(queued[0].get(2).asNumber(), c.queuedState);
            EXPECT_EQ(queued[0].get(3).asNumber(), c.level);
            EXPECT_EQ(queued[0].get(5).asNumber(), 0) << "no star";
        }
        if (c.towerReports) {
            // A floor lost without moves goes straight to the tower's own action and puts nothing
            // in the queue, so it is awaited at the server.
            ASSERT_TRUE(pumpUntil([&] { return server->receivedActions("piggytower/levelUpdate").size() > towerReports; }));
            EXPECT_EQ(server->receivedActions("piggytower/levelUpdate").back().get(2).asNumber(), 0) << "state";
            EXPECT_EQ(server->receivedActions("piggytower/levelUpdate").back().get(3).asNumber(), 4) << "floor";
        } else {
            for (int i = 0; i < 20; ++i) step(0.f);
            EXPECT_EQ(server->receivedActions("piggytower/levelUpdate").size(), towerReports) << "a floor left with moves";
        }
        EXPECT_EQ(record().getLevelCommand().get("level").asNumber(), 0) << "the level in progress cleared";
        // Waits just past the delay before the failed level is left, after which a normal level
        // offers the retry panel.
        advance(BattleScene::FAIL_LEAVE_SEC + 0.05f);
        if (c.mode == "normal") {
            auto retry = std::dynamic_pointer_cast<testing_support::RecordingBox>(
                scene->getChildByName("ChapterPreparePanel"));
            ASSERT_TRUE(retry);
            EXPECT_TRUE(retry->params.get("isRetry").asBool());
        }
        // Closes the retry panel in the manager, which would refuse a second box of the same name
        // in the next case.
        app::AdministrateFrame::getInstance()->clear();
    }
}

TEST_F(LevelEndsTest, ADirectSendThatFailsWithoutAnAnswerIsQueuedAndDeliveredOnceAfterTheNextFlush) {
    struct Case {
        const char* name;
        Fault fault;
    };
    // Each case gets its own level, so its stored results can be told apart from those of the case
    // before.
    int level = 1;
    // The case is copied because the list's elements are const, and the fault is moved out of it
    // below.
    for (Case c : {Case{"a failed reply without a body", Fault::successFalse()},
                   Case{"the connection dropped", Fault::dropConnection()}}) {
        SCOPED_TRACE(c.name);
        // Log entries pile up over the cases, so each compares with the count it started from.
        const int logs = userLogsWithCode(9502);
        record().setCurrentLevel(level);
        server->addFault(std::move(c.fault).forCommand("score/newLevelUpdate"));
        auto scene = runLevel(level);
        win();
        // The slot empties once the failed send has been handled, and by then the win has to be in
        // the queue.
        ASSERT_TRUE(pumpUntil([&] { return !hasPending(); }));
        EXPECT_EQ(userLogsWithCode(9502), logs + 1);
        ASSERT_EQ(queuedResults().size(), 1u);
        ASSERT_TRUE(flush());
        EXPECT_TRUE(queuedResults().empty());
        int stored = 0;
        // Counts the rows of this level. It has to be exactly one, whether or not the failed
        // attempt had already been stored.
        for (const auto& result : server->levelResults()) stored += result.get("level").asNumber() == level;
        EXPECT_EQ(stored, 1);
        ++level;
    }
    // The failed reply carried no code: its log has an empty code and message.
    bool emptyLogged = false;
    // Looks for one matching entry, since the dropped connection logs under the same code and may
    // carry other text.
    for (const auto& [key, action] : app::LogData::getInstance().getUserLogEntries().textMembers())
        if (action.get(3).asNumber() == 9502)
            emptyLogged = emptyLogged || (action.get(4).get("errCode").asString() == "" &&
                                          action.get(4).get("message").asString() == "" &&
                                          action.get(4).get("typeName").asString() == "normal");
    EXPECT_TRUE(emptyLogged);
}

TEST_F(LevelEndsTest, TwoWinsWhoseSendsSettleOutOfOrderEachReachTheServerOnce) {
    // The first win's send is answered late, after the second win took the pending slot; the
    // second's request fails later still.
    server->addFault(Fault::delay(0.5).forCommand("score/newLevelUpdate"));
    // The faults are used up one a request in the order added: the first win gets the delay, the
    // second the failure.
    server->addFault(Fault::httpStatus(500).after(1.0).forCommand("score/newLevelUpdate"));
    // The second level starts while the first send is still unanswered, which is how the two sends
    // come to overlap.
    for (int level : {1, 2}) {
        record().setCurrentLevel(level);
        runLevel(level);
        win();
        ASSERT_TRUE(pumpUntil([&] { return server->received().size() > 0 && hasPending(); }));
    }
    ASSERT_TRUE(pumpUntil([&] { return !hasPending(); }));
    // A win can still join the queue after one flush, so flushing repeats until it succeeds and
    // leaves the queue empty.
    ASSERT_TRUE(pumpUntil([&] { return flush() && record().getSyncCommandList().empty(); }));
    std::map<int, int> stored;
    for (const auto& result : server->levelResults()) ++stored[static_cast<int>(result.get("level").asInt())];
    // Comparing the whole map catches a lost win, a doubled one and a result for any other level.
    EXPECT_EQ(stored, (std::map<int, int>{{1, 1}, {2, 1}}));
}

TEST_F(LevelEndsTest, ARefusedDirectSendIsOnlyLoggedAndAFailedFlushQueuesTheWin) {
    record().setCurrentLevel(1);
    // A refusal is still an answer, unlike a dropped connection, so the win must not be sent
    // again.
    server->addFault(Fault::dataCode(31999).forCommand("score/newLevelUpdate"));
    runLevel(1);
    win();
    ASSERT_TRUE(pumpUntil([&] { return !hasPending(); }));
    EXPECT_TRUE(queuedResults().empty()) << "the server saw it";
    EXPECT_EQ(userLogsWithCode(9502), 1);

    // The flush before the send fails: the win joins the queue, logged 9504.
    record().addSyncCommand(app::SyncCommand::changeItemsCommand({{1537, 1}}, "gift"));
    server->addFault(Fault::httpStatus(503).forCommand("shop/changeItem"));
    runLevel(2);
    win();
    // The gift command may be queued too, but only level results are counted here.
    ASSERT_TRUE(pumpUntil([&] { return queuedResults().size() == 1; }));
    EXPECT_FALSE(hasPending());
    EXPECT_EQ(userLogsWithCode(9504), 1);
}

TEST_F(LevelEndsTest, AGameEndedBeforeTheDirectSendsReplyLeavesThePendingResultTheNextStartQueues) {
    record().setCurrentLevel(1);
    // The reply is held back long enough for the restart to fall between the request and its
    // answer.
    server->addFault(Fault::delay(1.0).forCommand("score/newLevelUpdate"));
    runLevel(1);
    win();
    // The server has to have the request before the restart; otherwise the resend would be the
    // only delivery and prove nothing.
    ASSERT_TRUE(pumpUntil([&] { return server->receivedActions("score/newLevelUpdate").size() == 1; }));
    ASSERT_TRUE(hasPending());
    auto& next = restart();
    EXPECT_TRUE(next.get(app::LevelResult::PENDING_MEMBER).isTable()) << "saved before the send";
    EXPECT_EQ(next.getLevelCommand().get("level").asNumber(), 0) << "not reported as given up";
    // The restarted game needs its network client again before the queue can be flushed.
    plugOnlineClient();
    // Moves the saved result from the slot to the queue, as the test's title expects of the next
    // start.
    app::LevelResult::queuePending();
    EXPECT_FALSE(hasPending());
    ASSERT_EQ(queuedResults().size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return server->levelResults().size() == 1; }));  // the late original
    ASSERT_TRUE(flush());
    // The original and the resend both arrive, yet one result is stored: the shared stamp lets the
    // server know the second as a repeat.
    EXPECT_EQ(server->levelResults().size(), 1u) << "the resend kept its stamp";
}

TEST_F(LevelEndsTest, OutOfMovesOffersFiveMoreAndAnOfferThatCannotOpenEndsTheLevel) {
    testing_support::registerRecordingBoxes({"BuyStepPanel"});
    auto scene = runLevel(2);
    scene->setStepNumber("0");
    // Posts the out-of-moves point with the score so far, which the offer has to receive
    // unchanged.
    send("STEP_EMPTY", "300");
    auto offer = std::dynamic_pointer_cast<testing_support::RecordingBox>(scene->getChildByName("BuyStepPanel"));
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->params.get("score").asNumber(), 300);
    EXPECT_EQ(offer->params.get("level").asNumber(), 2);
    EXPECT_EQ(offer->params.get("times").asNumber(), 1) << "never bought before";
    EXPECT_TRUE(offer->params.get("needPayerDiscount").asBool());
    EXPECT_EQ(offer->params.get("targets").length(), 3u);
    EXPECT_EQ(offer->params.get("gotTargets").length(), 3u);
    EXPECT_FALSE(offer->params.get("digMode").asBool());
    // Stands in for the purchase: the recording box buys nothing itself, so the test makes the
    // call on the running level.
    app::runningLevelScene()->continueGame(5);
    // Counts purchases, not moves: five moves bought at once give 1.
    EXPECT_EQ(scene->getAddStep(), 1);
    // Leaves no open offer behind in the shared manager.
    app::AdministrateFrame::getInstance()->clear();
}

TEST_F(LevelEndsTest, AnOutOfMovesOfferThatCannotOpenEndsTheLevel) {
    testing_support::registerRecordingBoxes({"BuyStepPanel"});
    auto scene = runLevel(2);
    scene->setStepNumber("0");
    // One of the same name stands already (elsewhere), so the manager refuses the offer.
    auto holder = engine::Node::create();
    // The holder is not part of the level's scene, so the box takes up the name without being
    // found under the scene below.
    ASSERT_TRUE(app::AdministrateFrame::getInstance()->newBox("BuyStepPanel", holder));
    send("STEP_EMPTY", "300");
    EXPECT_FALSE(scene->getChildByName("BuyStepPanel"));
    // With no offer to wait for, the level ends at once and queues the loss as state 0, a loss
    // without moves.
    EXPECT_TRUE(scene->hasEnded());
    ASSERT_EQ(queuedResults().size(), 1u);
    EXPECT_EQ(queuedResults()[0].get(2).asNumber(), 0);
}

}  // namespace
