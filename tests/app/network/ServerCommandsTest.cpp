// Every command wrapper against the stand-in: the action it posts (name,
// arguments in order, server) and the stand-in's answer; then the wrappers
// with effects of their own and the roads that send nothing.
#include <ctime>
#include <optional>
#include <set>

#include "app/config/consts.h"
#include "app/data/SyncCommand.h"
#include "app/garden/MessageCenter.h"
#include "app/network/ServerCommands.h"
#include "devserver/FeatureCommands.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "velk/GameConfig.h"

using app::network::Command;
using app::network::CommandServer;
using app::network::Reply;
using app::network::ServerProxy;
using devserver::Fault;
using engine::Value;

namespace {

// Calls the command wrappers for a registered player and checks three sides of each call: which
// callback came, what the test server received, and what changed in the player's record. The first
// test walks a table of calls over one shared server state, so earlier rows prepare later ones.
// The other tests take wrappers with side effects and drive them through refusals, failed sends,
// an offline client or a busy queue. Requests are read back from the server's own list, where an
// envelope may carry several actions and an action's name sits at index 1.
class ServerCommandsTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        ASSERT_TRUE(registerPlayer());
    }

    /// The envelope path and the action of the last request that held `command`.
    std::pair<std::string, Value> lastAction(const std::string& command) {
        // Each match overwrites the one before, so the newest envelope wins. With no match the
        // path stays empty and the action a default Value.
        std::pair<std::string, Value> found;
        for (const Value& envelope : server->received())
            for (const auto& [key, action] : envelope.get("actions").textMembers())
                if (action.get(1).asString() == command) found = {envelope.get("path").asString(), action};
        return found;
    }
    // Counts everything received so far, not since the last call, so callers compare with an
    // earlier count where the command may have gone out before.
    int sentCount(const std::string& command) { return static_cast<int>(server->receivedActions(command).size()); }

    /// The action's arguments (its elements after the name).
    static Value argumentsOf(const Value& action) {
        Value arguments = Value::array();
        // Indices run from 1 and the name is the first element, so the copy starts at 2 and
        // includes length(): an action of "shop/buy", 1004, 3, 2, 0 gives 1004, 3, 2, 0.
        for (size_t i = 2; i <= action.length(); ++i) arguments.push(action.get(static_cast<double>(i)));
        return arguments;
    }
    // Keys are text, also for item ids such as "1536". An empty list gives an empty table, not an
    // array.
    static Value items(std::initializer_list<std::pair<const char*, Value>> members) {
        Value v = Value::table();
        for (const auto& [k, value] : members) v.set(k, value);
        return v;
    }
};

