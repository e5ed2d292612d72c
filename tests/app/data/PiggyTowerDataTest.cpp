// The pig tower's season model: its small rules on the game clock, and its
// reports, claims and leaderboard against the stand-in server, including a won
// floor whose report is lost, queued and sent later, and the season change.
#include <atomic>

#include "app/data/piggyTowerData.h"
#include "devserver/TowerCommands.h"
#include "tests/app/towerscene/TowerServerSupport.h"

using app::PiggyTowerData;
using app::PiggyTowerTables;
using devserver::Fault;
using engine::Value;

namespace {

// Shared by the fault rules and the look-ups of received actions, so both name the same command.
constexpr const char* LEVEL_UPDATE = "piggytower/levelUpdate";

/// A screen that offers the garden road (a tower or level scene), and records what it is asked.
class SeasonScreen : public app::GameScreen {
public:
    // The answer runGardenScene() gives: true says the screen leaves for the garden, false makes
    // the model go on and run its callback.
    bool offersGarden = true;
    // Kept in call order, and runGardenScene is noted even when the answer is false.
    std::vector<std::string> calls;
    bool runGardenScene(const Value&) override {
        calls.push_back("runGardenScene");
        return offersGarden;
    }
    void showLoading() override { calls.push_back("showLoading"); }
    void hideLoading() override { calls.push_back("hideLoading"); }
};


// Parses an inline task table for a 15-floor tower, so a rules test can state its own chests and
// does not depend on the shipped file.
std::optional<app::TowerTaskTable> tasksOf(const char* json) { return PiggyTowerTables::parseTaskTable(json, 15); }

class PiggyTowerRulesTest : public testing_support::UserDataTest {
protected:
    PiggyTowerData& tower() { return PiggyTowerData::getInstance(); }
    // Builds the part of a server reply that carries floor records, such as {"levelInfo": {"3":
    // {"level": 3, "star": 2, "score": 100}}}. The floor is both the key and a field. Nothing is
    // checked here, so a test can pass floor 16 or minus one star on purpose.
    static Value floors(std::initializer_list<std::tuple<int, int, double>> rows) {
        Value info = Value::table();
        for (const auto& [floor, star, score] : rows) {
            Value r = Value::table();
            r.set("level", floor);
            r.set("star", star);
            r.set("score", score);
            info.set(std::to_string(floor), std::move(r));
        }
        Value data = Value::table();
        data.set("levelInfo", std::move(info));
        return data;
    }
};

TEST_F(PiggyTowerRulesTest, TheTowerIsClosedUntilTimesArriveAndOpensOnThem) {
    EXPECT_FALSE(tower().checkTower());
    EXPECT_EQ(tower().getOpenTime(), 0);
    EXPECT_EQ(tower().getCloseTime(), 0);
    // The flag is set from the start, before any leaderboard has been asked for.
    EXPECT_TRUE(tower().refreshRankFlag());
    // A start time without an end time closes the tower now.
    tower().initInfo(Value::parseJson(R"({"residualTime": {"startTime": 0}})").value);
    EXPECT_FALSE(tower().checkTower());
    tower().initInfo(Value::parseJson(R"({"residualTime": {"startTime": 0, "endTime": 100}})").value);
    EXPECT_TRUE(tower().checkTower());
    // residualTime holds spans counted from now. With an end of 100, 99 seconds leave 1, and at
    // exactly 100 the tower is closed, so the end itself is no longer open.
    now += 99;
    EXPECT_EQ(tower().getCloseTime(), 1);
    now += 1;
    EXPECT_FALSE(tower().checkTower());
    // Not yet open: closed too; negative and absent times change nothing.
    tower().setOpenTime(30);
    tower().setCloseTime(500);
    // The -5 and the nil are both ignored, leaving 30 and 500 in place. Once 30 seconds have
    // passed the tower is open at that very moment, so the start itself counts as open.
    tower().setOpenTime(-5);
    tower().setCloseTime(Value());
    EXPECT_EQ(tower().getOpenTime(), 30);
    EXPECT_FALSE(tower().checkTower());
    now += 30;
    EXPECT_TRUE(tower().checkTower());
}

TEST_F(PiggyTowerRulesTest, FloorsStarsAndTheSelectedFloorKeepToTheirBounds) {
    EXPECT_EQ(tower().getPiggyTowerTopLevel(), 15);
    struct Case {
        const char* name;
        double stars;
        double score;
    };
    // The star count is clamped to 0..3 before it is multiplied by 10000: 5 stars score as 3, and
    // minus one as none.
    for (const Case& c : std::vector<Case>{{"five stars", 5, 30000}, {"minus one", -1, 0}, {"two", 2, 20000}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tower().getStarScoreByLevel(3, c.stars), c.score);
    }
    EXPECT_EQ(tower().getFirstPassScoreByLevel(1), 50000);
    EXPECT_EQ(tower().getFirstPassScoreByLevel(15), 50000);
    // A floor above the top is clamped to 15, and the next level stops there as well. The values
    // in the loop below are handled differently: 0, a negative and a fraction are ignored, and the
    // selection stays.
    tower().setClickLevel(20);
    EXPECT_EQ(tower().getClickLevel(), 15);
    EXPECT_EQ(tower().getNextLevel(), 15);
    for (double ignored : {0.0, -3.0, 2.5}) tower().setClickLevel(ignored);
    EXPECT_EQ(tower().getClickLevel(), 15);
    // Records from a reply: floors outside 1..15 skipped, stars clamped, negative counts read 0.
    Value data = floors({{1, 5, 70000}, {2, -1, -4}, {16, 3, 1}});
    tower().initInfo(data);
    EXPECT_EQ(tower().getTopLevel(), 2);
    EXPECT_EQ(tower().getLevelStar(1), 3);
    EXPECT_EQ(tower().getLevelScore(2), 0);
    // 3 for floor 1, whose 5 is clamped, plus 0 for floor 2. Floor 16 adds nothing.
    EXPECT_EQ(tower().getTotalStar(), 3);
    // The current floor is the one after the top floor, 2 + 1. The reply also moves the selected
    // floor there, although it was 15 before. With top floor 15 the current one stays 15.
    EXPECT_EQ(tower().getCurrentLevel(), 3);
    EXPECT_EQ(tower().getClickLevel(), 3);
    tower().initInfo(floors({{15, 1, 1}}));
    EXPECT_EQ(tower().getCurrentLevel(), 15);
    // Setters only raise.
    tower().setLevelScore(15, 0.5);
    tower().setLevelStar(15, 0);
    tower().setTopLevel(3);
    EXPECT_EQ(tower().getLevelScore(15), 1);
    EXPECT_EQ(tower().getLevelStar(15), 1);
    EXPECT_EQ(tower().getTopLevel(), 15);
}

TEST_F(PiggyTowerRulesTest, ChestsAndBoxesFollowTheTaskReply) {
    PiggyTowerData model(std::nullopt, tasksOf(R"({"chest": {
        "normal": {"10001": [{"level": 2}, {"1280": 1}, "1"], "10002": [{"star": 4}, {"1280": 1}, "2"]},
        "rank": {"10008": [{"rank": 10}, {"1279": 1}, "3"]}},
        "levelBox": {"5": {"1280": 1}, "10": {"1280": 1}}})"));
    // Top floor 2 meets chest 10001, and 3 + 1 = 4 stars just meet chest 10002.
    model.initInfo(floors({{1, 3, 1}, {2, 1, 1}}));
    // The three parts of the reply mark claims differently: normal chests by being listed, rank
    // chests by a number where 0 is unclaimed and 1 claimed, and floor boxes by their floor in
    // "level".
    model.initTaskData(Value::parseJson(R"({"normal": ["10001"], "rank": {"10008": 0}, "level": [10]})").value);
    const auto& tasks = model.taskData();
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_TRUE(tasks[0].isReach && tasks[0].isGet);
    EXPECT_TRUE(tasks[1].isReach);  // 4 stars of 4
    EXPECT_FALSE(tasks[1].isGet);
    EXPECT_TRUE(tasks[2].isReach);
    EXPECT_FALSE(tasks[2].isGet);
    // Completed means reached and not claimed: 10002 has not been taken yet.
    EXPECT_TRUE(model.isNormalTaskCompleted());
    model.initTaskData(Value::parseJson(R"({"rank": {"10008": 1}})").value);
    EXPECT_TRUE(model.taskData()[2].isGet);
    // The box of floor 10 is claimed; floor 5's waits, openable at top floor 5 and not 6.
    EXPECT_FALSE(model.checkLevelBoxShow(10));
    EXPECT_TRUE(model.checkLevelBoxShow(5));
    // isOpenLevelBox() asks about the box on the top floor itself, so moving on to 6 ends it.
    // checkLevelBoxGet(5) still holds there, since the box was passed and not taken.
    model.initInfo(floors({{5, 1, 1}}));
    EXPECT_TRUE(model.isOpenLevelBox());
    model.initInfo(floors({{6, 1, 1}}));
    EXPECT_FALSE(model.isOpenLevelBox());
    EXPECT_TRUE(model.checkLevelBoxGet(5));

