// The flower raffle: its draws as tables of given numbers and as a seeded
// run, and its road from the missing-flowers box against the stand-in: free
// first, bought with the same prize, the collect flight and the return.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "app/guide/GardenGuideManager.h"
#include "app/garden/popupview/RafflePanel.h"
#include "app/garden/story/GardenRandom.h"
#include "tests/app/garden/popupview/GardenPopupsTestSupport.h"

using app::RafflePanel;
using engine::Value;

namespace {

// Ids run upward from 13001 in list order, so kinds({4, 3}) gives 13001 with 4 times and 13002
// with 3.
Value kinds(std::vector<int> times) {
    Value list = Value::array();
    for (size_t i = 0; i < times.size(); ++i) {
        Value entry = Value::table();
        entry.set("id", 13001 + static_cast<int>(i));
        entry.set("times", times[i]);
        list.push(std::move(entry));
    }
    return list;
}

// The list counts from 1, so the loop runs from 1 up to and including the length; the result is in
// the order that kinds() takes.
std::vector<int> timesOf(const Value& list) {
    std::vector<int> out;
    for (size_t i = 1; i <= list.length(); ++i) out.push_back(static_cast<int>(list.get(static_cast<double>(i)).get("times").asInt()));
    return out;
}

class RafflePanelTest : public garden_popups_test::GardenPopupsTest {
protected:
    void SetUp() override {
        GardenPopupsTest::SetUp();
        testing_support::registerRecordingBoxes({"GetMoreFlowerPanel"});
        // The page's first build raises its tutorial, which would take the taps.
        app::GardenGuideManager::getInstance().completeGuide("newbie_guide_raffle_show");
    }
    /// Hands the draws these numbers, in order.
    static void feed(RafflePanel& raffle, std::vector<double> numbers) {
        // The queue is shared with the lambda, so it outlives this call. Once it is empty each
        // further draw gets 0.5: feeding {0.9} yields 0.9, 0.5, 0.5 and so on.
        auto queue = std::make_shared<std::deque<double>>(numbers.begin(), numbers.end());
        raffle.setDraw([queue] {
            const double r = queue->empty() ? 0.5 : queue->front();
            if (!queue->empty()) queue->pop_front();
            return r;
        });
    }
    /// Flower selection → missing flowers → RAFFLE: the raffle in that box's place, the box on its list.
    std::shared_ptr<RafflePanel> openFromMissingFlowers() {
        auto missing = open("GetMoreFlowerPanel", request);
        auto raffle = std::dynamic_pointer_cast<RafflePanel>(app::transferPopup(missing, "RafflePanel"));
        // An entry of the close chain is a pair of box name and parameters. Closing the raffle
        // reopens that box with the same request, which the collect test checks by its flowerId.
        if (raffle) raffle->closeParams.push(Value::list({Value("GetMoreFlowerPanel"), request}));
        return raffle;
    }
    bool ready(const std::shared_ptr<RafflePanel>& raffle) {
        advance(0.05f);  // the init goes 0.01 s after the opening
        // A raffle whose init fails leaves its parent without ever being ready. Watching for that
        // too ends the wait early, and the result is then false.
        const bool done = pumpUntil([&] { return raffle->isReady() || !raffle->getParent(); });
        settle(raffle);
        return done && raffle->isReady();
    }
    // A failed ASSERT in here ends only this helper, not the test that called it.
    void roll(const std::shared_ptr<RafflePanel>& raffle, const std::shared_ptr<app::UIButton>& button) {
        ASSERT_TRUE(press(button));
        settle(raffle);
    }
    Value request = [] {
        Value r = Value::table();
        r.set("customerName", "lily");
        r.set("flowerId", "13002");
        r.set("valueTarget", 5);
        return r;
    }();
};

// Each case gives the times left per kind, the number drawn, the kind it must hit and the times
// left afterwards. The reset comes before the draw, so the drawn kind ends at 3 and not at 4. A
// kind with no times left can still be drawn, and its count does not go below 0.
TEST_F(RafflePanelTest, TheKindDrawWeighsByTimesAndResetsAtASumOfOne) {
    struct Case {
        const char* name;
        std::vector<int> before;
        double r;
        int drawn;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"a sum of 1 resets all six first", {0, 0, 1, 0, 0, 0}, 0.0, 13001, {3, 4, 4, 4, 4, 4}},
        {"fresh: the sixth part", {4, 4, 4, 4, 4, 4}, 5.5 / 6, 13006, {4, 4, 4, 4, 4, 3}},
        {"fresh: a tie goes to the earlier kind", {4, 4, 4, 4, 4, 4}, 1.0 / 6, 13001, {3, 4, 4, 4, 4, 4}},
        // 13002 at 3 weighs 2.4 against 1.6: 1.6..4.0 of 10.4.
        {"2.4 against 1.6", {4, 3, 4, 4, 4, 4}, 3.9 / 10.4, 13002, {4, 2, 4, 4, 4, 4}},
        {"2.4 against 1.6, past it", {4, 3, 4, 4, 4, 4}, 4.1 / 10.4, 13003, {4, 3, 3, 4, 4, 4}},
        {"0 stays 0", {0, 0, 0, 0, 0, 2}, 0.0, 13001, {0, 0, 0, 0, 0, 2}},
    };
    auto raffle = RafflePanel::create(Value());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Feeding replaces the whole source, so no number left from an earlier case reaches this
        // one.
        feed(*raffle, {c.r});
        Value list = kinds(c.before);
        // The draw takes one from the kind's times in the very list it is given, which is why the
        // outcome is read back from `list`.
        EXPECT_EQ(raffle->calculateNormal(list).get("id").asNumber(), c.drawn);
        EXPECT_EQ(timesOf(list), c.after);
    }
}

