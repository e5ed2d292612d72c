// A customer's flower order: handing flowers over from stock, the missing
// flowers popup and its return, the deal's queued changes and gift, the
// countdown, and the guided first visit.
#include <gtest/gtest.h>

#include "app/common/popupview/PopupCallbacks.h"
#include "app/data/SyncCommand.h"
#include "app/flyeffect/ResourceFlying.h"
#include "app/garden/popupview/FlowerSelectLayer.h"
#include "app/garden/popupview/GetMoreFlowerPanel.h"
#include "app/guide/GardenGuideManager.h"
#include "tests/app/garden/popupview/GardenPopupsTestSupport.h"

using app::FlowerSelectLayer;
using engine::Value;

namespace {

// The starting order is built so that one flower can be filled and the other can't: five of 13001
// in stock for two asked, one of 13003 for three asked. Tests that need another state change the
// stock, the gold or the customer data before they open the order, and read the outcome from the
// layer, the record and the queued commands.
class FlowerSelectLayerTest : public garden_popups_test::GardenPopupsTest {
protected:
    void SetUp() override {
        GardenPopupsTest::SetUp();
        testing_support::registerRecordingBoxes({"GetGiftPanel", "CoinStorePanel", "RafflePanel"});
        auto& guides = app::GardenGuideManager::getInstance();
        // Tutorials outside the list are marked done before a layer opens, so that none starts
        // during a test. With the list empty, that is every configured one.
        for (const auto& id : guides.config().ids())
            if (std::find(completeAllBut.begin(), completeAllBut.end(), id) == completeAllBut.end()) guides.completeGuide(id);
        // Today "customer" came 100 s ago for two roses and three of 13003, paying 200 gold coins.
        Value flowers = Value::table();
        flowers.set("13001", 2);
        flowers.set("13003", 3);
        Value reward = Value::table();
        reward.set("id", 1280);
        reward.set("num", 200);
        Value customer = Value::table();
        customer.set("customerName", "customer");
        // The time comes from the test clock, which runs with the director, so advance() also uses
        // up the customer's stay.
        customer.set("arrivalTime", app::utils::now() - 100);
        customer.set("customerFlowers", flowers);
        customer.set("customerReward", Value::list({reward}));
        Value today = Value::table();
        today.set("updateTime", app::utils::now());
        today.set("customerDetail", Value::list({customer}));
        record().updateCustomerData(today);
        stock(13001, 5);
        stock(13003, 1);
    }
    // Read once, inside SetUp: a derived fixture has to fill it before it calls this class's
    // SetUp.
    std::vector<std::string> completeAllBut;
    // Sets the amount and does not add to it: the deal test calls stock(13003, 3) over the
    // starting 1, hands three over and ends at 0.
    void stock(int flower, double n) { record().updateItemAmount(Value(static_cast<double>(flower)), n); }
    double owned(int flower) { return record().getItemAmount(Value(static_cast<double>(flower))); }
    // Opens the order for "customer" unless the params name another one. Like open(), it has
    // already let 0.3 s pass when it returns.
    std::shared_ptr<FlowerSelectLayer> order(const Value& params = Value()) {
        Value p = params.isTable() ? params : Value::table();
        if (p.get("customerName").isNil()) p.set("customerName", "customer");
        return open<FlowerSelectLayer>("FlowerSelectLayer", p);
    }
    // True means that the button took the tap, not that a flower was handed over. Each call first
    // advances the clock by 0.25 s, which counts in the countdown test.
    bool tapFlower(const std::shared_ptr<FlowerSelectLayer>& layer, int flower) { return press(layer->flowerButton(flower)); }
    /// The queued "shop/changeItem" commands: {items, reason} each.
    std::vector<std::pair<Value, std::string>> queuedChanges() {
        // Entries keep the order in which the commands and their members are walked, and the tests
        // rely on it when they read changes[0] as the reward.
        std::vector<std::pair<Value, std::string>> out;
        for (const auto& command : record().getSyncCommandList()) {
            auto take = [&](const Value& action) {
                // An action is a list counted from 1: the command's name, then the items with
                // their signed amounts, then the reason.
                if (action.get(1).asString() == "shop/changeItem") out.emplace_back(action.get(2), action.get(3).asString());
            };
            // The actions are keyed by stamps that may be texts or numbers. Both kinds have to be
            // walked, or a queued change could be missed and the counts in the tests would be
            // wrong.
            for (const auto& [stamp, action] : command.actions.textMembers()) take(action);
            for (const auto& [stamp, action] : command.actions.numberMembers()) take(action);
        }
        return out;
    }
};

// One tap gives as many as the order asks, not one flower: with five owned and two asked, the
// label goes to "2/2" and the residue to 5 - 2 = 3. That residue is a preview on the layer, as the
// record still holds 5.
TEST_F(FlowerSelectLayerTest, AStockTapHandsTheWholeOrderOverAndARepeatIsEnough) {
    auto layer = order();
    ASSERT_TRUE(layer && layer->getParent());
    EXPECT_TRUE(record().isStopBack()) << "the back key is blocked";
    EXPECT_EQ(labelText(layer->labelResidues.at("13001")), "5");
    EXPECT_FALSE(layer->labelResidues.count("13002")) << "not ordered: no count";
    EXPECT_FALSE(layer->btnAgree->isVisible());

    ASSERT_TRUE(tapFlower(layer, 13001));
    EXPECT_EQ(labelText(layer->collectedFlowerLabel.at("13001")), "2/2");
    EXPECT_EQ(labelText(layer->labelResidues.at("13001")), "3");
    EXPECT_EQ(owned(13001), 5) << "the stock moves only at the deal";
    // The flight hangs on the running scene and not on the layer, so it is looked up there.
    auto flight = director->getRunningScene()->getChildByName("flowerFlight");
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->getChildren().size(), static_cast<size_t>(FlowerSelectLayer::FLIGHT_FLOWERS));