    // Rank chests do not hold up completion, and neither does a table without a "normal" group. An
    // unreached floor chest in "normal" does.
    PiggyTowerData rankOnly(std::nullopt, tasksOf(R"({"chest": {"normal": {"10001": [{"rank": 3}, {}, "3"]}}})"));
    EXPECT_TRUE(rankOnly.isNormalTaskCompleted());
    PiggyTowerData noNormal(std::nullopt, tasksOf(R"({"chest": {"other": {"10001": [{"level": 9}, {}, "1"]}}})"));
    EXPECT_TRUE(noNormal.isNormalTaskCompleted());
    PiggyTowerData oneMissing(std::nullopt, tasksOf(R"({"chest": {"normal": {"10001": [{"level": 9}, {}, "1"]}}})"));
    EXPECT_FALSE(oneMissing.isNormalTaskCompleted());
}

TEST_F(PiggyTowerRulesTest, TheEntryRequirementComesFromTheSeasonsChecklistEntry) {
    PiggyTowerData model(PiggyTowerTables::parseChecklist(R"({"7": {"level": 0, "star": 1}, "8": {"level": 99}})"),
                         std::nullopt);
    // No season is set yet, so there is no entry to test and the answer is empty, which differs
    // from a requirement that is not met.
    EXPECT_FALSE(model.checkPiggyTowerMode().has_value());
    model.setCheckListPhase("7");
    EXPECT_EQ(model.checkPiggyTowerMode(), true);
    model.setCheckListPhase("8");
    EXPECT_EQ(model.checkPiggyTowerMode(), false);
    // Season 8 names no star count, so requiredStar stays empty instead of turning into 0.
    auto progress = model.getCheckListComplete();
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->requiredLevel, 99);
    EXPECT_FALSE(progress->requiredStar.has_value());
}

