// The out-of-moves offer: its price steps, its targets and dig progress, the
// payer-discount rule, buying against the stand-in game server (exactly the
// price, offline, a failed request, a shortage and the store's way back) and
// the closes, which end the level once.
#include "app/battlescene/popupview/BuyStepPanel.h"

#include <gtest/gtest.h>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/config/consts.h"
#include "app/config/prop.h"
#include "app/data/DailyMissionData.h"
#include "app/data/UserData.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/io/UserDefault.h"
#include "tests/app/battlescene/FakeLevelScreen.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/support/engine/Input.h"

using app::BuyStepPanel;
using engine::Value;

namespace {

// A wanted target as the panel reads it: a plain pair of id and count, unlike the named fields of
// a reached one.
Value target(int id, int count) { return Value::list({id, count}); }
// What has been reached for one target. The last two fields matter for the bubble pigs, whose
// check mark depends on isComplete, so ordinary targets leave them at 0.
Value reached(int id, double value, int relateId = 0, int isComplete = 0) {
    Value v = Value::table();
    v.set("id", id);
    v.set("value", value);
    v.set("relateId", relateId);
    v.set("isComplete", isComplete);
    return v;
}

// Two sides are watched: the fake level screen notes which of its methods the panel calls, and the
// test game server keeps the balance and the requests. The tests open an offer, tap it, let time
// or the network run and compare both sides with the player data.
class BuyStepPanelTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        testing_support::useEnglishTexts();
        // Both boxes the panel can open are replaced by recording ones, so a test can find them on
        // the scene by name and close them itself.
        testing_support::registerRecordingBoxes({"NetworkWarnning", "CoinStorePanel"});
        frame = app::AdministrateFrame::getInstance();
        level = std::make_shared<level_test::FakeLevelScreen>();
        // Attaches the fake level to the scene, so that continuing or ending the game lands in
        // level->calls.
        game().attachScreen(scene, level);
    }
    // An offer with one unfinished target, 12 of 20, and one met, 6 of 6. Tests that need
    // something else overwrite single fields before creating the panel.
    static Value offer(int times, bool dig = false) {
        Value v = Value::table();
        v.set("times", times);
        v.set("digMode", dig);
        v.set("level", 12);
        v.set("targets", Value::list({target(10010, 20), target(10020, 6)}));
        v.set("gotTargets", Value::list({reached(10010, 12), reached(10020, 6)}));
        return v;
    }
    // Opens the panel through the popup frame, unlike the tests that only call create and never
    // put it on a scene. The 0.4 s let the opening pass before the first tap.
    std::shared_ptr<BuyStepPanel> open(const Value& params) {
        auto panel = std::dynamic_pointer_cast<BuyStepPanel>(frame->newBox(BuyStepPanel::NAME, scene, params));
        advance(0.4f);
        return panel;
    }
    // Finds the panel by name and gives null when none is on the scene, so it also serves to see
    // that an offer has gone or that another has come.
    std::shared_ptr<BuyStepPanel> onScene() const {
        return std::dynamic_pointer_cast<BuyStepPanel>(scene->getChildByName(BuyStepPanel::NAME));
    }
    /// The tap gap runs on the data clock, which stands still here.
    void tapBuy(const BuyStepPanel& panel) {
        now += 1;
        ASSERT_TRUE(testing_support::tapNode(*panel.buyButton()->getMenuItem()));
    }
    // Moves the data clock on by a second as well, so a close right after another tap is accepted.
    // A failed ASSERT inside these helpers leaves only the helper, and the test itself goes on.
    void tapClose(const BuyStepPanel& panel) {
        now += 1;
        ASSERT_TRUE(testing_support::tapNode(*panel.close));
    }

    app::AdministrateFrame* frame = nullptr;
    std::shared_ptr<level_test::FakeLevelScreen> level;
};

