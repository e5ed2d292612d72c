// The login button, the status panel and the notice: the panel's codes and
// texts, its hold on touches and the back key, the button's states through a
// sign-in against the stand-ins, and the sign-out back to a new title scene.
#include "app/AdministrateFrame.h"
#include "app/LoadingScene.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/language/Language.h"
#include "app/strel/StrelController.h"
#include "app/strel/StrelLoginBtn.h"
#include "app/strel/StrelLoginTip.h"
#include "app/strel/StrelNotice.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "tests/app/strel/StrelTestFixture.h"
#include "tests/support/engine/Input.h"
#include "velk/RODUZIVO.h"

using app::Language;
using app::strel::StrelController;
using app::strel::StrelLoginBtn;
using app::strel::StrelLoginTip;
using engine::Value;

namespace {

// Drives the sign-in button, the status panel and the notice on the fixture's plain scene, with a
// registered device account behind them. A test adds a button, pumps frames until the sign-in
// shows its effect, then reads the widgets, the panel found by name in the running scene, and the
// record velk::RODUZIVO keeps. Buttons go into `scene` while tip() searches the running scene; the
// two are the same until a sign-out opens another scene.
class StrelScreensTest : public testing_support::StrelTest {
protected:
    void SetUp() override {
        StrelTest::SetUp();
        registerDevice();
    }

    // Searched afresh on each call and null once the panel has closed, so comparing it with a kept
    // pointer shows whether the panel was reused.
    std::shared_ptr<StrelLoginTip> tip() const {
        return director->getRunningScene()->getChildByName<StrelLoginTip>(StrelController::TIP_NAME);
    }
    // Counts by parsing each stored JSON text. The event id is compared as a string and the state
    // as a number; below, a completed sign-in leaves state 1 and a cancelled one state 3.
    static int loginRecords(int state) {
        int n = 0;
        for (const auto& text : velk::RODUZIVO::getRecord().records) {
            Value r = Value::parseJson(text).value;
            if (r.get("event_id").asString() == "20003" && r.get("login_state").asNumber() == state) ++n;
        }
        return n;
    }
    /// A tap on the button past the shared tap gap.
    void tap(const std::shared_ptr<app::UIButton>& button) {
        advance(0.3f);
        // A failed ASSERT leaves only this helper: the failure is reported, but the calling test
        // carries on.
        ASSERT_TRUE(button->activate());
    }
    std::shared_ptr<StrelLoginBtn> addButton(bool autoLogin) {
        auto button = StrelLoginBtn::create(autoLogin);
        scene->addChild(button);
        return button;
    }

};

TEST_F(StrelScreensTest, ThePanelShowsEachCodesTextsAndOffersConfirmOnceItEnds) {
    // Every table holds every key the panel, the button and the notice show.
    engine::FileUtils::getInstance()->addSearchPath(GAME_SOURCE_DIR);  // the tables live beside the code
    const std::vector<std::string> keys = {"Strel_Connect",    "Strel_Logout",    "Strel_StartGame",
                                           "StrelNotice_0001", "StrelNotice_0002"};
    for (const char* table : {Language::STRINGS_ZH, Language::STRINGS_ZH_T, Language::STRINGS_EN}) {
        ASSERT_TRUE(Language::loadStringTable(table)) << table;
        std::vector<std::string> all = keys;
        for (int code = 1; code <= 5; ++code) {
            all.push_back("StrelLoginTip_title_0000" + std::to_string(code));
            all.push_back("StrelLoginTip_tips_0000" + std::to_string(code));
        }
        // A text that is missing comes back as its own key, so equality here means a gap in the
        // table named in the message.
        for (const auto& key : all) EXPECT_NE(Language::getLocalString(key), key) << table;
    }
    StrelController::showTip(1);
    auto panel = tip();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->closeMenu->isVisible());
    // Code 1 is shown a second time on purpose: repeating the current code must also keep the same
    // panel.
    for (int code : {1, 2, 3, 4, 5}) {
        StrelController::showTip(code);
        ASSERT_EQ(tip(), panel) << "one panel, found by its name";
        const std::string n = std::to_string(code);
        const std::string title = Language::getLocalString("StrelLoginTip_title_0000" + n);
        const std::string text = Language::getLocalString("StrelLoginTip_tips_0000" + n);
        EXPECT_EQ(panel->title->getString(), title);
        EXPECT_EQ(panel->tip->getString(), text);
        // Code 1 is the state while a sign-in is still running, so it alone offers no confirm
        // button.
        EXPECT_EQ(panel->okMenu->isVisible(), code != 1);
    }
    // Code 5 was shown last and leaves the switch state set. The next test confirms code 3, which
    // has no switch, and stays on its scene.
    EXPECT_TRUE(panel->getSwitchState());
    const engine::Size ok = panel->okMenu->img->getContentSize();
    EXPECT_EQ(panel->okMenu->label->getPosition(), (engine::Vec2{ok.width / 2.f, ok.height / 2.f}))
        << "the caption on its picture's centre";
    // 12 and 11 only show and hide the close button. The title check at the end still finds code
    // 5's text after all three calls.
    panel->changeState(12);
    EXPECT_TRUE(panel->closeMenu->isVisible());
    panel->changeState(11);
    EXPECT_FALSE(panel->closeMenu->isVisible());
    panel->changeState(7);  // unknown: nothing changes
    EXPECT_EQ(panel->title->getString(), Language::getLocalString("StrelLoginTip_title_00005"));
}

