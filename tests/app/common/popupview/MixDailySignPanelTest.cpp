// The daily reward popup: the day states, which parts and tabs it shows, and
// the claim against the stand-in game server: credited once when the reply
// comes (also after the panel closed), handed to the gift panel with the
// credited flag, and back through the return chain; a failed claim changes
// nothing and returns through the network warning.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AdministrateFrame.h"
#include "app/common/popupview/DailySignClaim.h"
#include "app/common/popupview/MixDailySignPanel.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/data/DailySignData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/support/engine/Input.h"
#include "velk/RODUZIVO.h"

using app::DailyRewardPart;
using app::DailySignClaim;
using app::MixDailySignPanel;
using engine::Value;
using State = MixDailySignPanel::DayState;

namespace {

// The popups that follow a claim, GetGiftPanel and NetworkWarnning, are replaced by recording
// boxes, so a test can read the parameters and closeParams they were opened with. The daily panel
// itself is the real one, opened through the manager, and claims go to the fixture's server.
class MixDailySignPanelTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        testing_support::registerRecordingBoxes({"GetGiftPanel", "NetworkWarnning"});
        // Empties the SDK's record, because tests compare the whole result of awardRecords() and
        // an event left from an earlier test would break the match.
        velk::RODUZIVO::reset();
        testing_support::useEnglishTexts();
        frame = app::AdministrateFrame::getInstance();
    }
    static app::DailySignData& sign() { return app::DailySignData::getInstance(); }
    /// Top passed level 3 opens the sign-in; a Bv stage other than 1 the shop's reward.
    void openParts(bool common, bool bv) {
        if (common) record().updateLevelScore(3, 100);
        // The stage is written in both cases: 2 opens the shop's part, 1 keeps it closed.
        record().setUserVipLevel(bv ? 2 : 1);
    }
    // Returns null when the manager refuses the panel or creates another type, so callers assert
    // the result before using it.
    std::shared_ptr<MixDailySignPanel> open(const Value& params = Value::table()) {
        auto panel = std::dynamic_pointer_cast<MixDailySignPanel>(frame->newBox("MixDailySignPanel", scene, params));
        advance(0.3f);  // past the opening animation and the taps' gap
        return panel;
    }
    // Looks only among the scene's direct children. A missing child and one of another type both
    // give null, so a test for absence uses the default PopupView, which matches whatever popup
    // has that name.
    template <typename T = app::PopupView>
    std::shared_ptr<T> top(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(scene->getChildByName(name));
    }
    // The state label hangs either directly on the cell's menu item or inside its "badge" child.
    // The direct one is tried first, and one of the two must exist.
    static std::string stateText(const std::shared_ptr<app::UIButton>& cell) {
        auto node = cell->getMenuItem()->getChildByName("state");
        if (!node) node = cell->getMenuItem()->getChildByName("badge")->getChildByName("state");
        return std::dynamic_pointer_cast<app::VelkLabelTTF>(node)->getString();
    }
    /// The award_button_click records the publisher SDK got, as "taskid:state".
    static std::vector<std::string> awardRecords() {
        std::vector<std::string> out;
        // Each record is a JSON text. Parsing throws on a malformed one, so a broken record fails
        // the test instead of being skipped. Other events are left out and the order of sending is
        // kept.
        for (const auto& text : velk::RODUZIVO::getRecord().records) {
            Value r = Value::parseJsonOrThrow(text);
            if (r.get("event_name").asString() == "award_button_click")
                out.push_back(r.get("taskid").asString() + ":" + r.get("get_award_state").asString());
        }
        return out;
    }
    app::AdministrateFrame* frame = nullptr;
};

// dayState is a pure function of the day, the number of signed days and whether today is signed,
// so it is checked here without opening a panel.
TEST_F(MixDailySignPanelTest, DayStatesFollowTheSignedDaysAndToday) {
    struct Case {
        int signedDays;
        bool today;
        std::string states;  // days 1..7: C collected, T today's, U upcoming
    };
    // With 3 days signed and today still open, days 1 to 3 are collected, day 4 is today's and the
    // rest are upcoming. Once today is signed the 3 already includes it, so day 4 turns from T to
    // U. From 7 signed days on, all seven cells are collected, and a count of 9 gives no other
    // result.
    const Case cases[] = {
        {0, false, "TUUUUUU"}, {3, true, "CCCUUUU"}, {3, false, "CCCTUUU"},
        {6, false, "CCCCCCT"}, {7, false, "CCCCCCC"}, {9, true, "CCCCCCC"},
    };
    for (const auto& c : cases) {
        std::string got;
        for (int day = 1; day <= 7; ++day) {
            const State s = MixDailySignPanel::dayState(day, c.signedDays, c.today);
            got += s == State::Collected ? 'C' : s == State::Today ? 'T' : 'U';
        }
        EXPECT_EQ(got, c.states) << "n = " << c.signedDays << ", signed today " << c.today;
    }
}