TEST_F(RafflePanelTest, TheAmountDrawTakesAFreshNumberAtEveryRow) {
    auto raffle = RafflePanel::create(Value());
    struct Case {
        std::vector<double> numbers;
        int amount;
    };
    // A row is taken when its number is not above its bound, otherwise the next row draws again.
    // 0.5 misses the first bound of 3600 / 11700 (0.308), then 6600 / 11700 fits the second row
    // and gives 2. Five times 0.9999 gets past 1, 2, 3, 5 and 7 to 10.
    const Case cases[] = {
        {{3600.0 / 11700}, 1},
        {{0.5, 6600.0 / 11700}, 2},
        {{0.9, 0.9, 0.7}, 3},
        {{0.9999, 0.9999, 0.9999, 0.9999, 0.9999}, 10},
    };
    for (const Case& c : cases) {
        feed(*raffle, c.numbers);
        EXPECT_EQ(raffle->calculateNormalNum(), c.amount);
    }
    // Seeded, the chances are the table's row by row, not the weights alone.
    app::GardenRandom::getInstance().setFixedSeed(7);
    // Taking the fed source away lets the seeded generator supply the numbers. With the emptied
    // queue still in place each run would draw 0.5 twice and end at 2.
    raffle->setDraw({});
    std::map<int, int> counts;
    const int runs = 100000;
    for (int i = 0; i < runs; ++i) ++counts[raffle->calculateNormalNum()];
    // A row's chance is its bound times the chance of having missed the rows before it: for 2 that
    // is (1 - 0.308) * 0.564 = 39.0 %. The margin is one percentage point, or 1000 of the 100000
    // runs.
    const std::map<int, double> expected = {{1, 30.8}, {2, 39.0}, {3, 22.7}, {5, 6.6}, {7, 0.9}, {10, 0.04}};
    for (const auto& [amount, percent] : expected)
        EXPECT_NEAR(100.0 * counts[amount] / runs, percent, 1.0) << amount;
}

