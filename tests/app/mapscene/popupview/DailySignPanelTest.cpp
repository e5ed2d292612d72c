// The world map's sign-in calendar: which day it makes current, the slots'
// looks and slide, a sign-in against the stand-in game server (taken, then
// refused the same day), the hand hint's timing, a second calendar in one run
// and the sleeping pig's shake.
#include <gtest/gtest.h>

#include "app/AdministrateFrame.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/data/DailySignData.h"
#include "app/data/UserData.h"
#include "app/mapscene/popupview/DailySignPanel.h"
#include "engine/Director.h"
#include "engine/ui/ScrollView.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/engine/Input.h"
#include "velk/SkeletonNode.h"

namespace {

using app::mapscene::DailySignPanel;
using engine::Value;

// Checks the calendar's rules as plain functions first, then drives a real panel on a scene with
// simulated time, taps and server replies. A tap on today's slot starts a request, and the reply
// updates UserData, DailySignData and a flag kept for the run before the slots change their looks.
// Time has to be advanced between these steps, since the slide, the hand and the status changes
// are timed. Slots are indexed from 0, so day 1 is animNodeList[0].
class DailySignPanelRules : public testing_support::AppTest {};

TEST_F(DailySignPanelRules, TheCurrentDayStatusesAndSlideFollowTheSignedCount) {
    EXPECT_EQ(DailySignPanel::currentDay(0, false), 1);
    // The flag says whether today is signed already. With three days signed, the current day is
    // still 3 if today is one of them, and 4 if it is not.
    EXPECT_EQ(DailySignPanel::currentDay(3, true), 3);
    EXPECT_EQ(DailySignPanel::currentDay(3, false), 4);
    // Status 2 is a day before the current one, 1 the current day and 0 a day still to come. Day 0
    // leaves all seven at 0, and day 8, past the last slot, leaves all seven at 2.
    const struct {
        int day;
        std::vector<int> statuses;
        float offset;
    } cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0}, 0},   {1, {1, 0, 0, 0, 0, 0, 0}, 425}, {6, {2, 2, 2, 2, 2, 1, 0}, 0},
        {7, {2, 2, 2, 2, 2, 2, 1}, 0},   {8, {2, 2, 2, 2, 2, 2, 2}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        std::vector<int> statuses;
        for (int d = 1; d <= 7; ++d) statuses.push_back(DailySignPanel::statusOf(d, c.day));
        EXPECT_EQ(statuses, c.statuses);
        EXPECT_FLOAT_EQ(DailySignPanel::slideOffset(c.day), c.offset);
    }
    // The slide shrinks as the day grows: 425 for day 1, 350 for day 4 and nothing from day 6 on.
    EXPECT_FLOAT_EQ(DailySignPanel::slideOffset(4), 350);
    EXPECT_FLOAT_EQ(DailySignPanel::slideSeconds(1), 1.2f);
    EXPECT_FLOAT_EQ(DailySignPanel::slideSeconds(7), 0.3f);
    // The arguments are a status and a day: a waiting slot has two sleeping animations to use, the
    // current one a single run.
    EXPECT_EQ(DailySignPanel::singleAnim::animNames(0, 3), (std::vector<std::string>{"sleep_loop", "sleep_loop2"}));
    EXPECT_EQ(DailySignPanel::singleAnim::animNames(1, 7), std::vector<std::string>{"run2"});
    EXPECT_EQ(DailySignPanel::rewardLook(1280).sprite, "#silverCoin_1.png");
    EXPECT_FLOAT_EQ(DailySignPanel::rewardLook(1541).scale, 0.4f);
}

class DailySignPanelTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // The sign-in goes to the server under a player, so the set-up stops here if registering
        // fails.
        ASSERT_TRUE(registerPlayer());
        scene = engine::Scene::create();
        director->replaceScene(scene);
        // Runs one frame without moving the clock, so the new scene is handled before a panel
        // opens on it and no timer has advanced.
        step(0.f);
    }
    // Opens the panel by its name, as the game does, with the closing callback wrapped into the
    // parameters. The cast gives null if no panel of this type came back, which is why callers
    // assert the result before using it.
    std::shared_ptr<DailySignPanel> open(std::function<void()> closed = nullptr) {
        Value params = Value::table();
        params.set("callback", app::PopupCallbacks::wrap(std::move(closed)));
        return std::dynamic_pointer_cast<DailySignPanel>(
            app::AdministrateFrame::getInstance()->newBox("DailySignPanel", scene, params));
    }
    // The hand is a child of the slot it points at, so its presence is read from the slot's
    // children.
    static bool hasHand(const DailySignPanel::singleAnim& slot) { return slot.getChildByName("hand") != nullptr; }
    std::shared_ptr<engine::Scene> scene;
};

TEST_F(DailySignPanelTest, AFreshPlayerSignsDayOneThenTheNextDayBecomesTodays) {
    // The callback holds this counter by reference; declared before the panel, it outlives it.
    int closed = 0;
    auto panel = open([&] { ++closed; });
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->day, 1);
    auto& first = *panel->animNodeList[0];
    EXPECT_EQ(first.status, 1);
    // The content slides 425 up from 0.35 s for 1.2 s.
    const float start = panel->scrollView->getContainer()->getPositionY();
    // The slide ends at 0.35 + 1.2 = 1.55 s, so 1.6 s covers it and is still short of the hand at
    // 3 s.
    advance(1.6f, 0.05f);
    EXPECT_NEAR(panel->scrollView->getContainer()->getPositionY() - start, 425.f, 0.5f);
    // The hand at 3 s.
    EXPECT_FALSE(hasHand(first));
    // Brings the clock to 3.1 s, just past the hand's time.
    advance(1.5f, 0.05f);
    EXPECT_TRUE(hasHand(first));

    const double gold = app::UserData::getInstance().getGoldCoin();
    // The point is given in the slot's own space and converted at the moment of the tap, because
    // the slide has moved the slot on the screen.
    ASSERT_TRUE(testing_support::tapPoint(first.convertToWorldSpace({0, 20})));
    EXPECT_FALSE(hasHand(first));
    EXPECT_TRUE(first.isTouched);
    // loadSpine is set while the request is under way and cleared once the reply has been handled.
    EXPECT_TRUE(panel->loadSpine);
    // The reply arrives later, so frames are pumped until the continue button, made on its
    // arrival, exists.
    ASSERT_TRUE(pumpUntil([&] { return panel->continueButton != nullptr; }));
    EXPECT_FALSE(panel->loadSpine);
    EXPECT_TRUE(app::UserData::getInstance().getDailySign());
    EXPECT_EQ(app::DailySignData::getInstance().getDailySignTimes(), 1);
    EXPECT_EQ(app::UserData::getInstance().getGoldCoin(), gold + 100);
    EXPECT_TRUE(DailySignPanel::isRunSigned());
    // The looks change in two stages: 0.65 s after the reply the progress mark of day 1 is done
    // while day 2 still sleeps, and by 1.25 s day 2 is current.
    advance(0.65f, 0.05f);
    EXPECT_EQ(panel->progressNodeList[0]->status, 2);
    EXPECT_EQ(panel->animNodeList[1]->status, 0);
    advance(0.6f, 0.05f);
    EXPECT_EQ(panel->animNodeList[1]->status, 1);
    EXPECT_EQ(panel->progressNodeList[1]->status, 1);
    EXPECT_FALSE(panel->animNodeList[0]->pig) << "the signed pig gave way to its reward";
    // No hand after a sign-in in this run, 5 s after the change either.
    advance(5.5f, 0.1f);
    EXPECT_FALSE(hasHand(*panel->animNodeList[1]));

    panel->onClose();
    // Closing takes time, so the callback is counted after a second; the count must be exactly
    // one.
    advance(1.f);
    EXPECT_EQ(closed, 1);

    // A second calendar today: today's signed slot, no hand and no tap on the next pig.
    auto again = open();
    ASSERT_TRUE(again);
    // One day is signed and it is today's, so the current day stays 1 and does not move on to 2.
    EXPECT_EQ(again->day, 1);
    EXPECT_EQ(again->animNodeList[0]->status, 1);
    // Goes past the 3 s mark at which an unsigned calendar would show the hand.
    advance(3.5f, 0.1f);
    EXPECT_FALSE(hasHand(*again->animNodeList[0]));
    // The result of the tap is ignored, because what matters is that the slot starts nothing, as
    // the two checks below show.
    testing_support::tapPoint(again->animNodeList[0]->convertToWorldSpace({0, 20}));
    EXPECT_FALSE(again->animNodeList[0]->isTouched);
    EXPECT_FALSE(again->loadSpine);
}

