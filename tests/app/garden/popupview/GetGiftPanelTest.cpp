// The gift box: nothing before its animation ends, one collection on the
// first tap (currencies fly and delay the close by 3 s), rewards an opener
// credited already are not credited again, and Back keeps what was granted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/consts.h"
#include "app/GameScreen.h"
#include "app/data/UserData.h"
#include "app/garden/popupview/GetGiftPanel.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "tests/support/app/BoxTest.h"
#include "tests/support/engine/Input.h"
#include "velk/SpineCache.h"

using app::GetGiftPanel;
using engine::Value;

namespace {

// Counts the requests to refresh the counters, so a test can tell that the box told the screen
// behind it about new diamonds.
struct CountingScreen : app::GameScreen {
    int topBars = 0;
    void updateTopBarBox() override { ++topBars; }
};

// Amounts are compared with those read at the start of a test, so the checks hold whatever the
// player owns to begin with.
class GetGiftPanelTest : public testing_support::BoxTest {
protected:
    static app::UserData& user() { return app::UserData::getInstance(); }
    // One currency and one item, so a single box shows both ways of granting: 20 of 1279 fly as
    // coins, 2 of 1283 are just added. The flag tells the box whether the opener has credited them
    // already.
    Value params(bool credited) {
        Value rewards = Value::list({record({{"id", 1279}, {"num", 20}}), record({{"id", 1283}, {"num", 2}})});
        return record({{"rewards", rewards},
                       {"callBack", app::PopupCallbacks::wrap([this] { ++calls; })},
                       {"rewardsCredited", credited}});
    }
    // Differs from params() on purpose: the id is a text, and there is neither a callback nor a
    // credited flag. The box has to credit the three items all the same.
    static Value itemsOnly() {
        return record({{"rewards", Value::list({record({{"id", "1283"}, {"num", 3}})})}});
    }
    std::shared_ptr<GetGiftPanel> openAndWait(const Value& p) {
        auto panel = open<GetGiftPanel>("GetGiftPanel", p);
        // Past this the box takes taps. A box that did not open is returned as null without the
        // wait, for the caller's assertion to catch.
        if (panel) advance(1.1f);  // the box's animation
        return panel;
    }
    int flyingCoins() const {
        int n = 0;
        // Coins are direct children of the scene and not of the box. The comparison adds 1 for
        // each child with that name.
        for (const auto& child : scene->getChildren()) n += child->getName() == "flyingCoin";
        return n;
    }
    static void tap() { testing_support::tapPoint({667.f, 375.f}); }
    int calls = 0;
};

TEST_F(GetGiftPanelTest, TheFirstTapAfterTheAnimationCreditsOnceAndCurrenciesDelayTheClose) {
    const double diamonds = user().getDiamondCoin();
    const double boosters = user().getItemAmount(Value(1283));
    auto panel = open<GetGiftPanel>("GetGiftPanel", params(false));
    ASSERT_TRUE(panel);
    // Still inside the animation: 0.3 s here and 0.8 s after the tap make the 1.1 s that
    // openAndWait() waits in one go.
    advance(0.3f);
    tap();
    EXPECT_FALSE(panel->isCollected()) << "a tap during the animation does nothing";
    advance(0.8f);
    ASSERT_TRUE(panel->isReady());
    ASSERT_TRUE(panel->giftDetail());
    EXPECT_EQ(panel->giftDetail()->getChildrenCount(), 2u);

    tap();
    // The second tap falls into the delay before the close, when the box is still there and could
    // grant the rewards again.
    tap();
    EXPECT_EQ(user().getDiamondCoin(), diamonds + 20);
    EXPECT_EQ(user().getItemAmount(Value(1283)), boosters + 2);
    // The number of coins is not the amount: ten fly for 20 diamonds, and the two items add none.
    EXPECT_EQ(flyingCoins(), 10);
    // Just short of the 3 s delay. The next 0.2 s bring it to 3.1 s, so the callback has to run
    // between the two checks, and the last 0.3 s cover the closing.
    advance(2.9f);
    EXPECT_TRUE(opened<GetGiftPanel>("GetGiftPanel"));
    EXPECT_EQ(calls, 0);
    advance(0.2f);
    EXPECT_EQ(calls, 1);
    advance(0.3f);
    EXPECT_FALSE(opened<GetGiftPanel>("GetGiftPanel"));
    EXPECT_EQ(flyingCoins(), 0) << "the coins are gone on arrival";
    EXPECT_EQ(user().getDiamondCoin(), diamonds + 20) << "credited once";
}

// With no currency among the rewards there is no flight to wait for, so 0.3 s is enough instead of
// more than 3.
TEST_F(GetGiftPanelTest, ItemRewardsCloseAtOnce) {
    const double before = user().getItemAmount(Value(1283));
    ASSERT_TRUE(openAndWait(itemsOnly()));
    tap();
    EXPECT_EQ(user().getItemAmount(Value(1283)), before + 3);
    EXPECT_EQ(flyingCoins(), 0);
    advance(0.3f);
    EXPECT_FALSE(opened<GetGiftPanel>("GetGiftPanel"));
}

TEST_F(GetGiftPanelTest, RewardsTheOpenerCreditedAreOnlyShown) {
    const double diamonds = user().getDiamondCoin();
    const double boosters = user().getItemAmount(Value(1283));
    auto panel = openAndWait(params(true));
    ASSERT_TRUE(panel);
    tap();
    EXPECT_EQ(flyingCoins(), 10) << "the coins still fly to the counter";
    // Covers the 3 s delay and the closing after it. The coins are only for show here, so the
    // amounts have to be unchanged at the end.
    advance(3.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(user().getDiamondCoin(), diamonds);
    EXPECT_EQ(user().getItemAmount(Value(1283)), boosters);
}

TEST_F(GetGiftPanelTest, BackKeepsTheGrantedRewardsAndRunsTheCallBack) {
    auto screen = std::make_shared<CountingScreen>();
    // The refresh of the counters goes to the attached screen, so the counting one has to be in
    // place before the box opens.
    game().attachScreen(scene, screen);
    const double diamonds = user().getDiamondCoin();
    ASSERT_TRUE(open<GetGiftPanel>("GetGiftPanel", params(false)));
    // Back comes during the animation, when a tap would be ignored. It still grants the rewards
    // and runs the callback at once, without the 3 s delay.
    advance(0.3f);
    EXPECT_TRUE(backKey());
    EXPECT_EQ(user().getDiamondCoin(), diamonds + 20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(screen->topBars, 1) << "the scene's counters show the new diamonds";
    advance(0.3f);
    EXPECT_FALSE(opened<GetGiftPanel>("GetGiftPanel"));

    // The same box with credited rewards: Back runs the callback a second time but leaves the
    // diamonds at the first box's + 20.
    ASSERT_TRUE(open<GetGiftPanel>("GetGiftPanel", params(true)));
    advance(0.3f);
    EXPECT_TRUE(backKey());
    EXPECT_EQ(user().getDiamondCoin(), diamonds + 20) << "nothing twice";
    EXPECT_EQ(calls, 2);
}

TEST_F(GetGiftPanelTest, TheBoxHasItsOwnUntappableTopBarAButtonMakerAndItsNamedAnimation) {
    // The box's skeleton where the box looks for it, so that the cache shows the names it asked with.
    const std::string art = writable("art/");
    std::filesystem::create_directories(art + "giftbox");
    std::ofstream(art + "giftbox/giftbox.json")
        << R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}], "events": {"open": {}},
              "animations": {"run": {"events": [{"time": 0.5, "name": "open"}], "bones": {"root": {"rotate": [
              {"time": 0, "angle": 0}, {"time": 1.0, "angle": 0}]}}}}})";
    // Added before the box opens, because the skeleton is looked up while the box builds itself.
    engine::FileUtils::getInstance()->addSearchPath(art, true);
    auto panel = openAndWait(itemsOnly());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(velk::SpineCache::getInstance()->isCached(GetGiftPanel::SPINE_JSON, GetGiftPanel::SPINE_ATLAS,
                                                          "#giftbox/giftbox.png"));

    auto bar = panel->topBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getParent(), panel.get());
    for (int id : {app::TOP_BAR_ITEM_HP, app::TOP_BAR_ITEM_DIAMOND, app::TOP_BAR_ITEM_GOLD}) {
        ASSERT_TRUE(bar->getItem(id)) << id;
        EXPECT_TRUE(bar->getItem(id)->isVisible()) << id;
        // The counters are visible but their bars are disabled, so the player can't open another
        // box from the top bar while the gift shows.
        EXPECT_FALSE(bar->getItem(id)->bar->isEnabled()) << id;
    }
    for (int id : {app::TOP_BAR_ITEM_BV, app::TOP_BAR_ITEM_STAR}) EXPECT_FALSE(bar->getItem(id)->isVisible()) << id;
    // Making a bar again gives a new object, and the old one has to leave the panel. Otherwise two
    // bars would lie over each other, which the count below rules out.
    EXPECT_NE(panel->createTopBarBox(), bar);
    int bars = 0;
    for (const auto& child : panel->getChildren()) bars += std::dynamic_pointer_cast<app::TopBarBox>(child) != nullptr;
    EXPECT_EQ(bars, 1) << "a new bar replaces the old one";

    int taps = 0;
    auto button = panel->createButton("#btn_green.png", {300.f, 200.f}, [&taps] { ++taps; });
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getParent(), panel.get());
    // Activates the button directly instead of tapping its place, so the check covers the callback
    // and not the touch handling.
    EXPECT_TRUE(button->activate());
    EXPECT_EQ(taps, 1);
}

}  // namespace
