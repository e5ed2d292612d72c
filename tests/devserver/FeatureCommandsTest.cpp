// The stand-in's feature commands: the rewards given once, the daily limits,
// the prices, and that their state outlives a restart.
#include "devserver/FeatureCommands.h"
#include "tests/devserver/GameServerTestFixture.h"

using engine::Value;
using testing_support::GameServerTest;

namespace {

class FeatureCommandsTest : public GameServerTest {
protected:
    static constexpr const char* UUID = "feature-player";
    void SetUp() override {
        GameServerTest::SetUp();
        createPlayer(UUID);
    }
    Value run(std::vector<Value> action) { return post("/zone/v2", envelope(UUID, {Value::list(std::move(action))})); }
    double diamonds() { return server->userRecord(UUID)->get("userInfo").get("gold_coin").asNumber(); }
    double itemCount(int item) { return testing_support::itemCountOf(*server->userRecord(UUID), item); }
};

TEST_F(FeatureCommandsTest, RepeatsAndLimitsAreRefusedWithTheCodesTheGameReads) {
    struct Case {
        const char* name;
        std::vector<std::vector<Value>> before;  // run first, each must be done
        std::vector<Value> action;
        double code;
    };
    const std::vector<Case> cases = {
        {"lives already full", {}, {"FlowerShopReward/BuyLifes"}, devserver::CODE_LIVES_FULL},
        {"a second free roll today",
         {{"LuckDraw/LuckDraw", 1}},
         {"LuckDraw/LuckDraw", 1},
         devserver::CODE_FREE_ROLL_USED},
        {"a fourth dig play today",
         {{"Dailymission/start"}, {"Dailymission/start"}, {"Dailymission/start"}},
         {"Dailymission/start"},
         devserver::CODE_NO_DIG_PLAYS},
        {"a second share life today",
         {{"dailymission/giveLife"}},
         {"dailymission/giveLife"},
         devserver::CODE_DIG_SHARE_USED},
        {"the flower shop before it opens", {}, {"FlowerShopReward/Init"}, devserver::CODE_SHOP_NOT_OPEN},
        {"a grade reward twice",
         {{"FlowerShopReward/OpenFlowerShop"},
          {"FlowerShopReward/GradeUp", 800003},
          {"FlowerShopReward/Reward", 800003}},
         {"FlowerShopReward/Reward", 800003},
         devserver::CODE_ALREADY_TAKEN},
        {"a grade not reached", {}, {"FlowerShopReward/Reward", 800009}, devserver::CODE_UNKNOWN_ID},
        {"the world chest twice today", {{"world/collect"}}, {"world/collect"}, devserver::CODE_ALREADY_TAKEN},
        {"the sign-in twice today", {{"task/sign"}}, {"task/sign"}, devserver::CODE_ALREADY_TAKEN},
        {"an album twice", {{"Album/Reward", "a1"}}, {"Album/Reward", "a1"}, devserver::CODE_ALREADY_TAKEN},
        {"a bird without an id", {}, {"hatchling/updatebird", Value::table()}, devserver::CODE_BAD_ARGUMENTS},
        {"a purchase counted 0", {}, {"shop/buy", 1004, 14, 0, 0}, devserver::CODE_BAD_ARGUMENTS},
        {"a purchase counted 100", {}, {"shop/buy", 1004, 14, 100, 0}, devserver::CODE_BAD_ARGUMENTS},
        {"a shop id with no row", {}, {"shop/buy", 1536, 14, 1, 0}, devserver::CODE_BAD_ARGUMENTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& step : c.before) ASSERT_EQ(code(run(step)), 1) << step.front().asString();
        EXPECT_EQ(code(run(c.action)), c.code);
    }
}

TEST_F(FeatureCommandsTest, PurchasesChargeAndGiveWhatTheShopFileSays) {
    struct Case {
        const char* name;
        int serverId;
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
    ASSERT_EQ(code(run({"user/gmSendItem", 1279, 1000, "test"})), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double start = diamonds();
        const double owned = itemCount(c.item);
        Value bought = run({"shop/buy", c.serverId, 14, c.times});
        ASSERT_EQ(code(bought), 1);
        EXPECT_EQ(diamonds(), start - c.price);
        EXPECT_EQ(itemCount(c.item), owned + c.count);
        EXPECT_EQ(bought.get("data").get("item").asNumber(), c.item);
    }
    // More than the player holds: refused, nothing taken or given.
    ASSERT_EQ(code(run({"user/gmSendItem", 1279, 249 - diamonds(), "test"})), 1);
    const double owned = itemCount(1540);
    EXPECT_EQ(code(run({"shop/buy", 1009, 14, 4})), devserver::CODE_NOT_ENOUGH_DIAMONDS);
    EXPECT_EQ(diamonds(), 249);
    EXPECT_EQ(itemCount(1540), owned);
    // A promotion order counts once.
    Value order = Value::table();
    order.set("order_id", "o-1");
    EXPECT_FALSE(run({"shop/goldVar", order}).get("data").get("repeated").asBool());
    EXPECT_TRUE(run({"shop/goldVar", order}).get("data").get("repeated").asBool());
}

TEST_F(FeatureCommandsTest, EachLifeMessageIsAnsweredOnceAndLivesAreLimitedPerDay) {
    Value messages = Value::array();
    for (int i = 1; i <= 7; ++i) {
        Value m = Value::table();
        m.set("id", i);
        m.set("fuuid", "friend");
        m.set("type", i == 7 ? devserver::LIFE_REQUEST : devserver::LIFE_GIFT);
        messages.push(std::move(m));
    }
    Value inbox = Value::table();
    inbox.set("messages", messages);
    ASSERT_TRUE(server->setFeatureState(UUID, devserver::LIVES_INBOX, inbox));
    EXPECT_EQ(run({"friends/getRequest"}).get("data").get("livesRequest").length(), 7u);

    EXPECT_EQ(code(run({"friends/receiveLives", 7, true})), devserver::CODE_LIFE_ANSWERED) << "a request, not a gift";
    EXPECT_EQ(code(run({"friends/receiveLives", 1, false})), 1) << "ignoring counts against nothing";
    EXPECT_EQ(code(run({"friends/receiveLives", 1, true})), devserver::CODE_LIFE_ANSWERED) << "answered already";
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(code(run({"friends/receiveLives", i, true})), 1) << i;
    EXPECT_EQ(run({"friends/getRequest"}).get("data").get("livesRequest").length(), 1u);
    EXPECT_EQ(code(run({"friends/sendLives", 7, true})), 1) << "giving has a limit of its own";

    // A sixth life taken the same day is refused and the message stays.
    Value more = Value::table();
    more.set("id", 8);
    more.set("fuuid", "friend");
    more.set("type", devserver::LIFE_GIFT);
    inbox.set("messages", Value::list({more}));
    ASSERT_TRUE(server->setFeatureState(UUID, devserver::LIVES_INBOX, inbox));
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
    server.reset();
    server = start();
    Value birds = run({"hatchling/getbirds"}).get("data").get("birds");
    ASSERT_EQ(birds.length(), 1u);
    EXPECT_EQ(birds.get(1).get("exp").asNumber(), 12);
    EXPECT_EQ(run({"Dailymission/num"}).get("data").get("num").asNumber(), devserver::DIG_PLAYS_PER_DAY - 1);
}

}  // namespace