TEST_F(MixDailySignPanelTest, OnlyTodaysCellIsEnabledAndShowsItsRewardFromTheTable) {
    openParts(true, false);
    // Three signed days without the signed-today flag make day 4 the claimable one.
    sign().setDailySignTimes(3);
    auto panel = open();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->page(DailyRewardPart::Bv));
    EXPECT_FALSE(panel->tab(DailyRewardPart::Common)) << "one part: no tabs";
    // The signed days and the upcoming ones must both be disabled, since tapping an enabled cell
    // sends a claim.
    for (int day = 1; day <= 7; ++day) EXPECT_EQ(panel->dayCell(day)->isEnabled(), day == 4) << day;
    EXPECT_EQ(stateText(panel->dayCell(1)), "Collected");
    EXPECT_EQ(stateText(panel->dayCell(4)), "Collect");
    EXPECT_EQ(stateText(panel->dayCell(5)), "Soon");
    // Day 7 has a wording of its own: its state is Upcoming, as for day 5, yet it reads "Not yet"
    // and not "Soon".
    EXPECT_EQ(stateText(panel->dayCell(7)), "Not yet");
    auto count = std::dynamic_pointer_cast<app::VelkLabelTTF>(panel->dayCell(4)->getMenuItem()->getChildByName("count"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->getString(), "X1") << "day 4 of json/dailySignReward.json: one small life jar";
}

TEST_F(MixDailySignPanelTest, BothPartsShowTabsAndTypeBvSelectsTheShopTab) {
    openParts(true, true);
    // Only the shop's reward is marked taken. The daily one stays open, which gives the two tabs
    // different dots below.
    sign().setIsBvDailySign();
    // The "type" parameter picks the tab shown first. The panel writes the same key into its
    // return entry, so a reopened panel comes back on the tab it was left on.
    auto panel = open(Value::parseJsonOrThrow(R"({"type":"bv"})"));
    ASSERT_TRUE(panel && panel->tab(DailyRewardPart::Bv));
    EXPECT_TRUE(panel->page(DailyRewardPart::Bv)->isVisible());
    EXPECT_FALSE(panel->page(DailyRewardPart::Common)->isVisible());
    // The dot marks a part that still has a reward to claim, so it is hidden on the claimed shop
    // tab and shown on the daily tab.
    EXPECT_FALSE(panel->tab(DailyRewardPart::Bv)->getMenuItem()->getChildByName("dot")->isVisible());
    EXPECT_TRUE(panel->tab(DailyRewardPart::Common)->getMenuItem()->getChildByName("dot")->isVisible());
    EXPECT_FALSE(panel->collectButton()->isEnabled()) << "today's shop reward is taken";

    // The tap goes through touch handling, so this also proves that the tab can be reached while
    // the panel is open. Exactly one page may be visible after the switch.
    ASSERT_TRUE(testing_support::tapNode(*panel->tab(DailyRewardPart::Common)->getMenuItem()));
    EXPECT_TRUE(panel->page(DailyRewardPart::Common)->isVisible());
    EXPECT_FALSE(panel->page(DailyRewardPart::Bv)->isVisible());
}

TEST_F(MixDailySignPanelTest, TheShopPartFallsBackToTheStagesDayReward) {
    // The fixture folder must be on the search path before open() builds the panel, because the
    // rows are created from the reward data while it is built.
    engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/signin", true);
    openParts(false, true);
    auto panel = open();
    ASSERT_TRUE(panel && panel->page(DailyRewardPart::Bv));
    EXPECT_FALSE(panel->page(DailyRewardPart::Common));
    // Reward rows are named by position from "reward1", so a missing "reward2" proves that a
    // single row was built.
    auto row = panel->page(DailyRewardPart::Bv)->getChildByName("reward1");
    ASSERT_TRUE(row);
    EXPECT_FALSE(panel->page(DailyRewardPart::Bv)->getChildByName("reward2")) << "one row of the two";
    auto count = std::dynamic_pointer_cast<app::VelkLabelTTF>(row->getChildByName("count"));
    EXPECT_EQ(count->getString(), "X 2") << "the lowest id, 1279";
    EXPECT_TRUE(panel->collectButton()->isEnabled());
}