TEST_F(ServerCommandsTest, EveryWrapperPostsItsRowsCommandAndTheStandInCarriesItOut) {
    using Call = std::function<void(Reply ok, Reply fail)>;
    // One call with the action it must post. The expected arguments are in wire order, which can
    // differ from the wrapper's: presentItem(3, 1536, "gm") posts 1536, 3, "gm".
    struct Case {
        Command id;
        Call call;
        Value arguments;
        double code = 1;  // the stand-in's answer in this order of calls (its tower has no season here)
    };
    // presentItem is refused while this switch is off, so its row needs it on. A false result
    // counts here as the override being accepted.
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("switches.isDebugHotUpdate", "true"));
    // The wrapper turns these named members into positions: 1004, 3, 2, 0.
    const Value buy = items({{"serverId", 1004}, {"site", 3}, {"times", 2}, {"randItemId", 0}});
    const Value pass = items({{"giveUp", false}, {"moves", 4}});
    // getServerFriends must post this user id, whereas requestFriendLevel and pullAllGardenData
    // post the UUID they are given.
    const std::string uid = record().getUserId();
    // Stands both for "no arguments" and for an empty list passed as an argument; list({L}) is one
    // argument that is empty.
    const Value L = Value::array();
    auto list = [](std::vector<Value> v) { return Value::list(std::move(v)); };
    // The mailbox's answers need messages to answer.
    ASSERT_TRUE(server->setFeatureState(UUID, devserver::LIVES_INBOX, Value::parseJsonOrThrow(R"({"messages":[
        {"id":"r-1","fuuid":"f-1","type":1},{"id":"m-1","fuuid":"f-1","type":2}]})")));
    ASSERT_TRUE(giveOnServer(1279, 500));  // the shop's purchases are paid for
    // The order of the rows is part of the test. They share one server state, so openBvSystem must
    // come before initBvSystem, and moving a row can change the code a later one gets. The lambdas
    // hold references to the locals above, which outlive the loop.
    const std::vector<Case> cases = {
        {Command::buyItem, [&](Reply ok, Reply fail) { ServerProxy::buyItem(buy, ok, fail); }, list({1004, 3, 2, 0})},
        {Command::buyGold, [&](Reply ok, Reply fail) { ServerProxy::buyGold(buy, ok, fail); }, list({1004, 3, 2, 0})},
        {Command::buyDiamond,
         [&](Reply ok, Reply) {
             // This wrapper has a single result callback, so the row's fail callback goes unused.
             // purchaseId and skipPay are read out of the JSON text and travel as order_id and
             // skip_pay. The expected sceneValue is read while the table is built, before any row
             // has run.
             ServerProxy::buyDiamond({.serverId = 7,
                                      .info = R"({"purchaseId":"p-1","skipPay":0})",
                                      .activityName = "spring",
                                      .onResult = ok});
         },
         list({7, items({{"order_id", "p-1"},
                         {"skip_pay", 0},
                         {"map_version", 1},
                         {"map_name", "default"},
                         {"sceneName", "garden"},
                         {"sceneValue", record().getCurrentLevel()},
                         {"activityName", "spring"}})})},
        {Command::buyPreItem, [](Reply ok, Reply fail) { ServerProxy::buyPreItem(1001, ok, fail); }, list({1001})},
        {Command::buyPromotion, [](Reply ok, Reply fail) { ServerProxy::buyPromotion("o-9", ok, fail); },
         list({"o-9"})},
        {Command::changeItems,
         [&](Reply ok, Reply fail) {
             ServerProxy::changeItems(items({{"1536", -1}}), "quest", ok, fail);
         },
         list({items({{"1536", -1}}), "quest"})},
        {Command::presentItem, [](Reply ok, Reply fail) { ServerProxy::presentItem(3, 1536, "gm", ok, fail); },
         list({1536, 3, "gm"})},
        {Command::useHpJar, [](Reply ok, Reply fail) { ServerProxy::useHpJar(1536, ok, fail); }, list({1536})},
        {Command::buyLife, [](Reply ok, Reply fail) { ServerProxy::buyLife(ok, fail); }, L},
        {Command::levelUpdate,
         [&](Reply ok, Reply fail) {
             // Eight values pass through unchanged and in order; the empty list at the end still
             // takes up its own position.
             ServerProxy::levelUpdate(1, 3, 900, 2, items({{"1001", 1}}), items({{"5", 20}}), pass, L, ok, fail);
         },
         list({1, 3, 900, 2, items({{"1001", 1}}), items({{"5", 20}}), pass, L})},
        {Command::getScores, [](Reply ok, Reply fail) { ServerProxy::getScores(ok, fail); }, L},
        {Command::digModeLevelUpdate,
         [&](Reply ok, Reply fail) {
             // The bare score becomes a table on the wire, so 35 is posted as {"10050": 35}. That
             // holds because pass has giveUp false; a given-up level posts 0.
             ServerProxy::digModeLevelUpdate(items({{"1001", 1}}), 35, pass, ok, fail);
         },
         list({items({{"1001", 1}}), items({{"10050", 35}}), pass})},
        {Command::getRequestLife, [](Reply ok, Reply fail) { ServerProxy::getRequestLife(ok, fail); }, L},
        {Command::sendLife, [](Reply ok, Reply fail) { ServerProxy::sendLife("r-1", true, ok, fail); },
         list({"r-1", true})},
        {Command::requestLifes, [](Reply ok, Reply fail) { ServerProxy::requestLifes(Value::list({"f-1"}), ok, fail); },
         list({Value::list({"f-1"})})},
        {Command::receiveLife, [](Reply ok, Reply fail) { ServerProxy::receiveLife("m-1", false, ok, fail); },
         list({"m-1", false})},
        {Command::sendFriendLivesCommand,
         [](Reply ok, Reply fail) { ServerProxy::sendFriendLivesCommand(Value::array(), ok, fail); }, list({L})},
        {Command::requestFriendLevel, [](Reply ok, Reply fail) { ServerProxy::requestFriendLevel(UUID, ok, fail); },
         list({UUID})},
        {Command::getServerFriends, [](Reply ok, Reply fail) { ServerProxy::getServerFriends(ok, fail); }, list({uid})},
        {Command::getDailyTaskList, [](Reply ok, Reply fail) { ServerProxy::getDailyTaskList(ok, fail); }, L},
        {Command::getTaskList, [](Reply ok, Reply fail) { ServerProxy::getTaskList(5, ok, fail); }, list({5})},
        {Command::getMasterTaskList, [](Reply ok, Reply fail) { ServerProxy::getMasterTaskList(ok, fail); }, L},
        {Command::getQuestReward, [](Reply ok, Reply fail) { ServerProxy::getQuestReward(4, 1, ok, fail); },
         list({4, 1})},
        {Command::getDailyTaskReward,
         [](Reply ok, Reply fail) { ServerProxy::getDailyTaskReward(2, "daily", ok, fail); }, list({2, "daily"}),
         devserver::CODE_TASK_NOT_REACHED},
        {Command::getDailySignReward, [](Reply ok, Reply fail) { ServerProxy::getDailySignReward(ok, fail); }, L},
        {Command::UlvaneFirstLoading, [](Reply ok, Reply fail) { ServerProxy::UlvaneFirstLoading(ok, fail); }, L},
        {Command::FBFirstLoading, [](Reply ok, Reply fail) { ServerProxy::FBFirstLoading(ok, fail); }, L, 36001},
        {Command::getLifeBuffTime, [](Reply ok, Reply fail) { ServerProxy::getLifeBuffTime(0, ok, fail); }, list({0})},
        {Command::getDailyInit, [](Reply ok, Reply fail) { ServerProxy::getDailyInit(ok, fail); }, L},
        {Command::getDailyStart, [](Reply ok, Reply fail) { ServerProxy::getDailyStart(ok, fail); }, L},
        {Command::setDailyBuy, [](Reply ok, Reply fail) { ServerProxy::setDailyBuy(ok, fail); }, L},
        {Command::setDailyGiveLife, [](Reply ok, Reply fail) { ServerProxy::setDailyGiveLife(ok, fail); }, L},
        {Command::getDailyMissionNum, [](Reply ok, Reply fail) { ServerProxy::getDailyMissionNum(ok, fail); }, L},
        {Command::getDailyTime, [](Reply ok, Reply fail) { ServerProxy::getDailyTime(ok, fail); }, L},
        {Command::getDailyLifePrice, [](Reply ok, Reply fail) { ServerProxy::getDailyLifePrice(ok, fail); }, L},
        {Command::getUserEliminatePig, [](Reply ok, Reply fail) { ServerProxy::getUserEliminatePig(6, ok, fail); },
         list({6})},
        {Command::getRankInfo,
         [&](Reply ok, Reply fail) {
             // The list is spread out: list({10, 10}) becomes two arguments. requestLifes, by
             // contrast, posts its list as one nested argument.
             ServerProxy::getRankInfo(list({10, 10}), ok, fail);
         },
         list({10, 10})},
        {Command::openBvSystem, [](Reply ok, Reply fail) { ServerProxy::openBvSystem(ok, fail); }, L},
        {Command::initBvSystem, [](Reply ok, Reply fail) { ServerProxy::initBvSystem(ok, fail); }, L},
        // One stage at a time: the shop opened above stands at stage 1.
        {Command::bvGradeUp, [](Reply ok, Reply fail) { ServerProxy::bvGradeUp(2, ok, fail); }, list({800002})},
        {Command::getBvGradeUpReward, [](Reply ok, Reply fail) { ServerProxy::getBvGradeUpReward(2, ok, fail); },
         list({800002})},
        {Command::getBvDailyReward, [](Reply ok, Reply fail) { ServerProxy::getBvDailyReward(ok, fail); }, L},
        {Command::exchangeGoldByBvValue,
         [&](Reply ok, Reply fail) { ServerProxy::exchangeGoldByBvValue(list({50}), ok, fail); }, list({50}), 36002},
        {Command::initRaffle, [](Reply ok, Reply fail) { ServerProxy::initRaffle(ok, fail); }, L},
        {Command::rollNormalFree,
         [&](Reply ok, Reply fail) { ServerProxy::rollNormalFree(list({13001, 2}), ok, fail); }, list({13001, 2})},
        {Command::rollNormalGold,
         [&](Reply ok, Reply fail) { ServerProxy::rollNormalGold(list({13003, 5}), ok, fail); }, list({13003, 5})},
        {Command::initDailyQuest, [](Reply ok, Reply fail) { ServerProxy::initDailyQuest(ok, fail); }, L},
        {Command::getDailyQuestRewardById,
         [](Reply ok, Reply fail) { ServerProxy::getDailyQuestRewardById(3, ok, fail); }, list({3}),
         devserver::CODE_UNKNOWN_ID},
        {Command::getDailyQuestRewardByBoxId,
         [](Reply ok, Reply fail) { ServerProxy::getDailyQuestRewardByBoxId(1, ok, fail); }, list({1}),
         devserver::CODE_BOX_LOCKED},
        {Command::getAlbumList, [](Reply ok, Reply fail) { ServerProxy::getAlbumList(ok, fail); }, L},
        {Command::getAlbumRewardById,
         [&](Reply ok, Reply fail) { ServerProxy::getAlbumRewardById(list({900002}), ok, fail); },
         list({900002})},
        {Command::updateShopName, [](Reply ok, Reply fail) { ServerProxy::updateShopName(ok, fail, "Petals", true); },
         list({11, "Petals"})},
        {Command::updateUserName, [](Reply ok, Reply fail) { ServerProxy::updateUserName("Ann", ok, fail); },
         list({"Ann"})},
        {Command::updateAdditionName, [](Reply ok, Reply fail) { ServerProxy::updateAdditionName("Pip", ok, fail); },
         list({"Pip"})},
        {Command::pullAllGardenData, [](Reply ok, Reply fail) { ServerProxy::pullAllGardenData(UUID, ok, fail); },
         list({UUID})},
        {Command::submitGardenData, [](Reply ok, Reply fail) { ServerProxy::submitGardenData(Value(), ok, fail); },
         list({Value::table()})},
        {Command::getGardenEventReward, [](Reply ok, Reply fail) { ServerProxy::getGardenEventReward(8, ok, fail); },
         list({8})},
        {Command::checkGardenChapterReward,
         [](Reply ok, Reply fail) { ServerProxy::checkGardenChapterReward("x", 2, ok, fail); }, list({2})},
        {Command::getRewardStatus, [](Reply ok, Reply fail) { ServerProxy::getRewardStatus("x", 8, ok, fail); },
         list({8})},
        {Command::getManualBirds, [](Reply ok, Reply fail) { ServerProxy::getManualBirds(ok, fail); }, L},
        {Command::updateManualBirds,
         [](Reply ok, Reply fail) { ServerProxy::updateManualBirds("owl", 30, true, ok, fail); },
         list({items({{"birdId", "owl"}, {"exp", 30}, {"isLock", true}})})},
        {Command::getManualTime, [](Reply ok, Reply fail) { ServerProxy::getManualTime(ok, fail); }, L},
        {Command::setManualTime, [](Reply ok, Reply fail) { ServerProxy::setManualTime(ok, fail); }, L},
        {Command::piggyTowerInit, [](Reply ok, Reply fail) { ServerProxy::piggyTowerInit(ok, fail); }, L},
        {Command::piggySeasion, [](Reply ok, Reply fail) { ServerProxy::piggySeasion(ok, fail); }, L},
        {Command::piggyLevelUpdate,
         [&](Reply ok,
             Reply fail) { ServerProxy::piggyLevelUpdate(1, 2, 500, 3, L, L, pass, false, "season-1", ok, fail); },
         list({1, 2, 500, 3, L, L, pass, false, "season-1"}), devserver::CODE_TOWER_SEASON},
        {Command::piggyRankingList,
         [&](Reply ok, Reply fail) { ServerProxy::piggyRankingList(list({"f-1"}), true, ok, fail); },
         list({list({"f-1"}), true})},
        {Command::piggyTaskList, [](Reply ok, Reply fail) { ServerProxy::piggyTaskList(ok, fail); }, L},
        {Command::piggyRankReward, [](Reply ok, Reply fail) { ServerProxy::piggyRankReward(ok, fail); }, L,
         devserver::CODE_UNKNOWN_ID},
        {Command::piggyChestReward,
         [](Reply ok, Reply fail) { ServerProxy::piggyChestReward("star", 4, "season-1", ok, fail); },
         list({"star", 4, "season-1"}), devserver::CODE_TOWER_SEASON},
        {Command::piggyLevelReward,
         [](Reply ok, Reply fail) { ServerProxy::piggyLevelReward(2, "season-1", ok, fail); }, list({2, "season-1"}),
         devserver::CODE_TOWER_SEASON},
        {Command::sendWorldChestCollect, [](Reply ok, Reply fail) { ServerProxy::sendWorldChestCollect(ok, fail); }, L},
        {Command::sendOnlineLog, [](Reply ok, Reply fail) { ServerProxy::sendOnlineLog(ok, fail); }, L},
    };

    // A set, so a command that appeared in two rows would count once and could not hide one that
    // is absent.
    std::set<Command> covered;
    for (const Case& c : cases) {
        const auto& row = app::network::commandRow(c.id);
        SCOPED_TRACE(row.wrapper);
        covered.insert(c.id);
        // Registration or an earlier row may already have sent this command, so only the increase
        // is checked.
        const int before = sentCount(row.command);
        Outcome outcome;
        c.call(outcome.ok(), outcome.fail());
        // An assertion, so a call that never answers ends the whole test; the rows after it would
        // run on a state they don't expect.
        ASSERT_TRUE(wait(outcome));
        // Exactly one callback in total: neither both of them nor the same one twice.
        EXPECT_EQ(outcome.okCalls + outcome.failCalls, 1);
        // One more and no other number, which rules out a silent resend as well as an answer given
        // without a request.
        EXPECT_EQ(sentCount(row.command), before + 1);
        auto [path, action] = lastAction(row.command);
        // Rows marked for the log server go to a path of their own; all others share the zone's.
        EXPECT_EQ(path, row.server == CommandServer::Log ? "/log/v1" : "/zone/v2");
        // Compared as JSON text, so a failure prints both argument lists in full.
        EXPECT_EQ(argumentsOf(action).toJsonText(), c.arguments.toJsonText());
        // Code 1 must come through the success callback. For a refusal only the code is compared,
        // and the check above has already made sure that a single callback came.
        if (c.code == 1)
            EXPECT_EQ(outcome.okCalls, 1) << outcome.result.toJsonText();
        else
            EXPECT_EQ(outcome.code(), c.code) << outcome.result.toJsonText();
    }
    // Every row of the table is exercised, and the rows follow the enum.
    const auto& rows = app::network::commandRows();
    // The covered ids are taken from the enum, so equal sizes mean no row was left out. A command
    // added to the table without a case here makes this fail.
    EXPECT_EQ(covered.size(), rows.size());
    // Row i must carry enum value i. Swapping two rows would fail at both of their positions.
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(static_cast<size_t>(rows[i].id), i) << rows[i].wrapper;
}

