/*
 * Checks the record's queue of sync commands and its settlement with the server's user record at
 * login, along with the notices and the daily sign-in data. SetUp plugs in a fake server whose
 * hooks write into the fixture's lists, so a test acts on the record and then reads what was
 * logged or requested. serverRecord mirrors the record's own values at the time of the call; play
 * levels or change balances before building the reply, then alter only what should differ. The
 * lists are not emptied between two logins of one test, so a test that counts again has to clear
 * them itself.
 */
#include "app/data/DailySignData.h"
#include "tests/app/data/UserDataTestFixture.h"
#include "tests/support/app/FakeSeams.h"

using app::SyncCommand;
using app::UserData;
using engine::Value;

namespace {

// Records what the reconciliation asks of the online layer.
class UserDataQueueTest : public testing_support::UserDataTest {
protected:
    void SetUp() override {
        UserDataTest::SetUp();
        record().init();
        // A fresh install queues five commands for its free items. They go here so that the queue
        // lengths and positions in the tests count only what a test adds.
        record().removeAllSyncCommand();
        auto server = std::make_shared<testing_support::FakeGameServer>();
        server->onLogUserInfoERR = [this](const std::string& type, double, double) { infoLogs.push_back(type); };
        server->onLogUserItemERR = [this](const Value& id, double, double) { itemLogs.push_back(id.asString()); };
        server->onLogLevelDataERR = [this](double local, double server) { levelLogs.push_back({local, server}); };
        server->onSendZoneRequest = [this](const Value& request) { requests.push_back(request); };
        server->onGetScores = [this](app::ServerReply ok, app::ServerReply) {
            ++scoreRequests;
            // Without a scoresReply the request is counted but never answered, which leaves the
            // level settlement waiting.
            if (scoresReply) ok(*scoresReply);
        };
        game().plugSeams({.gameServer = server});
    }

    /// A "user/initialize" reply at the record's own values except the level.
    Value serverRecord(int level) {
        // Diamonds travel as gold_coin and gold as silver_coin. Copying the record's own figures
        // keeps the mismatch logs empty unless a test changes one of them.
        Value user = Value::table();
        user.set("uid", "u-1");
        user.set("username", "Rosa");
        user.set("gold_coin", record().getDiamondCoin());
        user.set("silver_coin", record().getGoldCoin());
        user.set("lives", record().getLife());
        user.set("new_level", level);
        Value info = Value::table();
        info.set("userInfo", user);
        info.set("config", Value::table());
        return info;
    }
    void playLevels(int upTo) {
        // The loop stops below upTo, which becomes the current, still unplayed level:
        // playLevels(4) leaves levels 1 to 3 with 2 stars each and scores of 100, 200 and 300.
        for (int level = 1; level < upTo; ++level) {
            record().updateLevelStar(level, 2);
            record().updateLevelScore(level, level * 100);
        }
        record().setCurrentLevel(upTo);
        record().setClickLevel(upTo);
    }

    std::vector<std::string> infoLogs, itemLogs;
    std::vector<std::pair<double, double>> levelLogs;
    std::vector<Value> requests;
    int scoreRequests = 0;
    std::optional<Value> scoresReply;
};

// Each row is level, score, star, in that order; the result has the shape of a whole getScores
// reply, with the list under data and scores.
Value scoresOf(std::vector<std::array<double, 3>> rows) {
    Value scores = Value::array();
    for (const auto& row : rows) {
        Value entry = Value::table();
        entry.set("level", row[0]);
        entry.set("score", row[1]);
        entry.set("star", row[2]);
        scores.push(entry);
    }
    Value data = Value::table();
    data.set("scores", scores);
    Value reply = Value::table();
    reply.set("data", data);
    return reply;
}

}  // namespace