// The callback tells the opener that nothing is left to claim, so closing with an open part
// unclaimed must stay silent.
TEST_F(MixDailySignPanelTest, ClosingCallsTheCallbackOnlyWhenEveryOpenPartIsClaimed) {
    struct Case {
        bool common, bv, commonTaken, bvTaken;
        int calls;
    };
    // A part that is not open does not count: with only the shop open and taken, the callback runs
    // once. With both open and only the daily one taken, it does not run.
    const Case cases[] = {
        {false, true, false, true, 1},
        {false, true, false, false, 0},
        {true, true, true, false, 0},
        {true, true, true, true, 1},
    };
    for (const auto& c : cases) {
        // Each case needs fresh sign-in flags, as the ones set below would carry over to the next.
        // After the restart the recording boxes are registered again and the manager is fetched
        // anew.
        restart();
        testing_support::registerRecordingBoxes({"GetGiftPanel", "NetworkWarnning"});
        frame = app::AdministrateFrame::getInstance();
        openParts(c.common, c.bv);
        if (c.commonTaken) sign().setIsDailySign();
        if (c.bvTaken) sign().setIsBvDailySign();
        int calls = 0;
        Value params = Value::table();
        // The lambda holds the counter by reference, so the counter is declared before the panel
        // and outlives it within the round.
        params.set("callBack", app::PopupCallbacks::wrap([&] { ++calls; }));
        auto panel = open(params);
        ASSERT_TRUE(panel);
        frame->onKeyback();
        // Lets the close animation end, because the checks below expect the panel to have left the
        // scene.
        advance(0.2f);
        EXPECT_EQ(calls, c.calls) << c.common << c.bv << c.commonTaken << c.bvTaken;
        EXPECT_FALSE(top("MixDailySignPanel"));
    }
}

// Follows one claim all the way: tap, reply, credit, gift panel, and back to the daily panel
// through the return chain. Gold, callback count and requests are checked along the way to show
// that no step runs twice.
TEST_F(MixDailySignPanelTest, ClaimingDayOneCreditsOnceShowsTheGiftAndReopensCollected) {
    ASSERT_TRUE(registerPlayer());
    openParts(true, false);
    const double gold = record().getGoldCoin();
    int calls = 0;
    Value params = Value::table();
    // The handle is kept in a variable so that the return entry can be compared with it: the
    // reopened panel must get the same callback, not a new one.
    const Value handle = app::PopupCallbacks::wrap([&] { ++calls; });
    params.set("callBack", handle);
    auto panel = open(params);
    ASSERT_TRUE(panel && panel->dayCell(1)->isEnabled());

    ASSERT_TRUE(testing_support::tapNode(*panel->dayCell(1)->getMenuItem()));
    // Drops the test's own reference, so that the test does not keep the replaced panel alive.
    panel.reset();
    // The reply arrives over the network, so the loop is pumped until the gift panel is there
    // instead of advancing by a fixed time.
    ASSERT_TRUE(pumpUntil([&] { return top("GetGiftPanel") != nullptr; }));
    auto gift = top<testing_support::RecordingBox>("GetGiftPanel");
    EXPECT_FALSE(top("MixDailySignPanel")) << "replaced, not closed";
    EXPECT_EQ(calls, 0) << "a hand-over is no close";
    EXPECT_TRUE(sign().getIsDailySign());
    EXPECT_EQ(sign().getDailySignTimes(), 1);
    EXPECT_EQ(record().getGoldCoin(), gold + 100) << "credited when the reply came";
    EXPECT_EQ(gift->params.get("rewards"), Value::parseJsonOrThrow(R"([{"id":1280,"num":100}])"));
    // Tells the gift panel that the reward is already in the record. The gold check after the
    // reopening relies on it: the balance must stay at plus 100.
    EXPECT_TRUE(gift->params.get("rewardsCredited").asBool());
    ASSERT_GE(gift->closeParams.length(), 1u);
    // Lists count from 1, so the index length() is the newest entry, the one that is reopened
    // first. An entry is a pair of popup name and opening parameters.
    const Value entry = gift->closeParams.get(static_cast<double>(gift->closeParams.length()));
    EXPECT_EQ(entry.get(1.0).asString(), "MixDailySignPanel");
    EXPECT_EQ(entry.get(2.0).get("type").asString(), "common");
    EXPECT_EQ(entry.get(2.0).get("callBack"), handle);
    EXPECT_EQ(awardRecords(), std::vector<std::string>{"DailySignReward:1"});
    EXPECT_EQ(server->receivedActions("task/sign").size(), 1u);

    advance(0.3f);
    // Closing the gift panel walks the return chain and opens the daily panel again from the entry
    // checked above.
    gift->onClose();
    gift.reset();
    auto reopened = top<MixDailySignPanel>("MixDailySignPanel");
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->params().get("type").asString(), "common");
    EXPECT_EQ(stateText(reopened->dayCell(1)), "Collected");
    // With one day signed and today taken, day 1 is collected and day 2 is still upcoming, so no
    // cell can be claimed.
    for (int day = 1; day <= 7; ++day) EXPECT_FALSE(reopened->dayCell(day)->isEnabled()) << day;
    EXPECT_EQ(record().getGoldCoin(), gold + 100) << "never counted twice";

    advance(0.3f);
    // This is the first real close. The callback that was carried through the gift panel's return
    // entry runs now, and only now.
    frame->onKeyback();
    EXPECT_EQ(calls, 1) << "every open part is claimed";
}