TEST_F(PiggyTowerRulesTest, ThePlayerRecordsTowerBlockSetsTheSeason) {
    // The block goes to the player record, yet the tower model answers below, so the record's
    // setter passes it on. The season is read from the key spelled "seasion", and the number 4
    // comes out as the text "4".
    record().setPiggyTowerCfg(Value::parseJson(
        R"({"seasion": 4, "residualTime": {"startTime": 0, "endTime": 60}, "userAchieve": {"rank": 12, "bestMedal": 1902}})")
                                  .value);
    EXPECT_EQ(tower().getCheckListPhase(), "4");
    EXPECT_TRUE(tower().checkTower());
    EXPECT_TRUE(tower().getLastRewardSign());
    EXPECT_EQ(tower().getTopMedal(), 1902);
    EXPECT_EQ(tower().getRank(), 12);
}

TEST_F(PiggyTowerRulesTest, WithoutAServerEveryRequestFailsOnTheNextFrame) {
    app::gameState().IsNoServerDebug = true;
    std::vector<double> codes;
    // Shared by the three requests whose callback carries a reply. The failure reply has the same
    // shape as a server's, with the code under data.
    auto failed = [&](bool ok, const Value& reply) {
        EXPECT_FALSE(ok);
        codes.push_back(reply.get("data").get("code").asNumber());
    };
    tower().getTaskList(failed);
    tower().getRankList(failed);
    // The first arguments are won, floor, score and stars. The floor is recorded before the
    // request fails, which the last check relies on.
    tower().levelUpdate(1, 1, 60000, 3, Value(), Value(), Value(), failed);
    // This callback gets no reply, so a failure is noted as -1 to fit the same list.
    tower().initPiggyTower([&](bool ok) { codes.push_back(ok ? 1 : -1); });
    // No callback may run inside the call that made the request; the frame step below delivers all
    // four.
    EXPECT_TRUE(codes.empty());
    step(0.f);
    EXPECT_EQ(codes, (std::vector<double>{-1, -1, -1, -1}));
    EXPECT_EQ(tower().getTopLevel(), 1);  // the won floor stays
    app::gameState().IsNoServerDebug = false;
}

// ---- Against the stand-in

