// The unlock notice: its content by id, the flag set on closing (button or
// back key) before the after-close callback, and its priority 9.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AdministrateFrame.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/popupview/UnlockPanel.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/support/engine/Input.h"

using app::UnlockPanel;
using engine::Value;

namespace {

// Opens the panel through the popup frame rather than creating it directly, so the frame's
// priority rules and back key handling apply as in play.
class UnlockPanelTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The expected titles are literal English strings, so the language has to be fixed before
        // a panel is opened.
        testing_support::useEnglishTexts();
        frame = app::AdministrateFrame::getInstance();
    }
    // Passes the id and the after-close handle as one list, in that order, and waits 0.3 s before
    // handing the panel over. The result is null when the frame refuses the box, so callers assert
    // on it.
    std::shared_ptr<UnlockPanel> open(const Value& id, const Value& afterClose = {}) {
        auto panel = std::dynamic_pointer_cast<UnlockPanel>(
            frame->newBox("UnlockPanel", scene, Value::list({id, afterClose})));
        advance(0.3f);
        return panel;
    }
    static app::UserData& user() { return app::UserData::getInstance(); }
    app::AdministrateFrame* frame = nullptr;
};

TEST_F(UnlockPanelTest, ShowsTheBoostersNameAndTipAndTheMissionWithoutATip) {
    struct Case {
        Value id;
        std::string title;
        bool tip;
        // Height of the picture's position above the middle of the frame: 40 points when a tip
        // needs room below it, 0 when there is none.
        float pictureRise;
        float titleSize;
    };
    const Case cases[] = {
        {Value(1541), "Sunshine Bomb", true, 40.f, 35.f},  // 13 bytes: the smaller size
        {Value(1281), "Trowel", true, 40.f, 45.f},
        {Value("dailyMission"), "Daily Dig", false, 0.f, 45.f},
    };
    for (const auto& c : cases) {
        auto panel = open(c.id);
        ASSERT_TRUE(panel) << c.title;
        EXPECT_EQ(panel->title->getString(), c.title);
        EXPECT_FLOAT_EQ(panel->title->getTTFConfig().fontSize, c.titleSize) << c.title;
        EXPECT_FALSE(panel->menu->isVisible()) << "no close button";
        auto frameNode = panel->bg->getChildByName("frame");
        EXPECT_EQ(frameNode->getChildByName("tip") != nullptr, c.tip) << c.title;
        auto picture = frameNode->getChildByName("picture");
        EXPECT_FLOAT_EQ(picture->getPositionY() - frameNode->getContentSize().height / 2.f, c.pictureRise);
        panel->onClose();
        // Drops the test's own reference and waits out the close, so the next id opens on a scene
        // without the previous panel.
        panel.reset();
        advance(0.2f);
    }
}

// The callback stores the flag's value at the moment it runs. A vector holding a single true
// therefore proves two things: the callback ran once, and the flag was already set by then.
TEST_F(UnlockPanelTest, ClosingSetsTheFlagThenRunsTheCallback) {
    std::vector<bool> flagAtCall;
    const Value handle = app::PopupCallbacks::wrap(
        [&] { flagAtCall.push_back(user().getUnLockSign(Value("dailyMission"))); });
    auto panel = open(Value("dailyMission"), handle);
    ASSERT_TRUE(testing_support::tapNode(*panel->okButton()->getMenuItem()));
    EXPECT_EQ(flagAtCall, std::vector<bool>{true});
    advance(0.2f);
    EXPECT_FALSE(scene->getChildByName("UnlockPanel"));
    EXPECT_TRUE(user().getUnLockSign(Value("dailyMission")));
}

TEST_F(UnlockPanelTest, TheBackKeyClosesItTheSameWay) {
    auto panel = open(Value(1539));
    panel.reset();
    EXPECT_FALSE(user().getUnLockSign(Value(1539)));
    // No time passes between the key and the next check, so the flag must be set when closing
    // starts, not when the panel is gone.
    EXPECT_TRUE(frame->onKeyback());
    EXPECT_TRUE(user().getUnLockSign(Value(1539)));
    EXPECT_TRUE(frame->onKeyback()) << "a second back key while it closes does nothing more";
}

// The refused notice never opened, so it never closed and its flag stays unset. Once the level
// start panel is removed the same id opens, and the notice then blocks the lesser popup in its
// turn.
TEST_F(UnlockPanelTest, IsRefusedUnderALevelStartPanelAndRefusesLesserPopups) {
    testing_support::registerRecordingBoxes({"ChapterPreparePanel", "RankShareBox"});
    ASSERT_TRUE(frame->newBox("ChapterPreparePanel", scene));
    EXPECT_FALSE(frame->newBox("UnlockPanel", scene, Value::list({Value(1281)})));
    EXPECT_FALSE(user().getUnLockSign(Value(1281))) << "the notice comes again at the next check";
    frame->removeBox("ChapterPreparePanel", scene);
    ASSERT_TRUE(open(Value(1281)));
    EXPECT_FALSE(frame->newBox("RankShareBox", scene));
}

}  // namespace