TEST_F(UserDataQueueTest, QueuedCommandsSurviveARestartAsPlainRecords) {
    record().addSyncCommand(SyncCommand::useHpJar(7));
    record().addSyncCommand(SyncCommand::createLevelUpdateCommand(1, 3, 1200, 2, Value::table(), Value::table(),
                                                                  Value::table(), Value::table()));
    auto stored = storedRecord()->get("netCommands");
    ASSERT_EQ(stored.length(), 2u);
    EXPECT_EQ(stored.get(1).size(), 2u);  // only serverType and actions
    UserData& again = restart();
    auto commands = again.getSyncCommandList();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].commandNames(), std::vector<std::string>{"Items/AddLife"});
    EXPECT_EQ(commands[1].commandNames(), std::vector<std::string>{"score/newLevelUpdate"});
    // An action is a list counted from 1 with the command name first, so the score of 1200 stands
    // at 4, after the level at 3.
    const Value& action = commands[1].actions.numberMembers().front().second;
    EXPECT_EQ(action.get(4).asNumber(), 1200);
    // Stamps are unique and kept exactly as numbers.
    EXPECT_LT(commands[0].actions.numberMembers().front().first, commands[1].actions.numberMembers().front().first);
}

TEST_F(UserDataQueueTest, RemovingAMergedSendRemovesEveryCommandItCarried) {
    SyncCommand a = SyncCommand::useHpJar(1);
    SyncCommand b = SyncCommand::useHpJar(2);
    SyncCommand c = SyncCommand::useHpJar(3);
    SyncCommand center = SyncCommand::create("global/getServer", {}, SyncCommand::CENTER_SERVER);
    for (const auto* command : {&a, &b, &center, &c}) record().addSyncCommand(*command);

    // The runner merged b's actions into a in place and sent a (with b) as one request.
    Value& queue = record().getSyncCommands();
    // Points into the live queue, so the loop changes the stored first command itself. The merged
    // copy is taken afterwards and therefore holds the stamps of a and b, while b still has its
    // own entry in the queue.
    Value* first = queue.find(1);
    for (const auto& [stamp, action] : b.actions.numberMembers()) first->find("actions")->set(stamp, action);
    SyncCommand merged = SyncCommand::fromValue(*first);
    record().removeSyncCommands({merged, b});

    // Four commands were queued. The merged one and b are gone, and the center command and c keep
    // their relative order; the restart below shows that the removal was also written to the file.
    auto left = record().getSyncCommandList();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].serverType, SyncCommand::CENTER_SERVER);
    EXPECT_EQ(left[1].actions, c.actions);
    EXPECT_EQ(restart().getSyncCommandList().size(), 2u);
}

TEST_F(UserDataQueueTest, KeysMatchExactlyAndByServerType) {
    SyncCommand zone = SyncCommand::useHpJar(1);
    record().addSyncCommand(zone);
    double stamp = zone.actions.numberMembers().front().first;

    SyncCommand textKey;
    // Same stamp and same server command, but under a text key. The command next to it keeps the
    // number key and changes the server type. Neither may remove the queued one, so the length
    // stays 1.
    textKey.actions.set(Value::numberToText(stamp), Value::list({"Items/AddLife", 1}));
    SyncCommand otherServer = zone;
    otherServer.serverType = SyncCommand::CENTER_SERVER;
    record().removeSyncCommands({textKey, otherServer});
    EXPECT_EQ(record().getSyncCommandList().size(), 1u);

    // A tag matches by text; a changed key becomes the text of key + 1.
    record().changeCommandsActions({zone});
    const Value actions = record().getSyncCommandList()[0].actions;
    EXPECT_TRUE(actions.has(Value::numberToText(stamp + 1)));
    record().removeSyncCommandsByTag(Value::numberToText(stamp + 1));
    EXPECT_TRUE(record().getSyncCommandList().empty());
}

