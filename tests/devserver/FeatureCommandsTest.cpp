// The stand-in's feature commands: the rewards given once, the daily limits,
// the prices, and that their state outlives a restart.
#include <atomic>

#include "devserver/FeatureCommands.h"
#include "engine/io/FileUtils.h"
#include "tests/devserver/GameServerTestFixture.h"

using engine::Value;
using testing_support::GameServerTest;

namespace {

class FeatureCommandsTest : public GameServerTest {
protected:
    static constexpr const char* UUID = "feature-player";
    // The base has to run first, because createPlayer() talks to the server that it starts.
    void SetUp() override {
        GameServerTest::SetUp();
        createPlayer(UUID);
    }
    // Posts a single action in an envelope of its own and returns the whole reply, so the payload
    // sits under "data". The tests that repeat an action depend on a new envelope per call: the
    // same stamped envelope sent twice would get its first answer back instead of a refusal.
    Value run(std::vector<Value> action) { return post("/zone/v2", envelope(UUID, {Value::list(std::move(action))})); }
    // Diamonds are stored as gold_coin and appear as item 1279 in rewards and item changes. Gold
    // coins are stored as silver_coin and appear as item 1280. Mixing up the two names checks the
    // wrong balance. The record is dereferenced unchecked, so the player must exist.
    double diamonds() { return server->userRecord(UUID)->get("userInfo").get("gold_coin").asNumber(); }
    double itemCount(int item) { return testing_support::itemCountOf(*server->userRecord(UUID), item); }
};

// The rows run in order against one player, and what a row does stays done for the rows after it.
// A row moved or inserted can therefore change the code that a later row gets.
TEST_F(FeatureCommandsTest, RepeatsAndLimitsAreRefusedWithTheCodesTheGameReads) {
    struct Case {
        const char* name;
        std::vector<std::vector<Value>> before;  // run first, each must be done
        std::vector<Value> action;
        double code;
    };
    // Some rows need their place. The flower shop row must come before the row that opens the
    // shop, and the stage-up rows after it count on the stage held being 2. The cooldown row draws
    // 13001 first and then asks for 13002, so it also shows that the wait is shared between raffle
    // kinds.
    const std::vector<Case> cases = {
        {"a raffle amount not of the table", {}, {"LuckDraw/LuckDraw", 13001, 4}, devserver::CODE_BAD_ARGUMENTS},
        {"a raffle kind not of the table", {}, {"LuckDraw/BuyLuckDraw", 13007, 1}, devserver::CODE_BAD_ARGUMENTS},
        {"a free roll in the cooldown",
         {{"LuckDraw/LuckDraw", 13001, 1}},
         {"LuckDraw/LuckDraw", 13002, 2},
         devserver::CODE_FREE_ROLL_USED},
        {"a fourth dig play today",
         {{"Dailymission/start"}, {"Dailymission/start"}, {"Dailymission/start"}},
         {"Dailymission/start"},
         devserver::CODE_NO_DIG_PLAYS},
        {"a dig task of no kind", {}, {"task/rewardByType", "1", "monthly"}, devserver::CODE_UNKNOWN_ID},
        {"a dig task of no key", {}, {"task/rewardByType", "9", "daily"}, devserver::CODE_UNKNOWN_ID},
        {"a dig task below its goal", {}, {"task/rewardByType", "1", "weekly"}, devserver::CODE_TASK_NOT_REACHED},
        {"a daily quest of no row", {}, {"Quest/Reward", "999999"}, devserver::CODE_UNKNOWN_ID},
        {"a hidden daily quest twice", {{"Quest/Reward", "100011"}}, {"Quest/Reward", "100011"}, devserver::CODE_ALREADY_TAKEN},
        {"a chest above the day's activity", {}, {"Quest/BoxReward", "2"}, devserver::CODE_BOX_LOCKED},
        {"a chest of no row", {}, {"Quest/BoxReward", "7"}, devserver::CODE_UNKNOWN_ID},
        {"the flower shop before it opens", {}, {"FlowerShopReward/Init"}, devserver::CODE_SHOP_NOT_OPEN},
        {"a grade reward twice",
         {{"FlowerShopReward/OpenFlowerShop"},
          {"FlowerShopReward/GradeUp", 800002},
          {"FlowerShopReward/Reward", 800002}},
         {"FlowerShopReward/Reward", 800002},
         devserver::CODE_ALREADY_TAKEN},
        // The shop stands at stage 2 now.
        {"a stage-up that skips a stage", {}, {"FlowerShopReward/GradeUp", 800004}, devserver::CODE_BAD_ARGUMENTS},
        {"a stage-up to the stage held", {}, {"FlowerShopReward/GradeUp", 800002}, devserver::CODE_BAD_ARGUMENTS},
        {"a stage above the top one", {}, {"FlowerShopReward/GradeUp", 8000013}, devserver::CODE_UNKNOWN_ID},
        {"a grade not reached", {}, {"FlowerShopReward/Reward", 800009}, devserver::CODE_UNKNOWN_ID},
        {"the world chest twice today", {{"world/collect"}}, {"world/collect"}, devserver::CODE_ALREADY_TAKEN},
        {"the sign-in twice today", {{"task/sign"}}, {"task/sign"}, devserver::CODE_ALREADY_TAKEN},
        {"an album reward twice", {{"Album/Reward", 900003}}, {"Album/Reward", 900003}, devserver::CODE_ALREADY_TAKEN},
        {"an album reward of no photo", {}, {"Album/Reward", 900012}, devserver::CODE_UNKNOWN_ID},
        {"an album reward named by text", {}, {"Album/Reward", "a1"}, devserver::CODE_UNKNOWN_ID},
        {"a bird without an id", {}, {"hatchling/updatebird", Value::table()}, devserver::CODE_BAD_ARGUMENTS},
        {"a purchase counted 0", {}, {"shop/buy", 1004, 14, 0, 0}, devserver::CODE_BAD_ARGUMENTS},
        {"a purchase counted 100", {}, {"shop/buy", 1004, 14, 100, 0}, devserver::CODE_BAD_ARGUMENTS},
        {"a shop id with no row", {}, {"shop/buy", 1536, 14, 1, 0}, devserver::CODE_BAD_ARGUMENTS},
    };
    for (const Case& c : cases) {
        // Puts the row's name into any failure message, since the line number is the same for the
        // whole table.
        SCOPED_TRACE(c.name);
        // A preparation step that fails ends the test at once: the refusal checked next would mean
        // nothing, and later rows build on the same state. The message names the command that
        // failed.
        for (const auto& step : c.before) ASSERT_EQ(code(run(step)), 1) << step.front().asString();
        // An EXPECT, so that one wrong code doesn't hide the results of the remaining rows.
        EXPECT_EQ(code(run(c.action)), c.code);
    }
}

TEST_F(FeatureCommandsTest, TheAlbumListsItsElevenRewardsAndAClaimedOneIsReceived) {
    // Held as a Value of its own, because the reply it is taken from is a temporary that ends with
    // this statement. It also stays as the picture before the claim, to set against the list asked
    // for later.
    const Value before = run({"Album/AlbumList"}).get("data").get("albumList");
    ASSERT_EQ(before.size(), 11u);
    EXPECT_EQ(before.get("900001"), Value(false));
    EXPECT_EQ(before.get("900011"), Value(false));
    const Value reward = run({"Album/Reward", 900002});
    ASSERT_EQ(code(reward), 1);
    // The reward's items are keyed by id as text: 10 diamonds under 1279 and 200 gold coins under
    // 1280.
    EXPECT_EQ(reward.get("data").get("rewardDetail").get("1279").asNumber(), 10);
    EXPECT_EQ(reward.get("data").get("rewardDetail").get("1280").asNumber(), 200);
    const Value after = run({"Album/AlbumList"}).get("data").get("albumList");
    EXPECT_EQ(after.get("900002"), Value(true));
    // A neighbour of the claimed reward is looked at too, so a claim that marked more than its own
    // entry would show.
    EXPECT_EQ(after.get("900001"), Value(false));
}

TEST_F(FeatureCommandsTest, TheFlowerShopGrowsOneStageAtATimeAndTellsWhetherTodaysRewardWasTaken) {
    // The first stage-up opens a shop that was never opened.
    Value up = run({"FlowerShopReward/GradeUp", 800002});
    ASSERT_EQ(code(up), 1);
    // The id carries the stage as 800000 plus its number, while maxGrade gives the bare stage:
    // 800002 is answered with 2.
    EXPECT_EQ(up.get("data").get("maxGrade").asNumber(), 2);
    EXPECT_EQ(code(run({"FlowerShopReward/GradeUp", 800002})), devserver::CODE_BAD_ARGUMENTS) << "asked twice";
    // The refused repeat has not moved the shop: it still stands at 2, so 3 is the next stage and
    // is accepted.
    EXPECT_EQ(code(run({"FlowerShopReward/GradeUp", 800003})), 1);

    Value init = run({"FlowerShopReward/Init"});
    ASSERT_EQ(code(init), 1);
    EXPECT_EQ(init.get("data").get("maxGrade").asNumber(), 3);
    // isReceive is a number, 0 before today's reward is taken and 1 after, not a boolean.
    EXPECT_EQ(init.get("data").get("isReceive").asNumber(), 0);
    // The Bv is the client's: the experience members never carry one to overwrite it.
    EXPECT_EQ(init.get("data").get("TaskExperience").asNumber(), 0);
    EXPECT_EQ(init.get("data").get("offLiveExperience").asNumber(), 0);
    ASSERT_EQ(code(run({"FlowerShopReward/DailyReward"})), 1);
    // Init is asked again because the earlier reply still holds the 0 from before the claim.
    EXPECT_EQ(run({"FlowerShopReward/Init"}).get("data").get("isReceive").asNumber(), 1);
}

TEST_F(FeatureCommandsTest, TheWorldChestCreditsGoldAndNamesTheAmount) {
    const Value reply = run({"world/collect"});
    ASSERT_EQ(code(reply), 1);
    // The amount is told twice, once as silverNumber and once in rewardDetail under 1280, and both
    // must name the same 100.
    EXPECT_EQ(reply.get("data").get("silverNumber").asNumber(), 100);
    EXPECT_EQ(reply.get("data").get("rewardDetail").get("1280").asNumber(), 100);
}

TEST_F(FeatureCommandsTest, TheDigMissionAnswersWhatTheGardensDigButtonStores) {
    const Value tasks = run({"task/dailyList"}).get("data");
    // The lists have to be tables even for a player who has dug nothing yet, so an absent member
    // would fail here.
    EXPECT_TRUE(tasks.get("eliminatedList").get("thisWeek").isTable());
    EXPECT_TRUE(tasks.get("eliminatedList").get("today").isTable());
    EXPECT_TRUE(tasks.get("dailyRewarded").isTable());
    EXPECT_TRUE(tasks.get("weeklyRewarded").isTable());
    const Value dig = run({"Dailymission/init"}).get("data");
    EXPECT_EQ(dig.get("residueNumber").asNumber(), devserver::DIG_PLAYS_PER_DAY);
    EXPECT_EQ(dig.get("monday").asNumber(), 0);
    EXPECT_EQ(dig.get("price").asNumber(), 50) << "the client's own default";
    // The value depends on the moment of asking, so bounds are checked instead of a fixed number:
    // above 0, and at most 604800, the seconds in seven days. The day's value may equal the week's
    // but never pass it.
    EXPECT_GT(dig.get("week").asNumber(), 0);
    EXPECT_LE(dig.get("week").asNumber(), 7 * 86400);
    EXPECT_LE(dig.get("day").asNumber(), dig.get("week").asNumber());
    EXPECT_EQ(dig.get("dailyTask").get("taskType").asString(), "pig");
    EXPECT_EQ(dig.get("dailyTask").get("tasks").get("daily").size(), 3u);
    // Lists count from 1, so get(1) is the first entry of weekly task "1". It is the text id
    // "10050", the same key under which the dig test reports its pigs.
    EXPECT_EQ(dig.get("dailyTask").get("tasks").get("weekly").get("1").get(1).asString(), "10050");
    EXPECT_GE(dig.get("weekOfYear").asNumber(), 0);
}

TEST_F(FeatureCommandsTest, DigPigsCountTowardsTheTasksWhoseRewardIsTakenOnce) {
    // Two levels are reported, with 20 and then 15 pigs. The task counters add them up to 35,
    // while the leaderboard further down keeps the better single level.
    ASSERT_EQ(code(run({"dailymission/levelUpdate", Value::table(), Value::table().set("10050", 20), Value::table()})), 1);
    ASSERT_EQ(code(run({"dailymission/levelUpdate", Value::table(), Value::table().set("10050", 15), Value::table()})), 1);
    Value tasks = run({"task/dailyList"}).get("data");
    EXPECT_EQ(tasks.get("eliminatedList").get("today").get("10050").asNumber(), 35);
    // One report feeds both the daily and the weekly counter, so both stand at 35.
    EXPECT_EQ(tasks.get("eliminatedList").get("thisWeek").get("10050").asNumber(), 35);
    EXPECT_EQ(tasks.get("dailyRewarded").length(), 0u);

    // Taken just before the claim, so the check below measures this reward alone and not the
    // player's starting diamonds.
    const double before = diamonds();
    const Value reward = run({"task/rewardByType", "1", "daily"});  // 30 pigs: 5 diamonds
    ASSERT_EQ(code(reward), 1);
    EXPECT_EQ(reward.get("data").get("type").asString(), "gold");
    EXPECT_EQ(reward.get("data").get("number").asNumber(), 5);
    EXPECT_EQ(diamonds(), before + 5);
    // The goal of 30 is still met by 35 pigs, so it is the earlier claim that causes this refusal.
    EXPECT_EQ(code(run({"task/rewardByType", "1", "daily"})), devserver::CODE_ALREADY_TAKEN);
    EXPECT_EQ(code(run({"task/rewardByType", "2", "daily"})), devserver::CODE_TASK_NOT_REACHED) << "35 of 80";
    tasks = run({"task/dailyList"}).get("data");
    ASSERT_EQ(tasks.get("dailyRewarded").length(), 1u);
    EXPECT_EQ(tasks.get("dailyRewarded").get(1).get("task_id").asString(), "1");
    // The daily and the weekly task share the id "1", so claiming the daily one must leave the
    // weekly list empty.
    EXPECT_EQ(tasks.get("weeklyRewarded").length(), 0u);

    // The leaderboards name the player and give the best level's pigs as points.
    ASSERT_EQ(code(run({"user/updateusername", "Digger"})), 1);
    const Value rank = run({"Dailymission/rank", 10, 10}).get("data");
    // The server knows one player, so the board has one row and that player's own rank is 1.
    ASSERT_EQ(rank.get("list").get("daily").length(), 1u);
    EXPECT_EQ(rank.get("list").get("daily").get(1).get("name").asString(), "Digger");
    // The best level counts here: the larger of 20 and 15 is 20, not the sum of 35 that the tasks
    // use.
    EXPECT_EQ(rank.get("list").get("week").get(1).get("points").asNumber(), 20);
    EXPECT_EQ(rank.get("own").get("daily").get("rank").asNumber(), 1);
}

TEST_F(FeatureCommandsTest, TheShareGivesOnePlayADayAndARepeatIsDoneWithoutAnother) {
    ASSERT_EQ(code(run({"dailymission/giveLife"})), 1);
    // The repeat is answered with 1 like the first, so the code can't tell them apart. The number
    // of plays read next shows that just one was added.
    EXPECT_EQ(code(run({"dailymission/giveLife"})), 1);
    const Value dig = run({"Dailymission/init"}).get("data");
    EXPECT_EQ(dig.get("residueNumber").asNumber(), devserver::DIG_PLAYS_PER_DAY + 1);
    EXPECT_TRUE(dig.get("isGive").asBool());
    // A try bought with exactly the price leaves nothing; the next is refused.
    ASSERT_EQ(code(run({"user/gmSendItem", 1279, devserver::DIG_PLAY_PRICE - diamonds(), "test"})), 1);
    // The send above tops the balance up by the price less what is held, so the player has exactly
    // DIG_PLAY_PRICE. This guards the edge where holding the price is enough.
    ASSERT_EQ(code(run({"dailymission/buy"})), 1);
    EXPECT_EQ(diamonds(), 0);
    EXPECT_EQ(code(run({"dailymission/buy"})), devserver::CODE_NOT_ENOUGH_DIAMONDS);
}

TEST_F(FeatureCommandsTest, DailyQuestsListTheTableAndChestsOpenWithTheDaysActivity) {
    Value init = run({"Quest/init"}).get("data");
    EXPECT_EQ(init.get("allTaskStatus").get("fixTask").size(), 13u);
    const Value random = init.get("allTaskStatus").get("randomTask");
    // An ASSERT, because the test later takes the first of these quests by position, and front()
    // of an empty list is undefined.
    ASSERT_EQ(random.size(), 2u);
    EXPECT_EQ(init.get("allBoxStatus").size(), 4u);
    EXPECT_EQ(init.get("active").asNumber(), 0);
    // A random quest of another day is not today's.
    for (const char* id : {"200001", "200002", "200003", "200004", "200005"}) {
        // Which random quests are listed isn't known beforehand, so those offered today are
        // skipped and the others must be refused as unknown ids.
        if (!random.get(id).isNil()) continue;
        EXPECT_EQ(code(run({"Quest/Reward", id})), devserver::CODE_UNKNOWN_ID) << id;
    }

    // The refusals above must have left the day's activity at 0. This quest and the random one
    // after it are what bring it to 40.
    const Value reward = run({"Quest/Reward", "100002"});
    ASSERT_EQ(code(reward), 1);
    EXPECT_EQ(reward.get("data").get("rewards").get("1280").asNumber(), 100);
    // The id is read from the list, since the day's random quests can't be written down in the
    // test.
    ASSERT_EQ(code(run({"Quest/Reward", random.textMembers().front().first})), 1);
    init = run({"Quest/init"}).get("data");
    EXPECT_EQ(init.get("active").asNumber(), 40);
    EXPECT_EQ(init.get("allTaskStatus").get("fixTask").get("100002"), Value(true));
    EXPECT_EQ(code(run({"Quest/BoxReward", "2"})), devserver::CODE_BOX_LOCKED) << "40 of 50";
    // The same activity of 40 that leaves chest 2 locked at 50 is enough for chest 1.
    const Value box = run({"Quest/BoxReward", "1"});
    ASSERT_EQ(code(box), 1);
    EXPECT_EQ(box.get("data").get("boxReward").get("fixRewards").get("1280").asNumber(), 100);
    // A chest's random part has to be a table, whether or not anything was drawn into it.
    EXPECT_TRUE(box.get("data").get("boxReward").get("randomRewards").isTable());
    EXPECT_EQ(run({"Quest/init"}).get("data").get("allBoxStatus").get("1"), Value(true));
}

TEST_F(FeatureCommandsTest, PurchasesChargeAndGiveWhatTheShopFileSays) {
    struct Case {
        const char* name;
        int serverId;
        // Which purchase of the item this is, counted from 1. It picks the price where the shop
        // file has a list: with [60, 90, 150, 250], 1 costs 60, 2 costs 90, and 7 runs past the
        // end and costs the last price, 250.
        int times;
        double price;
        int item;
        double count;
    };
    // json/shop.json: 1004 = [1281, 60, _, 3]; 1006 = [1283, 60, _, 3]; 1009 = [1540, [60, 90, 150, 250], _, 1].
    const Case cases[] = {
        {"a booster pack", 1004, 1, 60, 1281, 3},
        {"the rocket under its server id", 1006, 1, 60, 1283, 3},
        {"the first five moves", 1009, 1, 60, 1540, 1},
        {"the second five moves", 1009, 2, 90, 1540, 1},
        {"five moves past the price list", 1009, 7, 250, 1540, 1},
    };
    // The five rows cost 60 + 60 + 60 + 90 + 250 = 520 diamonds together, so 1000 more covers them
    // and no row fails for want of diamonds.
    ASSERT_EQ(code(run({"user/gmSendItem", 1279, 1000, "test"})), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The balance and the count are read afresh in each pass, because the rows buy for the
        // same player and 1540 is bought three times.
        const double start = diamonds();
        const double owned = itemCount(c.item);
        Value bought = run({"shop/buy", c.serverId, 14, c.times});
        ASSERT_EQ(code(bought), 1);
        EXPECT_EQ(diamonds(), start - c.price);
        EXPECT_EQ(itemCount(c.item), owned + c.count);
        // The reply names the item received, not the shop id asked for: buying 1004 answers 1281.
        EXPECT_EQ(bought.get("data").get("item").asNumber(), c.item);
    }
    // More than the player holds: refused, nothing taken or given.
    ASSERT_EQ(code(run({"user/gmSendItem", 1279, 249 - diamonds(), "test"})), 1);
    const double owned = itemCount(1540);
    // The fourth purchase costs 250 and the player was just set to 249, so a single diamond is
    // missing.
    EXPECT_EQ(code(run({"shop/buy", 1009, 14, 4})), devserver::CODE_NOT_ENOUGH_DIAMONDS);
    EXPECT_EQ(diamonds(), 249);
    EXPECT_EQ(itemCount(1540), owned);
    // A promotion order counts once.
    Value order = Value::table();
    order.set("order_id", "o-1");
    // Both requests carry the same order_id, and the repeated flag is what tells the second from
    // the first.
    EXPECT_FALSE(run({"shop/goldVar", order}).get("data").get("repeated").asBool());
    EXPECT_TRUE(run({"shop/goldVar", order}).get("data").get("repeated").asBool());
}

// Looks an item up in a record's Items, a list of item and number pairs that counts from 1.
// Returns 0 when there is no entry, so an item never owned and one used up look the same.
double item(const Value& record, double id) {
    const Value& items = record.get("Items");
    for (size_t i = 1; i <= items.length(); ++i)
        if (items.get(static_cast<double>(i)).get("item").asNumber() == id)
            return items.get(static_cast<double>(i)).get("number").asNumber();
    return 0;
}

// The same player and helpers, but on a server that was given the stage table of
// res/json/vip_level.json. Maximum lives and stage rewards are checked against that table's
// numbers.
class BvStandInTest : public FeatureCommandsTest {
protected:
    // Calls EngineTest::SetUp() and not the nearer bases, whose setup would start a server before
    // the stages are in its options. The steps skipped that way, setting the folder, starting the
    // server and creating the player, are therefore done here.
    void SetUp() override {
        EngineTest::SetUp();
        folder = writableDir;
        auto text = engine::FileUtils::getInstance()->getStringFromFile(std::string(GAME_SOURCE_DIR) + "/res/json/vip_level.json");
        // A file that can't be read becomes an empty table, so the tests then fail on their
        // numbers and not here.
        const Value stages = Value::parseJsonOrThrow(text.value_or("{}"));
        // The stages are captured by value, since the local variable ends with SetUp() while
        // configure is kept. It must be assigned before start() to reach the new server's options.
        configure = [stages](devserver::GameServerOptions& options) { options.bvStages = stages; };
        server = start();
        createPlayer(UUID);
    }
    // Reads the record anew on every call. A value kept from an earlier call does not follow later
    // changes.
    Value user() { return server->userRecord(UUID)->get("userInfo"); }
    // The shop goes up one stage a request.
    void gradeUpTo(int grade) {
        // Starts at 2, so the shop must stand at stage 1: gradeUpTo(5) sends 800002 to 800005, and
        // a stage already held would be refused. A failed ASSERT leaves only this helper. The
        // calling test carries on with the failure recorded.
        for (int g = 2; g <= grade; ++g) ASSERT_EQ(code(run({"FlowerShopReward/GradeUp", 800000 + g})), 1) << g;
    }
};

TEST_F(BvStandInTest, LivesAreBoughtToTheStagesMaximumForTwentyFiveDiamonds) {
    ASSERT_EQ(code(run({"FlowerShopReward/OpenFlowerShop"})), 1);
    gradeUpTo(5);
    // Read after the stage-ups, because reaching a stage can pay diamonds too.
    const double start = diamonds();
    Value bought = run({"FlowerShopReward/BuyLifes"});
    ASSERT_EQ(code(bought), 1);
    EXPECT_EQ(bought.get("data").get("lives").asNumber(), 7) << "stage 5's life_max";
    EXPECT_EQ(user().get("lives").asNumber(), 7);
    EXPECT_EQ(diamonds(), start - 25);
    EXPECT_EQ(code(run({"FlowerShopReward/BuyLifes"})), 1) << "no life clock: full lives are no refusal";

    // Sets the balance to exactly 24 directly on the server, one below the price of 25, whatever
    // was left before.
    ASSERT_TRUE(server->addToUser(UUID, "gold_coin", -diamonds() + 24));
    EXPECT_EQ(code(run({"FlowerShopReward/BuyLifes"})), devserver::CODE_NOT_ENOUGH_DIAMONDS);
    EXPECT_EQ(diamonds(), 24);
}

TEST_F(BvStandInTest, AStageReachedPaysItsLevelRewardsOnceAndTheDailyRewardNamesItsRandomPart) {
    ASSERT_EQ(code(run({"FlowerShopReward/OpenFlowerShop"})), 1);
    gradeUpTo(5);
    // The baselines are taken at stage 5, so the differences below are what stage 6 alone pays: 20
    // diamonds, 500 gold coins and one 1283.
    const double diamonds0 = diamonds(), gold0 = user().get("silver_coin").asNumber();
    const double owned1283 = item(*server->userRecord(UUID), 1283);
    ASSERT_EQ(code(run({"FlowerShopReward/GradeUp", 800006})), 1);
    EXPECT_EQ(diamonds(), diamonds0 + 20);
    EXPECT_EQ(user().get("silver_coin").asNumber(), gold0 + 500);
    EXPECT_EQ(item(*server->userRecord(UUID), 1283), owned1283 + 1);
    EXPECT_EQ(code(run({"FlowerShopReward/GradeUp", 800006})), devserver::CODE_BAD_ARGUMENTS);
    EXPECT_EQ(diamonds(), diamonds0 + 20) << "once per stage";

    Value daily = run({"FlowerShopReward/DailyReward"});
    ASSERT_EQ(code(daily), 1);
    // Compares the whole object as text, so an extra reward fails as well as a wrong amount.
    EXPECT_EQ(daily.get("data").get("rewardDetail").toJsonText(), R"({"1280":300,"1281":1})");
    const Value& random = daily.get("data").get("rewardRandom");
    ASSERT_EQ(random.textMembers().size(), 1u);
    const std::string id = random.textMembers().begin()->first;
    // The draw may give either item, so the test accepts both and has checked above that exactly
    // one was named.
    EXPECT_TRUE(id == "1282" || id == "1283") << id;
}

TEST_F(BvStandInTest, TheRaffleCountsFreeRollsAndSellsTheRestForGoldCoins) {
    Value init = run({"LuckDraw/Init"});
    EXPECT_EQ(init.get("data").get("number").asNumber(), 3);
    EXPECT_EQ(init.get("data").get("nextTime").asNumber(), 0);
    // One free roll takes one from the number of rolls, whatever the amount won: 5 pieces arrive
    // and the number goes from 3 to 2.
    ASSERT_EQ(code(run({"LuckDraw/LuckDraw", 13004, 5})), 1);
    EXPECT_EQ(item(*server->userRecord(UUID), 13004), 5);
    init = run({"LuckDraw/Init"});
    EXPECT_EQ(init.get("data").get("number").asNumber(), 2);
    // The wait runs down between the roll and this question, so a lower bound is checked and not
    // its exact length.
    EXPECT_GT(init.get("data").get("nextTime").asNumber(), 290);

    const double gold = user().get("silver_coin").asNumber();
    // The purchase below costs 200 gold coins. Without them it would be refused, and the checks
    // after it would mislead.
    ASSERT_GE(gold, 200);
    ASSERT_EQ(code(run({"LuckDraw/BuyLuckDraw", 13004, 2})), 1);
    EXPECT_EQ(user().get("silver_coin").asNumber(), gold - 200);
    EXPECT_EQ(item(*server->userRecord(UUID), 13004), 7);
    ASSERT_TRUE(server->addToUser(UUID, "silver_coin", -user().get("silver_coin").asNumber() + 199));
    // The player is one gold coin short, with 199 of 200. The code is the same one that a lack of
    // diamonds gives; there is no separate code for gold coins here.
    EXPECT_EQ(code(run({"LuckDraw/BuyLuckDraw", 13004, 2})), devserver::CODE_NOT_ENOUGH_DIAMONDS);
    EXPECT_EQ(item(*server->userRecord(UUID), 13004), 7) << "a refusal takes and gives nothing";
}

TEST_F(FeatureCommandsTest, EachLifeMessageIsAnsweredOnceAndLivesAreLimitedPerDay) {
    Value messages = Value::array();
    // Messages 1 to 6 are gifts and 7 is a request, enough to ignore one gift, take five and still
    // have the request left over.
    for (int i = 1; i <= 7; ++i) {
        Value m = Value::table();
        m.set("id", i);
        m.set("fuuid", "friend");
        m.set("type", i == 7 ? devserver::LIFE_REQUEST : devserver::LIFE_GIFT);
        messages.push(std::move(m));
    }
    Value inbox = Value::table();
    inbox.set("messages", messages);
    // The inbox is written straight into the player's state, so no second player is needed to send
    // the messages.
    ASSERT_TRUE(server->setFeatureState(UUID, devserver::LIVES_INBOX, inbox));
    EXPECT_EQ(run({"friends/getRequest"}).get("data").get("livesRequest").length(), 7u);

    EXPECT_EQ(code(run({"friends/receiveLives", 7, true})), devserver::CODE_LIFE_ANSWERED) << "a request, not a gift";
    EXPECT_EQ(code(run({"friends/receiveLives", 1, false})), 1) << "ignoring counts against nothing";
    EXPECT_EQ(code(run({"friends/receiveLives", 1, true})), devserver::CODE_LIFE_ANSWERED) << "answered already";
    // Takes gifts 2 to 6, five lives, which uses up the day's allowance. Had the ignored gift 1
    // counted, the last of these would be refused.
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(code(run({"friends/receiveLives", i, true})), 1) << i;
    // Answered messages leave the list whether they were taken or ignored, so just request 7
    // remains.
    EXPECT_EQ(run({"friends/getRequest"}).get("data").get("livesRequest").length(), 1u);
    EXPECT_EQ(code(run({"friends/sendLives", 7, true})), 1) << "giving has a limit of its own";

    // A sixth life taken the same day is refused and the message stays.
    Value more = Value::table();
    more.set("id", 8);
    more.set("fuuid", "friend");
    more.set("type", devserver::LIFE_GIFT);
    inbox.set("messages", Value::list({more}));
    ASSERT_TRUE(server->setFeatureState(UUID, devserver::LIVES_INBOX, inbox));
    // The inbox was written anew just before, yet the refusal still comes: the day's count does
    // not start over with a new set of messages.
    EXPECT_EQ(code(run({"friends/receiveLives", 8, true})), devserver::CODE_LIVES_DAY_LIMIT);
    EXPECT_EQ(run({"friends/getRequest"}).get("data").get("livesRequest").length(), 1u);
}

TEST_F(FeatureCommandsTest, FeatureStateOutlivesARestart) {
    Value bird = Value::table();
    bird.set("birdId", "owl");
    bird.set("exp", 12);
    bird.set("isLock", false);
    ASSERT_EQ(code(run({"hatchling/updatebird", bird})), 1);
    ASSERT_EQ(code(run({"Dailymission/start"})), 1);
    // The old server has to be gone before start() runs. With the assignment alone, the new server
    // would be started on the saved state while the old one was still alive.
    server.reset();
    server = start();
    Value birds = run({"hatchling/getbirds"}).get("data").get("birds");
    ASSERT_EQ(birds.length(), 1u);
    EXPECT_EQ(birds.get(1).get("exp").asNumber(), 12);
    // One play was used before the restart, so the number must be one below the day's allowance
    // and not the full one again.
    EXPECT_EQ(run({"Dailymission/num"}).get("data").get("num").asNumber(), devserver::DIG_PLAYS_PER_DAY - 1);
}

}  // namespace