class PiggyTowerServerTest : public testing_support::TowerServerTest {
protected:
    // Shows a fresh scene with a recording screen. The caller and the game share one screen
    // object, so the test can read `calls` after the model has used it.
    std::shared_ptr<SeasonScreen> showScreen(bool offersGarden) {
        auto scene = engine::Scene::create();
        auto screen = std::make_shared<SeasonScreen>();
        screen->offersGarden = offersGarden;
        director->replaceScene(scene);
        step(0.f);
        game().attachScreen(scene, screen);
        return screen;
    }
};

TEST_F(PiggyTowerServerTest, ASeasonStartsAndAWonFloorIsReported) {
    ASSERT_TRUE(enter());
    EXPECT_FALSE(tower().getCheckListPhase().empty());
    EXPECT_TRUE(tower().checkTower());
    EXPECT_FALSE(record().getPiggyTowerFirstSign(tower().getCheckListPhase()));  // seen
    EXPECT_EQ(tower().getClickLevel(), 1);

    Report won = report(1, 1, 75000, 2);
    ASSERT_EQ(won.ok, true);
    EXPECT_EQ(tower().getTopLevel(), 1);
    EXPECT_EQ(tower().getRank(), 1);  // taken with both members of `rank`
    EXPECT_EQ(tower().getScore(), 75000);
    auto sent = server->receivedActions(LEVEL_UPDATE);
    ASSERT_EQ(sent.size(), 1u);
    // The normal chests are not all reached after one floor; the season id travels last.
    EXPECT_EQ(sent[0].get(9), Value(0));
    EXPECT_EQ(sent[0].get(10).asString(), tower().getCheckListPhase());

    // A lower replay keeps the record; a loss sends its report and sets the refresh flag.
    ASSERT_EQ(report(1, 1, 60000, 1).ok, true);
    EXPECT_EQ(tower().getLevelScore(1), 75000);
    EXPECT_EQ(tower().getLevelStar(1), 2);
    // Cleared by hand first, so the check after the loss shows that the loss set it again.
    tower().updateForceRankSign(false);
    ASSERT_EQ(report(0, 2, 0, 0).ok, true);
    EXPECT_TRUE(tower().refreshRankFlag());
    EXPECT_EQ(tower().getTopLevel(), 1);
    // The win, the lower replay and the loss were all sent. The server still holds one floor, as
    // two of the reports were for floor 1 and a lost floor adds none.
    EXPECT_EQ(server->receivedActions(LEVEL_UPDATE).size(), 3u);
    ASSERT_EQ(floorsHeld().size(), 1u);
}

TEST_F(PiggyTowerServerTest, AWonFloorWhoseReportIsLostWaitsInTheQueueAndArrivesInOrder) {
    ASSERT_TRUE(enter());
    // A count of -1 keeps the fault in force until clearFaults() below, so no report gets through
    // by being tried again.
    server->addFault(Fault::dropConnection().forCommand(LEVEL_UPDATE).times(-1));
    Report lost = report(1, 1);
    EXPECT_EQ(lost.ok, false);
    EXPECT_EQ(tower().getTopLevel(), 1);  // kept
    EXPECT_TRUE(tower().queueHoldsTowerReport());
    // The report has moved from the in-flight slot to the queue. If it stayed in both, the next
    // start would queue it a second time.
    EXPECT_TRUE(record().getPiggyTowerReportInFlight().isNil());
    // The next floor goes behind it, never past it.
    EXPECT_EQ(report(1, 2).ok, false);
    EXPECT_EQ(tower().getTopLevel(), 2);
    EXPECT_EQ(record().getSyncCommandList().size(), 2u);

    // A new process: the queue is kept, and the server answers again.
    record().save();
    restart();
    // Lifted only after the restart, so no report can get through before flush() sends the queue.
    server->clearFaults();
    ASSERT_TRUE(flush());
    EXPECT_FALSE(tower().queueHoldsTowerReport());
    auto held = floorsHeld();
    ASSERT_EQ(held.size(), 2u);
    auto plays = server->towerPlays();
    // Fatal because the next line subtracts 2 from an unsigned size. Reading from the end checks
    // the order in which the two floors arrived.
    ASSERT_GE(plays.size(), 2u);
    EXPECT_EQ(plays[plays.size() - 2].get("floor").asNumber(), 1);
    EXPECT_EQ(plays.back().get("floor").asNumber(), 2);
    ASSERT_TRUE(enter());
    // The queue is empty by now, so these floors come from the server's own records, and the
    // selection moves to the next floor, 3.
    EXPECT_EQ(tower().getTopLevel(), 2);
    EXPECT_EQ(tower().getClickLevel(), 3);
}