TEST_F(UserDataQueueTest, LocalAheadReportsTheMissingLevelsAndResetFollowsTheServer) {
    playLevels(12);
    // The player is ahead: levels up to 11 are done locally and up to 9 on the server, so 10 and
    // 11 are reported with scores of 1000 and 1100. The returned flag tells that a report was
    // made.
    auto flag = record().initUserData(serverRecord(10), true);
    ASSERT_TRUE(flag.has_value());
    EXPECT_TRUE(*flag);
    ASSERT_EQ(requests.size(), 1u);
    const Value& actions = requests[0].get("actions");
    ASSERT_EQ(actions.size(), 2u);
    std::vector<double> levels;
    for (const auto& [stamp, action] : actions.textMembers()) {
        EXPECT_EQ(action.get(1).asString(), "score/newLevelUpdate");
        EXPECT_EQ(action.get(2).asNumber(), 5);
        EXPECT_EQ(action.get(4).asNumber(), action.get(3).asNumber() * 100);
        levels.push_back(action.get(3).asNumber());
    }
    EXPECT_EQ(levels, (std::vector<double>{10, 11}));
    // The log carries the last finished level of each side, one below the current level: 12 gives
    // 11 and 10 gives 9.
    EXPECT_EQ(levelLogs, (std::vector<std::pair<double, double>>{{11, 9}}));
    EXPECT_EQ(record().getCurrentLevel(), 12);  // without reset the local level stays
    EXPECT_EQ(scoreRequests, 0);

    requests.clear();
    bool done = false;
    // The third argument asks for the reset. The record then drops to the server's level 10 and
    // forgets 10 and 11 as passed, while 9, which both sides have, stays.
    record().initUserData(serverRecord(10), true, true, false, false, [&](app::LevelSyncOutcome) { done = true; });
    EXPECT_EQ(record().getCurrentLevel(), 10);
    EXPECT_EQ(record().getClickLevel(), 10);
    EXPECT_FALSE(record().get("passedLevels").has("10"));
    EXPECT_FALSE(record().get("passedLevels").has("11"));
    EXPECT_TRUE(record().get("passedLevels").has("9"));
    EXPECT_EQ(scoreRequests, 1);  // a reset fetches the scores
}

TEST_F(UserDataQueueTest, ServerAheadMovesTheLevelAndAdoptsTheScores) {
    playLevels(3);
    // Locally, levels 1 and 2 hold scores of 100 and 200 with 2 stars each. Level 1 rises to 300,
    // level 2 keeps its 2 stars against the server's 1, level 3 is new, and level 4 with 0 points
    // and 0 stars must not count as passed.
    scoresReply = scoresOf({{1, 300, 3}, {2, 200, 1}, {3, 500, 2}, {4, 0, 0}});
    int clickSeenByDone = -1;
    auto flag = record().initUserData(serverRecord(5), false, false, false, false, [&](app::LevelSyncOutcome) {
        // The fake answers at once, so this runs inside initUserData. It reads the click level
        // before replacing it, which shows both that the record had set its own value and that
        // nothing overwrites the callback's choice later.
        clickSeenByDone = record().getClickLevel();
        record().setClickLevel(record().getCurrentLevel());  // the account switch's own choice
    });
    EXPECT_FALSE(flag.value());  // no report asked
    EXPECT_EQ(record().getCurrentLevel(), 5);
    EXPECT_EQ(scoreRequests, 1);
    EXPECT_EQ(record().getLevelBestScore(1), 300);
    EXPECT_EQ(record().getLevelStar(2), 2);  // a lower server value never lowers
    EXPECT_EQ(record().getLevelStar(3), 2);
    EXPECT_FALSE(record().get("passedLevels").has("4"));
    EXPECT_EQ(clickSeenByDone, 4);            // the number of score entries, set before done
    EXPECT_EQ(record().getClickLevel(), 5);  // done's choice is the one that stays
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("push_pigTower"), 3);
    EXPECT_EQ(restart().getLevelBestScore(3), 500);
}

TEST_F(UserDataQueueTest, EqualLevelsSettleAtOnce) {
    playLevels(4);
    bool done = false;
    auto flag = record().initUserData(serverRecord(4), true, false, false, false,
                                      [&](app::LevelSyncOutcome) { done = true; });
    EXPECT_FALSE(flag.value());
    EXPECT_TRUE(done);
    EXPECT_EQ(scoreRequests, 0);
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(levelLogs.empty());
    // Without reply data the result is empty, which callers must tell apart from the false of a
    // login that had nothing to report.
    EXPECT_FALSE(record().initUserData(Value(), true).has_value());
}

