// The prompts: the update box's two buttons, the rating box and its
// preference, the retry box, and their deeper dim layer.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/NetworkConfirmBox.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/popupview/TipComment.h"
#include "app/common/popupview/TipUpdateBox.h"
#include "app/data/NotificationData.h"
#include "app/data/UserData.h"
#include "engine/nodes/Layer.h"
#include "app/utils/VelkLabelTTF.h"
#include "tests/support/app/BoxTest.h"
#include "velk/VelkDevice.h"

using app::AdministrateFrame;
using engine::Value;

namespace {

// The fixture shared by the prompt tests. Each test opens a box through the BoxTest helpers,
// drives it with taps, the back key and `advance`, then reads the result from counters, from the
// device's record or from `AdministrateFrame`. Closing may take game time, so a test advances the
// clock before it expects an animated box to be gone.
class PromptsTest : public testing_support::BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        // The stub reports success without opening anything, so tapping a button that leads to a
        // page stays inside the test.
        velk::VelkDevice::setUrlLauncher([](const std::string&) { return true; });
    }
    // Dereferences the frame's layer, so call it only while a box is open. Once the last box has
    // gone that pointer is null, as the retry test checks.
    uint8_t dimOpacity() const { return AdministrateFrame::getInstance()->getLayer().first->getOpacity(); }
};

TEST_F(PromptsTest, TheUpdateButtonRunsTheActionEachTimeAndLaterCloses) {
    int updates = 0;
    // The lambda holds `updates` by reference, so the counter has to outlive the box's use of the
    // handle.
    auto box = open<app::TipUpdateBox>("TipUpdateBox", app::PopupCallbacks::wrap([&] { ++updates; }));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getName(), app::TipUpdateBox::NODE_NAME);
    EXPECT_FALSE(box->menu->isVisible());
    advance(0.2f);
    EXPECT_EQ(dimOpacity(), app::DEEP_DIM_OPACITY);

    tapButton(*box->updateButton());
    // The second tap shows that the action is not used up by the first: the count goes from 0 to 2
    // and the box is still open.
    tapButton(*box->updateButton());
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(opened<app::TipUpdateBox>("TipUpdateBox"));

    tapButton(*box->laterButton());
    advance(0.2f);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(opened<app::TipUpdateBox>("TipUpdateBox"));
}

TEST_F(PromptsTest, TheForcedUpdateNoticeTakesTheOptionalPromptOffTheStack) {
    // The callback does nothing because only the prompt's presence on the stack matters here.
    ASSERT_TRUE(open<app::TipUpdateBox>("TipUpdateBox", app::PopupCallbacks::wrap([] {})));
    // A forced update: a held notice of type "3" asking for a version far above this one.
    app::UserData::getInstance().addNotifications(Value::list({record({{"id", "9"}, {"type", "3"}, {"extra", "99.0.0"}})}));
    // The notice has to be held by UserData before this call, which is what makes the forced
    // update take effect.
    app::NotificationData::getInstance().showNotice();
    EXPECT_FALSE(opened<app::TipUpdateBox>("TipUpdateBox"));
    const auto& tab = AdministrateFrame::getInstance()->getTab();
    // Looks at the name list as well as the box itself: a name left behind there could make the
    // next open count as a duplicate.
    EXPECT_EQ(std::count(tab.begin(), tab.end(), "TipUpdateBox"), 0);
    EXPECT_TRUE(open<app::TipUpdateBox>("TipUpdateBox", Value())) << "a later prompt is not refused as a second one";
}

TEST_F(PromptsTest, RatingOpensTheStorePageAndIsRememberedAcrossRestarts) {
    auto box = open<app::TipComment>("TipComment");
    ASSERT_TRUE(box);
    advance(0.2f);
    EXPECT_EQ(dimOpacity(), app::DEEP_DIM_OPACITY);
    EXPECT_FALSE(app::TipComment::hasRated());
    // The device's record is compared with its earlier value and not with 0, so requests made
    // before this point do no harm.
    const int before = velk::VelkDevice::getRecord().ratingPageRequests;

    tapButton(*box->rateButton());
    advance(0.2f);
    EXPECT_FALSE(opened<app::TipComment>("TipComment"));
    EXPECT_EQ(velk::VelkDevice::getRecord().ratingPageRequests, before + 1);
    // After the restart the answer has to come from what was stored, not from the box or from
    // state held in memory.
    restartGame();
    EXPECT_TRUE(app::TipComment::hasRated());
}

