// Friends and messages: the server list merged into the cached one, the refresh
// rules, the garden cache, leaderboard rows, avatars, the inbox and accepting
// a life, with the online services replaced by doubles.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/GameScreen.h"
#include "app/data/FriendsData.h"
#include "app/data/LogData.h"
#include "app/data/MessageData.h"
#include "app/data/UlvaneFriendsData.h"
#include "app/language/Language.h"
#include "app/utils/utils.h"
#include "tests/app/data/UserDataTestFixture.h"
#include "tests/support/app/FakeSeams.h"

namespace {

using app::FriendsData;
using engine::Value;

// A running scene's screen with an HP bar.
class HpScreen : public app::GameScreen {
public:
    // Records each update in order, so tests can check both the values and that no update
    // happened.
    void updateHpBar(int lives) override { shown.push_back(lives); }
    std::vector<int> shown;
};

// Replaces the game server and the cloud backend with doubles that answer inside the call. Because
// of that, a test can read the outcome as soon as the request returns. The optional members choose
// between a reply and an offline failure, and the counters and lists record what was asked.
class FriendsTest : public testing_support::UserDataTest {
protected:
    void SetUp() override {
        UserDataTest::SetUp();
        // The override is static and not tied to this fixture, so every test starts by setting it
        // to online.
        setOnline(true);
        record().init();
        app::LogData::getInstance().init();

        auto server = std::make_shared<testing_support::FakeGameServer>();
        auto cloud = std::make_shared<testing_support::FakeCloudBackend>();
        server->onGetServerFriends = [this](auto ok, auto fail) {
            ++friendRequests;
            if (serverFriends) ok(*serverFriends);
            else fail(app::offlineFailure());
        };
        server->onPullAllGardenData = [this](const std::string& id, auto ok, auto fail) {
            // Recorded before the outcome is chosen, so failed requests are counted too.
            gardenRequests.push_back(id);
            if (gardenFails) fail(app::offlineFailure());
            else ok(Value::parseJsonOrThrow(R"({"data":{"quests":[101,102]}})"));
        };
        // The requested ids are ignored; the reply is whatever the test put in rankInfo.
        cloud->onGetLeaderboardByIds = [this](const std::string& board, const Value&, auto ok, auto fail) {
            boards.push_back(board);
            if (rankInfo) ok(*rankInfo);
            else fail(app::offlineFailure());
        };
        server->onReceiveLife = [this](const Value& id, bool flag, auto ok, auto) {
            // Puts the id and the flag into one text, for example 11:add, so one comparison covers
            // both.
            receivedLives.push_back(id.asString() + (flag ? ":add" : ":keep"));
            ok(Value::parseJsonOrThrow(R"({"data":{"code":"1"}})"));
        };
        game().plugSeams({.gameServer = server, .cloudBackend = cloud});
    }

    // Builds a friend list reply in which everything but the uuid, the name and the uid is the
    // same for each friend.
    static Value serverReply(const std::vector<std::string>& uuids) {
        Value friends = Value::array();
        for (const auto& id : uuids) {
            Value f = Value::table();
            f.set("uuid", id);
            f.set("customerId", 7);
            f.set("username", "name-" + id);
            // The length is read before the push, so the first friend gets uid 40, the second 41.
            f.set("uid", 40 + static_cast<int>(friends.length()));
            f.set("stars", 12);
            f.set("new_level", 9);
            f.set("ico", 3);
            friends.push(std::move(f));
        }
        Value data = Value::table();
        data.set("friends", friends);
        Value reply = Value::table();
        reply.set("data", data);
        return reply;
    }
    // Returns nothing if the callback never ran, which a comparison with true or false then
    // reports as a failure. This relies on the server double answering before updateFriendsData
    // returns.
    std::optional<bool> refresh(bool force) {
        std::optional<bool> result;
        FriendsData::updateFriendsData(force, [&](bool ok) { result = ok; });
        return result;
    }
    std::vector<std::string> storedIds() const {
        std::vector<std::string> ids;
        const Value ids_ = FriendsData::getFriendsUUID();
        // Engine arrays count from 1, and the cast passes the position as a number key.
        for (size_t i = 1; i <= ids_.length(); ++i) ids.push_back(ids_.get(static_cast<double>(i)).asString());
        return ids;
    }
    // Counts log entries by the report code, which is the third element of each entry.
    static size_t countReports(double code) {
        size_t n = 0;
        for (const auto& [key, action] : app::LogData::getInstance().getUserLogEntries().textMembers())
            if (action.get(3.0).asNumber() == code) ++n;
        return n;
    }