TEST_F(ServerCommandsTest, TaskNewDataSendsBothActionsInOneRequestUnderTheirOwnStamps) {
    Outcome outcome;
    ServerProxy::getTaskNewData(outcome.ok(), outcome.fail());
    ASSERT_TRUE(wait(outcome));
    EXPECT_EQ(outcome.okCalls, 1) << outcome.result.toJsonText();
    // A named copy, because the envelope below is a reference into it.
    const auto received = server->received();
    ASSERT_FALSE(received.empty());
    const Value& envelope = received.back();
    // A set, since the order of the two actions in the envelope doesn't matter. Comparing whole
    // sets also rules out a third command.
    std::set<std::string> commands;
    for (const auto& [key, action] : envelope.get("actions").textMembers()) commands.insert(action.get(1).asString());
    EXPECT_EQ(commands, (std::set<std::string>{"task/dailyList", "Dailymission/init"}));
}

TEST_F(ServerCommandsTest, DailyStartCountsOnlyAPlayTheServerCarriedOut) {
    const int quest = app::DAILY_QUEST_ID_PLAY_DAILY_MISSION_TWICE;
    // Counted relative to this value, so the test doesn't depend on what the quest stood at after
    // registration.
    const double before = record().getDailyQuestData(quest);
    // The server grants three plays here, so the loop uses up the day's allowance and leaves the
    // fourth call to be refused.
    for (int play = 1; play <= 3; ++play) {
        Outcome outcome;
        ServerProxy::getDailyStart(outcome.ok(), outcome.fail());
        ASSERT_TRUE(wait(outcome));
        ASSERT_EQ(outcome.okCalls, 1);
        EXPECT_TRUE(outcome.result.isNil());  // the success callback gets no reply
        // Read right after the callback: the quest has to be counted by the time the caller hears
        // of success.
        EXPECT_EQ(record().getDailyQuestData(quest), before + play);
    }
    // No play left today: refused, not counted.
    Outcome refused;
    ServerProxy::getDailyStart(refused.ok(), refused.fail());
    ASSERT_TRUE(wait(refused));
    EXPECT_EQ(refused.code(), devserver::CODE_NO_DIG_PLAYS);
    // A zone that forgot the player answers 31010: the registration runs, the play is not counted.
    ASSERT_TRUE(server->forgetZoneUser(UUID));
    Outcome registration;
    ServerProxy::getDailyStart(registration.ok(), registration.fail());
    ASSERT_TRUE(wait(registration));
    // The caller still gets a failure, even though the registration that the answer set off goes
    // ahead.
    EXPECT_EQ(registration.failCalls, 1);
    // Still 3: neither the refused play nor the one the zone couldn't place was added.
    EXPECT_EQ(record().getDailyQuestData(quest), before + 3);
}