TEST_F(BuyStepPanelTest, EachPurchaseOfALevelPaysTheNextPriceOfTheList) {
    struct Case {
        const char* shopFile;  // "" the packaged one: [60, 90, 150, 250]
        Value times;
        int price;
        int timesKept;
    };
    const Case cases[] = {
        {"", 1, 60, 1},
        {"", 2, 90, 2},
        {"", 4, 250, 4},
        {"", 9, 250, 9},
        {"", Value(), 90, 2},  // missing: the second
        {"config/shop_one_step_price.json", 1, 75, 1},
        {"config/shop_one_step_price.json", 3, 75, 3},
    };
    // The purchase number picks the price by position and stops at the last: 1 gives 60, 4 gives
    // 250, and 9 gives 250 too. A list with a single price gives 75 for each purchase.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shopFile) + " times " + c.times.toJsonText());
        // The price list has to be loaded before the panel is created, since the panel settles its
        // price on creation.
        app::Prop::reset(*c.shopFile ? c.shopFile : app::ShopFile::DEFAULT_FILE);
        Value params = offer(1);
        params.set("times", c.times);
        auto panel = BuyStepPanel::create(params);
        EXPECT_EQ(panel->price(), c.price);
        EXPECT_EQ(panel->times(), c.timesKept);
        // The number used is written back into the parameters, so a missing one reads 2 from here
        // on and an offer reopened from them keeps its price.
        EXPECT_EQ(panel->params().get("times").asNumber(), c.timesKept);
        EXPECT_EQ(panel->buyButton()->getMenuItem()->getChildByName<app::VelkLabelTTF>("price")->getString(),
                  std::to_string(c.price));
    }
    // The price list is shared by the whole program, so the packaged one is put back for the tests
    // that run later.
    app::Prop::reset(app::ShopFile::DEFAULT_FILE);
}

TEST_F(BuyStepPanelTest, TheTargetsAreaSpacesItsCellsShowsCountsAndChecksTheMetTargets) {
    const int bubblePig = 10050;  // what json/target.json gives for the bubble pig 10330
    struct Case {
        const char* what;
        Value targets, got;
        float gap;
        std::vector<bool> checked;
        double cleared;
    };
    const Case cases[] = {
        {"two targets, one met", Value::list({target(10010, 20), target(10020, 6)}),
         Value::list({reached(10010, 12), reached(10020, 6)}), 150.f, {false, true}, 18.0 / 26.0},
        {"four targets", Value::list({target(10010, 4), target(10011, 4), target(10012, 4), target(10013, 4)}),
         Value::list({reached(10010, 4), reached(10011, 0), reached(10012, 9), reached(10013, 2)}), 130.f,
         {true, false, true, false}, 10.0 / 16.0},
        {"bubble pigs: complete with value 0, not complete, complete with a value",
         Value::list({target(10330, 3), target(10330, 3), target(10330, 3)}),
         Value::list({reached(10330, 0, bubblePig, 1), reached(10330, 0, bubblePig, 0), reached(10330, 3, bubblePig, 1)}),
         150.f, {true, false, false}, 3.0 / 9.0},
    };
    // The share cleared counts each target up to its wanted number. In the first row 12 + 6 of 26
    // makes 18/26. In the second, 9 of 4 counts as 4, so 4 + 0 + 4 + 2 gives 10/16.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Value params = offer(1);
        params.set("targets", c.targets);
        params.set("gotTargets", c.got);
        auto panel = BuyStepPanel::create(params);
        auto area = panel->bg->getChildByName("targets");
        ASSERT_TRUE(area);
        // An ASSERT, because the loop below reaches for each cell by its number and would follow a
        // null pointer if one were absent.
        ASSERT_EQ(area->getChildren().size(), c.checked.size());
        for (size_t i = 0; i < c.checked.size(); ++i) {
            auto cell = area->getChildByName("cell" + std::to_string(i + 1));
            ASSERT_TRUE(cell);
            // A bubble pig is checked when it is complete with value 0. The same target complete
            // with value 3 is not checked, though those 3 still count towards the share cleared.
            EXPECT_EQ(cell->getChildByName("checked") != nullptr, c.checked[i]) << "cell " << i + 1;
            EXPECT_FLOAT_EQ(cell->getChildByName("icon")->getScale(), BuyStepPanel::ICON_SCALE);
            if (i > 0) {
                auto before = area->getChildByName("cell" + std::to_string(i));
                EXPECT_FLOAT_EQ(cell->getPositionX() - before->getPositionX(), c.gap);
            }
        }
        const float first = area->getChildByName("cell1")->getPositionX();
        const float last = area->getChildByName("cell" + std::to_string(c.checked.size()))->getPositionX();
        // The cells lie evenly around the middle: two cells 150 apart stand at -75 and 75.
        EXPECT_FLOAT_EQ(first, -last) << "centred";
        // Creating the panel also stores the share in the player data, as a percentage: 18/26
        // becomes about 69.2.
        EXPECT_NEAR(app::UserData::getInstance().getObjCleared(), c.cleared * 100, 1e-9);
    }
    auto panel = BuyStepPanel::create(offer(1));
    EXPECT_EQ(panel->bg->getChildByName("targets")->getChildByName("cell1")->getChildByName<app::VelkLabelTTF>("count")->getString(),
              "12/20");
}