    void setOnline(bool online) { engine::HttpClient::setReachabilityOverride(online); }
    // When empty, the friend list request fails as if offline; rankInfo does the same for the
    // leaderboard.
    std::optional<Value> serverFriends;
    std::optional<Value> rankInfo;
    int friendRequests = 0;
    std::vector<std::string> gardenRequests, boards, receivedLives;
    bool gardenFails = false;
};

TEST_F(FriendsTest, AServerListMergesWithTheCachedOne) {
    serverFriends = serverReply({"a", "b"});
    EXPECT_EQ(refresh(false), true);
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"a", "b"}));
    const Value first = record().getFriendsData().get(1.0);
    EXPECT_EQ(first.get("name").asString(), "name-a");
    // The server sends new_level 9 and the stored level is one lower.
    EXPECT_EQ(first.get("level").asInt(), 8);
    EXPECT_EQ(first.get("avatarImg").asString(), "#avatar_3.png");
    EXPECT_EQ(countReports(9601), 0u) << "an empty cache takes the list whole";

    // "a" left on the server, "c" and "d" are new: stored friends stay, new ones are added.
    serverFriends = serverReply({"b", "c", "d"});
    EXPECT_EQ(refresh(true), true);
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"a", "b", "c", "d"}));
    // The report comes from the merge alone; the first fetch into an empty cache added none.
    EXPECT_EQ(countReports(9601), 1u);
    // Takes the first entry, so the merge report has to be the first thing logged in this test.
    const Value& report = app::LogData::getInstance().getUserLogEntries().textMembers().front().second;
    EXPECT_EQ(report.get(2.0).asString(), "level");
    // Both counts are from before the merge: 2 stored and 3 received, with b in both, give the 4
    // friends above.
    EXPECT_EQ(report.get(4.0).get("localCount").asInt(), 2);
    EXPECT_EQ(report.get(4.0).get("serverCount").asInt(), 3);
    EXPECT_EQ(restart().getFriendsData().length(), 4u) << "the list is saved with the record";
}

// Holds the replies back, restarts the game and only then delivers them. Neither the new game's
// record nor the callers of the earlier game may notice.
TEST_F(FriendsTest, RepliesThatArriveInALaterGameDoNothing) {
    serverFriends = serverReply({"a"});
    // Runs against the doubles from SetUp, so one friend is saved before the silent ones are
    // plugged in.
    refresh(true);
    record().setUserId("u-me");
    std::vector<std::pair<app::ServerReply, Value>> held;
    auto server = std::make_shared<testing_support::FakeGameServer>();
    auto cloud = std::make_shared<testing_support::FakeCloudBackend>();
    server->onGetServerFriends = [&](auto ok, auto) { held.emplace_back(ok, serverReply({"late"})); };
    server->onPullAllGardenData = [&](const std::string&, auto ok, auto fail) {
        // Keeps both outcomes of the garden request, so a late success and a late failure are
        // tried together.
        held.emplace_back(ok, Value::parseJsonOrThrow(R"({"data":{"quests":[7]}})"));
        held.emplace_back(fail, app::offlineFailure());
    };
    cloud->onGetLeaderboardByIds = [&](const std::string&, const Value&, auto ok, auto) {
        held.emplace_back(ok, Value::parseJsonOrThrow(R"({"rankInfo":[{"accountId":"a","points":300}]})"));
    };
    game().plugSeams({.gameServer = server, .cloudBackend = cloud});
    int answers = 0;
    FriendsData::updateFriendsData(true, [&](bool) { ++answers; });
    FriendsData::getGardenInfoById("a", [&](bool, const Value&) { ++answers; });
    FriendsData::loadNormalAllFriendsScore(5, 100, [&](std::optional<Value>) { ++answers; });
    // One friend list, two garden outcomes and one leaderboard make four held replies.
    ASSERT_EQ(held.size(), 4u);

    restart();
    // The replies run after the restart, so each one has to notice that its game is gone.
    for (const auto& [reply, result] : held) reply(result);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(record().getFriendsData().length(), 1u) << "the saved list of the earlier game, untouched";
    // The late garden and the late score of 300 would have been stored with this friend, so both
    // places must still be empty.
    EXPECT_TRUE(record().getFriendsData().get(1.0).get("gardenInfo").isNil());
    EXPECT_TRUE(record().getFriendsData().get(1.0).get("score").get(5.0).isNil());
}

