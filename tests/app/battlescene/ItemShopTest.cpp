// The booster shop against the stand-in game server: a purchase with exactly
// the price, the roads that change nothing (offline, short of diamonds, a
// refusal), and the pocket's shop that brings a fresh pocket back.
#include "app/battlescene/popupview/ItemShop.h"

#include <gtest/gtest.h>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/common/popupview/PocketPanel.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/consts.h"
#include "app/data/UserData.h"
#include "app/utils/VelkLabelTTF.h"
#include "tests/app/battlescene/FakeLevelScreen.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/devserver/GameServerTestFixture.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/support/engine/Input.h"

using app::ItemShop;
using engine::Value;

namespace {

// Opens the booster shop on a scene, taps its buy button and compares the local record with the
// server's before and after. Every test starts from the same registered player with none of the
// booster in the local record, and the server's side is checked by difference. A purchase runs
// through the network, so the tests pump frames until the shop closes or a popup appears before
// they read a result.
constexpr int SINGLE = app::USER_PROP_SINGLE;  // 60 diamonds for 3, shop row 1004
constexpr double PRICE = 60;

class ItemShopTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        testing_support::useEnglishTexts();
        // These two boxes are replaced by recording ones, so the roads that lead to them can be
        // checked by name alone.
        testing_support::registerRecordingBoxes({"NetworkWarnning", "CoinStorePanel"});
        frame = app::AdministrateFrame::getInstance();
        ASSERT_TRUE(registerPlayer());
        ASSERT_TRUE(giveOnServer(1279, 1000));
        // Starting from zero lets the tests expect the pack size itself, 3, as the owned count.
        record().updateItemAmount(Value(SINGLE), 0);
    }
    // Callers may pass further params such as a close callback; the id is added here. The result
    // is null when no box opened or it has another type.
    std::shared_ptr<ItemShop> open(Value params = Value::table()) {
        params.set("id", SINGLE);
        auto shop = std::dynamic_pointer_cast<ItemShop>(frame->newBox("ItemShop", scene, params));
        advance(0.3f);
        return shop;
    }
    /// The tap gap runs on the data clock, which stands still here.
    void tapBuy(const ItemShop& shop) {
        // Several taps can happen in one test, so the clock is moved by hand before each;
        // otherwise a later tap could fall into the gap of the one before.
        now += 1;
        ASSERT_TRUE(testing_support::tapNode(*shop.buyButton()->getMenuItem()));
    }
    double owned() { return record().getItemAmount(Value(SINGLE)); }
    // Reads the server's own copy, which SetUp does not zero, so tests compare it with an earlier
    // reading.
    double serverItems(int item) { return testing_support::itemCountOf(*server->userRecord(UUID), item); }
    size_t purchases() { return server->receivedActions("shop/buy").size(); }

    app::AdministrateFrame* frame = nullptr;
};

TEST_F(ItemShopTest, ThePackAndItsPriceComeFromTheCatalogue) {
    auto shop = open();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->price(), PRICE);
    EXPECT_EQ(shop->title->getString(), app::Language::getLocalString("PropResUtils_1281_name"));
    EXPECT_EQ(shop->buyButton()->getMenuItem()->getChildByName<app::VelkLabelTTF>("price")->getString(), "60");
    EXPECT_TRUE(shop->node->getChildByName("topBar"));
    EXPECT_FLOAT_EQ(shop->node->getScale(), 1.f) << "no opening animation";
}

TEST_F(ItemShopTest, ExactlyThePriceBuysThePackLeavesNothingAndTheLevelBarShowsTheNewCount) {
    auto level = std::make_shared<level_test::FakeLevelScreen>();
    game().attachScreen(scene, level);
    // The balance equals the price, the lowest one that may buy: 60 - 60 leaves 0.
    record().setDiamondCoin(PRICE);
    const double spent = record().getDiamondCoinSpent();
    const double onServer = serverDiamonds(), itemsOnServer = serverItems(SINGLE);
    // Minus one cannot be a real count, so it shows a callback that never ran.
    double countAtClose = -1;
    Value params = Value::table();
    // The callback writes to a local by reference, so the shop has to close before the test body
    // ends; the wait below sees to that.
    params.set("closeCallBack", app::PopupCallbacks::wrap([&] { countAtClose = owned(); }));
    auto shop = open(params);
    tapBuy(*shop);
    // The loading mark may hang on the scene or on the shop, and either will do.
    EXPECT_TRUE(scene->getChildByName("TipLoading") || shop->getChildByName("TipLoading"));
    // The shop closes only once the purchase has settled, so the balances are read after this
    // point.
    ASSERT_TRUE(pumpUntil([&] { return shop->isClose; }));

    EXPECT_EQ(record().getDiamondCoin(), 0);
    EXPECT_EQ(owned(), 3);
    EXPECT_EQ(record().getDiamondCoinSpent(), spent + PRICE);
    EXPECT_EQ(countAtClose, 3) << "the bar's callback reads the new count";
    EXPECT_GE(level->count("updateBottom"), 1);
    // The server charged and gave the same.
    EXPECT_EQ(serverDiamonds(), onServer - PRICE);
    EXPECT_EQ(serverItems(SINGLE), itemsOnServer + 3);
    const auto sent = server->receivedActions("shop/buy");
    // Stops the test here when nothing was sent, since front() needs an element.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().get(2).asNumber(), 1004);
    EXPECT_EQ(sent.front().get(4).asNumber(), 1);
}