TEST_F(DailySignPanelTest, ARefusedSignInLeavesTodayOpenAndTheCalendarAsItWas) {
    // Signed on the server already, unknown to the record: the stand-in refuses.
    Outcome first;
    // Calling the server directly goes around the panel, so the server has the sign-in while
    // UserData and DailySignData do not.
    app::network::ServerProxy::getDailySignReward(first.ok(), first.fail());
    ASSERT_TRUE(wait(first));
    auto panel = open();
    ASSERT_TRUE(panel);
    auto& today = *panel->animNodeList[0];
    advance(1.6f);  // the slide brings day 1 into view
    ASSERT_TRUE(testing_support::tapPoint(today.convertToWorldSpace({0, 20})));
    // A refusal brings up the continue button too, so the button alone does not tell whether the
    // sign-in was taken.
    ASSERT_TRUE(pumpUntil([&] { return panel->continueButton != nullptr; }));
    EXPECT_FALSE(app::UserData::getInstance().getDailySign()) << "a refused sign-in does not mark today";
    EXPECT_FALSE(DailySignPanel::isRunSigned());
    EXPECT_EQ(app::DailySignData::getInstance().getDailySignTimes(), 0);
    // The pig gives way to the reward only after a sign-in that was taken, so here it stays and
    // the slot keeps status 1.
    EXPECT_TRUE(today.pig);
    EXPECT_EQ(today.status, 1);
    // The tapped pig takes no further sign-in.
    panel->continueButton->removeFromParent();
    testing_support::tapPoint(today.convertToWorldSpace({0, 20}));
    // A tap that started another request would have set loadSpine at once, as the first one does.
    EXPECT_FALSE(panel->loadSpine);
}

TEST_F(DailySignPanelTest, ASleepingPigShakesAndSignsNothing) {
    auto panel = open();
    ASSERT_TRUE(panel);
    // Stops short of 0.35 s, when the slide begins, so the slot is not moving when it is tapped.
    advance(0.3f);
    auto& later = *panel->animNodeList[1];
    ASSERT_EQ(later.status, 0);
    // The tap itself is accepted, since the slot answers with a shake, but no request goes out.
    ASSERT_TRUE(testing_support::tapPoint(later.convertToWorldSpace({0, 20})));
    EXPECT_FALSE(panel->loadSpine);
    // 1.1 in 0.03 s, eight turns of 0.045 s, back in 0.03 s.
    advance(0.03f + 0.045f, 0.005f);
    // At 0.075 s the growth and the first turn are just complete, so rotation and scale are both
    // at their peak. The steps of 0.005 s keep the sample close to that moment.
    EXPECT_NEAR(later.pig->getRotation(), 12.f, 0.5f);
    EXPECT_NEAR(later.pig->getScale(), 1.1f, 0.01f);
    // Seven turns remain, 0.315 s, then 0.03 s for the way back and 0.01 s to spare; after that
    // the pig must stand exactly as before.
    advance(7 * 0.045f + 0.03f + 0.01f, 0.005f);
    EXPECT_NEAR(later.pig->getRotation(), 0.f, 0.01f);
    EXPECT_NEAR(later.pig->getScale(), 1.f, 0.01f);
}

}  // namespace