TEST_F(StrelScreensTest, ThePanelSwallowsTouchesAndHoldsTheBackKeyUntilConfirmed) {
    int below = 0;
    // Counts the touches that get through to the scene. The same point is tapped with the panel
    // open and again after it closes; the second tap, counted as 1, proves that the first was
    // stopped by the panel.
    testing_support::addTouchCounter(*scene, below);

    StrelController::showTip(3);
    EXPECT_TRUE(record().isStopBack());
    testing_support::tapPoint({30.f, 30.f});
    EXPECT_EQ(below, 0);
    tap(tip()->okMenu);
    EXPECT_EQ(tip(), nullptr);
    EXPECT_FALSE(record().isStopBack());
    EXPECT_EQ(titleScenesMade, 0) << "only a switch leads back to the title";
    testing_support::tapPoint({30.f, 30.f});
    EXPECT_EQ(below, 1);
}

TEST_F(StrelScreensTest, ASignInTurnsTheConnectButtonIntoStartGame) {
    bool started = false;
    auto button = addButton(true);
    // Set before the sign-in ends, so the second button first appears with the start caption
    // instead of the sign-out one.
    button->setCompleteCallback([&] { started = true; });
    ASSERT_TRUE(tip());
    EXPECT_EQ(tip()->title->getString(), Language::getLocalString("StrelLoginTip_title_00001"));
    // The second button does not exist until the sign-in succeeds, hence the null check before
    // asking whether it is visible.
    ASSERT_TRUE(pumpUntil([&] { return button->logoutBtn && button->logoutBtn->isVisible(); }));
    EXPECT_FALSE(button->connectBtn->isVisible());
    EXPECT_EQ(button->logoutBtn->label->getString(), Language::getLocalString("Strel_StartGame"));
    EXPECT_EQ(tip()->title->getString(), Language::getLocalString("StrelLoginTip_title_00002"));
    EXPECT_EQ(loginRecords(1), 1);
    const auto& roles = velk::RODUZIVO::getRecord().roles;
    ASSERT_EQ(roles.size(), 2u);
    // rfind with position 0 can match only at the start of the string, so a result of 0 means the
    // entry begins with this prefix.
    EXPECT_EQ(roles[0].rfind("CreateRole ", 0), 0u);
    EXPECT_EQ(roles[1].rfind("EnterGame ", 0), 0u);
    EXPECT_TRUE(app::network::ServerProxy::hasOnlineLogSchedule());
    // With a complete callback set, this button starts the game; without one, the same button
    // signs out.
    tap(button->logoutBtn);
    EXPECT_TRUE(started);
}

