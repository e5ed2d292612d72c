// The lives boxes and the store placeholder on the HUD against the stand-in:
// the shared life clock, the refill and its failures, the return chains
// through the store and the not-ready boxes, and the send-lives box.
#include <gtest/gtest.h>

#include "app/common/ui/HpBar.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/garden/popupview/CoinStorePanel.h"
#include "app/garden/popupview/RefillLivesPanel.h"
#include "app/garden/popupview/RefillNextLives.h"
#include "app/garden/popupview/SendLivesPanel.h"
#include "app/language/Language.h"
#include "app/mapscene/SchedulerManager.h"
#include "tests/app/garden/popupview/GardenPopupsTestSupport.h"

using app::RefillLivesPanel;
using engine::Value;

namespace {

// The record's life timestamp is in milliseconds while these tests think in minutes, so livesAt()
// and the expected stamps convert with this factor.
constexpr double MINUTE_MS = 60000;

// Adds a known life state to the shared popup fixture. The lives a box shows come from two stored
// values, the count and the timestamp from which 30-minute periods run, so livesAt() sets both
// together; setting the count alone would leave the old clock running under it.
class LivesPopupsTest : public garden_popups_test::GardenPopupsTest {
protected:
    void SetUp() override {
        GardenPopupsTest::SetUp();
        // The full count depends on this level: the refills below end at 5 lives with level 1,
        // while level 5 gives 7 in the lives bar test.
        record().setUserVipLevel(1);
    }
    /// `lives` of the maximum, the timestamp `minutesAgo` back.
    void livesAt(int lives, double minutesAgo) {
        record().setLife(lives);
        // A larger `minutesAgo` means more lives already earned. With 50, one 30-minute period is
        // over and 20 minutes of the next have run, which leaves 10 on the clock.
        record().setTimeStamp(nowMs() - minutesAgo * MINUTE_MS);
    }
    /// The lives bar's tap on the HUD.
    std::shared_ptr<app::HpBar> livesBar() {
        // Builds a new bar holding just the lives item on each call, so a second tap in the same
        // test does not depend on the bar used before.
        auto bar = app::TopBarBox::create({app::TOP_BAR_ITEM_HP}, true);
        garden->hud->addChild(bar);
        return bar->getHpBar();
    }
    std::shared_ptr<RefillLivesPanel> openRefill(const Value& params = {}) {
        return open<RefillLivesPanel>("RefillLivesPanel", params);
    }
    /// Refill pressed and its request settled.
    void refill(const std::shared_ptr<RefillLivesPanel>& panel) {
        // A failed assertion here leaves this helper only; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(press(panel->refillButton()));
        settle(panel);
    }
};

TEST_F(LivesPopupsTest, TheRefillBoxCountsTheClockAndStopsAtFull) {
    livesAt(2, 50);
    const double stamp = record().getTimeStamp();
    auto panel = std::dynamic_pointer_cast<RefillLivesPanel>(frame()->newBox("RefillLivesPanel", garden->hud));
    ASSERT_TRUE(panel);
    // Building the box already settles the clock: 50 minutes earn one life (2 + 1 = 3), and the
    // stamp moves on by the 30 minutes used instead of jumping to now, so the 20 minutes left over
    // still count.
    EXPECT_EQ(record().getLife(), 3);
    EXPECT_DOUBLE_EQ(record().getTimeStamp(), stamp + 30 * MINUTE_MS) << "the full moment stays";
    EXPECT_EQ(panel->time->getString(), "10:00");
    // A `value` of -1 means that no tick is scheduled, so anything else shows that the countdown
    // is running.
    EXPECT_NE(panel->value, -1);

    // One second past the 10 minutes that were left: the fourth life arrives and the next period
    // has already lost a second, hence 29:59.
    advance(10 * 60 + 1, 0.25f);
    EXPECT_EQ(record().getLife(), 4);
    EXPECT_EQ(panel->time->getString(), "29:59");

    // Another 30 minutes cover the remaining 29:59 and bring the fifth life. At the maximum there
    // is nothing left to count, so the box must also remove its job from the shared scheduler.
    advance(30 * 60, 0.5f);
    EXPECT_EQ(panel->time->getString(), "FULL");
    EXPECT_EQ(panel->value, -1) << "the tick is gone";
    EXPECT_EQ(app::SchedulerManager::getInstance()->getJobCount(), 0u);
}

TEST_F(LivesPopupsTest, TheLivesBarOpensTheRefillBoxOrTheSendBoxAndTheMaximumFollowsTheStage) {
    livesAt(1, 0);
    // createHeart() is what a tap on the bar runs. It picks the box by the count: 1 life is below
    // the maximum and leads to the refill.
    livesBar()->createHeart();
    EXPECT_TRUE(box<RefillLivesPanel>("RefillLivesPanel"));
    frame()->removeBox("RefillLivesPanel", garden->hud);

    // Level 5 raises the maximum to 7, so 7 lives are full and the same tap now leads to the send
    // box.
    record().setUserVipLevel(5);
    record().setLife(7);
    EXPECT_EQ(record().getUserMaxLife(), 7);
    advance(0.3f);
    livesBar()->createHeart();
    advance(0.3f);
    auto send = box<app::SendLivesPanel>("SendLivesPanel");
    ASSERT_TRUE(send);
    ASSERT_TRUE(send->topBar());
    EXPECT_TRUE(send->topBar()->getMenuItemIndex(app::TOP_BAR_ITEM_HP));

    // Both "not ready" boxes come back to the send box.
    for (bool sending : {true, false}) {
        SCOPED_TRACE(sending ? "send" : "ask");
        // Looked up again on each pass, so the second one presses the box that is open after the
        // first return and not a pointer kept from before.
        send = box<app::SendLivesPanel>("SendLivesPanel");
        ASSERT_TRUE(send);
        ASSERT_TRUE(press(sending ? send->sendButton() : send->askButton()));
        advance(0.3f);
        auto notReady = box<app::PopupBox>("UnknownErrorBox");
        ASSERT_TRUE(notReady);
        notReady->onClose();
        advance(0.3f);
        EXPECT_TRUE(box("SendLivesPanel"));
    }
}

TEST_F(LivesPopupsTest, ARefillTakesTwentyFiveDiamondsHereAndOnTheServer) {
    livesAt(1, 0);
    // Exactly the price, so the local count must end at 0.
    record().setDiamondCoin(25);
    // The server keeps a balance of its own, so the charge there is checked as a difference from
    // this reading.
    const double serverDiamonds = serverCounter("gold_coin");
    auto panel = openRefill();
    refill(panel);
    EXPECT_EQ(record().getDiamondCoin(), 0);
    EXPECT_EQ(record().getLife(), 5);
    EXPECT_EQ(sent("FlowerShopReward/BuyLifes"), 1u);
    EXPECT_EQ(serverCounter("gold_coin"), serverDiamonds - 25);
    EXPECT_GE(garden->topBarUpdates, 1);
    EXPECT_FALSE(box("RefillLivesPanel")) << "the box closes";
}

TEST_F(LivesPopupsTest, LivesFullByTheClockAreStoredAndNotPaidFor) {
    livesAt(3, 61);  // two periods and more: full by the clock, not by the count
    record().setDiamondCoin(100);
    auto panel = openRefill();
    EXPECT_EQ(panel->time->getString(), "FULL");
    EXPECT_EQ(panel->value, -1) << "no tick for full lives";
    // The press leaves 5 in the record: 3 counted plus the two whole periods in 61 minutes. As no
    // life is bought, no request goes out, the diamonds stay at 100 and the box stays open.
    refill(panel);
    EXPECT_EQ(record().getLife(), 5);
    EXPECT_EQ(record().getDiamondCoin(), 100);
    EXPECT_EQ(sent("FlowerShopReward/BuyLifes"), 0u);
    EXPECT_TRUE(box("RefillLivesPanel"));
}

TEST_F(LivesPopupsTest, EveryFailedRefillKeepsTheLivesAndTheDiamondsSpentAndClosesTheBox) {
    struct Case {
        const char* name;
        // Run after the box is open and just before the press, so that the refill request is what
        // meets the failure.
        std::function<void()> fault;
        bool tip;  // the failure carries a message
    };
    const Case cases[] = {
        {"not enough diamonds on the server",
         [this] { ASSERT_TRUE(server->addToUser(UUID, "gold_coin", -serverCounter("gold_coin"))); }, true},
        {"31302", [this] { server->addFault(devserver::Fault::dataCode(RefillLivesPanel::CODE_LIVES_FULL)); }, true},
        {"offline", [this] { setOnline(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the connection, the tips, the lives and the diamonds, so that no case inherits
        // the state the one before it left.
        setOnline(true);
        tips->tips.clear();
        livesAt(2, 0);
        record().setDiamondCoin(40);
        auto panel = openRefill();
        c.fault();
        refill(panel);
        // The refill is applied to the record without waiting for a good reply: lives go to 5 and
        // 40 - 25 = 15 diamonds remain, and the failure leaves both as they are.
        EXPECT_EQ(record().getLife(), 5);
        EXPECT_EQ(record().getDiamondCoin(), 15) << "nothing is rolled back";
        EXPECT_FALSE(box("RefillLivesPanel"));
        EXPECT_EQ(tips->tips.size(), c.tip ? 1u : 0u);
        if (!tips->tips.empty()) {
            EXPECT_FALSE(tips->tips.front().empty());
        }
    }
}

TEST_F(LivesPopupsTest, ALateReplyAfterBackStillFillsTheLivesAndClosesNothingTwice) {
    livesAt(2, 0);
    record().setDiamondCoin(30);
    // Holding the reply back for a second leaves time to close the box while its request is still
    // under way.
    server->addFault(devserver::Fault::delay(1.0).forCommand("FlowerShopReward/BuyLifes"));
    auto panel = openRefill();
    ASSERT_TRUE(press(panel->refillButton()));
    // The press has already filled the record to 5. Without lowering it again, the wait below
    // could not tell the reply's own fill from that first one.
    record().setLife(2);  // as if spent meanwhile: the reply fills again
    EXPECT_TRUE(frame()->onKeyback());
    advance(0.3f);
    EXPECT_FALSE(box("RefillLivesPanel"));
    ASSERT_TRUE(pumpUntil([&] { return sent("FlowerShopReward/BuyLifes") == 1 && record().getLife() == 5; }));
    advance(0.5f);
    EXPECT_TRUE(frame()->getTab().empty());
}

TEST_F(LivesPopupsTest, TooFewDiamondsGoThroughTheStoreAndBackAlongTheLevelStartRoad) {
    livesAt(0, 0);
    // One diamond short of the price, which sends the press to the store instead of the server.
    record().setDiamondCoin(24);
    // Play at 0 lives: the level-start panel hands over to the refill box and waits on its list.
    Value level = Value::table();
    level.set("level", 7);
    auto start = open("ChapterPreparePanel", level);
    auto panel = std::dynamic_pointer_cast<RefillLivesPanel>(
        app::transferPopup(start, "RefillLivesPanel", Value::table()));
    ASSERT_TRUE(panel);
    // An entry of `closeParams` is a pair of box name and params, opened when this box closes. It
    // has to survive the detour through the store, which the level number 7 proves at the end.
    panel->closeParams.push(Value::list({Value("ChapterPreparePanel"), level}));
    advance(0.3f);

    refill(panel);
    auto store = box<app::CoinStorePanel>("CoinStorePanel");
    ASSERT_TRUE(store);
    EXPECT_EQ(sent("FlowerShopReward/BuyLifes"), 0u);
    ASSERT_TRUE(press(store->okButton()));
    advance(0.3f);
    panel = box<RefillLivesPanel>("RefillLivesPanel");
    ASSERT_TRUE(panel) << "the store's close brings the refill box back";
    EXPECT_TRUE(panel->params.isTable());

    // With the price now covered, the returned box refills, closes and follows the entry it was
    // given before the store opened.
    record().setDiamondCoin(25);
    refill(panel);
    auto back = box<scenes_test::TestPopup>("ChapterPreparePanel");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->params.get("level").asNumber(), 7);
    EXPECT_EQ(record().getLife(), 5);
}

TEST_F(LivesPopupsTest, AskAndSendLogTheirEventAndReopenAFreshRefillBox) {
    struct Case {
        bool ask;
        const char* event;
        double number;
    };
    for (const Case& c : {Case{true, "ask_for_lives", 361}, Case{false, "send_lives", 360}}) {
        SCOPED_TRACE(c.event);
        livesAt(2, 0);
        Value level = Value::table();
        level.set("level", 3);
        auto start = open("ChapterPreparePanel", level);
        auto panel = std::dynamic_pointer_cast<RefillLivesPanel>(app::transferPopup(start, "RefillLivesPanel"));
        ASSERT_TRUE(panel);
        // The pending return that closing the not-ready box has to honour before the fresh refill
        // box comes up.
        panel->closeParams.push(Value::list({Value("ChapterPreparePanel"), level}));
        advance(0.3f);
        ASSERT_TRUE(press(c.ask ? panel->askButton() : panel->sendButton()));
        advance(0.3f);
        auto events = trackerEvents(c.event);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].get("number").asNumber(), c.number);
        EXPECT_EQ(events[0].get("params").get("site").asNumber(), 13);
        auto notReady = box<app::PopupBox>("UnknownErrorBox");
        ASSERT_TRUE(notReady);
        notReady->onClose();
        advance(0.3f);
        EXPECT_TRUE(box("ChapterPreparePanel")) << "its inherited return first";
        auto fresh = box<RefillLivesPanel>("RefillLivesPanel");
        ASSERT_TRUE(fresh) << "then a fresh refill box";
        // Nil params mark a box opened anew, in contrast to the one the store brings back, whose
        // params are a table.
        EXPECT_TRUE(fresh->params.isNil());
        // Both returned boxes are still open here and would otherwise be found by the next case.
        frame()->clear();
        advance(0.3f);
    }
}

TEST_F(LivesPopupsTest, TheTimeToNextLifeBoxCountsAndDropsItsTickOnExit) {
    livesAt(4, 5);
    auto next = std::dynamic_pointer_cast<app::RefillNextLives>(
        frame()->newBox("app.garden.popupview.RefillNextLIives", garden->hud));
    ASSERT_TRUE(next);
    // 4 lives with 5 of the 30 minutes gone leave 25:00.
    EXPECT_EQ(next->time->getString(), "25:00");
    EXPECT_NE(next->value, -1);
    advance(2.f, 0.25f);
    EXPECT_EQ(next->time->getString(), "24:58");
    // Removing the box while it still counts must cancel its job, or the scheduler would go on
    // calling a box that has left the screen.
    frame()->removeBox(next);
    advance(0.3f);
    EXPECT_EQ(app::SchedulerManager::getInstance()->getJobCount(), 0u);
}

TEST_F(LivesPopupsTest, TheStoreCallsBackAfterItsCloseOpensTwiceAndSpeaksTheLanguage) {
    int calls = 0;
    Value params = Value::table();
    params.set("callBack", app::PopupCallbacks::wrap([&calls] { ++calls; }));
    auto first = open<app::CoinStorePanel>("CoinStorePanel", params);
    // "GoldShop" opens the same panel class as "CoinStorePanel", so both names give a store.
    auto second = open<app::CoinStorePanel>("GoldShop");
    ASSERT_TRUE(first && second) << "a second store opens over the first";
    EXPECT_EQ(frame()->getTab().size(), 2u);
    auto title = [](const std::shared_ptr<app::CoinStorePanel>& store) { return store->title->getString(); };
    EXPECT_EQ(title(first), "Shop");
    // Closing twice in a row must still run the callback once.
    first->onClose();
    first->onClose();
    EXPECT_EQ(calls, 1);

    // The first two stores have already taken their texts, so a new one is created after the table
    // is switched.
    app::Language::loadStringTable(app::Language::STRINGS_ZH);
    auto chinese = app::CoinStorePanel::create(Value());
    EXPECT_EQ(chinese->title->getString(), "商店");
    EXPECT_EQ(labelText(chinese->bg->getChildByName("message")), "还未准备好");
}

}  // namespace
