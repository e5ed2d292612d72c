// The small notices: the bad-network wording by result code with its
// fallback, the daily waiting notice that follows the HUD countdown and goes
// when it runs out, the unlock notice's level, and the help box's callback.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/AdministrateFrame.h"
#include "app/GameScreen.h"
#include "app/common/popupview/BadNetwork.h"
#include "app/common/popupview/DailyTipBox.h"
#include "app/common/popupview/DailyTipPanel.h"
#include "app/common/popupview/Gdrp_Terms.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/io/FileUtils.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/engine/Input.h"

using app::AdministrateFrame;
using engine::Value;

namespace {

// A screen whose HUD countdown the test sets by hand. The daily notice finds it through the
// HudCountdownScreen interface once it is attached to the scene, and reads the value again while
// it is open. A test can therefore let time run out by assigning a new countdown instead of
// waiting for it.
class CountdownScreen : public app::GameScreen, public app::HudCountdownScreen {
public:
    [[nodiscard]] std::optional<app::HudCountdown> getHudCountdown() const override { return countdown; }
    // Empty until a test assigns it.
    std::optional<app::HudCountdown> countdown;
};

// Loads the real English string table, so labels can be compared with the texts their keys give.
// Boxes are opened through AdministrateFrame as in the game.
class SmallNoticesTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The search path has to be added before the string table is loaded from it.
        engine::FileUtils::getInstance()->addSearchPath(GAME_SOURCE_DIR);
        // A fatal failure in SetUp keeps the test body from running, so a missing table is
        // reported here and not as a series of wrong texts.
        ASSERT_TRUE(app::Language::loadStringTable(app::Language::STRINGS_EN));
    }
    template <typename T>
    std::shared_ptr<T> open(const std::string& name, const Value& params = {}) {
        // The cast gives null when the frame returns no box or one of another type, so callers
        // assert on the result before using it. Time advances 0.3 seconds either way, which lets
        // the box finish opening.
        auto popup = std::dynamic_pointer_cast<T>(AdministrateFrame::getInstance()->newBox(name, scene, params));
        advance(0.3f);
        return popup;
    }
    static std::string text(const char* key) { return app::Language::getLocalString(key); }
};

TEST_F(SmallNoticesTest, BadNetworkIsWordedAfterItsCodeWithAGenericFallback) {
    struct Case {
        Value params;
        const char* tip;
        const char* title;
        float size;
    };
    // The code may come as a plain number or under `code` in a table. An unlisted number, a code
    // written as a string and nil all fall back to the generic wording. Of these cases only 32104
    // has its own title and the smaller font.
    const Case cases[] = {
        {Value(20002), "RS_CODE_20002", "common_Fail", 32.f},
        {Value::table().set("code", 32104), "RS_CODE_32104", "Unavailable", 25.f},
        {Value(12345), "common_Bad", "common_Fail", 32.f},
        {Value("20002"), "common_Bad", "common_Fail", 32.f},
        {Value(), "common_Bad", "common_Fail", 32.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.toJsonText());
        // Created directly, without the frame, because only the wording is checked.
        auto box = app::BadNetwork::create(c.params);
        EXPECT_EQ(box->tipLabel()->getString(), text(c.tip));
        EXPECT_FLOAT_EQ(box->tipLabel()->getTTFConfig().fontSize, c.size);
        EXPECT_EQ(box->title->getString(), text(c.title));
    }
}

TEST_F(SmallNoticesTest, BadNetworkRunsItsCloseFunctionAfterClosing) {
    auto box = open<app::BadNetwork>(app::BadNetwork::NAME, Value(20002));
    ASSERT_TRUE(box);
    int closed = 0;
    // Set on the open box, as the parameters carry only the result code.
    box->setCloseFunc([&] { ++closed; });
    ASSERT_TRUE(testing_support::tapNode(*box->close));
    advance(0.2f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(AdministrateFrame::getInstance()->hadBox(app::BadNetwork::NAME));
}

TEST_F(SmallNoticesTest, TheWaitingNoticeFollowsTheHudCountdownAndGoesWhenItRunsOut) {
    auto screen = std::make_shared<CountdownScreen>();
    game().attachScreen(scene, screen);
    // Must be in place before the panel opens. The label then shows the HUD's 00:00:02 and not the
    // 00:00:03 passed as the parameter.
    screen->countdown = app::HudCountdown{"00:00:02", 2.0};
    auto panel = open<app::DailyTipPanel>(app::DailyTipPanel::NAME, Value("00:00:03"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->countdownLabel()->getString(), "00:00:02");
    screen->countdown = app::HudCountdown{"00:00:00", 0.0};
    // The panel reads the countdown on a tick and not every frame. After 0.05 seconds it has not
    // yet seen the zero; by 0.15 seconds it has, and removes itself.
    advance(0.05f);
    EXPECT_TRUE(AdministrateFrame::getInstance()->hadBox(app::DailyTipPanel::NAME)) << "between ticks";
    advance(0.1f);
    EXPECT_FALSE(AdministrateFrame::getInstance()->hadBox(app::DailyTipPanel::NAME));
    EXPECT_FALSE(panel->isCounting());
}

TEST_F(SmallNoticesTest, TheWaitingNoticeStopsReadingWhenTheSceneHasNoCountdown) {
    // No countdown screen is attached, so the text passed in stays as it is. The panel must not
    // take the missing countdown for one that has run out, and remains until OK is tapped.
    auto panel = open<app::DailyTipPanel>(app::DailyTipPanel::NAME, Value("00:10:00"));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isCounting()) << "no screen with a HUD countdown";
    EXPECT_EQ(panel->countdownLabel()->getString(), "00:10:00");
    EXPECT_TRUE(AdministrateFrame::getInstance()->hadBox(app::DailyTipPanel::NAME));
    ASSERT_TRUE(testing_support::tapNode(*panel->okButton()->getMenuItem()));
    // No time is advanced after the tap: OK removes this panel at once.
    EXPECT_FALSE(AdministrateFrame::getInstance()->hadBox(app::DailyTipPanel::NAME));
}

TEST_F(SmallNoticesTest, TheUnlockNoticeNamesItsLevel) {
    auto box = open<app::DailyTipBox>(app::DailyTipBox::NAME, Value(24));
    ASSERT_TRUE(box);
    EXPECT_NE(box->textLabel()->getString().find("24"), std::string::npos);
    // Finding 24 alone would not show that the placeholder was replaced, so its absence is checked
    // too.
    EXPECT_EQ(box->textLabel()->getString().find("%d"), std::string::npos);
    // Without a level the text is the one for level 1.
    EXPECT_EQ(app::DailyTipBox::create(Value())->textLabel()->getString(), app::DailyTipBox::unlockText(1));
}

TEST_F(SmallNoticesTest, TheHelpBoxClosesOnOkAndThenCallsBack) {
    auto box = open<app::Gdrp_Terms>(app::Gdrp_Terms::NAME);
    ASSERT_TRUE(box);
    int called = 0;
    box->setCallBack([&] { ++called; });
    ASSERT_TRUE(testing_support::tapNode(*box->okButton()->getMenuItem()));
    // The callback is checked after the closing time has passed, together with the box's removal.
    advance(0.2f);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(AdministrateFrame::getInstance()->hadBox(app::Gdrp_Terms::NAME));
}

}  // namespace