TEST_F(BuyStepPanelTest, TheDigProgressShowsTheNearestRewardOrThePassedText) {
    auto& mission = app::DailyMissionData::getInstance();
    EXPECT_EQ(BuyStepPanel::nearestReward(nullptr, 3), std::nullopt) << "totals not loaded";
    // Fills the stored pig counts and the reward lists, then has the mission data combine them.
    // setTotalData comes last because it works on what the two calls before it have set.
    auto load = [&](double week, double day, const char* weekly, const char* daily) {
        mission.setComplete(Value::parseJsonOrThrow(R"({"eliminatedList":{"thisWeek":{"10050":)" +
                                                    Value::numberToText(week) + R"(},"today":{"10050":)" +
                                                    Value::numberToText(day) + "}}}"));
        mission.setTask(Value::parseJsonOrThrow(std::string(R"({"tasks":{"weekly":)") + weekly + R"(,"daily":)" +
                                                daily + "}}"));
        mission.setTotalData();
        return mission.getTotalData();
    };
    using P = BuyStepPanel::Progress;
    struct Case {
        const char* what;
        double week, day;
        const char* weekly;
        const char* daily;
        // The progress made, the goal, and whether the goal is weekly. Empty when no reward is
        // left to aim for.
        std::optional<P> expected;
    };
    // 10 pigs found in this level: a week and a day of 30 stored make 40 each.
    const Case cases[] = {
        {"the weekly gap 5 beats the daily 10", 30, 30, R"({"w1":["w1",45]})", R"({"d1":["d1",50],"d2":["d2",100]})",
         P{40, 45, true}},
        {"equal gaps pick the weekly", 30, 30, R"({"w1":["w1",45]})", R"({"d1":["d1",45]})", P{40, 45, true}},
        {"a smaller daily gap", 30, 30, R"({"w1":["w1",60]})", R"({"d1":["d1",42],"d2":["d2",41]})", P{40, 41, false}},
        {"every reward passed", 30, 30, R"({"w1":["w1",40]})", R"({"d1":["d1",12]})", std::nullopt},
        {"gaps of 10000 and more are no reward", 0, 0, R"({"w1":["w1",20000]})", R"({})", std::nullopt},
    };
    // With 40 pigs the goals 45 and 50 leave gaps of 5 and 10, so the weekly one wins. The goals
    // 42 and 41 show that the list is searched and not just its first entry read. A goal of
    // exactly 40 counts as passed, and 20000 with 10 found leaves 19990, beyond the limit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BuyStepPanel::nearestReward(load(c.week, c.day, c.weekly, c.daily), 10), c.expected);
    }

    // On the panel: the bar with its count, or the passed text.
    Value dig = offer(2, true);
    dig.set("gotTargets", Value::list({reached(10050, 10)}));
    // The panel takes its totals from the shared mission data on creation, so these must be loaded
    // first. The stored 30 and the 10 of this level give the 40 of "40/45".
    load(30, 30, R"({"w1":["w1",45]})", R"({"d1":["d1",50]})");
    auto panel = BuyStepPanel::create(dig);
    auto digBg = panel->bg->getChildByName("digBg");
    ASSERT_TRUE(digBg);
    EXPECT_EQ(digBg->getChildByName<app::VelkLabelTTF>("pigCount")->getString(), "X 10");
    auto bar = digBg->getChildByName("progress");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getChildByName<app::VelkLabelTTF>("progressText")->getString(), "40/45");
    EXPECT_FALSE(panel->bg->getChildByName("targets"));
    load(30, 30, R"({"w1":["w1",40]})", R"({})");
    // A panel already created does not follow the new totals, so the passed text needs a new one.
    panel = BuyStepPanel::create(dig);
    auto passed = panel->bg->getChildByName("digBg")->getChildByName<app::VelkLabelTTF>("allPassed");
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed->getString(), app::Language::getLocalString("BuyStepPanel_00008"));
}