    ASSERT_TRUE(tapFlower(layer, 13001));
    // A single tip after two taps also proves that the first tap gave none.
    ASSERT_EQ(tips->tips.size(), 1u);
    EXPECT_EQ(tips->tips.back(), "It's Enough");
    EXPECT_TRUE(tapFlower(layer, 13002)) << "tappable, hands nothing";
    EXPECT_EQ(layer->param.get("collectedFlower").get("13002").isNil(), true);
}

// The order and the popup take turns on the HUD. The handed counts have to travel through the
// popup and back, because the order that returns is opened anew.
TEST_F(FlowerSelectLayerTest, TooFewFlowersGoToTheMissingFlowersPopupAndComeBackWithTheHandedCounts) {
    auto layer = order();
    ASSERT_TRUE(tapFlower(layer, 13001));
    ASSERT_TRUE(tapFlower(layer, 13003));  // 1 of 3 in stock
    advance(0.5f);
    auto missing = box<app::GetMoreFlowerPanel>("GetMoreFlowerPanel");
    ASSERT_TRUE(missing);
    // Three asked less one in stock. The single 13003 stays in stock and is not handed over, which
    // is why the order comes back with "0/3".
    EXPECT_EQ(missing->missing(), 2);
    EXPECT_FALSE(frame()->hadBox("FlowerSelectLayer"));

    // One coin above the price of 500 for the two missing flowers, since exactly 500 leads to the
    // store (see the edges test). The purchase leaves 501 - 500 = 1.
    record().setGoldCoin(501);
    ASSERT_TRUE(press(missing->buyButton()));
    EXPECT_EQ(record().getGoldCoin(), 1);
    EXPECT_EQ(owned(13003), 3);
    const auto changes = queuedChanges();
    // Price and flowers travel in one command, so the coins can't be queued without the flowers
    // they paid for.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first.get("1280").asNumber(), -500);
    EXPECT_EQ(changes[0].first.get("13003").asNumber(), 2);
    EXPECT_EQ(changes[0].second, "customerBuyFlowerWithGold");

    advance(0.6f);
    auto back = box<FlowerSelectLayer>("FlowerSelectLayer");
    ASSERT_TRUE(back);
    EXPECT_EQ(labelText(back->collectedFlowerLabel.at("13001")), "2/2") << "the roses handed before";
    // Bought flowers go to the stock and not into the order: three are owned now, but the customer
    // gets them only with another tap.
    EXPECT_EQ(labelText(back->collectedFlowerLabel.at("13003")), "0/3");
}

