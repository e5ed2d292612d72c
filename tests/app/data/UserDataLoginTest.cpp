// The reconciliation with the server's user record at login: what it adopts of
// the balances and items, and how it reports the settling of the levels.
#include <optional>
#include <set>
#include <vector>

#include "app/data/SyncCommand.h"
#include "engine/Log.h"
#include "tests/app/data/UserDataTestFixture.h"
#include "tests/support/app/FakeSeams.h"

namespace {

using app::LevelSyncOutcome;
using engine::Value;
using app::ServerReply;

// Feeds hand-built login replies to the record's initUserData and checks which balances and item
// counts it keeps, which LevelSyncOutcome reaches the callback and what is sent to the server.
// SetUp gives the record its fresh-install values, so the server's figures are measured against
// those. A FakeGameServer has to be plugged in before initUserData runs; its hooks answer within
// that call, except where a test stores the reply to answer after the record is gone.
class UserDataLoginTest : public testing_support::UserDataTest {
protected:
    void SetUp() override {
        UserDataTest::SetUp();
        record().init();
    }
    /// A "user/initialize" reply with the given balances and server level.
    static Value loginReply(double diamonds, double gold, int level) {
        // The names are crossed between reply and record: gold_coin carries the diamonds and
        // silver_coin the gold, so swapping them here would swap both balances.
        Value user = Value::table();
        user.set("uid", "u-1");
        user.set("gold_coin", diamonds);
        user.set("silver_coin", gold);
        user.set("new_level", level);
        Value info = Value::table();
        info.set("userInfo", user);
        info.set("config", Value::table());
        return info;
    }
    static Value itemEntry(int id, double count) {
        Value entry = Value::table();
        entry.set("item", id);
        entry.set("number", count);
        return entry;
    }
};

TEST_F(UserDataLoginTest, TheServerBalancesStandWhateverTheItemsListCarries) {
    std::vector<std::string> itemLogs;
    auto server = std::make_shared<testing_support::FakeGameServer>();
    server->onLogUserItemERR = [&itemLogs](const Value& id, double, double) { itemLogs.push_back(id.asString()); };
    game().plugSeams({.gameServer = server});

    Value info = loginReply(500, 800, 1);
    // 1279 is the diamond balance's id and 1280 stands for the gold, here repeated in the items
    // list. An update of 1279 through updateItemAmount adds, so applying the list on top would
    // give 500 + 500 = 1000 diamonds. 1283 is a plain item with 3 from the fresh install, so the
    // server's 4 is both adopted and logged.
    info.set("Items", Value::list({itemEntry(1279, 500), itemEntry(1280, 800), itemEntry(1283, 4)}));
    record().initUserData(info, true);

    EXPECT_EQ(record().getDiamondCoin(), 500);
    EXPECT_EQ(record().getGoldCoin(), 800);
    EXPECT_EQ(record().getItemAmount(1283), 4);
    EXPECT_EQ(itemLogs, std::vector<std::string>{"1283"});  // the balances were compared as balances
    EXPECT_EQ(restart().getDiamondCoin(), 500);
}

TEST_F(UserDataLoginTest, EveryRoadCallsDoneOnceWithItsOutcome) {
    enum class Scores { Offline, Answer, Fail, AnswerThenFail };
    struct Case {
        const char* name;
        std::optional<int> levelsAhead;  // of the server; none: no reply data at all
        bool withLevel;                  // the user record carries new_level
        Scores scores;
        LevelSyncOutcome expected;
        std::optional<double> newLevel = std::nullopt;  // sent in place of the level ahead
    };
    const Case cases[] = {
        {"equal levels", 0, true, Scores::Offline, LevelSyncOutcome::Settled},
        {"server ahead, scores arrive", 3, true, Scores::Answer, LevelSyncOutcome::Settled},
        {"server ahead, fetch fails", 3, true, Scores::Fail, LevelSyncOutcome::ScoresUnavailable},
        {"server ahead, no game server", 3, true, Scores::Offline, LevelSyncOutcome::ScoresUnavailable},
        {"a reply that answers twice", 3, true, Scores::AnswerThenFail, LevelSyncOutcome::Settled},
        {"no level in the record", 3, false, Scores::Answer, LevelSyncOutcome::Incomplete},
        {"a level no int holds", 3, true, Scores::Answer, LevelSyncOutcome::Incomplete, 1e300},
        {"no reply data", std::nullopt, true, Scores::Answer, LevelSyncOutcome::Incomplete},
    };
    engine::LogCapture log;  // the failed fetch and the record without a level are reported
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<testing_support::FakeGameServer> server;
        if (c.scores != Scores::Offline) {
            server = std::make_shared<testing_support::FakeGameServer>();
            // Answers before initUserData returns. An empty scores array is enough to settle, and
            // AnswerThenFail uses both replies of one request, of which only the first may reach
            // the callback.
            server->onGetScores = [scores = c.scores](const ServerReply& ok, const ServerReply& fail) {
                Value failure = Value::table();
                failure.set("code", 500);
                if (scores == Scores::Fail) return fail(failure);
                Value data = Value::table();
                data.set("scores", Value::array());
                Value reply = Value::table();
                reply.set("data", data);
                ok(reply);
                if (scores == Scores::AnswerThenFail) fail(failure);
            };
        }
        // Done on every pass, even with a null server: the null has to displace the fake of the
        // pass before, or the case without a game server would still reach it.
        game().plugSeams({.gameServer = server});

        Value info;
        if (c.levelsAhead) {
            // Relative to the present level because all cases share one record, and a server ahead
            // can raise it: 3 ahead of level 1 is 4, and once that is adopted the next case needs
            // 7 to be ahead again.
            info = loginReply(100, 1000, record().getCurrentLevel() + *c.levelsAhead);
            if (!c.withLevel) info.find("userInfo")->set("new_level", Value());
            if (c.newLevel) info.find("userInfo")->set("new_level", *c.newLevel);
        }
        std::vector<LevelSyncOutcome> outcomes;
        record().initUserData(info, true, false, false, true,
                              [&outcomes](LevelSyncOutcome outcome) { outcomes.push_back(outcome); });
        EXPECT_EQ(outcomes, std::vector<LevelSyncOutcome>{c.expected});
    }
    EXPECT_TRUE(log.contains("getScores failed"));
}