TEST_F(ServerCommandsTest, BuyItemFreesTheBackKeyBeforeEitherCallback) {
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline (-1)" : "done");
        // The override states whether the network is reachable, hence the negation.
        engine::HttpClient::setReachabilityOverride(!offline);
        // Starts as true, so the final check can only pass if a callback really saw the key freed.
        bool blockedInCallback = true;
        int calls = 0;
        // Serves as both callbacks, so the rule is tested whichever one the wrapper picks.
        auto check = [&](const Value&) {
            ++calls;
            blockedInCallback = record().isStopBack();
        };
        ServerProxy::buyItem(items({{"serverId", 1004}, {"times", 1}}), check, check);
        // Online, the key has to be blocked between the call and the answer. No frame has been
        // pumped yet, so the request is still open at this point.
        if (!offline) {
            EXPECT_TRUE(record().isStopBack());
        }
        ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(blockedInCallback);
    }
    // The last pass leaves the client offline and the override is static, so it has to be cleared
    // by hand.
    engine::HttpClient::setReachabilityOverride(std::nullopt);
}

// Diamonds a reward gave wait in the queue as a "shop/changeItem": the purchase they pay for
// goes out behind them, also when they were queued after the runner's send in flight began.
// Without a server account nothing is sent ahead, and no retry starts.
TEST_F(ServerCommandsTest, APurchaseGoesOutBehindTheQueuedRewardThatPaysForIt) {
    constexpr double PRICE = 60;  // the first five moves (shop row 1009)
    const Value moves = items({{"serverId", 1009}, {"site", 14}, {"times", 1}});
    // The reward is always queued on the device first; the cases differ in what keeps it from, or
    // lets it reach, the server ahead of the purchase.
    struct Case {
        const char* name;
        bool inFlight;  // the runner is sending another command when the reward is queued
        std::optional<Fault> onTheReward;
        double code;
        bool account = true;
    };
    // Where the reward arrives, the purchase succeeds. In the last two cases it doesn't, so the
    // server sees too few diamonds and refuses. The delay of 0.3 keeps the runner's own send open
    // long enough for the reward to be queued behind it.
    const std::vector<Case> cases = {
        {"the queue idle", false, std::nullopt, 1},
        {"the runner's send on its way", true, Fault::delay(0.3).forCommand("Items/AddLife"), 1},
        {"no server account", false, std::nullopt, devserver::CODE_NOT_ENOUGH_DIAMONDS, false},
        {"the reward's send failing", false, Fault::httpStatus(500).forCommand("shop/changeItem"),
         devserver::CODE_NOT_ENOUGH_DIAMONDS},
    };
    // Kept aside because one case blanks the id; every pass sets it again, so the case after that
    // one has its account back.
    const std::string uid = record().getUserId();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record().setUserId(c.account ? uid : "");
        // Tops the balance up to 50 whatever the last case left: 50 more after a purchase that
        // emptied it, 0 after a refusal that left 50. That is 10 short of the price.
        ASSERT_TRUE(giveOnServer(app::USER_COIN_GOLD, PRICE - 10 - serverDiamonds()));
        ASSERT_EQ(serverDiamonds(), PRICE - 10);
        if (c.onTheReward) server->addFault(Fault(*c.onTheReward));
        // Marks where this case's requests begin; everything before belongs to setup or to earlier
        // cases.
        const size_t before = server->received().size();
        std::vector<std::string> expected;
        if (c.inFlight) {
            // useHpJar goes out as "Items/AddLife", the command that the delay fault waits for.
            record().addSyncCommand(app::SyncCommand::useHpJar(1536));
            runner().runAllCommands();
            // Without this the send could already be over, and the case would merely repeat the
            // idle one.
            ASSERT_TRUE(runner().isRunningCommand());
            expected.push_back("Items/AddLife");
        }
        // These are the missing 10 diamonds. So far they exist only in the device's queue, so the
        // server can't count them until this command has been carried out.
        record().addSyncCommand(app::SyncCommand::changeItemsCommand({{app::USER_COIN_GOLD, 10}}, "day gift"));
        // Without an account the reward isn't sent at all, but the purchase still goes out and is
        // refused.
        if (c.account) expected.push_back("shop/changeItem");
        expected.push_back("shop/buy");

        Outcome bought;
        // Called with the reward still queued; the wrapper itself has to send the queue first.
        ServerProxy::buyItem(moves, bought.ok(), bought.fail());
        ASSERT_TRUE(wait(bought));
        EXPECT_EQ(bought.okCalls + bought.failCalls, 1);
        EXPECT_EQ(bought.code(), c.code);
        // Flattens the envelopes into one list of names in order of arrival, so a purchase that
        // overtook the reward shows up as a swapped pair.
        std::vector<std::string> order;
        const auto received = server->received();
        for (size_t i = before; i < received.size(); ++i)
            for (const auto& [key, action] : received[i].get("actions").textMembers())
                order.push_back(action.get(1).asString());
        EXPECT_EQ(order, expected);
        // Paid: 50 + 10 - 60 = 0. Refused: the 50 are untouched.
        EXPECT_EQ(serverDiamonds(), c.code == 1 ? 0 : PRICE - 10);
        // A reward that didn't get through stays queued and is not lost; one that did must be
        // gone, or it would be given twice.
        EXPECT_EQ(record().getSyncCommandList().size(), c.code == 1 ? 0u : 1u);
        // Only a send that was tried and failed schedules a retry. The case without an account
        // tried nothing, so it has none.
        EXPECT_EQ(runner().hasRetrySchedule(), c.account && c.code != 1) << "a failed flush retries";
        // Drops the reward that a refused case leaves behind, so the next case starts with an
        // empty queue.
        record().removeSyncCommands(record().getSyncCommandList());
    }
}