TEST_F(BuyStepPanelTest, ThePayerDiscountHoldsOnlyWhenEveryConditionDoes) {
    struct Case {
        const char* what;
        bool asked;
        int level;
        bool row;
        bool dig;
        int times;
        bool holds;
    };
    const Case cases[] = {
        {"all hold", true, 6, true, false, 2, true},     {"not asked", false, 6, true, false, 2, false},
        {"level 5", true, 5, true, false, 2, false},     {"no promotion row", true, 6, false, false, 2, false},
        {"a dig level", true, 6, true, true, 2, false},  {"the first purchase", true, 6, true, false, 1, false},
    };
    // The first row meets every condition, and each row after it breaks a single one, so a failure
    // names the condition that was ignored. The borders are close: level 6 against 5, second
    // purchase against first.
    for (const Case& c : cases)
        EXPECT_EQ(BuyStepPanel::keepsPayerDiscount(c.asked, c.level, c.row, c.dig, c.times), c.holds) << c.what;
    // The packaged promotion table has rows for every type from the second purchase on.
    app::UserData::getInstance().setCurrentLevel(8);
    // The same rule through a real panel: asking for the discount in the parameters is not enough,
    // since the panel drops it for the first purchase.
    Value params = offer(2);
    params.set("needPayerDiscount", true);
    EXPECT_TRUE(BuyStepPanel::create(params)->needPayerDiscount());
    params.set("times", 1);
    EXPECT_FALSE(BuyStepPanel::create(params)->needPayerDiscount());
}

TEST_F(BuyStepPanelTest, BuyingWithExactlyThePriceAddsFiveMovesOnBothSides) {
    ASSERT_TRUE(registerPlayer());
    ASSERT_TRUE(giveOnServer(1279, 500));
    auto& user = app::UserData::getInstance();
    // The player holds exactly the price of the second purchase, which must be enough and leave 0.
    // The server keeps a balance of its own, so its change is measured separately.
    user.setDiamondCoin(90);
    const double spent = user.getDiamondCoinSpent(), onServer = serverDiamonds();
    auto panel = open(offer(2));
    ASSERT_TRUE(panel);
    // The default given here is the opposite of what is expected, and so is the one at the end of
    // the test. A key that was never written would therefore fail both checks.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(BuyStepPanel::LOOP_SOUND, false));
    tapBuy(*panel);
    EXPECT_TRUE(scene->getChildByName("TipLoading")) << "the wait overlay on the scene";
    // During the request the back key is taken but closes nothing, so the offer cannot vanish
    // before the answer arrives.
    EXPECT_TRUE(frame->onKeyback()) << "the back key is held";
    EXPECT_FALSE(panel->isClose);
    // The purchase finishes only with the server's answer, so the network has to be pumped until
    // the panel closes. The balances are read after that.
    ASSERT_TRUE(pumpUntil([&] { return panel->isClose; }));
    EXPECT_EQ(user.getDiamondCoin(), 0);
    EXPECT_EQ(user.getDiamondCoinSpent(), spent + 90);
    EXPECT_EQ(user.getPrePropByID(app::USER_PROP_ADDFIVESTEP), 1);
    EXPECT_FALSE(user.isFirstBuyStep());
    EXPECT_EQ(level->calls, std::vector<std::string>{"continueGame 5"}) << "bought: no fail";
    EXPECT_EQ(serverDiamonds(), onServer - 90);
    const auto sent = server->receivedActions("shop/buy");
    ASSERT_EQ(sent.size(), 1u);
    // The request carries the shop row, the player's site and the number of the purchase, in this
    // order, and exactly one request was sent.
    EXPECT_EQ(sent.front().get(2).asNumber(), BuyStepPanel::SHOP_ROW);
    EXPECT_EQ(sent.front().get(3).asNumber(), user.getSite());
    EXPECT_EQ(sent.front().get(4).asNumber(), 2);
    advance(0.5f);
    EXPECT_FALSE(onScene());
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(BuyStepPanel::LOOP_SOUND, true));
}