namespace {

// Builds a table from id and value pairs. The values are Values and not numbers, so a test can
// also pass text as a wrong count, or a bird's boolean lock.
Value counts(std::initializer_list<std::pair<const char*, Value>> members) {
    Value v = Value::table();
    for (const auto& [id, n] : members) v.set(id, n);
    return v;
}

TEST_F(FeatureCommandsTest, AnItemChangeIsCheckedWholeBeforeAnyOfItApplies) {
    // Gives the player 3 of item 1537. Each refused change below starts with one more of it, so a
    // change applied in part would show as 4.
    ASSERT_EQ(code(run({"shop/changeItem", counts({{"1537", 3}}), "gift"})), 1);
    struct Case {
        const char* name;
        Value items;
        double code;
    };
    // The good entry stands beside the bad one in every row. The diamond row asks for 51 of the 50
    // held, the smallest amount that must be refused.
    const std::vector<Case> cases = {
        {"an id that is no number", counts({{"1537", 1}, {"flowers", 1}}), devserver::CODE_BAD_ARGUMENTS},
        {"a count that is no number", counts({{"1537", 1}, {"1538", "two"}}), devserver::CODE_BAD_ARGUMENTS},
        {"diamonds below 0", counts({{"1537", 1}, {"1279", -51}}), devserver::CODE_NOT_ENOUGH_DIAMONDS},
        {"gold coins below 0", counts({{"1537", 1}, {"1280", -1e9}}), devserver::CODE_NOT_ENOUGH_DIAMONDS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(code(run({"shop/changeItem", c.items, "quick_build"})), c.code);
        EXPECT_EQ(diamonds(), 50);
        EXPECT_EQ(itemCount(1537), 3) << "nothing of a refused change applies";
    }
    // Every diamond may go; an item set lower here than on the client stops at 0.
    ASSERT_EQ(code(run({"shop/changeItem", counts({{"1279", -50}, {"1537", -5}}), "quick_build"})), 1);
    EXPECT_EQ(diamonds(), 0);
    EXPECT_EQ(itemCount(1537), 0);
    ASSERT_EQ(code(run({"shop/changeItem", counts({{"1541", 1}}), "InvitationReward"})), 1);
    // The server keeps a list of the changes it carried out. Three were accepted, and the four
    // refused ones must not appear between them.
    const Value kept = server->featureState(UUID, "itemChanges");
    ASSERT_EQ(kept.length(), 3u);
    EXPECT_EQ(kept.get(2).get("reason").asString(), "quick_build");
    EXPECT_EQ(kept.get(2).get("items").get("1279").asNumber(), -50);
    EXPECT_EQ(kept.get(3).get("reason").asString(), "InvitationReward");
    EXPECT_EQ(kept.get(3).get("items").get("1541").asNumber(), 1);
}

TEST_F(FeatureCommandsTest, ABirdsExperienceAloneKeepsItsStoredLock) {
    ASSERT_EQ(code(run({"hatchling/updatebird", counts({{"birdId", 4}, {"exp", 0}, {"isLock", true}})})), 1);
    // Leaves isLock out altogether. A missing member must keep the stored true and not be read as
    // false.
    ASSERT_EQ(code(run({"hatchling/updatebird", counts({{"birdId", 4}, {"exp", 200}})})), 1);
    Value bird = run({"hatchling/getbirds"}).get("data").get("birds").get(1);
    EXPECT_EQ(bird.get("exp").asNumber(), 200);
    EXPECT_TRUE(bird.get("isLock").asBool());
    // A false that is sent does unlock the bird, which is what sets it apart from the missing
    // member above.
    ASSERT_EQ(code(run({"hatchling/updatebird", counts({{"birdId", 4}, {"exp", 400}, {"isLock", false}})})), 1);
    bird = run({"hatchling/getbirds"}).get("data").get("birds").get(1);
    EXPECT_FALSE(bird.get("isLock").asBool());
}

// The login says how many days of the round are signed and whether today's is taken, so a
// game started again that day neither offers nor claims it a second time.
class SignInfoAtLoginTest : public FeatureCommandsTest {
protected:
    void SetUp() override {
        // Set before the base setup, which starts the server with these options. The inner
        // function reads the member on every call, so assigning clock moves the running server's
        // time without a restart.
        configure = [this](devserver::GameServerOptions& options) { options.clock = [this] { return clock.load(); }; };
        FeatureCommandsTest::SetUp();
    }
    // Logs in again on each call, so the result belongs to the clock as it stands now.
    Value signInfo() { return run({"user/initialize"}).get("data").get("signInfo"); }
    static constexpr int64_t DAY = 86400;
    // Eight days from here run to 6 January, so the round has to carry on across the end of the
    // year.
    static constexpr int64_t FIRST_DAY = 1798588800;  // 2026-12-30 00:00 UTC
    // Atomic because the test sets it while the server may read it from the thread that answers a
    // request.
    std::atomic<int64_t> clock{FIRST_DAY};
};

TEST_F(SignInfoAtLoginTest, TheDaysOfTheRoundAndTodaysClaimFollowTheUtcDay) {
    for (int day = 1; day <= 8; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        // Day 1 is FIRST_DAY itself, and day 3 is FIRST_DAY plus 2 * 86400.
        const int64_t midnight = FIRST_DAY + (day - 1) * DAY;
        clock = midnight + 60;
        // Days signed before today's claim: 0 on day 1, 6 on day 7, and 0 again on day 8.
        const double before = (day - 1) % 7;  // the eighth day begins the next round
        EXPECT_EQ(signInfo().get("signedDays").asNumber(), before);
        EXPECT_EQ(signInfo().get("isSigned").asNumber(), 0);
        ASSERT_EQ(code(run({"task/sign"})), 1);
        EXPECT_EQ(signInfo().get("signedDays").asNumber(), before + 1);
        EXPECT_EQ(signInfo().get("isSigned").asNumber(), 1);
        // The next pass sets the clock to 00:01, two minutes after this, and expects an unsigned
        // day. So the claim follows the calendar day and not the 24 hours since it was made.
        clock = midnight + DAY - 60;  // 23:59: still the day claimed
        EXPECT_EQ(signInfo().get("isSigned").asNumber(), 1);
    }
}

}  // namespace