TEST_F(ServerCommandsTest, BvWrappersAnswerANoteWithoutDataWhenTheyHaveNothingToSend) {
    // Records the names of the messages in order and ignores their payload.
    struct Receiver : app::MessageReceiver {
        std::vector<std::string> messages;
        void checkMessage(const std::string& message, const Value&) override { messages.push_back(message); }
    };
    auto garden = std::make_shared<Receiver>();
    // Registered before the first wrapper call, so the list covers the whole test.
    gardenWorld().messages().RegisterMessageObject("GardenScene", garden);

    // Checks a wrapper that must answer by itself. No frame is pumped between the call and the
    // checks, so the callback has to run inside the call, and a request can't slip in unnoticed.
    auto noteOf = [&](auto wrapper) {
        Outcome outcome;
        const size_t before = server->received().size();
        wrapper(outcome.ok(), outcome.fail());
        EXPECT_EQ(outcome.okCalls, 1);  // at once
        EXPECT_EQ(server->received().size(), before);
        // A missing "data" is how a caller can tell this note from a server's reply.
        EXPECT_FALSE(outcome.result.has("data"));
        return outcome.result;
    };
    // Not open yet: init sends nothing.
    EXPECT_TRUE(noteOf([](Reply ok, Reply fail) { ServerProxy::initBvSystem(ok, fail); }).has("note"));

    Outcome open;
    ServerProxy::openBvSystem(open.ok(), open.fail());
    ASSERT_TRUE(wait(open));
    ASSERT_EQ(open.okCalls, 1);
    EXPECT_TRUE(record().getIsOpenBvSystem());
    // The same wrapper that has just sent a request now answers by itself, because the record says
    // the system is open.
    EXPECT_TRUE(noteOf([](Reply ok, Reply fail) { ServerProxy::openBvSystem(ok, fail); }).has("note"));

    Outcome init;
    ServerProxy::initBvSystem(init.ok(), init.fail());
    ASSERT_TRUE(wait(init));
    EXPECT_EQ(init.okCalls, 1);
    // One message in the whole test: the init that reached the server sent it, while the early
    // init and both opens sent none.
    EXPECT_EQ(garden->messages, std::vector<std::string>{"UpdateVipLevel"});
}