// Opens the popup directly with its own request, without an order before it. With a target of 5,
// owning 3 leaves two missing at 500 coins, and owning 5 leaves none.
TEST_F(FlowerSelectLayerTest, TheMissingFlowersPopupsEdges) {
    struct Case {
        const char* name;
        double owned, gold;
        bool staysOpen;
        const char* next;  // the popup in its place, or ""
    };
    const Case cases[] = {
        {"exactly the price opens the store", 3, 500, false, "CoinStorePanel"},
        {"nothing missing closes at once", 5, 1000, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stock(13002, c.owned);
        record().setGoldCoin(c.gold);
        Value request = Value::table();
        request.set("customerName", "customer");
        request.set("flowerId", "13002");
        request.set("valueTarget", 5);
        auto missing = open<app::GetMoreFlowerPanel>("GetMoreFlowerPanel", request);
        // A row without a next popup expects the box to close by itself, so there is no buy button
        // to press and the rest of the loop is skipped.
        if (std::string(c.next).empty()) {
            advance(0.6f);
            EXPECT_FALSE(frame()->hadBox("GetMoreFlowerPanel"));
            continue;
        }
        ASSERT_TRUE(press(missing->buyButton()));
        advance(0.3f);
        auto store = box<testing_support::RecordingBox>(c.next);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->params.get("name").asString(), "gold");
        // The last entry of closeParams names the box to open when the store closes. This is how
        // the player gets back to the missing flowers after buying coins.
        EXPECT_EQ(store->closeParams.get(store->closeParams.length()).get(1.0).asString(), "GetMoreFlowerPanel");
        EXPECT_EQ(record().getGoldCoin(), c.gold);
        // Clears the HUD for the next row, which would otherwise open over the store.
        frame()->removeBox(c.next, garden->hud);
    }
}

TEST_F(FlowerSelectLayerTest, TheDealQueuesEveryChangeShowsTheGiftAndTheCustomerLeaves) {
    // Raises 13003 to exactly the amount asked, so that two taps complete the order.
    stock(13003, 3);
    auto layer = order();
    ASSERT_TRUE(tapFlower(layer, 13001));
    ASSERT_TRUE(tapFlower(layer, 13003));
    // The agree button and the flower panel swap places once every flower is complete; after the
    // first tap alone the order would still be open.
    EXPECT_TRUE(layer->btnAgree->isVisible());
    EXPECT_FALSE(layer->flowerPanel->isVisible());
    ASSERT_TRUE(press(layer->btnAgree));

    const auto changes = queuedChanges();
    // Rewards come first with positive amounts, then the flowers with negative ones: +200 of 1280,
    // -2 of 13001, -3 of 13003. The stock follows, 5 - 2 = 3 and 3 - 3 = 0.
    ASSERT_EQ(changes.size(), 3u) << "one per reward and one per flower";
    EXPECT_EQ(changes[0].first.get("1280").asNumber(), 200);
    EXPECT_EQ(changes[1].first.get("13001").asNumber(), -2);
    EXPECT_EQ(changes[2].first.get("13003").asNumber(), -3);
    for (const auto& change : changes) EXPECT_EQ(change.second, "visit_customer");
    EXPECT_EQ(owned(13001), 3);
    EXPECT_EQ(owned(13003), 0);

    auto gift = box<testing_support::RecordingBox>("GetGiftPanel");
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->params.get("rewards").get(1.0).get("num").asNumber(), 200);
    // The layer is only hidden while the gift shows. It has to stay alive, because the gift's
    // callback is what closes it.
    EXPECT_FALSE(layer->isVisible());
    // The recording box does not run the callback itself, so the test does it in place of the
    // player closing the gift.
    EXPECT_TRUE(app::PopupCallbacks::call(gift->params.get("callBack")));
    advance(0.6f);
    EXPECT_FALSE(frame()->hadBox("FlowerSelectLayer"));
    EXPECT_FALSE(record().isStopBack()) << "released when the order closes";
}

TEST_F(FlowerSelectLayerTest, TheCountdownClosesTheOrderAtZero) {
    Value today = record().getTodayCustomerData();
    Value detail = today.get("customerDetail");
    Value customer = detail.get(1.0);
    // Leaves three seconds of the stay. Opening takes 0.3 s and the tap 0.25 s, so about 2.45 s
    // remain at the first check and the 3 s advance passes zero.
    customer.set("arrivalTime", app::utils::now() - app::TIME_CUSTOMER_STAYING + 3);
    detail.set(1.0, customer);
    today.set("customerDetail", detail);
    record().updateCustomerData(today);
    auto layer = order();
    ASSERT_TRUE(tapFlower(layer, 13001));
    EXPECT_TRUE(frame()->hadBox("FlowerSelectLayer"));
    advance(3.f);
    // Time for the closing itself, after the countdown has run out.
    advance(0.6f);
    EXPECT_FALSE(frame()->hadBox("FlowerSelectLayer"));
    EXPECT_EQ(owned(13001), 5) << "handed flowers are not taken";
}

