// The stand-in's pig tower: its season rotation on the configured clock, the
// rivals that are the same in every run, ranks and rises, the refusals the game
// reads, the season results and the state kept across a restart.
#include <atomic>

#include "devserver/TowerCommands.h"
#include "tests/devserver/GameServerTestFixture.h"

using engine::Value;
using testing_support::GameServerTest;

namespace {

// Drives the tower commands over HTTP against a server whose clock the tests move by hand. SetUp
// puts the clock one hour into season 10, starts the server with a small reward table and its
// rivals, and creates the player; run() sends one action, and report() and win() build level
// reports on top of it. The server reads clock through a callback, so a test ends a season by
// writing a later time, with no wait and no restart.
constexpr int64_t WEEK = devserver::TOWER_WEEK_SEC;
constexpr int64_t DAY = 86400;
// Season 10 of the rotation, one hour after it opened.
constexpr int64_t SEASON_10 = devserver::TOWER_FIRST_MONDAY + 10 * WEEK;

class TowerCommandsTest : public GameServerTest {
protected:
    static constexpr const char* UUID = "tower-player";
    // Order matters: the clock and configure come before the base SetUp, which starts the server,
    // and createPlayer after it, since it posts to that server.
    void SetUp() override {
        clock = SEASON_10 + 3600;
        configure = [this](devserver::GameServerOptions& options) {
            options.clock = [this] { return clock.load(); };
            options.towerSeasons = {"1", "2", "3"};
            // The tests count on these numbers: chest 10001 opens at floor 2, chest 10002 at rank
            // 200, the box of floor 2 holds 30 of item 1280, and a season's end pays 40 of item
            // 1279 up to rank 10 and 20 up to rank 200.
            options.towerTasks = Value::parseJson(R"({"chest": {"normal": {"10001": [{"level": 2}, {"1280": 50}, "1"]},
                "rank": {"10002": [{"rank": 200}, {"1279": 5}, "3"]}},
                "levelBox": {"2": {"1280": 30}}, "rank": {"10": {"1279": 40}, "200": {"1279": 20}},
                "allRewrad": {"1280": 10}})")
                                     .value;
            options.towerRivals = rivals;
        };
        GameServerTest::SetUp();
        createPlayer(UUID);
    }
    Value run(std::vector<Value> action, const char* uuid = UUID) {
        return post("/zone/v2", envelope(uuid, {Value::list(std::move(action))}));
    }
    std::string season() { return run({"piggytower/seasion"}).get("data").get("seasion").asString(); }
    // Floor, score and stars are Values rather than numbers so that a test can send a wrong type,
    // such as a score as text. The season id goes along because a report for a season that is not
    // open is refused.
    Value report(int state, Value floor, Value score, Value stars, const std::string& id, const char* uuid = UUID) {
        return run({"piggytower/levelUpdate", state, floor, score, stars, Value::table(), Value::table(),
                    Value::table(), false, id},
                   uuid);
    }
    Value win(int floor, double score, const char* uuid = UUID) { return report(1, floor, score, 3, season(), uuid); }

    // Atomic because the test writes it while the server's thread may be reading it.
    std::atomic<int64_t> clock{0};
    int rivals = 120;
};