TEST_F(FriendsTest, TheListRefreshesOnlyWhenDueAndEveryCallerHearsBack) {
    serverFriends = serverReply({"a"});
    setOnline(false);
    // Force skips the waiting time but not the check for a connection, so no request goes out.
    EXPECT_EQ(refresh(true), false);
    EXPECT_EQ(friendRequests, 0);

    setOnline(true);
    EXPECT_EQ(refresh(false), true) << "an empty list is always due";
    // The callback gets false when no refresh took place, even though nothing failed.
    EXPECT_EQ(refresh(false), false) << "nothing due for 48 hours";
    EXPECT_EQ(friendRequests, 1);
    // Exactly 48 hours after the last refresh the list counts as due again.
    now += 172800;
    EXPECT_EQ(refresh(false), true);
    EXPECT_EQ(friendRequests, 2);

    serverFriends.reset();
    EXPECT_EQ(refresh(true), false);
    // A failed refresh reports false and leaves the stored list as it was.
    EXPECT_EQ(storedIds().size(), 1u);
}

TEST_F(FriendsTest, GetFriendsStartsARefreshOnlyOnlineWithAnEmptyList) {
    serverFriends = serverReply({"a"});
    setOnline(false);
    EXPECT_EQ(FriendsData::getFriends().length(), 0u);
    EXPECT_EQ(friendRequests, 0);
    setOnline(true);
    // The double has already answered within this call, yet the caller gets the list as it was
    // before; the new friend shows up on the next call.
    EXPECT_EQ(FriendsData::getFriends().length(), 0u) << "the result arrives later";
    EXPECT_EQ(friendRequests, 1);
    EXPECT_EQ(FriendsData::getFriends().length(), 1u);
    EXPECT_EQ(friendRequests, 1);
}

TEST_F(FriendsTest, AFriendsGardenIsCachedForADay) {
    serverFriends = serverReply({"a"});
    refresh(true);
    Value quests;
    bool answered = false;
    // Fetches through a callback that overwrites both answered and quests, so each check below
    // sees the latest answer.
    auto fetch = [&](const std::string& id) {
        FriendsData::getGardenInfoById(id, [&](bool ok, const Value& q) { answered = ok, quests = q; });
    };

    gardenFails = true;
    fetch("a");
    EXPECT_FALSE(answered) << "a failure is not an empty garden";
    EXPECT_TRUE(record().getFriendsData().get(1.0).get("gardenInfo").isNil()) << "and caches nothing";
    gardenFails = false;
    // Drops the failed request, so the counts below start with the first successful fetch.
    gardenRequests.clear();
    fetch("a");
    EXPECT_TRUE(answered);
    EXPECT_EQ(quests, Value::list({101, 102}));
    now += 23 * 3600;
    fetch("a");
    EXPECT_EQ(gardenRequests.size(), 1u) << "23 hours old: from the cache";
    EXPECT_EQ(quests, Value::list({101, 102}));
    // Adds to the 23 hours already passed, which puts the cached garden past one day.
    now += 2 * 3600;
    fetch("a");
    EXPECT_EQ(gardenRequests.size(), 2u) << "25 hours old: fetched again";

    fetch("stranger");
    fetch("stranger");
    // Two requests for the listed friend and two for the stranger; a cached stranger would leave
    // the total at 3.
    EXPECT_EQ(gardenRequests.size(), 4u) << "a garden of someone not listed is never stored";
}

