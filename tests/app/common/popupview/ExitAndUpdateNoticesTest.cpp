// The exit question and the forced-update notice: the back-key roads of the
// scenes that leave the game, leaving through the platform loop, and the
// forced update that the back key closes and the next notice look shows again.
#include <gtest/gtest.h>

#include <memory>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/ModuleRegistry.h"
#include "app/common/popupview/ExitGameTip.h"
#include "app/common/popupview/ForceUpdateBox.h"
#include "app/data/NotificationData.h"
#include "app/data/UserData.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Application.h"
#include "engine/ui/Label.h"
#include "engine/nodes/Layer.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/support/app/ScenesTestSupport.h"
#include "tests/support/engine/Input.h"
#include "velk/GameConfig.h"
#include "velk/RODUZIVO.h"
#include "velk/VelkDevice.h"

using app::AdministrateFrame;
using app::ExitGameTip;
using app::ForceUpdateBox;
using engine::Value;

namespace {

// These tests open popups through AdministrateFrame, press the back key or a button, and read the
// outcome from recorders: the SDK's exits count, the urls handed to the device's launcher and the
// hidden counter of the screen attached to the scene. The two lookup helpers search the scene by
// name on each call, so a null result after a step means the box has left the scene. Box
// animations run as the tests advance the clock, except in the leaving test, where the platform
// loop drives the frames itself.
class TitleScreen : public app::GameScreen {
public:
    void hideButtonsForUpdate() override { ++hidden; }
    int hidden = 0;
};

class ExitAndUpdateNoticesTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // TipBox gets a plain test popup, so the back-key test has an ordinary box to close
        // without building the real one.
        app::ModuleRegistry::getInstance().registerPopup(
            "TipBox", [](const Value& params) { return scenes_test::TestPopup::create(params); });
    }
    std::shared_ptr<ExitGameTip> exitTip() const {
        return std::dynamic_pointer_cast<ExitGameTip>(scene->getChildByName(ExitGameTip::NAME));
    }
    std::shared_ptr<ForceUpdateBox> updateBox() const {
        return std::dynamic_pointer_cast<ForceUpdateBox>(scene->getChildByName(ForceUpdateBox::NAME));
    }
    // Only stores the notice in the user data. The box comes up when a test calls showNotice
    // afterwards.
    static void holdForcedUpdate() {
        Value notice = Value::table();
        notice.set("id", "n-1");
        notice.set("type", "3");
        notice.set("extra", "999.0.0");
        app::UserData::getInstance().addNotifications(Value::list({notice}));
    }
};

// Three presses on the same scene walk down the priorities: an open popup takes the key, then the
// SDK's dialog if it has one, and the game's own question comes last.
TEST_F(ExitAndUpdateNoticesTest, TheBackKeyClosesAPopupFirstThenAsksOrHandsOverToTheSdk) {
    auto* frame = AdministrateFrame::getInstance();
    ASSERT_TRUE(frame->newBox("TipBox", scene));
    ExitGameTip::onSceneKeyback(scene);
    EXPECT_FALSE(frame->hadBox("TipBox"));
    EXPECT_FALSE(exitTip()) << "closing the popup used the key";

    velk::RODUZIVO::setHasExitDialog(true);
    ExitGameTip::onSceneKeyback(scene);
    EXPECT_FALSE(exitTip());
    EXPECT_EQ(velk::RODUZIVO::getRecord().exits, 1) << "the SDK's own exit dialog";

    velk::RODUZIVO::setHasExitDialog(false);
    ExitGameTip::onSceneKeyback(scene);
    ASSERT_TRUE(exitTip());
    // The count is still 1 from the second press, so the third one reached the game's question
    // without calling the SDK again.
    EXPECT_EQ(velk::RODUZIVO::getRecord().exits, 1);
}