TEST_F(PromptsTest, DecliningTheRatingChangesNothing) {
    // Both ways of declining run in one game, so the second round also shows that declining once
    // does not keep the box from opening again.
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "close button");
        auto box = open<app::TipComment>("TipComment");
        ASSERT_TRUE(box);
        const int before = velk::VelkDevice::getRecord().ratingPageRequests;
        if (byBackKey) {
            // The box gets 0.3 seconds to finish opening before the back key is sent; the button
            // round taps straight away.
            advance(0.3f);
            backKey();
        } else {
            tapButton(*box->menu);
        }
        advance(0.2f);
        EXPECT_FALSE(opened<app::TipComment>("TipComment"));
        EXPECT_EQ(velk::VelkDevice::getRecord().ratingPageRequests, before);
        EXPECT_FALSE(app::TipComment::hasRated());
    }
}

TEST_F(PromptsTest, TheRetryBoxConfirmsAtOnceOrClosesWithItsCloseFunction) {
    int confirms = 0;
    int closes = 0;
    // The same table opens two boxes in turn, so its handles must still work after the first box
    // has gone.
    Value params = Value::table();
    params.set("onConfirm", app::PopupCallbacks::wrap([&] { ++confirms; }));
    params.set("onCloseFun", app::PopupCallbacks::wrap([&] { ++closes; }));

    auto box = open<app::NetworkConfirmBox>("NetworkConfirmBox", params);
    ASSERT_TRUE(box);
    tapButton(*box->confirmButton());
    // Time is not advanced between the tap and these checks, so confirming has to run its function
    // and remove the box within the tap itself.
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(opened<app::NetworkConfirmBox>("NetworkConfirmBox")) << "gone at once";
    EXPECT_FALSE(AdministrateFrame::getInstance()->getLayer().first);

    box = open<app::NetworkConfirmBox>("NetworkConfirmBox", params);
    tapButton(*box->menu);
    // The close function has already run while the box is still on screen; only the removal waits
    // for the animation.
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(opened<app::NetworkConfirmBox>("NetworkConfirmBox")) << "the closing animation runs";
    advance(0.2f);
    EXPECT_FALSE(opened<app::NetworkConfirmBox>("NetworkConfirmBox"));
    // Still 1 from the first box: closing must not count as confirming.
    EXPECT_EQ(confirms, 1);

    ASSERT_TRUE(open<app::NetworkConfirmBox>("NetworkConfirmBox")) << "both functions are optional";
    advance(0.3f);
    backKey();
    advance(0.2f);
    EXPECT_FALSE(opened<app::NetworkConfirmBox>("NetworkConfirmBox"));
}

TEST_F(PromptsTest, CallbackHandlesSurviveCopiesAndIgnoreWhatIsNoHandle) {
    int calls = 0;
    const Value handle = app::PopupCallbacks::wrap([&] { ++calls; });
    // A copied Value refers to the same wrapped function, so one call through each raises the
    // shared counter to 2.
    const Value copy = handle;
    EXPECT_TRUE(app::PopupCallbacks::call(handle));
    EXPECT_TRUE(app::PopupCallbacks::call(copy));
    EXPECT_EQ(calls, 2);
    // Has the right key but a made-up number, so having the shape of a handle is not enough to be
    // accepted.
    Value forged = Value::table();
    forged.set(app::PopupCallbacks::HANDLE_KEY, 999);
    // Covers nil, a number, a plain string, the forged table and a wrapped null function. `call`
    // reports false for them instead of failing, so callers can pass an optional parameter
    // straight in.
    for (const Value& notOne : {Value(), Value(1), Value("callBack"), forged, app::PopupCallbacks::wrap(nullptr)}) {
        EXPECT_FALSE(app::PopupCallbacks::isCallback(notOne));
        EXPECT_FALSE(app::PopupCallbacks::call(notOne));
    }
    EXPECT_EQ(calls, 2);
}

}  // namespace