TEST_F(FriendsTest, LevelBoardRowsStoreFriendsScoresAndAddThePlayersBest) {
    serverFriends = serverReply({"a", "b"});
    refresh(true);
    record().setGameUUID("me");
    record().setUserId("u-me");
    // The local best of 900 is lower than the 1200 that the board reports for the player, and the
    // player's row below shows 1200.
    record().updateLevelScore(5, 900);
    // The entry for a has no points, which becomes a score of 0 in its row.
    rankInfo = Value::parseJsonOrThrow(R"({"rankInfo":[{"accountId":"b","points":300},{"accountId":"a"},
                                                      {"accountId":"me","points":1200}]})");
    std::optional<Value> rows;
    FriendsData::loadNormalAllFriendsScore(5, 100, [&](std::optional<Value> r) { rows = std::move(r); });

    ASSERT_TRUE(rows);
    EXPECT_EQ(boards.back(), "lv_10005");
    // The rows do not keep the reply's order, which was b, a, me.
    ASSERT_EQ(rows->length(), 3u);
    EXPECT_EQ(rows->get(1.0).get("accountId").asString(), "a");
    EXPECT_EQ(rows->get(1.0).get("score").asInt(), 0);
    EXPECT_EQ(rows->get(2.0).get("score").asInt(), 300);
    EXPECT_EQ(rows->get(3.0).get("accountId").asString(), "me");
    EXPECT_EQ(rows->get(3.0).get("score").asInt(), 1200);
    // The player's row is named by a localized text, not by a user name.
    EXPECT_EQ(rows->get(3.0).get("name").asString(), app::Language::getLocalString("Dailypanel_0006"));
    // Scores are stored with the friend under the level number, here level 5 for b, the second
    // friend.
    EXPECT_EQ(record().getFriendsData().get(2.0).get("score").get(5.0).asInt(), 300);

    // Cleared so that a callback that never runs would be caught by the assertion below.
    rows.reset();
    FriendsData::loadDigAllFriendScore("daily_day_2026-364", 0, [&](std::optional<Value> r) { rows = std::move(r); });
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->length(), 2u) << "no own row on a dig board with score 0";

    // The check inside the callback proves nothing if the callback is skipped, so the flag makes
    // sure it ran.
    bool called = false;
    rankInfo.reset();
    FriendsData::loadNormalAllFriendsScore(5, 100, [&](std::optional<Value> r) {
        called = true;
        EXPECT_FALSE(r);
    });
    EXPECT_TRUE(called);
}

TEST_F(FriendsTest, AvatarsFollowTheUidModuloFive) {
    // The head is the remainder plus one: 12 % 5 = 2 gives 3, 15 % 5 = 0 gives 1 and 14 % 5 = 4
    // gives 5. The result therefore stays within 1 to 5 for uids of zero and up.
    EXPECT_EQ(FriendsData::getHeadByUID(12), 3);
    EXPECT_EQ(FriendsData::getHeadByUID(15), 1);
    EXPECT_EQ(FriendsData::getAvatarPathByID(12), "#avatar_3.png");
    EXPECT_EQ(FriendsData::getLocalAvatar(14), "#avatar_5.png");
}

TEST_F(FriendsTest, InboxNamesSendersAndSetsTheMailBadge) {
    serverFriends = serverReply({"a"});
    refresh(true);
    record().setGameUUID("me");
    auto& inbox = app::MessageData::getInstance();
    // The three senders stand for the three cases: a stored friend, the player and someone
    // unknown.
    inbox.initMessages(Value::parseJsonOrThrow(R"({"data":{"livesRequest":[
        {"fuuid":"a","id":11,"type":1},{"fuuid":"me","id":12,"type":2},{"fuuid":"x","id":13,"type":1}]}})"));
    const Value& messages = inbox.getMessages();
    ASSERT_EQ(messages.length(), 3u);
    EXPECT_EQ(messages.get(1.0).get("name").asString(), "name-a");
    // A message from the player's own id gets fixed texts for name and uid.
    EXPECT_EQ(messages.get(2.0).get("name").asString(), "UserName");
    EXPECT_EQ(messages.get(2.0).get("uid").asString(), "Uid");
    // An unknown sender gets no name member at all, so code that shows messages has to allow for
    // its absence.
    EXPECT_FALSE(messages.get(3.0).has("name"));
    EXPECT_TRUE(record().getMailDot());
    inbox.clearMessages();
    // The inbox is read again before the badge is checked, as it was above.
    inbox.getMessages();
    EXPECT_FALSE(record().getMailDot());
}