TEST_F(TowerCommandsTest, SeasonsRotateThroughTheIdsOnTheServersClock) {
    // Season 10 of three ids is the second id; it closes six days after its Monday.
    Value data = run({"piggytower/seasion"}).get("data");
    // 10 mod 3 is 1, and counting from 0 that is the id "2"; season 11 gives 2 and so "3" below.
    EXPECT_EQ(data.get("seasion").asString(), "2");
    EXPECT_EQ(data.get("residualTime").get("startTime").asNumber(), 0);
    // Both times are seconds from now: six days less the hour already gone, 518400 - 3600 =
    // 514800.
    EXPECT_EQ(data.get("residualTime").get("endTime").asNumber(), 6 * DAY - 3600);
    // On the seventh day none is open: the next one is told, with its opening time.
    clock = SEASON_10 + 6 * DAY + 600;
    data = run({"piggytower/seasion"}).get("data");
    EXPECT_EQ(data.get("seasion").asString(), "3");
    EXPECT_EQ(data.get("residualTime").get("startTime").asNumber(), DAY - 600);
    EXPECT_EQ(code(report(1, 1, 1000, 3, "2")), devserver::CODE_TOWER_SEASON);
    // A season written through the server takes the rotation's place.
    ASSERT_TRUE(server->setTowerSeason(11, "special", SEASON_10 + 6 * DAY, SEASON_10 + 8 * DAY));
    // The written season runs from day 6 to day 8, and the clock stands ten minutes past day 6,
    // inside it.
    EXPECT_EQ(season(), "special");
}