TEST_F(ServerCommandsTest, TheFlowerShopsInitKeepsThePlayersOwnBv) {
    // Sets only the device's flag, without which initBvSystem would answer with a note. The
    // server's own "open" is set separately below.
    record().setIsOpenBvSystem(true);
    // The Bv is earned on the device by the hour: the stand-in's state carries none to overwrite it.
    const double now = static_cast<double>(std::time(nullptr));
    // lastInit lies 7260 seconds back, two full hours and a minute. Even so, the answer must
    // report no experience earned offline.
    ASSERT_TRUE(server->setFeatureState(
        UUID, "bv", items({{"open", true}, {"grade", 3}, {"experience", 40}, {"lastInit", now - 2 * 3600 - 60}})));
    // Differs from the 40 in the server's state and from the zeros in the answer, so a write from
    // either would be noticed.
    record().setCurrentBv(46);
    Outcome init;
    ServerProxy::initBvSystem(init.ok(), init.fail());
    ASSERT_TRUE(wait(init));
    ASSERT_EQ(init.okCalls, 1);
    EXPECT_EQ(init.result.get("data").get("offLiveExperience").asNumber(), 0);
    EXPECT_EQ(init.result.get("data").get("TaskExperience").asNumber(), 0);
    EXPECT_EQ(init.result.get("data").get("maxGrade").asNumber(), 3);
    EXPECT_EQ(init.result.get("data").get("isReceive").asNumber(), 0);
    EXPECT_EQ(record().getCurrentBv(), 46);

    // A refusal changes nothing.
    server->addFault(Fault::dataCode(20001));
    // A new value, so the check after the refusal doesn't lean on the 46 from before.
    record().setCurrentBv(1);
    Outcome refused;
    ServerProxy::initBvSystem(refused.ok(), refused.fail());
    ASSERT_TRUE(wait(refused));
    EXPECT_EQ(refused.failCalls, 1);
    EXPECT_EQ(record().getCurrentBv(), 1);
}