TEST_F(FriendsTest, AcceptingALifeAddsOneBelowTheMaximumAndKeepsItForLaterAtTheMaximum) {
    auto& inbox = app::MessageData::getInstance();
    auto screen = std::make_shared<HpScreen>();
    // Without an attached screen there would be nowhere to record the updates of the HP bar.
    game().attachScreen(scene, screen);
    std::vector<int>& shown = screen->shown;
    record().setLife(1000);  // clamped to the maximum
    // Read from the record, so the expectations below hold for whatever maximum applies.
    const int max = record().getUserMaxLife();
    ASSERT_EQ(record().getLife(), max);
    int oks = 0;
    // At the maximum the accepted life goes to the pending ones. The request still succeeds, and
    // the bar is not touched because the number of lives did not change.
    inbox.createReceiveLife(11, true, [&](const Value&) { ++oks; }, nullptr);
    EXPECT_EQ(receivedLives, (std::vector<std::string>{"11:add"}));
    EXPECT_EQ(record().getLife(), max);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(record().getPendingLives(), 1) << "the server gave it: kept, not dropped";

    // The level leaves max - 3 and the pending life brings it to max - 2, which empties the
    // pending count.
    record().setLife(max - 3);  // a level took lives: the kept one fills in at once
    EXPECT_EQ(record().getLife(), max - 2);
    EXPECT_EQ(record().getPendingLives(), 0);
    inbox.createReceiveLife(12, true, [&](const Value&) { ++oks; }, nullptr);
    EXPECT_EQ(record().getLife(), max - 1);
    // Only the accepted life is listed: filling in the pending one through setLife did not go
    // through the bar.
    EXPECT_EQ(shown, (std::vector<int>{max - 1}));
    // With false the life is neither added nor kept for later, but the caller still hears of the
    // success.
    inbox.createReceiveLife(13, false, [&](const Value&) { ++oks; }, nullptr);
    EXPECT_EQ(record().getLife(), max - 1);
    EXPECT_EQ(record().getPendingLives(), 0);
    EXPECT_EQ(oks, 3);
}

TEST_F(FriendsTest, PlatformListsAreReusedForTwelveHours) {
    using app::UlvaneFriendsData;
    // A platform that has never stored a list is due at once.
    EXPECT_TRUE(UlvaneFriendsData::checkUpdateTime("QQ"));
    UlvaneFriendsData::analyFriendsList(Value::list({"q1"}), "QQ");
    EXPECT_FALSE(UlvaneFriendsData::checkUpdateTime("QQ"));
    // Each platform has its own update time, so storing a QQ list leaves WX due.
    EXPECT_TRUE(UlvaneFriendsData::checkUpdateTime("WX"));

    std::optional<bool> ok;
    Value list;
    UlvaneFriendsData::getFriendsList([&](bool good, const Value& l) { ok = good, list = l; }, "QQ");
    EXPECT_EQ(ok, true);
    EXPECT_EQ(list.get(1.0).asString(), "q1");
    // Exactly at the limit the list already counts as stale.
    now += UlvaneFriendsData::UPDATE_CACHE_TIME;
    // Cleared so that the false below must come from the second call.
    ok.reset();
    UlvaneFriendsData::getFriendsList([&](bool good, const Value&) { ok = good; }, "QQ");
    EXPECT_EQ(ok, false) << "a stale list is not fetched, but the caller hears back";
}

}  // namespace