TEST_F(PiggyTowerServerTest, WaitingReportsCountInTheSeasonStartAndGoFirst) {
    ASSERT_TRUE(enter());
    // Drops one request, enough to send this report to the queue; the second fault below is spent
    // on the queue's first try.
    server->addFault(Fault::dropConnection().forCommand(LEVEL_UPDATE).times(1));
    ASSERT_EQ(report(1, 1).ok, false);
    // The server still answers nothing for the queue's first try, so the start shows it anyway.
    server->addFault(Fault::dropConnection().forCommand(LEVEL_UPDATE).times(1));
    ASSERT_TRUE(enter());
    // The server does not have this floor yet. The model adds the waiting report to what the start
    // reply says, so the player does not see a won floor disappear.
    EXPECT_EQ(tower().getTopLevel(), 1);
    EXPECT_TRUE(tower().queueHoldsTowerReport());
    // Once it goes through, the next start has it from the server.
    ASSERT_TRUE(enter());
    EXPECT_FALSE(tower().queueHoldsTowerReport());
    EXPECT_EQ(floorsHeld().size(), 1u);
}

TEST_F(PiggyTowerServerTest, AReportLeftInFlightByAnEndedRunIsQueuedAtTheNextStart) {
    ASSERT_TRUE(enter());
    // Saved before it goes out, cleared once answered.
    std::optional<bool> ok;
    // Called directly and not through report(), which waits for the answer: the test has to look
    // at the in-flight record between sending and answering.
    tower().levelUpdate(1, 1, 70000, 3, Value::table(), Value::table(), Value::table(),
                        [&](bool done, const Value&) { ok = done; });
    // Kept so that it can be put back after the answer has cleared it, which imitates a run that
    // ended in between.
    const Value inFlight = record().getPiggyTowerReportInFlight();
    ASSERT_TRUE(inFlight.isTable());
    pumpUntil([&] { return ok.has_value(); });
    EXPECT_TRUE(record().getPiggyTowerReportInFlight().isNil());
    // A run that ended before the answer: the next one queues the same report.
    record().setPiggyTowerReportInFlight(inFlight);
    record().save();
    restart();
    EXPECT_TRUE(tower().queueHoldsTowerReport());
    ASSERT_TRUE(flush());
    // Sent twice with one stamp: applied once.
    EXPECT_EQ(server->towerPlays().size(), 1u);
    EXPECT_EQ(floorsHeld().size(), 1u);
}

TEST_F(PiggyTowerServerTest, ARefusedReportIsUndone) {
    ASSERT_TRUE(enter());
    ASSERT_EQ(report(1, 1, 70000, 2).ok, true);
    // Two refusals, one for each report below: a floor won for the first time and a better replay.
    // Unlike a dropped connection, a refusal is an answer, so the report is undone and not queued.
    server->addFault(Fault::dataCode(10400).forCommand(LEVEL_UPDATE).times(2));
    EXPECT_EQ(report(1, 2, 80000, 3).ok, false);
    EXPECT_EQ(tower().getTopLevel(), 1);
    EXPECT_EQ(tower().getLevelScore(2), 0);
    // Still the 2 stars of floor 1; the refused 3 of floor 2 are taken off again.
    EXPECT_EQ(tower().getTotalStar(), 2);
    // Undoing a replay goes back to the earlier record of 70000 and 2 stars, not to an empty
    // floor.
    EXPECT_EQ(report(1, 1, 90000, 3).ok, false);
    EXPECT_EQ(tower().getLevelScore(1), 70000);
    EXPECT_EQ(tower().getLevelStar(1), 2);
    EXPECT_FALSE(tower().queueHoldsTowerReport());
}

TEST_F(PiggyTowerServerTest, ASeasonChangeStoresTheNewIdAndLeavesWhereTheScreenCan) {
    ASSERT_TRUE(enter());
    const std::string old = tower().getCheckListPhase();
    // Marks the box of floor 5 as claimed under the old season, so its clearing can be seen below.
    record().setPiggyLevelRewardSign(5);
    // Attached after the season start, so `calls` holds only what the season change asks for.
    auto screen = showScreen(true);
    // The week turns: the old season's report meets 34010.
    moveClock(static_cast<double>(devserver::TOWER_WEEK_SEC));
    Report refused = report(1, 1);
    EXPECT_EQ(refused.ok, false);
    EXPECT_EQ(refused.reply.get("data").get("code").asNumber(), devserver::CODE_TOWER_SEASON);
    // The refusal reaches the report's callback before the new season id is in place, so the test
    // has to keep pumping for it.
    pumpUntil([&] { return tower().getCheckListPhase() != old; });
    EXPECT_NE(tower().getCheckListPhase(), old);
    EXPECT_TRUE(record().getPiggyLevelRewardSign(5));  // the claimed boxes cleared
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"showLoading", "runGardenScene"}));
    // With the new id the next season plays.
    ASSERT_TRUE(enter());
    EXPECT_EQ(report(1, 1).ok, true);
}