// The guided customer is not in today's data, which holds only "customer", yet the order opens:
// with isGuide set, flowers and reward don't come from the record.
TEST_F(FlowerSelectLayerTest, TheGuidedVisitHasNoCountdownAndPaysTenDiamonds) {
    Value params = Value::table();
    params.set("customerName", "olivia");
    params.set("isGuide", true);
    auto layer = order(params);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->customerFlowerConfig.size(), 4u);
    EXPECT_FALSE(layer->bg->getChildByName("orderBoard")->getChildByName("countdown"));
    const Value reward = layer->calculateReward();
    ASSERT_EQ(reward.length(), 1u);
    EXPECT_EQ(reward.get(1.0).get("id").asNumber(), 1279);
    EXPECT_EQ(reward.get(1.0).get("num").asNumber(), 10);
}

class GuidedVisitTest : public FlowerSelectLayerTest {
protected:
    void SetUp() override {
        // Every tutorial done but the visit's own two.
        completeAllBut = {FlowerSelectLayer::SHOW_GUIDE, FlowerSelectLayer::COMPLETE_GUIDE};
        // Has to come after the list is filled, as the base SetUp completes the guides from it.
        FlowerSelectLayerTest::SetUp();
    }
};

TEST_F(GuidedVisitTest, ItsTutorialsHideTheCancelAndTheOkStepMakesTheDeal) {
    // One of 13001 up to four of 13004, exactly what the visit asks for: each tap fills its flower
    // and the stock ends at 0 for all four.
    for (int i = 1; i <= 4; ++i) stock(13000 + i, i);
    Value params = Value::table();
    params.set("customerName", "olivia");
    params.set("isGuide", true);
    auto layer = order(params);
    auto& guides = app::GardenGuideManager::getInstance();
    EXPECT_EQ(guides.getGuideStatus(), std::optional<std::string>(FlowerSelectLayer::SHOW_GUIDE));
    EXPECT_FALSE(layer->btnClose->isVisible()) << "hidden for good";
    // The first tutorial has to end before the flowers are handed over; the second one starts when
    // the last flower completes the order.
    guides.closeCurrentGuide();
    for (int i = 1; i <= 4; ++i) ASSERT_TRUE(tapFlower(layer, 13000 + i));
    ASSERT_EQ(guides.getGuideStatus(), std::optional<std::string>(FlowerSelectLayer::COMPLETE_GUIDE));
    advance(1.5f);  // the hand shows
    // The tap goes to a point on the screen and not to the button itself, so it takes the player's
    // way through the tutorial's overlay.
    const engine::Vec2 ok = layer->btnAgree->getMenuItem()->convertToWorldSpaceAR({0.f, 0.f});
    EXPECT_TRUE(testing_support::tapPoint(ok));
    advance(0.3f);
    auto gift = box<testing_support::RecordingBox>("GetGiftPanel");
    ASSERT_TRUE(gift) << "the step made the deal";
    EXPECT_EQ(gift->params.get("rewards").get(1.0).get("id").asNumber(), 1279);
    EXPECT_EQ(gift->params.get("rewards").get(1.0).get("num").asNumber(), 10);
    const auto changes = queuedChanges();
    // One reward and four flowers. The reason is "visit_" with the customer's name, as
    // "visit_customer" is for the ordinary order.
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes[0].second, "visit_olivia");
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(owned(13000 + i), 0);
    EXPECT_FALSE(layer->btnClose->isVisible());
}

// With no customer to look up, the layer closes itself without any tap, and the 0.6 s cover that
// closing.
TEST_F(FlowerSelectLayerTest, AnOrderWithoutACustomerTodayClosesAtOnce) {
    record().updateCustomerData(Value::table());
    order();
    advance(0.6f);
    EXPECT_FALSE(frame()->hadBox("FlowerSelectLayer"));
}

}  // namespace