TEST_F(RafflePanelTest, FreeThenBoughtWithTheSamePrizeThenCollectedBackToTheMissingFlowers) {
    record().setGoldCoin(1000);
    auto raffle = openFromMissingFlowers();
    ASSERT_TRUE(raffle);
    ASSERT_TRUE(ready(raffle));
    EXPECT_FALSE(raffle->rollButton()->getMenuItem()->getChildByName("price")) << "number 3, nextTime 0: free";

    // A roll uses two numbers, the kind first and then the amount. 1.5 / 6 falls in the second of
    // six equal parts. That leaves 13002 weighing 2.4, so 0.99 points at 10.3 of 10.4, in the
    // sixth kind's part.
    feed(*raffle, {1.5 / 6, 3600.0 / 11700, 0.99, 0.0});  // 13002 x1; then 13006 x1
    // The server counts under "silver_coin" what the record calls gold coins. Read before the free
    // roll, the value also shows later that this roll cost nothing.
    const double serverGold = serverCounter("silver_coin");
    roll(raffle, raffle->rollButton());
    auto free = server->receivedActions("LuckDraw/LuckDraw");
    ASSERT_EQ(free.size(), 1u);
    // Argument 2 of the action is the kind and argument 3 the amount: the client draws the prize
    // and tells the server.
    EXPECT_EQ(free[0].get(2).asNumber(), 13002);
    EXPECT_EQ(free[0].get(3).asNumber(), 1);
    EXPECT_EQ(record().getItemAmount(Value(13002)), 1);
    EXPECT_EQ(serverItem(13002), 1);
    EXPECT_FALSE(raffle->rollRow()->isVisible());
    advance(1.f);
    // The cooldown is five minutes, with one second of it gone.
    EXPECT_EQ(raffle->labelCountDown->getString(), "Free in:04:59");

    // AGAIN: the stand-in's cooldown refuses it free; it is bought with the same prize.
    roll(raffle, raffle->btnAgain);
    EXPECT_EQ(server->receivedActions("LuckDraw/LuckDraw").size(), 2u) << "tried free first";
    auto bought = server->receivedActions("LuckDraw/BuyLuckDraw");
    ASSERT_EQ(bought.size(), 1u);
    // The refused free try and the purchase must name one prize. Had the purchase drawn anew, the
    // empty queue would have given 0.5, which lands before the sixth kind.
    EXPECT_EQ(server->receivedActions("LuckDraw/LuckDraw").back().get(2).asNumber(), bought[0].get(2).asNumber());
    EXPECT_EQ(bought[0].get(2).asNumber(), 13006);
    EXPECT_EQ(record().getGoldCoin(), 800);
    EXPECT_EQ(serverCounter("silver_coin"), serverGold - 200);
    ASSERT_EQ(raffle->prizes.size(), 2u);

    // COLLECT: last prize first, 1.2 s each, then the raffle closes along its chain.
    ASSERT_TRUE(press(raffle->btnCollect));
    // At 1.3 s the second flight has begun, at 1.2 s, so the list is empty while the popup still
    // stands. The next 1.3 s lead past the end of both flights at 2.4 s.
    advance(1.3f);
    EXPECT_EQ(raffle->prizes.size(), 0u) << "both in flight or flown";
    EXPECT_TRUE(raffle->getParent());
    advance(1.3f);
    auto missing = box<testing_support::RecordingBox>("GetMoreFlowerPanel");
    ASSERT_TRUE(missing) << "the missing-flowers box is back";
    EXPECT_EQ(missing->params.get("flowerId").asString(), "13002");
    EXPECT_FALSE(box("RafflePanel"));
}

TEST_F(RafflePanelTest, FailuresOfTheRollAndOfTheInit) {
    // Too few gold coins on the server: the store opens over the unchanged raffle.
    {
        // Adding the negative of the current count brings the server's gold coins to zero, so the
        // purchase that follows the refused free roll cannot be paid.
        ASSERT_TRUE(server->addToUser(UUID, "silver_coin", -serverCounter("silver_coin")));
        server->addFault(devserver::Fault::dataCode(32103).forCommand("LuckDraw/LuckDraw"));
        auto raffle = openFromMissingFlowers();
        ASSERT_TRUE(ready(raffle));
        roll(raffle, raffle->rollButton());
        EXPECT_TRUE(box("CoinStorePanel"));
        EXPECT_TRUE(raffle->rollRow()->isVisible());
        EXPECT_EQ(record().getItemAmount(Value(13001)) + record().getItemAmount(Value(13006)), 0);
        box("CoinStorePanel")->onClose();
        advance(0.3f);
        EXPECT_TRUE(box("RafflePanel")) << "back at the raffle";
        frame()->clear();
        advance(0.3f);
    }
    // Another refusal: the generic error box on the chain.
    {
        server->addFault(devserver::Fault::dataCode(32103).forCommand("LuckDraw/LuckDraw"));
        // The 32103 on the free roll only leads on to the purchase; it is the purchase's own code
        // that brings up the error box.
        server->addFault(devserver::Fault::dataCode(40000).forCommand("LuckDraw/BuyLuckDraw"));
        auto raffle = openFromMissingFlowers();
        ASSERT_TRUE(ready(raffle));
        roll(raffle, raffle->rollButton());
        auto error = box<app::PopupView>("UnknownErrorBox");
        ASSERT_TRUE(error);
        EXPECT_EQ(error->closeParams.length(), 1u) << "it inherits the raffle's chain";
        frame()->clear();
        advance(0.3f);
    }
    // A failed init: the network warning, whose close reopens the missing-flowers box.
    {
        server->addFault(devserver::Fault::httpStatus(500).forCommand("LuckDraw/Init"));
        auto raffle = openFromMissingFlowers();
        EXPECT_FALSE(ready(raffle));
        auto warning = box<app::PopupView>("NetworkWarnning");
        ASSERT_TRUE(warning);
        ASSERT_EQ(warning->closeParams.length(), 1u) << "its close reopens the missing-flowers box";
        // Both indexes count from 1: the first entry of the chain, and in it the box name.
        EXPECT_EQ(warning->closeParams.get(1.0).get(1.0).asString(), "GetMoreFlowerPanel");
        frame()->clear();
        advance(0.3f);
    }
}