TEST_F(TowerCommandsTest, RefusalsCarryTheCodesTheGameReads) {
    const std::string id = season();
    // Sets the top floor to 1, which the cases build on: floor 2 is the next one allowed, floor 3
    // is one too many, and the chest and box of floor 2 are still out of reach.
    ASSERT_EQ(code(win(1, 70000)), 1);
    struct Case {
        const char* name;
        Value reply;
        double code;
    };
    // The replies are fetched while this list is built, from top to bottom, and compared
    // afterwards. The cases share one player, so a floor 2 report accepted by mistake would open
    // the chest and box that later cases expect closed.
    const std::vector<Case> cases = {
        {"another season", report(1, 2, 1000, 3, "1"), devserver::CODE_TOWER_SEASON},
        {"a state other than 0 and 1", report(2, 2, 1000, 3, id), devserver::CODE_BAD_ARGUMENTS},
        {"a floor above the top + 1", report(1, 3, 1000, 3, id), devserver::CODE_BAD_ARGUMENTS},
        {"floor 16", report(1, 16, 1000, 3, id), devserver::CODE_BAD_ARGUMENTS},
        {"floor 1.5", report(1, 1.5, 1000, 3, id), devserver::CODE_BAD_ARGUMENTS},
        {"four stars", report(1, 2, 1000, 4, id), devserver::CODE_BAD_ARGUMENTS},
        {"a negative score", report(1, 2, -1, 3, id), devserver::CODE_BAD_ARGUMENTS},
        {"a score as text", report(1, 2, "1000", 3, id), devserver::CODE_BAD_ARGUMENTS},
        {"boosters that are no record",
         run({"piggytower/levelUpdate", 1, 2, 1000, 3, 5, Value::table(), Value::table(), false, id}),
         devserver::CODE_BAD_ARGUMENTS},
        {"an unknown chest", run({"piggytower/chestReward", "normal", "10009", id}), devserver::CODE_BAD_ARGUMENTS},
        {"a chest not reached", run({"piggytower/chestReward", "normal", "10001", id}), devserver::CODE_BAD_ARGUMENTS},
        {"a chest of another season", run({"piggytower/chestReward", "normal", "10001", "1"}),
         devserver::CODE_TOWER_SEASON},
        {"a floor without a box", run({"piggytower/levelBoxReward", 1, id}), devserver::CODE_BAD_ARGUMENTS},
        {"a box not reached", run({"piggytower/levelBoxReward", 2, id}), devserver::CODE_BAD_ARGUMENTS},
        {"a box of another season", run({"piggytower/levelBoxReward", 2, "3"}), devserver::CODE_TOWER_SEASON},
        {"a rank reward before any season ended", run({"piggytower/rankReward"}), devserver::CODE_UNKNOWN_ID},
        {"friend ids that are no list", run({"piggytower/rankingList", "x", false}), devserver::CODE_BAD_ARGUMENTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(code(c.reply), c.code);
    }
    Value many = Value::array();
    for (int i = 0; i < 31; ++i) many.push("f" + std::to_string(i));
    EXPECT_EQ(code(run({"piggytower/rankingList", many, false})), devserver::CODE_BAD_ARGUMENTS);
    // Reached, then taken twice.
    ASSERT_EQ(code(win(2, 70000)), 1);
    EXPECT_EQ(code(run({"piggytower/chestReward", "normal", "10001", id})), 1);
    EXPECT_EQ(code(run({"piggytower/chestReward", "normal", "10001", id})), devserver::CODE_TOWER_BOX_TAKEN);
    Value box = run({"piggytower/levelBoxReward", 2, id});
    EXPECT_EQ(box.get("data").get("rewardDetail").get("1280").asNumber(), 30);
    EXPECT_EQ(code(run({"piggytower/levelBoxReward", 2, id})), devserver::CODE_TOWER_BOX_TAKEN);
    Value tasks = run({"piggytower/taskList"}).get("data");
    EXPECT_EQ(tasks.get("normal"), Value::list({"10001"}));
    EXPECT_EQ(tasks.get("level"), Value::list({2}));
}

TEST_F(TowerCommandsTest, AWinRaisesTheBestAndALowerReplayOrALossKeepsIt) {
    Value first = win(1, 90000).get("data");
    EXPECT_EQ(first.get("topestScore").asNumber(), 90000);
    EXPECT_FALSE(win(1, 80000).get("data").has("topestScore"));
    // Floor 2 is allowed after the win on floor 1. The loss is accepted and kept as a play, but
    // adds no floor.
    EXPECT_EQ(code(report(0, 2, 0, 0, season())), 1);
    auto floors = server->towerFloors(UUID, 10);
    ASSERT_EQ(floors.size(), 1u);
    EXPECT_EQ(floors[0].get("score").asNumber(), 90000);
    EXPECT_EQ(server->towerPlays().size(), 3u);
    // Every floor's row set: the first 20, and the player's own place.
    EXPECT_EQ(first.get("levelRank").length(), devserver::TOWER_FLOOR_ROWS);
    EXPECT_GT(first.get("levelRankSelf").get("rank").asNumber(), 0);
}

TEST_F(TowerCommandsTest, RivalsAndRanksAreTheSameInEveryRun) {
    Value board = run({"piggytower/rankingList", Value::array(), false}).get("data");
    ASSERT_EQ(board.get("globalRank").length(), devserver::TOWER_GLOBAL_ROWS);
    const Value& top = board.get("globalRank").get(1);
    EXPECT_EQ(top.get("user").asString().rfind("rival-", 0), 0u);
    EXPECT_FALSE(top.get("name").asString().empty());
    // A second server on a database of its own, at the same time, shows the same rivals.
    auto firstFolder = folder;
    // start() takes its database path from folder, so the second server gets an empty database
    // while the first keeps running.
    folder = folder / "second";
    std::filesystem::create_directories(folder);
    auto other = start();
    // The helpers talk to whatever server points at, so the swap sends the next calls to the
    // second one, where the player has to be created again.
    std::swap(server, other);
    createPlayer(UUID);
    EXPECT_EQ(run({"piggytower/rankingList", Value::array(), false}).get("data").get("globalRank"),
              board.get("globalRank"));
    EXPECT_EQ(season(), "2");
    // Puts the first server back for TearDown; the second one ends with this scope.
    std::swap(server, other);
    folder = firstFolder;
}

TEST_F(TowerCommandsTest, ARisingRankTellsTheNeighboursAndAnEndedSeasonGivesItsMedal) {
    ASSERT_EQ(code(win(1, 60000)), 1);
    // The same score again does not raise the best; the replay serves to read the rank before the
    // rise.
    const double before = win(1, 60000).get("data").get("rank").get("rank").asNumber();
    ASSERT_GT(before, 0);
    Value risen = win(2, 100000).get("data");
    const double now = risen.get("rank").get("rank").asNumber();
    ASSERT_LT(now, before);
    const Value& up = risen.get("rankUp");
    EXPECT_EQ(up.get("upRang").asNumber(), before - now);
    // The neighbours are keyed by rank as text. The check after this one needs now to be at least
    // 3, or now - 2 would be no rank.
    EXPECT_TRUE(up.get("rankNeighbour").has(Value::numberToText(now)));
    EXPECT_TRUE(up.get("rankNeighbour").has(Value::numberToText(now - 2)));
    // Below the player the rows stop at the old rank or four places down, whichever is nearer:
    // rising from 90 to 70 leaves out 75, rising from 72 to 70 leaves out 73.
    EXPECT_FALSE(up.get("rankNeighbour").has(Value::numberToText(now + std::min(before - now, 4.0) + 1)));

    // The season ends: its result waits in the season reply, then the reward of its tier.
    clock = SEASON_10 + 6 * DAY + 1;
    Value achieve = run({"piggytower/seasion"}).get("data").get("userAchieve");
    EXPECT_EQ(achieve.get("rank").asNumber(), now);
    // Tiers include their upper end: rank 10 still earns 1901, rank 11 earns 1902.
    const double medal = now <= 10 ? 1901 : now <= 200 ? 1902 : now <= 1000 ? 1903 : 1904;
    EXPECT_EQ(achieve.get("bestMedal").asNumber(), medal);
    Value reward = run({"piggytower/rankReward"}).get("data").get("rewardDetail");
    // Paid from the table in SetUp: rank 57 is within 200 and gets 20. Past 200 there is no entry,
    // and the item reads as 0.
    EXPECT_EQ(reward.get("1279").asNumber(), now <= 10 ? 40 : now <= 200 ? 20 : 0);
    EXPECT_EQ(code(run({"piggytower/rankReward"})), devserver::CODE_TOWER_RANK_REWARD_TAKEN);
    EXPECT_FALSE(run({"piggytower/seasion"}).get("data").has("userAchieve"));
    EXPECT_EQ(run({"piggytower/init"}).get("data").get("medals").get(Value::numberToText(medal)).asNumber(), 1);
}

TEST_F(TowerCommandsTest, TheTowerOutlivesARestart) {
    ASSERT_EQ(code(win(1, 75000)), 1);
    server.reset();
    server = start();
    Value info = run({"piggytower/init"}).get("data");
    EXPECT_EQ(info.get("levelInfo").get("1").get("score").asNumber(), 75000);
    EXPECT_EQ(info.get("totalScores").asNumber(), 75000);
}

class LoneTowerTest : public TowerCommandsTest {
protected:
    // rivals must change first: the base SetUp starts the server, and configure reads the number
    // then.
    void SetUp() override {
        rivals = 0;
        TowerCommandsTest::SetUp();
    }
};

TEST_F(LoneTowerTest, ALonePlayerIsFirstEverywhereAndEveryFloorIsGolden) {
    ASSERT_EQ(code(win(1, 70000)), 1);
    ASSERT_EQ(code(win(2, 70000)), 1);
    Value info = run({"piggytower/init"}).get("data");
    EXPECT_EQ(info.get("rank").asNumber(), 1);
    EXPECT_EQ(info.get("goldenLevel"), Value::list({1, 2}));
    Value board = run({"piggytower/rankingList", Value::array(), false}).get("data");
    // The player is listed among the friends although the list of friend ids sent is empty.
    ASSERT_EQ(board.get("friendsRank").length(), 1u);
    EXPECT_EQ(board.get("friendsRank").get(1).get("user").asString(), UUID);
    EXPECT_EQ(board.get("friendsRank").get(1).get("name").asString(), "Guest");
    // The rank chest of the top 200 is reached and not yet claimed.
    EXPECT_EQ(run({"piggytower/taskList"}).get("data").get("rank").get("10002").asNumber(), 0);
}

}  // namespace