TEST_F(ExitAndUpdateNoticesTest, CloseDoesNothingWhileOpeningButStayClosesAtOnce) {
    testing_support::useEnglishTexts();
    ExitGameTip::onSceneKeyback(scene);
    auto tip = exitTip();
    ASSERT_TRUE(tip);
    auto title = std::dynamic_pointer_cast<engine::Label>(tip->bg->getChildByName("title"));
    // The title may sit one level deeper than bg. A direct child wins, otherwise the first match
    // among the children's children is taken, and later matches are ignored.
    for (const auto& child : tip->bg->getChildren())
        if (!title) title = std::dynamic_pointer_cast<engine::Label>(child->getChildByName("title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "Leave the game?")
        << "the question, not the Stay button's caption";
    advance(0.05f);
    // True means the frame took the key, even though the box stays open because its opening
    // animation still runs.
    EXPECT_TRUE(AdministrateFrame::getInstance()->onKeyback());
    tip->onClose();
    advance(0.01f);
    EXPECT_TRUE(AdministrateFrame::getInstance()->hadBox(ExitGameTip::NAME)) << "the open animation runs";

    // About 0.06 s have passed since the box opened, so this tap lands in the same opening phase
    // in which onClose was ignored, and the button still closes the box.
    ASSERT_TRUE(testing_support::tapNode(*tip->stayButton()->getMenuItem()));
    advance(0.2f);
    EXPECT_FALSE(AdministrateFrame::getInstance()->hadBox(ExitGameTip::NAME));
    EXPECT_EQ(velk::RODUZIVO::getRecord().exits, 0);
}

TEST_F(ExitAndUpdateNoticesTest, LeavingSaysGoodbyeToTheSdkAndEndsThePlatformLoop) {
    engine::AppOptions options;
    options.headless = true;
    // Bounds the run: a loop that never quit would end at 600 frames, and the check for fewer than
    // 60 tells that apart from a quit caused by the tap.
    options.frames = 600;
    engine::Application application;
    // Lives outside the start callback because the delayed tap captures it by reference and runs
    // after that callback has returned.
    std::shared_ptr<ExitGameTip> tip;
    EXPECT_EQ(application.run(options,
                              [&] {
                                  ExitGameTip::onSceneKeyback(scene);
                                  tip = exitTip();
                                  // The tap is an action on the scene, so it happens inside the
                                  // running loop, half a second in (30 frames at 60 a second), and
                                  // not while the loop is still starting.
                                  scene->runAction(engine::Sequence::create(
                                      {engine::DelayTime::create(0.5f), engine::CallFunc::create([&] {
                                           // A failure here leaves just this callback, so the loop
                                           // goes on and the test ends at the frame limit.
                                           ASSERT_TRUE(tip);
                                           testing_support::tapNode(*tip->leaveButton()->getMenuItem());
                                       })}));
                              }),
              0);
    EXPECT_EQ(velk::RODUZIVO::getRecord().exits, 1);
    EXPECT_LT(application.getFrameCount(), 60) << "the loop quit after the tap";
}

TEST_F(ExitAndUpdateNoticesTest, TheForcedUpdateSurvivesTheBackKeyAndConfirmOpensTheStore) {
    std::vector<std::string> opened;
    // Records each url instead of opening it, and returns true to report it as launched.
    velk::VelkDevice::setUrlLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    holdForcedUpdate();
    auto& notices = app::NotificationData::getInstance();
    notices.showNotice();
    ASSERT_TRUE(updateBox());
    EXPECT_TRUE(notices.isShow());
    advance(0.3f);
    EXPECT_EQ(AdministrateFrame::getInstance()->getLayer().first->getOpacity(), ForceUpdateBox::LAYER_OPACITY);
    EXPECT_FALSE(updateBox()->menu->isVisible()) << "no close button";

    // The close button is hidden, but the back key is still taken and closes the box.
    EXPECT_TRUE(AdministrateFrame::getInstance()->onKeyback());
    advance(0.3f);
    EXPECT_FALSE(updateBox());
    EXPECT_FALSE(notices.isShow()) << "the shown mark goes with the box";
    EXPECT_TRUE(opened.empty()) << "the back key runs no action";

    // No second notice is added, so a box here proves that closing by the back key left the held
    // one in place.
    notices.showNotice();
    // Holds the box itself, since the lookup gives null once the tap has removed it.
    auto box = updateBox();
    ASSERT_TRUE(box) << "the next look shows it again";
    advance(0.3f);
    ASSERT_TRUE(testing_support::tapNode(*box->confirmButton()->getMenuItem()));
    EXPECT_FALSE(updateBox()) << "removed at once";
    // Comparing with a one-element list also catches a store page opened twice.
    EXPECT_EQ(opened, std::vector<std::string>{app::NotificationData::appStoreUrl()});
    EXPECT_FALSE(notices.isShow());
    // The launcher refers to the local list, so it is unplugged before that list goes out of
    // scope.
    velk::VelkDevice::setUrlLauncher(nullptr);
}

TEST_F(ExitAndUpdateNoticesTest, TheStorePageIsThePlatformsOwn) {
    auto& config = velk::GameConfig::getInstance();
    for (const char* platform : {"android", "ios"}) {
        SCOPED_TRACE(platform);
        // setOverride must give a false value here for the test to go on; a true one stops it.
        ASSERT_FALSE(config.setOverride("platform", platform));
        EXPECT_EQ(app::NotificationData::appStoreUrl(), config.getString(std::string("servers.appStoreUrl.") + platform));
        // Two empty strings would pass the comparison above, so a missing address needs its own
        // check.
        EXPECT_FALSE(app::NotificationData::appStoreUrl().empty());
    }
    // With equal addresses the loop could not tell a platform-aware lookup from one that ignores
    // the platform.
    EXPECT_NE(config.getString("servers.appStoreUrl.android"), config.getString("servers.appStoreUrl.ios"));
}

TEST_F(ExitAndUpdateNoticesTest, OnTheTitleSceneTheNoticeHidesThePlayAndUpdateControls) {
    auto screen = std::make_shared<TitleScreen>();
    game().attachScreen(scene, screen);
    // The attached screen is the same in both halves and only the current scene's name changes, so
    // that name decides whether the controls are hidden.
    app::UserData::getInstance().setCurrentScene("app.garden.GardenScene");
    AdministrateFrame::getInstance()->newBox(ForceUpdateBox::NAME, scene);
    EXPECT_EQ(screen->hidden, 0);
    // Empties both the frame and the scene, so the second box is opened from a clean start and not
    // beside the first.
    AdministrateFrame::getInstance()->clear();
    scene->removeAllChildren();

    app::UserData::getInstance().setCurrentScene(ForceUpdateBox::START_SCENE);
    AdministrateFrame::getInstance()->newBox(ForceUpdateBox::NAME, scene);
    EXPECT_EQ(screen->hidden, 1);
}

}  // namespace