TEST_F(ServerCommandsTest, BvGradesTravelAsEightyThousandFollowedByTheirDigits) {
    EXPECT_EQ(ServerProxy::bvGradeArgument(5), 800005);
    // The digits are appended, not added: 12 gives 8000012, while 800000 + 12 would give 800012.
    // With one digit both ways agree, so the longer grades are what tell them apart.
    EXPECT_EQ(ServerProxy::bvGradeArgument(12), 8000012);
    EXPECT_EQ(ServerProxy::bvGradeArgument(123), 80000123);
}

TEST_F(ServerCommandsTest, TaskListsReportTheirOwnOutcomeOnceAndLogAFailedFlush) {
    // Something has to be waiting in the queue, because the task list flushes it before asking.
    record().addSyncCommand(app::SyncCommand::create("shop/changeItem", {items({{"1536", 1}}), "test"}));
    server->addFault(Fault::httpStatus(500).forCommand("shop/changeItem"));
    Outcome outcome;
    ServerProxy::getTaskList(3, outcome.ok(), outcome.fail());
    ASSERT_TRUE(wait(outcome));
    // The failed flush must not reach this caller. The list itself was answered, so success comes
    // once and failure not at all.
    EXPECT_EQ(outcome.okCalls, 1);
    EXPECT_EQ(outcome.failCalls, 0);
    // The failed flush leaves its trace here instead, as a single log entry.
    EXPECT_EQ(userLogsWithCode(9504), 1);
    EXPECT_EQ(sentCount("task/questList"), 1);
    EXPECT_GT(record().getMissionDotTime(), 0);

    // A count of 0 sends nothing and answers nothing.
    Outcome none;
    ServerProxy::getTaskList(0, none.ok(), none.fail());
    // Gives a stray request or callback time to turn up before the checks that there was none.
    for (int i = 0; i < 20; ++i) step(0.f);
    EXPECT_FALSE(none.done());
    EXPECT_EQ(sentCount("task/questList"), 1);
}

