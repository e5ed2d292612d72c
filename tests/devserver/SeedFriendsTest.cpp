// The stand-in's seeded friends: made at start with their users and gardens,
// kept as they are on the next start, listed in every player's friend list
// beside the players joined to it (never the player), their gardens answered
// by "family/getInfo"; and the seed file's reader.
#include <gtest/gtest.h>

#include <future>

#include "devserver/SeedFriends.h"
#include "tests/devserver/GameServerTestFixture.h"

namespace {

using engine::Value;

// Runs a live GameServer with seeded friends and checks its replies over HTTP, as a client would
// see them. Both fixtures fill in configure, from which start() takes the server's options, and
// the tests then post encrypted envelopes and read the decoded replies. One fixture hands the
// seeds over ready parsed; the other has the server load them through a callback that waits until
// the test releases it, so requests and stops can meet a server still loading. The last test calls
// the seed reader without a server.
class SeedFriendsTest : public testing_support::GameServerTest {
protected:
    // configure has to be set before the base SetUp, which starts the server. It stays in place,
    // so a restart inside a test passes the same two seeds again.
    void SetUp() override {
        configure = [](devserver::GameServerOptions& options) {
            options.seedFriends = *devserver::parseSeedFriends(R"({"friends": [
                {"uuid": "seed-a", "customerId": 901, "username": "Ada", "ico": 4, "new_level": 9, "stars": 30,
                 "quests": [{"questId": "ch1_clean_up_the_shop", "step": "step_complete_0", "state": "complete"}],
                 "birds": []},
                {"uuid": "seed-b", "customerId": 902, "username": "Bo", "ico": 1, "new_level": 1, "stars": 1,
                 "quests": [], "birds": []}]})");
        };
        GameServerTest::SetUp();
    }
    Value friendsOf(const std::string& uuid) {
        return post("/zone/v2", envelope(uuid, {Value::list({"user/getallfriends", 1})}));
    }
    static std::vector<std::string> uuids(const Value& reply) {
        std::vector<std::string> out;
        const Value& list = reply.get("data").get("friends");
        for (size_t i = 1; i <= list.length(); ++i) out.push_back(list.get(static_cast<double>(i)).get("uuid").asString());
        return out;
    }
};

TEST_F(SeedFriendsTest, EveryPlayerListsTheSeedsAndTheJoinedPlayersButNeverThemselves) {
    createPlayer("me");
    createPlayer("pal");
    // Three ids go in and one comes out: "pal" has an account, "me" is the asking player and
    // "nobody" was never created.
    ASSERT_TRUE(server->setFeatureState("me", "friends", Value::list({"pal", "me", "nobody"})));
    const Value reply = friendsOf("me");
    ASSERT_EQ(code(reply), 1);
    EXPECT_EQ(uuids(reply), (std::vector<std::string>{"seed-a", "seed-b", "pal"}));
    const Value& ada = reply.get("data").get("friends").get(1.0);
    for (const char* member : {"uuid", "customerId", "username", "uid", "stars", "new_level", "ico"}) {
        SCOPED_TRACE(member);
        EXPECT_FALSE(ada.get(member).isNil());
    }
    EXPECT_EQ(ada.get("username").asString(), "Ada");
    EXPECT_EQ(ada.get("new_level").asNumber(), 9);
    EXPECT_EQ(ada.get("ico").asNumber(), 4);
    EXPECT_EQ(ada.get("stars").asNumber(), 30);
    // The link is one-sided: "me" listed "pal", but nothing was stored for "pal", whose list holds
    // just the seeds.
    EXPECT_EQ(uuids(friendsOf("pal")), (std::vector<std::string>{"seed-a", "seed-b"}));

    // A seed's garden as "family/update" stores it; an unknown account's is empty.
    const Value garden = post("/zone/v2", envelope("me", {Value::list({"family/getInfo", "seed-a"})}));
    EXPECT_EQ(garden.get("data").get("quests").get(1.0).get("questId").asString(), "ch1_clean_up_the_shop");
    const Value none = post("/zone/v2", envelope("me", {Value::list({"family/getInfo", "stranger"})}));
    EXPECT_EQ(none.get("data").get("quests").length(), 0u);

    EXPECT_EQ(code(friendsOf("unregistered")), devserver::CODE_INIT_NOT_EXITS);
}

