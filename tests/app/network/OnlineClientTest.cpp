// The game's GameServer seam as the plugged online client serves it: each
// operation sends its command to the stand-in's zone, and the record's reports
// reach the user log.
#include <functional>

#include "app/Game.h"
#include "app/seams/GameServer.h"
#include "devserver/FeatureCommands.h"
#include "tests/app/network/NetworkTestFixture.h"

using app::GameServer;
using engine::Value;

namespace {

class OnlineClientTest : public testing_support::NetworkTest {
protected:
    // Looks the seam up at each call and dereferences it unchecked, so a client must be plugged in
    // the current game.
    static GameServer& client() { return *app::Game::current().gameServer(); }
};

TEST_F(OnlineClientTest, EachOperationSendsItsCommandWithItsArgumentsToTheZone) {
    ASSERT_TRUE(registerPlayer());
    // The friends command sends this user id as its argument, not the game uuid.
    record().setUserId(Value("uid-1"));
    // The stand-in answers only a message it holds.
    ASSERT_TRUE(server->setFeatureState(
        UUID, devserver::LIVES_INBOX,
        Value::parseJsonOrThrow(R"({"messages":[{"id":42,"fuuid":"friend-1","type":2}]})")));
    // and pays a dig task only when its goal is reached: this week's pigs.
    Value week = Value::table();
    // Days since 1970 began on a Thursday; adding 3 makes the week number change on Mondays. Day
    // 3, a Sunday, gives 6 / 7 = 0 and day 4 gives 7 / 7 = 1, in whole-number division and UTC.
    week.set("week", static_cast<double>((std::time(nullptr) / 86400 + 3) / 7));
    week.set("pigs", 1000);
    ASSERT_TRUE(server->setFeatureState(UUID, "digWeek", week));
    struct Case {
        const char* command;
        std::function<void(Outcome&)> call;
        Value arguments;  // what follows the command in the action
    };
    const Case cases[] = {
        {"score/getScores", [](Outcome& o) { client().getScores(o.ok(), o.fail()); }, Value::array()},
        {"user/getallfriends", [](Outcome& o) { client().getServerFriends(o.ok(), o.fail()); },
         Value::list({"uid-1"})},
        {"family/getInfo", [](Outcome& o) { client().pullAllGardenData(UUID, o.ok(), o.fail()); },
         Value::list({UUID})},
        {"friends/receiveLives", [](Outcome& o) { client().receiveLife(Value(42), true, o.ok(), o.fail()); },
         Value::list({42, true})},
        {"task/rewardByType",
         [](Outcome& o) { client().getDailyTaskReward(Value(3), "weekly", o.ok(), o.fail()); },
         Value::list({3, "weekly"})},
    };
    // All cases share one registered player and one server; the command names differ, so each
    // count of received actions belongs to a single case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Outcome outcome;
        c.call(outcome);
        ASSERT_TRUE(wait(outcome));
        EXPECT_EQ(outcome.okCalls, 1);
        EXPECT_EQ(outcome.failCalls, 0);
        auto actions = server->receivedActions(c.command);
        // Exactly one action also shows that the request was not sent twice.
        ASSERT_EQ(actions.size(), 1u);
        // The action is one flat list with the command first. For receiveLife it is
        // "friends/receiveLives", 42, true; get counts from 1, hence the loop's bounds.
        Value expected = Value::list({c.command});
        for (size_t i = 1; i <= c.arguments.length(); ++i) expected.push(c.arguments.get(static_cast<double>(i)));
        EXPECT_EQ(actions[0], expected);
    }
}

TEST_F(OnlineClientTest, ATaskCommandSendsTheArgumentsInOrderAndAnswersWithTheReplyData) {
    ASSERT_TRUE(registerPlayer());
    Value args = Value::table();
    // Only the value goes out, in its position: the key "n" does not appear in the action checked
    // below.
    args.set("n", 3);
    Outcome outcome;
    client().sendTaskCommand("task/questList", args, outcome.ok(), outcome.fail());
    ASSERT_TRUE(wait(outcome));
    ASSERT_EQ(outcome.okCalls, 1);
    // On success the caller gets the reply's data part itself, so taskList is read without going
    // through "data".
    EXPECT_TRUE(outcome.result.get("taskList").get("dailyList").isTable());
    EXPECT_TRUE(outcome.result.get("dailyEliminatedList").isTable());
    auto actions = server->receivedActions("task/questList");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], Value::list({"task/questList", 3}));

    server->addFault(devserver::Fault::dataCode(2));
    Outcome refused;
    client().sendTaskCommand("task/masterList", Value::table(), refused.ok(), refused.fail());
    ASSERT_TRUE(wait(refused));
    EXPECT_EQ(refused.failCalls, 1);
    // A refusal hands over the whole reply instead; code() finds the 2 under data.code.
    EXPECT_EQ(refused.code(), 2);
}

TEST_F(OnlineClientTest, ABalanceTheServerDisagreesWithIsReportedAtLogin) {
    ASSERT_TRUE(registerPlayer());
    // Registration may have logged this code already, so the test counts the increase and not the
    // total.
    const int before = userLogsWithCode(9401);
    // Only the local balance moves, which leaves it 7 above the server's when the login reply
    // arrives.
    record().setDiamondCoin(record().getDiamondCoin() + 7);
    Outcome login;
    app::network::ServerProxy::initUser(login.ok(), login.fail());
    ASSERT_TRUE(wait(login));
    ASSERT_EQ(login.okCalls, 1);
    EXPECT_EQ(userLogsWithCode(9401), before + 1);
}

TEST_F(OnlineClientTest, WithTheClientUnpluggedTheRecordTakesItsOfflineRoad) {
    // Empty seams replace the ones the fixture plugged, so the game now has neither a game server
    // nor a cloud backend.
    game().plugSeams({});
    ASSERT_TRUE(registerPlayer());  // the chain itself needs no seam
    // The same disagreement of 7 as in the test before, but with no client plugged the login still
    // succeeds and no 9401 entry is written.
    record().setDiamondCoin(record().getDiamondCoin() + 7);
    Outcome login;
    app::network::ServerProxy::initUser(login.ok(), login.fail());
    ASSERT_TRUE(wait(login));
    ASSERT_EQ(login.okCalls, 1);
    EXPECT_EQ(userLogsWithCode(9401), 0);
}

}  // namespace