TEST_F(StrelScreensTest, AConnectedSdkShowsTheSecondButtonAtOnce) {
    auto first = addButton(true);
    ASSERT_TRUE(pumpUntil([&] { return first->logoutBtn != nullptr; }));
    // Taken after the first button's sign-in, so a request made by the second button would change
    // the count.
    const int requests = velk::RODUZIVO::getRecord().loginRequests;
    auto button = addButton(true);
    EXPECT_EQ(velk::RODUZIVO::getRecord().loginRequests, requests) << "no sign-in runs";
    // Never built here, unlike after a sign-in, where the connect button exists but is hidden.
    EXPECT_EQ(button->connectBtn, nullptr);
    EXPECT_EQ(button->logoutBtn->label->getString(), Language::getLocalString("Strel_Logout"));
    button->setCompleteCallback([] {});
    EXPECT_EQ(button->logoutBtn->label->getString(), Language::getLocalString("Strel_StartGame"));
}

TEST_F(StrelScreensTest, ACancelShowsState4AndKeepsTheConnectButton) {
    // Must precede the button, because an automatic sign-in begins as soon as the button is made.
    velk::RODUZIVO::setLoginOutcome(velk::RODUZIVO::LoginOutcome::Cancel);
    auto button = addButton(true);
    // Waits on the record, since a cancel creates no second button to wait for.
    ASSERT_TRUE(pumpUntil([&] { return loginRecords(3) == 1; }));
    EXPECT_EQ(tip()->title->getString(), Language::getLocalString("StrelLoginTip_title_00004"));
    EXPECT_TRUE(button->connectBtn->isVisible());
    EXPECT_EQ(button->logoutBtn, nullptr);
}

TEST_F(StrelScreensTest, SigningOutAwayFromTheTitleOpensANewTitleScene) {
    auto first = addButton(true);
    ASSERT_TRUE(pumpUntil([&] { return first->logoutBtn != nullptr; }));
    // Only the recorded scene changes; the running one is still the fixture's. The record is what
    // sends the sign-out to a new title scene.
    record().setCurrentScene(app::LoadingScene::GARDEN_SCENE);
    auto button = addButton(false);  // the contacts page's, without a start action
    tap(button->logoutBtn);
    EXPECT_FALSE(velk::RODUZIVO::isStrelConnected());
    ASSERT_TRUE(pumpUntil([&] { return titleScenesMade == 1; }));
    EXPECT_EQ(record().getCurrentScene(), app::LoadingScene::START_SCENE);

    // On the title scene itself the connect button comes back instead.
    auto onTitle = StrelLoginBtn::create(false);
    director->getRunningScene()->addChild(onTitle);
    EXPECT_TRUE(onTitle->connectBtn->isVisible());
}

TEST_F(StrelScreensTest, TheNoticesButtonCallsItsCallbackAndCloses) {
    int called = 0;
    Value params = Value::table();
    params.set("callback", app::PopupCallbacks::wrap([&] { ++called; }));
    auto box = std::dynamic_pointer_cast<app::strel::StrelNotice>(
        app::AdministrateFrame::getInstance()->newBox(app::strel::StrelNotice::MODULE, scene, params));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->layerOpenOpacity(), 135);
    // Called directly in place of a tap. The box is looked for only after a further second, which
    // gives it time to close.
    box->login();
    EXPECT_EQ(called, 1);
    advance(1.f);
    EXPECT_FALSE(app::AdministrateFrame::getInstance()->hadBox(app::strel::StrelNotice::MODULE));
}

}  // namespace