TEST_F(SeedFriendsTest, SeedsAreMadeOnceAndKeepTheirStateAcrossStarts) {
    const int64_t accounts = server->accountCount();
    EXPECT_EQ(accounts, 2);
    // Five coins make the stored record differ from a freshly made seed; if the next start wrote
    // the seeds anew, the last check would find the old amount.
    ASSERT_TRUE(server->addToUser("seed-b", "silver_coin", 5));
    const double gold = server->userRecord("seed-b")->get("userInfo").get("silver_coin").asNumber();
    // The old server goes first: a plain assignment would start the new one while the old still
    // existed on the same database file.
    server.reset();
    server = start();
    EXPECT_EQ(server->accountCount(), accounts);
    EXPECT_EQ(server->userRecord("seed-b")->get("userInfo").get("silver_coin").asNumber(), gold);
}

// The game's stand-in reads its seeds on the server's thread: its first answer already has them,
// and a stop while they are still being read neither hangs nor leaves the thread listening.
class LoadedSeedFriendsTest : public testing_support::GameServerTest {
protected:
    void SetUp() override {
        configure = [this](devserver::GameServerOptions& options) {
            // Blocks the thread that calls it until the test sets the promise. SetUp comes back
            // with the promise still unset, so start() cannot be waiting for the seeds.
            options.loadSeedFriends = [this] {
                release.wait();
                return *devserver::parseSeedFriends(R"({"friends": [{"uuid": "seed-c", "customerId": 903,
                    "username": "Cy", "ico": 2, "new_level": 3, "stars": 4, "quests": [], "birds": []}]})");
            };
        };
        GameServerTest::SetUp();
    }
    std::promise<void> released;
    std::shared_future<void> release = released.get_future().share();
};

TEST_F(LoadedSeedFriendsTest, TheFirstAnswerListsTheSeedsReadOnTheServersThread) {
    // Posted from a second thread, since the answer may not come until the release below. The
    // request can arrive before or after it, and the answer must be the same.
    auto answer = std::async(std::launch::async, [this] {
        return post("/zone/v2", envelope("nobody", {Value::list({"user/getallfriends", 1})}));
    });
    released.set_value();
    EXPECT_EQ(code(answer.get()), devserver::CODE_INIT_NOT_EXITS);
    createPlayer("me");
    const Value list = post("/zone/v2", envelope("me", {Value::list({"user/getallfriends", 1})}));
    ASSERT_EQ(list.get("data").get("friends").length(), 1u);
    EXPECT_EQ(list.get("data").get("friends").get(1.0).get("username").asString(), "Cy");
}

TEST_F(LoadedSeedFriendsTest, StopWhileTheSeedsAreReadEndsTheServer) {
    // The reset may have to wait for the loader, which this thread lets go on the next line;
    // called here directly, it could block for good.
    auto stopped = std::async(std::launch::async, [this] { server.reset(); });
    released.set_value();
    stopped.get();  // returns: the thread saw the stop and did not listen, or was stopped listening
    EXPECT_EQ(server, nullptr);
}

TEST(SeedFriendsFile, TheReaderRefusesRecordsItCannotSeed) {
    // In turn: broken JSON, friends that are no list, a record without uuid, quests that are no
    // list, and one uuid used twice.
    for (const char* bad : {"[", R"({"friends": 3})", R"({"friends": [{"customerId": 1, "username": "x", "quests": [], "birds": []}]})",
                            R"({"friends": [{"uuid": "a", "customerId": 1, "username": "x", "quests": 5, "birds": []}]})",
                            R"({"friends": [{"uuid": "a", "customerId": 1, "username": "x", "quests": [], "birds": []},
                                            {"uuid": "a", "customerId": 2, "username": "y", "quests": [], "birds": []}]})"}) {
        SCOPED_TRACE(bad);
        // Fresh for each case, so text from an earlier refusal cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(devserver::parseSeedFriends(bad, &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(devserver::builtInSeedFriends().length(), 7u);
}

}  // namespace