TEST_F(RafflePanelTest, AFreeRollLostToTheTransportIsBoughtAndALateReplyStillCredits) {
    // The coins are set on both sides, because the server checks its own count while the record
    // keeps the one the client shows.
    ASSERT_TRUE(server->addToUser(UUID, "silver_coin", 1000));
    record().setGoldCoin(1000);
    server->addFault(devserver::Fault::dropConnection().forCommand("LuckDraw/LuckDraw"));
    auto raffle = openFromMissingFlowers();
    ASSERT_TRUE(ready(raffle));
    feed(*raffle, {5.5 / 6, 0.0});  // 13006 x1
    roll(raffle, raffle->rollButton());
    ASSERT_EQ(server->receivedActions("LuckDraw/BuyLuckDraw").size(), 1u);
    EXPECT_EQ(server->receivedActions("LuckDraw/BuyLuckDraw")[0].get(2).asNumber(), 13006);
    EXPECT_EQ(record().getItemAmount(Value(13006)), 1);
    EXPECT_EQ(record().getGoldCoin(), 800);

    // AGAIN (free: the lost roll counted nothing), then the raffle gone before the reply:
    // the record is credited all the same.
    server->addFault(devserver::Fault::delay(1.0).forCommand("LuckDraw/LuckDraw"));
    // 13006 is hit again although it now has 3 times left: 5.5 / 6 of 10.4 is 9.53, and its part
    // begins at 8.0.
    feed(*raffle, {5.5 / 6, 0.0});
    // Pressed without settling, since the delayed reply must still be on its way when the popup
    // closes.
    ASSERT_TRUE(press(raffle->btnAgain));
    // The qualified call runs NewBox's own closing and passes by any override in RafflePanel.
    // Dropping the test's pointer next makes sure that it does not keep the popup alive for the
    // reply.
    raffle->NewBox::onClose();
    raffle.reset();
    ASSERT_TRUE(pumpUntil([&] { return record().getItemAmount(Value(13006)) == 2; }));
    EXPECT_EQ(record().getGoldCoin(), 800);
    EXPECT_EQ(serverItem(13006), 2);
}

TEST_F(RafflePanelTest, RepeatedKindsAddUpTheCountDownDropsHoursAndABadListIsReplaced) {
    Value bad = Value::table();
    // One count out of range, the 9, is enough to have the whole list replaced by fours when the
    // raffle initialises.
    bad.set("dataNormalRaffleKind", kinds({4, 4, 9, 4, 4, 4}));
    bad.set("dataSpecialRaffleKind", Value::array());
    record().setRaffleData(bad);
    auto raffle = std::dynamic_pointer_cast<RafflePanel>(frame()->newBox("RafflePanel", garden->hud));
    advance(0.05f);
    EXPECT_EQ(timesOf(record().getRaffleData().get("dataNormalRaffleKind")), (std::vector<int>{4, 4, 4, 4, 4, 4}));

    // After one second 3699 are left, which is 1 h 1 min 39 s; the label shows the last two parts
    // only.
    raffle->nextTime = 3700;
    advance(1.f);
    EXPECT_EQ(raffle->labelCountDown->getString(), "Free in:01:39");

    // The second win of 13002 adds to its entry, 2 + 3 = 5, and moves it behind 13004. A merged
    // entry writes its label with a space, a new one without.
    raffle->initNormalCollectPanel({13002, 2});
    raffle->initNormalCollectPanel({13004, 1});
    raffle->initNormalCollectPanel({13002, 3});
    ASSERT_EQ(raffle->prizes.size(), 2u);
    EXPECT_EQ(raffle->prizes[0]->label->getString(), "X1");
    EXPECT_EQ(raffle->prizes[1]->id, 13002) << "moved to the end";
    EXPECT_EQ(raffle->prizes[1]->label->getString(), "X 5");
    EXPECT_FALSE(raffle->menu->isVisible()) << "only COLLECT leaves now";
}

TEST_F(RafflePanelTest, AgainDuringTheFlightStillEndsThePopup) {
    ASSERT_TRUE(server->addToUser(UUID, "silver_coin", 1000));
    record().setGoldCoin(1000);
    auto raffle = openFromMissingFlowers();
    ASSERT_TRUE(ready(raffle));
    // Both rolls hit 13002: the first in the second of six equal parts, the second at 2.6 of 10.4,
    // within its part from 1.6 to 4.0. Each amount of 0.0 gives 1.
    feed(*raffle, {1.5 / 6, 0.0, 1.5 / 6, 0.0});
    roll(raffle, raffle->rollButton());
    ASSERT_TRUE(press(raffle->btnCollect));
    roll(raffle, raffle->btnAgain);  // the same kind, its sprite in flight
    EXPECT_EQ(record().getItemAmount(Value(13002)), 2) << "credited, whether or not the row still stands";
    advance(2.f);
    EXPECT_TRUE(box("GetMoreFlowerPanel"));
    EXPECT_FALSE(box("RafflePanel"));
}

}  // namespace