TEST_F(MixDailySignPanelTest, AFailedClaimChangesNothingAndReturnsThroughTheWarning) {
    openParts(true, false);
    // Being offline makes the claim fail without a reply to wait for, so the warning is looked up
    // right after the tap with no pumping.
    setOnline(false);
    const double gold = record().getGoldCoin();
    auto panel = open();
    ASSERT_TRUE(testing_support::tapNode(*panel->dayCell(1)->getMenuItem()));
    panel.reset();
    auto warning = top<testing_support::RecordingBox>("NetworkWarnning");
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->params.isNil()) << "the offline message";
    EXPECT_FALSE(sign().getIsDailySign());
    EXPECT_EQ(sign().getDailySignTimes(), 0);
    EXPECT_EQ(record().getGoldCoin(), gold);
    // State 2 is the failed counterpart of the 1 recorded for a granted claim. The event is sent
    // even though nothing was credited.
    EXPECT_EQ(awardRecords(), std::vector<std::string>{"DailySignReward:2"});

    advance(0.3f);
    // Closing the warning brings the daily panel back through the return chain, so the player can
    // try again.
    warning->onClose();
    auto reopened = top<MixDailySignPanel>("MixDailySignPanel");
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->dayCell(1)->isEnabled()) << "day 1 is still today's";
}

TEST_F(MixDailySignPanelTest, AGrantThatComesAfterThePanelClosedIsStillCredited) {
    ASSERT_TRUE(registerPlayer());
    // Holds back the reply to the sign request, which leaves time to close the panel, open a
    // second one and claim again before the grant arrives.
    server->addFault(devserver::Fault::delay(1.0).forCommand("task/sign"));
    openParts(true, false);
    const double gold = record().getGoldCoin();
    auto panel = open();
    // Calls claim() directly instead of tapping, as this test is about the request's life and not
    // about the cell.
    panel->claim(DailyRewardPart::Common);
    EXPECT_TRUE(DailySignClaim::isPending(DailyRewardPart::Common));
    frame->onKeyback();  // the wait overlay does not stop the back key
    panel.reset();
    advance(0.2f);
    EXPECT_FALSE(top("MixDailySignPanel"));
    auto again = open();
    // The pending mark belongs to the claim and not to a panel: it outlives the first panel and is
    // seen from the second.
    ASSERT_TRUE(DailySignClaim::isPending(DailyRewardPart::Common));
    again->claim(DailyRewardPart::Common);
    EXPECT_FALSE(again->getChildByName("TipLoading")) << "the waiting claim is not sent twice";
    frame->onKeyback();
    again.reset();
    advance(0.2f);

    // The grant lands with no panel open. The credit therefore cannot depend on a panel that is
    // still alive.
    ASSERT_TRUE(pumpUntil([] { return !DailySignClaim::isPending(DailyRewardPart::Common); }));
    EXPECT_TRUE(sign().getIsDailySign());
    EXPECT_EQ(sign().getDailySignTimes(), 1);
    EXPECT_EQ(record().getGoldCoin(), gold + 100);
    EXPECT_FALSE(top("GetGiftPanel")) << "nothing pops up over what the player does now";
    EXPECT_FALSE(top("NetworkWarnning"));
    // Two calls of claim() led to one request, so the day and the gold are counted once.
    EXPECT_EQ(server->receivedActions("task/sign").size(), 1u);
}