TEST_F(ServerCommandsTest, DotTimesAreStoredOnlyOnSuccess) {
    // Two refusals, one for each of the first two calls. The second pair of calls meets no fault.
    server->addFault(Fault::dataCode(20001).times(2));
    Outcome mail, daily;
    ServerProxy::getRequestLife(mail.ok(), mail.fail());
    ASSERT_TRUE(wait(mail));
    ServerProxy::getDailyTaskList(daily.ok(), daily.fail());
    ASSERT_TRUE(wait(daily));
    // A refused call must leave the time at 0, its value before any success.
    EXPECT_EQ(record().getMailDotTime(), 0);
    EXPECT_EQ(record().getdailyBtnDotTime(), 0);

    // Fresh outcomes, since the first two already hold an answer and would count as done.
    Outcome mail2, daily2;
    ServerProxy::getRequestLife(mail2.ok(), mail2.fail());
    ASSERT_TRUE(wait(mail2));
    ServerProxy::getDailyTaskList(daily2.ok(), daily2.fail());
    ASSERT_TRUE(wait(daily2));
    EXPECT_GT(record().getMailDotTime(), 0);
    EXPECT_GT(record().getdailyBtnDotTime(), 0);
}

TEST_F(ServerCommandsTest, TheHeartbeatHasOneScheduleAndSendsAtOnceOnEveryStart) {
    ServerProxy::startSendOnlineLog();
    // The second start sends at once as well, but has to replace the first schedule instead of
    // adding another.
    ServerProxy::startSendOnlineLog();
    ASSERT_TRUE(pumpUntil([&] { return sentCount("online/setlog") == 2; }));
    EXPECT_TRUE(ServerProxy::hasOnlineLogSchedule());
    // Moves time on by one full interval. A single schedule brings the count from 2 to 3; two
    // would bring it to 4.
    step(ServerProxy::ONLINE_LOG_INTERVAL_SEC);
    ASSERT_TRUE(pumpUntil([&] { return sentCount("online/setlog") == 3; }));
    // A second schedule's send could come a few frames later, so the count is read again after
    // them.
    for (int i = 0; i < 20; ++i) step(0.f);
    EXPECT_EQ(sentCount("online/setlog"), 3);  // one schedule, not two

    engine::HttpClient::setReachabilityOverride(false);
    step(ServerProxy::ONLINE_LOG_INTERVAL_SEC);  // offline: skipped
    // Back online before the frames are pumped: the beat skipped while offline must not be made up
    // for afterwards.
    engine::HttpClient::setReachabilityOverride(std::nullopt);
    for (int i = 0; i < 20; ++i) step(0.f);
    EXPECT_EQ(sentCount("online/setlog"), 3);
}

TEST_F(ServerCommandsTest, TheGmGiftIsRefusedOutsideADevelopmentBuild) {
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("switches.isDebugHotUpdate", "false"));
    Outcome outcome;
    ServerProxy::presentItem(1, 1536, "gm", outcome.ok(), outcome.fail());
    // Checked without waiting, so the refusal has to come from inside the call.
    EXPECT_EQ(outcome.failCalls, 1);
    EXPECT_EQ(outcome.code(), -3);
    for (int i = 0; i < 20; ++i) step(0.f);
    EXPECT_EQ(sentCount("user/gmSendItem"), 0);
}

TEST_F(ServerCommandsTest, BuyDiamondWithoutAPurchaseSendsNothing) {
    int calls = 0;
    // The info text is empty, so there is no purchase to report, and the result callback stays
    // silent too.
    ServerProxy::buyDiamond(
        {.serverId = 7, .info = "", .activityName = "", .onResult = [&](const Value&) { ++calls; }});
    for (int i = 0; i < 20; ++i) step(0.f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(sentCount("shop/gold"), 0);
    // The back key must not stay blocked, as no answer will come to free it.
    EXPECT_FALSE(record().isStopBack());
}

TEST_F(ServerCommandsTest, TheDigLeaderboardRanksTheDaysBestScores) {
    Outcome level;
    // Sets the score the board should show. With giveUp false the 42 counts.
    ServerProxy::digModeLevelUpdate(Value::table(), 42, items({{"giveUp", false}}), level.ok(), level.fail());
    ASSERT_TRUE(wait(level));
    Outcome rank;
    ServerProxy::getRankInfo(Value::list({10, 10}), rank.ok(), rank.fail());
    ASSERT_TRUE(wait(rank));
    ASSERT_EQ(rank.okCalls, 1);
    const Value& data = rank.result.get("data");
    // Places are counted from 1, so get(1) is the leader.
    EXPECT_EQ(data.get("list").get("daily").get(1).get("accountId").asString(), UUID);
    EXPECT_EQ(data.get("list").get("daily").get(1).get("score").asNumber(), 42);
    EXPECT_EQ(data.get("own").get("week").get("rank").asNumber(), 1);

    // A given-up level scores 0 and leaves the best as it was.
    Outcome gaveUp;
    // 99 would beat the 42 if it counted, so the kept best proves that the score was dropped.
    ServerProxy::digModeLevelUpdate(Value::table(), 99, items({{"giveUp", true}}), gaveUp.ok(), gaveUp.fail());
    ASSERT_TRUE(wait(gaveUp));
    // Index 3 is the second argument, since the name takes index 1: the client itself already
    // posts 0 in place of 99.
    EXPECT_EQ(lastAction("dailymission/levelUpdate").second.get(3).get("10050").asNumber(), 0);
    EXPECT_EQ(gaveUp.result.get("data").get("best").asNumber(), 42);
}

}  // namespace