TEST_F(PiggyTowerServerTest, ASeasonChangeMetInTheGardenGoesOn) {
    ASSERT_TRUE(enter());
    auto screen = showScreen(false);
    moveClock(static_cast<double>(devserver::TOWER_WEEK_SEC));
    std::optional<bool> ok;
    // Asks for the season directly, without a refused report before it. That is why showLoading is
    // missing from the calls below, unlike in the test above.
    tower().updatePiggyTowerPhase([&](bool done, const Value&) { ok = done; });
    pumpUntil([&] { return ok.has_value(); });
    EXPECT_EQ(ok, true);  // the callback runs where the screen does not leave
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"runGardenScene"}));
}

TEST_F(PiggyTowerServerTest, AFailedStartStillRecordsTheSeasonAsSeen) {
    ASSERT_TRUE(enter());
    // Moves the model to another season id, so the sign checked below is that season's and not the
    // one enter() already marked.
    tower().setCheckListPhase("12");
    server->addFault(Fault::httpStatus(500).forCommand("piggytower/init").times(1));
    std::optional<bool> started;
    tower().initPiggyTower([&](bool ok) { started = ok; });
    pumpUntil([&] { return started.has_value(); });
    EXPECT_EQ(started, false);
    EXPECT_FALSE(record().getPiggyTowerFirstSign("12"));
}

TEST_F(PiggyTowerServerTest, TheLeaderboardIsCachedOnlyForFullBoards) {
    ASSERT_TRUE(enter());
    // Waits for the callback and gives true only for a successful answer. It does not tell whether
    // the server or the cache gave it; asked() does that.
    auto fetch = [&] {
        std::optional<bool> ok;
        tower().getRankList([&](bool done, const Value&) { ok = done; });
        pumpUntil([&] { return ok.has_value(); });
        return ok == true;
    };
    auto asked = [&] { return server->receivedActions("piggytower/rankingList").size(); };
    // A lone player's board has one row: fetched every time.
    ASSERT_TRUE(fetch());
    ASSERT_TRUE(fetch());
    EXPECT_EQ(asked(), 2u);
    // 50 rows: the cache answers 10 s later, until the refresh flag is set.
    Value rows = Value::array();
    // The rows are empty tables: it is the number of rows that makes the board full.
    for (int i = 0; i < 50; ++i) rows.push(Value::table());
    Value full = Value::table();
    full.set("code", 1);
    full.set("globalRank", rows);
    Value reply = Value::table();
    reply.set("success", true);
    reply.set("data", full);
    server->addFault(Fault::reply(reply).forCommand("piggytower/rankingList").times(1));
    ASSERT_TRUE(fetch());
    moveClock(10);
    ASSERT_TRUE(fetch());
    // Two fetches but one more request, 2 + 1 = 3: the second was answered from the cache.
    EXPECT_EQ(asked(), 3u);
    EXPECT_EQ(tower().getGlobalRankData().length(), 50u);
    // The flag overrides the full board in the cache, so the next fetch goes to the server
    // although little time has passed.
    tower().updateForceRankSign(true);
    ASSERT_TRUE(fetch());
    EXPECT_EQ(asked(), 4u);
    // A failure keeps the cache as it was.
    server->addFault(Fault::httpStatus(500).forCommand("piggytower/rankingList").times(1));
    tower().updateForceRankSign(true);
    EXPECT_FALSE(fetch());
    // At most 30 friends go with the request.
    Value friends = Value::array();
    // One friend more than the limit, so 31 go in and 30 must be sent.
    for (int i = 0; i < 31; ++i) {
        Value f = Value::table();
        f.set("accountId", "friend-" + std::to_string(i));
        friends.push(std::move(f));
    }
    record().setFriendsData(friends);
    tower().updateForceRankSign(true);
    EXPECT_TRUE(fetch());
    EXPECT_EQ(server->receivedActions("piggytower/rankingList").back().get(2).length(), 30u);
}

}  // namespace