TEST_F(UserDataLoginTest, ScoresArrivingAfterTheRecordIsGoneOnlyEndTheWait) {
    ServerReply answer;
    auto server = std::make_shared<testing_support::FakeGameServer>();
    // Keeps the success reply uncalled, so the request stays open while the record is taken away.
    // Level 6 against the fresh level 1 is what makes the record ask for scores.
    server->onGetScores = [&answer](ServerReply ok, ServerReply) { answer = std::move(ok); };
    game().plugSeams({.gameServer = server});
    std::vector<LevelSyncOutcome> outcomes;
    record().initUserData(loginReply(100, 1000, 6), true, false, false, true,
                          [&outcomes](LevelSyncOutcome outcome) { outcomes.push_back(outcome); });
    ASSERT_TRUE(answer);
    // Unlike restart(), this leaves the new record without init. Had the late answer been applied
    // to it, level 1 would show 900 below instead of 0.
    restartGame();

    Value entry = Value::table();
    entry.set("level", 1);
    entry.set("score", 900);
    entry.set("star", 3);
    Value data = Value::table();
    data.set("scores", Value::list({entry}));
    Value reply = Value::table();
    reply.set("data", data);
    answer(reply);
    EXPECT_EQ(outcomes, std::vector<LevelSyncOutcome>{LevelSyncOutcome::ScoresUnavailable});
    EXPECT_EQ(record().getLevelBestScore(1), 0);  // a fresh record took nothing of it
}

// The levels the server lacks are reported under stamps of their own: a command made at the same
// moment gets another, so the server, which applies each stamp once, drops neither.
TEST_F(UserDataLoginTest, TheLevelsReportedToAServerBehindTakeStampsNoLaterCommandReuses) {
    Value sent;
    auto server = std::make_shared<testing_support::FakeGameServer>();
    server->onSendZoneRequest = [&sent](const Value& request) { sent = request; };
    game().plugSeams({.gameServer = server});
    record().setCurrentLevel(5);
    record().initUserData(loginReply(100, 1000, 2), true);
    std::set<std::string> stamps;
    for (const auto& [stamp, action] : sent.get("actions").textMembers()) stamps.insert(stamp);
    // Stops the test on a wrong count, since an empty set would let the stamp checks below pass
    // without comparing anything. Local level 5 means 1 to 4 are done, and server level 2 covers
    // only 1.
    ASSERT_EQ(stamps.size(), 3u) << "levels 2, 3 and 4";
    // The test's clock does not move between the report and this command. The request keys its
    // stamps as text and a command as numbers, hence numberToText before the lookup.
    const auto next = app::SyncCommand::create("shop/changeItem", {Value::table(), "test"});
    for (const auto& [stamp, action] : next.actions.numberMembers())
        EXPECT_EQ(stamps.count(Value::numberToText(stamp)), 0u) << "stamp " << Value::numberToText(stamp);
}

}  // namespace