// Tests the guard below the panel: send() itself refuses a second claim for a part that is still
// waiting.
TEST_F(MixDailySignPanelTest, ASecondClaimWhileOneWaitsIsNotSent) {
    ASSERT_TRUE(registerPlayer());
    Outcome first, second;
    DailySignClaim::send(DailyRewardPart::Common, first.ok(), first.fail());
    DailySignClaim::send(DailyRewardPart::Common, second.ok(), second.fail());
    // The refusal is reported before send() returns, so it is checked before waiting for the first
    // claim. The first one must still succeed afterwards.
    EXPECT_EQ(second.failCalls, 1);
    EXPECT_EQ(second.code(), DailySignClaim::CODE_PENDING);
    ASSERT_TRUE(wait(first));
    EXPECT_EQ(first.okCalls, 1);
    EXPECT_EQ(server->receivedActions("task/sign").size(), 1u);
    EXPECT_EQ(sign().getDailySignTimes(), 1);
}

// Of the five entries three are dropped: "x" is no number, -1 is no valid amount and "1.5" is no
// whole id. An amount given as the text "2" is accepted as the number 2.
TEST_F(MixDailySignPanelTest, TheShopRewardListsDetailThenRandomAndSkipsBadEntries) {
    const Value data = Value::parseJsonOrThrow(
        R"({"rewardDetail":{"1280":50,"x":3,"1281":-1},"rewardRandom":{"1537":"2","1.5":1}})");
    EXPECT_EQ(DailySignClaim::rewardList(data, DailyRewardPart::Bv),
              Value::parseJsonOrThrow(R"([{"id":1280,"num":50},{"id":1537,"num":2}])"));
    // The daily part reads only rewardDetail, so the random entry 1537 appears in the shop's list
    // alone.
    EXPECT_EQ(DailySignClaim::rewardList(data, DailyRewardPart::Common),
              Value::parseJsonOrThrow(R"([{"id":1280,"num":50}])"));
}

TEST_F(MixDailySignPanelTest, CreditingAddsToCurrenciesAndItemCounts) {
    // The item starts at 2 and not at 0, so that the final 5 proves the 3 were added and did not
    // replace the old count.
    record().updateItemAmount(Value(1537), 2);
    const double diamonds = record().getDiamondCoin(), gold = record().getGoldCoin();
    // Each id picks where its amount goes: 1279 to the diamonds, 1280 to the gold, and 1537 to the
    // count of that item.
    DailySignClaim::creditRewards(
        Value::parseJsonOrThrow(R"([{"id":1279,"num":5},{"id":1280,"num":100},{"id":1537,"num":3}])"));
    EXPECT_EQ(record().getDiamondCoin(), diamonds + 5);
    EXPECT_EQ(record().getGoldCoin(), gold + 100);
    EXPECT_EQ(record().getItemAmount(Value(1537)), 5);
}

TEST_F(MixDailySignPanelTest, ClaimingTheShopRewardMarksItTakenAgainstTheStandIn) {
    ASSERT_TRUE(registerPlayer());
    Outcome opened;
    // The shop part has to be opened on the server as well. openParts below only changes the local
    // record, and the claim is answered by the server.
    app::network::ServerProxy::openBvSystem(opened.ok(), opened.fail());
    ASSERT_TRUE(wait(opened));
    openParts(false, true);
    auto panel = open();
    ASSERT_TRUE(testing_support::tapNode(*panel->collectButton()->getMenuItem()));
    panel.reset();
    ASSERT_TRUE(pumpUntil([&] { return top("GetGiftPanel") != nullptr; }));
    EXPECT_TRUE(sign().getIsBvDailySign());
    // The two parts keep separate flags: a shop claim must not use up the daily sign-in.
    EXPECT_FALSE(sign().getIsDailySign());
    EXPECT_EQ(awardRecords(), std::vector<std::string>{"BvDailyReward:1"});
    auto gift = top<testing_support::RecordingBox>("GetGiftPanel");
    const Value entry = gift->closeParams.get(static_cast<double>(gift->closeParams.length()));
    EXPECT_EQ(entry.get(2.0).get("type").asString(), "bv");
}

}  // namespace