TEST_F(ItemShopTest, OfflineShortOrRefusedNothingIsTakenOrGiven) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* opened;  // the popup that shows after the tap, or nullptr
        // Whether the shop is still on the scene once the tap has been dealt with.
        bool shopStays;
        // Purchases that should reach the server: only the refused case gets that far.
        size_t requests;
    };
    const Case cases[] = {
        {"offline", [this] { setOnline(false); }, "NetworkWarnning", false, 0},
        {"one diamond short", [this] { record().setDiamondCoin(PRICE - 1); }, "CoinStorePanel", true, 0},
        {"refused by the server",
         [this] { server->addFault(devserver::Fault::dataCode(32102).forCommand("shop/buy")); }, nullptr, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The defaults are restored before the case's own setup, because the cases share one
        // player and the offline one would otherwise carry over. 500 covers the price of 60, so
        // only the case's own condition can stop the purchase.
        setOnline(true);
        record().setDiamondCoin(500);
        c.setUp();
        const double diamonds = record().getDiamondCoin(), onServer = serverDiamonds();
        const double itemsOnServer = serverItems(SINGLE);
        const size_t before = purchases();
        auto shop = open();
        ASSERT_TRUE(shop);
        tapBuy(*shop);
        // A case without a popup looks for the name "none", so in practice its wait ends when the
        // shop closes.
        pumpUntil([&] { return shop->isClose || scene->getChildByName(c.opened ? c.opened : "none"); });
        // Extra frames give an unexpected request time to reach the server, so that a count of
        // zero means something.
        for (int i = 0; i < 20; ++i) step(0.f);
        advance(0.3f);
        if (c.opened) {
            auto box = scene->getChildByName(c.opened);
            ASSERT_TRUE(box);
            // The popup is taken away so that the next case cannot find it by name and pass on a
            // leftover.
            frame->removeBox(std::static_pointer_cast<app::PopupView>(box));
        }
        EXPECT_EQ(scene->getChildByName(ItemShop::NAME) != nullptr, c.shopStays);
        EXPECT_EQ(record().getDiamondCoin(), diamonds);
        EXPECT_EQ(owned(), 0);
        EXPECT_EQ(serverDiamonds(), onServer);
        EXPECT_EQ(serverItems(SINGLE), itemsOnServer);
        // The server keeps its requests across the cases, so only the difference belongs to this
        // one.
        EXPECT_EQ(purchases() - before, c.requests);
        // The case short of diamonds leaves its shop standing; it has to go before the next one
        // opens under the same name.
        if (auto left = scene->getChildByName(ItemShop::NAME)) frame->removeBox(std::static_pointer_cast<app::PopupView>(left));
        advance(0.3f);
    }
}

TEST_F(ItemShopTest, ThePocketsShopBuysAndClosesIntoAFreshPocketWithTheNewCount) {
    using Tab = app::PocketPanel::Tab;
    record().setDiamondCoin(PRICE);
    auto pocket = std::dynamic_pointer_cast<app::PocketPanel>(frame->newBox("PocketPanel", scene));
    advance(0.3f);
    // A reference into the pocket, not to be used after the pocket is released below.
    const auto& entries = pocket->entries(Tab::Props);
    // The size serves as the mark for not found, which the assertion after the loop catches.
    size_t index = entries.size();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == SINGLE) index = i;
    ASSERT_LT(index, entries.size());
    pocket->selectEntry(index);
    pocket->runAction();
    // Lets go of the test's own hold on the old pocket, so that it does not outlive its closing
    // because of the test.
    pocket.reset();
    // No frame runs between the action and this lookup: the shop has to open within the call.
    auto shop = std::dynamic_pointer_cast<ItemShop>(scene->getChildByName(ItemShop::NAME));
    ASSERT_TRUE(shop);
    advance(0.3f);
    tapBuy(*shop);
    ASSERT_TRUE(pumpUntil([&] { return shop->isClose; }));
    advance(0.3f);
    auto fresh = std::dynamic_pointer_cast<app::PocketPanel>(scene->getChildByName(app::PocketPanel::NAME));
    ASSERT_TRUE(fresh);
    for (const auto& entry : fresh->entries(Tab::Props))
        if (entry.id == SINGLE) {
            EXPECT_EQ(entry.num, 3);
        }
}

}  // namespace