TEST_F(UserDataQueueTest, AdoptsAccountValuesAndLogsMismatchesUnlessQuiet) {
    Value info = serverRecord(1);
    Value* user = info.find("userInfo");
    user->set("gold_coin", 40);
    user->set("silver_coin", 900);
    user->set("lives", 7);  // above every maximum of stage 1: not taken
    Value item = Value::table();
    item.set("item", 1283);
    item.set("number", 9);
    Value bomb = Value::table();
    bomb.set("item", 1541);
    bomb.set("number", 0);
    info.set("Items", Value::list({item, bomb}));
    info.set("isDirectlySend", 0);

    record().initUserData(info, true);
    EXPECT_EQ(record().getDiamondCoin(), 40);
    EXPECT_EQ(record().getGoldCoin(), 900);
    EXPECT_EQ(record().getLife(), 3);
    EXPECT_EQ(record().getItemAmount(1283), 9);
    EXPECT_EQ(record().getItemAmount(1541), 0);
    EXPECT_EQ(record().getUserId(), "u-1");
    EXPECT_EQ(record().getName(), "Rosa");
    EXPECT_EQ(record().getShopName(), "???");
    EXPECT_EQ(record().getIsDirectlySend(), 0);
    // Each of the three differs from the fresh 100 diamonds, 1000 gold and 3 lives. The life
    // mismatch is logged even though the server's 7 was refused.
    EXPECT_EQ(infoLogs, (std::vector<std::string>{"diamond", "gold", "life"}));
    EXPECT_EQ(itemLogs, (std::vector<std::string>{"1283"}));  // the bomb's count is not compared

    // A higher Bv stage takes server lives above 5 (its maximum is 8).
    record().setUserVipLevel(3);
    infoLogs.clear();
    itemLogs.clear();
    // Looked up again because info has gained members since the first lookup, and the old pointer
    // need not have survived that.
    user = info.find("userInfo");
    user->set("gold_coin", 55);
    // The fifth argument silences the logs but not the adoption: the diamonds still go from 40 to
    // 55 and the lives from 3 to 7.
    record().initUserData(info, true, false, false, true);
    EXPECT_EQ(record().getLife(), 7);
    EXPECT_EQ(record().getDiamondCoin(), 55);
    EXPECT_TRUE(infoLogs.empty());
    EXPECT_TRUE(itemLogs.empty());

    // The flag is read as a number (a reply may carry it as text); anything else is 1.
    info.set("isDirectlySend", "0");
    record().initUserData(info, true, false, false, true);
    EXPECT_EQ(record().getIsDirectlySend(), 0);
    info.set("isDirectlySend", "yes");
    record().initUserData(info, true, false, false, true);
    EXPECT_EQ(record().getIsDirectlySend(), 1);
}

TEST_F(UserDataQueueTest, NoticesAreAddedOncePerId) {
    auto notice = [](const Value& id) {
        Value n = Value::table();
        n.set("id", id);
        n.set("type", 1);
        return n;
    };
    record().addNotifications(Value::list({notice(1), notice(2)}));
    record().addNotifications(Value::list({notice("2"), notice(3)}));  // "2" is already stored as 2
    const Value& stored = record().getAllNotifications();
    ASSERT_EQ(stored.length(), 3u);
    EXPECT_EQ(stored.get(1).get("id").asNumber(), 1);
    EXPECT_EQ(stored.get(3).get("id").asNumber(), 3);
    // Ids match across types here too: the text 1 removes the notice stored with the number 1. An
    // empty Value, as used below, removes all that are left.
    record().removeNotification(Value("1"));
    EXPECT_EQ(record().getAllNotifications().length(), 2u);
    record().removeNotification(Value());
    EXPECT_TRUE(record().getAllNotifications().empty());
}

TEST_F(UserDataQueueTest, SignInfoOfTheLoginReplyReachesTheDailySignData) {
    Value signInfo = Value::table();
    signInfo.set("signedDays", 4);
    signInfo.set("isSigned", true);
    Value info = serverRecord(1);
    info.set("signInfo", signInfo);

    record().initUserData(info, true);
    auto& sign = app::DailySignData::getInstance();
    EXPECT_TRUE(sign.isInitialized());
    EXPECT_EQ(sign.getDailySignTimes(), 4);
    EXPECT_TRUE(sign.getIsDailySign());
    EXPECT_EQ(record().getDailySignData().get("times").asNumber(), 4);  // saved in the record

    // A reply without sign-in information leaves the module as it was.
    restart();
    // The restart gives a module that has not been initialised, although the record still holds
    // the saved sign-in data. Only signInfo in a reply initialises it during login.
    record().initUserData(serverRecord(1), true);
    EXPECT_FALSE(app::DailySignData::getInstance().isInitialized());
}