TEST_F(BuyStepPanelTest, OfflineOrAFailedRequestLeavesTheOfferOpenAndEverythingAsItWas) {
    ASSERT_TRUE(registerPlayer());
    ASSERT_TRUE(giveOnServer(1279, 500));
    auto& user = app::UserData::getInstance();
    user.setDiamondCoin(500);
    const double onServer = serverDiamonds();
    auto panel = open(offer(1));

    // Offline, the warning is there straight after the tap with no pumping, so this path does not
    // wait for any answer.
    setOnline(false);
    tapBuy(*panel);
    auto warning = scene->getChildByName("NetworkWarnning");
    ASSERT_TRUE(warning);
    // The warning is removed and given time to go, so that the second tap meets the offer itself.
    frame->removeBox(std::static_pointer_cast<app::PopupView>(warning));
    advance(0.3f);
    setOnline(true);

    // Only the purchase command is made to fail, and the server's balance can still be read
    // afterwards. This failure leads to the store, which opens on top while the offer stays.
    server->addFault(devserver::Fault::httpStatus(500).forCommand("shop/buy"));
    tapBuy(*panel);
    ASSERT_TRUE(pumpUntil([&] { return scene->getChildByName("CoinStorePanel") != nullptr; }));
    EXPECT_EQ(onScene(), panel) << "the store opens over the offer";
    EXPECT_FALSE(panel->isClose);
    EXPECT_EQ(user.getDiamondCoin(), 500);
    EXPECT_EQ(serverDiamonds(), onServer);
    EXPECT_TRUE(level->calls.empty());
}

TEST_F(BuyStepPanelTest, AShortageGoesToTheStoreWhichBringsBackTheSameOffer) {
    auto& user = app::UserData::getInstance();
    // One short of the price of 90, so the panel goes to the store by the player's own balance. No
    // player is registered on the server for this test.
    user.setDiamondCoin(89);
    auto panel = open(offer(2));
    tapBuy(*panel);
    // Drops the test's own hold on the panel, so that the offer seen later is the one found on the
    // scene.
    panel.reset();
    auto store = std::dynamic_pointer_cast<testing_support::RecordingBox>(scene->getChildByName("CoinStorePanel"));
    ASSERT_TRUE(store) << "the store in the offer's place";
    EXPECT_FALSE(onScene());
    // Making room for the store must not count as closing the offer, or the level would end while
    // the player is buying coins.
    EXPECT_TRUE(level->calls.empty()) << "the transfer is no close";
    advance(0.3f);
    // Closing the store brings the offer back with the same purchase number, price and level, so
    // its parameters must have travelled through the store.
    store->onClose();
    advance(0.4f);
    auto again = onScene();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->times(), 2);
    EXPECT_EQ(again->price(), 90);
    EXPECT_EQ(again->params().get("level").asNumber(), 12);
}

TEST_F(BuyStepPanelTest, ClosingEndsTheLevelOnce) {
    struct Case {
        const char* what;
        bool dig;
        bool payer;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"normal", false, false, {"onGameFail"}},
        {"dig", true, false, {"showDigEndEffect"}},
        {"normal with the payer discount", false, true, {"onGameFail"}},
    };
    auto& user = app::UserData::getInstance();
    user.setCurrentLevel(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level->calls.clear();
        // A restart time or exit screen left by the row before would make a later row pass or fail
        // wrongly, so both are emptied each time.
        user.setActivity(Value::table());
        user.setExitScreen("");
        Value params = offer(2, c.dig);
        params.set("needPayerDiscount", c.payer);
        auto panel = open(params);
        ASSERT_EQ(panel->needPayerDiscount(), c.payer);
        tapClose(*panel);
        // A second close on top of the tap, with the back key after it, tries to end the level
        // again. The list of calls must still hold a single entry.
        panel->onClose();
        EXPECT_FALSE(frame->onKeyback() && level->calls.size() > 1);
        EXPECT_EQ(level->calls, c.calls);
        EXPECT_EQ(user.getExitScreen(), BuyStepPanel::EXIT_SCREEN);
        // A normal level is told the purchase number when it fails. A dig level ends through
        // showDigEndEffect, so it has no fail parameters to look at.
        if (!c.dig) { EXPECT_EQ(level->failParams.get("times").asNumber(), 2); }
        const Value restart = user.getActivity().get("payerRestartTime");
        if (c.payer) {
            // The restart time is set only when the discount was in force: the current time plus a
            // fixed span, with one second allowed for the clock moving during the test.
            EXPECT_NEAR(restart.asNumber(), app::utils::now() + BuyStepPanel::PAYER_RESTART_SEC, 1);
        } else {
            EXPECT_TRUE(restart.isNil());
        }
        advance(0.5f);
        EXPECT_FALSE(onScene());
    }
}

}  // namespace
