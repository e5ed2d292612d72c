// The HUD's switched-off controls as they stand, and each built piece behind
// them called directly.
#include <gtest/gtest.h>

#include "app/ModuleRegistry.h"
#include "app/garden/popupview/GardenRewardPanel.h"

#include "app/common/ui/SettingBar.h"
#include "app/common/ui/UIButton.h"
#include "app/data/DailyMissionData.h"
#include "app/garden/popupview/GardenRewardPanel.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/io/HttpClient.h"
#include "tests/app/garden/GardenHudTestSupport.h"

namespace garden_test {
namespace {

using engine::Value;

// The tests enter the garden and then call the HUD's builders by hand, since entering it normally
// leaves these controls unbuilt.
class GardenHudSwitchedOffTest : public GardenHudTest {
protected:
    // Returns a reference into the scene's own HUD, so the scene is kept in the member below; a
    // local pointer would be gone by the time the test used the result.
    app::GardenSceneMapUi& enter() {
        scene = enterAndSettle();
        return *scene->getUI();
    }
    std::shared_ptr<app::GardenScene> scene;
};

TEST_F(GardenHudSwitchedOffTest, NoneOfTheSixControlsStandsAndTheDotForwardersOnlyStoreTheirFlags) {
    setTopLevel(40);  // past every level the controls would wait for
    auto& hud = enter();
    closeAll(hud);
    hud.showDaily();
    hud.checkRaffle();
    hud.checkDailyQuest();
    hud.checkCustomer();
    // The show and check calls above ran at a level high enough for every control, so a null here
    // comes from the switch and not from the player's level.
    for (const auto& control : {hud.btnDaily(), hud.btnRaffle(), hud.btnDailyQuest(), hud.btnCustomer(), hud.mail(),
                                hud.furnitureBtn()})
        EXPECT_FALSE(control);
    EXPECT_FALSE(hud.settingBar());
    EXPECT_FALSE(hud.dailyQuestHolder());
    EXPECT_EQ(hud.rightDownBtnNum(), 0);
    // A timer of -1 is one that is not running; the countdown test below sees the value change
    // when its tick starts and return to -1 when it stops.
    for (int timer : {hud.timers().value, hud.timers().DailyBtnShakeValue, hud.timers().HouseNodeShakeValue,
                      hud.timers().mailBtnValue})
        EXPECT_EQ(timer, -1);

    auto& user = app::UserData::getInstance();
    // The scene's setters write the dots into the user data and need no button to exist.
    // updateMailBtn() then leaves the stored flag as it was.
    scene->setDailyDitVisible(true);
    scene->setMailBtn(true);
    EXPECT_TRUE(user.getdailyBtnDot());
    EXPECT_TRUE(user.getMailDot());
    scene->setMailBtn(false);
    scene->updateMailBtn();
    EXPECT_FALSE(user.getMailDot());
    EXPECT_TRUE(boxNames(hud).empty());
}

TEST_F(GardenHudSwitchedOffTest, TheHouseDebugSwitchBuildsTheRaffleButtonWithoutItsTutorial) {
    // The flag has to be set before entering, because the raffle button is built while the HUD
    // comes up.
    app::gameState().IsOpenHouseDebug = true;
    auto& hud = enter();
    ASSERT_TRUE(hud.btnRaffle());
    closeAll(hud);
    ASSERT_TRUE(hud.btnRaffle()->activate());
    EXPECT_EQ(boxNames(hud), std::vector<std::string>{"RafflePanel"});
    EXPECT_FALSE(hud.showRaffle()) << "no tutorial engine: none starts";
}

TEST_F(GardenHudSwitchedOffTest, TheDigButtonsTapWarnsTipsOrOpensTheMission) {
    auto& hud = enter();
    closeAll(hud);
    hud.createDailyBtn(true, false);
    ASSERT_TRUE(hud.btnDaily());
    ASSERT_TRUE(hud.btnDaily()->activate());
    ASSERT_EQ(boxNames(hud), std::vector<std::string>{"app.common.popupview.DailyTipBox"});
    // The box receives the bare number 24 as its parameter, not a table.
    EXPECT_EQ(boxes(hud).front()->params, Value(24));
    closeAll(hud);
    // The same button now takes another path: with the network reported as unreachable, the tap
    // opens the warning, which gets no parameters.
    engine::HttpClient::setReachabilityOverride(false);
    // Keeps the second tap apart from the first, since the buttons hold a gap between taps.
    advance(0.3f);
    ASSERT_TRUE(hud.btnDaily()->activate());
    EXPECT_EQ(boxNames(hud), std::vector<std::string>{"NetworkWarnning"});
    EXPECT_TRUE(boxes(hud).front()->params.isNil());
}

TEST_F(GardenHudSwitchedOffTest, TheDigCountdownShowsItsLastSecondThenTheNameAgain) {
    auto& hud = enter();
    Value init = Value::table();
    init.set("monday", 2);
    init.set("residueNumber", 1);
    // Both replies are set up before the button is created, because creating it with the second
    // flag on asks the server at once. The fakes answer within the call, so the countdown is
    // already standing on return.
    server->onGetDailyInit = [&](app::ServerReply ok, app::ServerReply) { ok(okReply(init)); };
    server->onGetDailyTaskList = [&](app::ServerReply ok, app::ServerReply) { ok(okReply(Value::table())); };
    hud.createDailyBtn(true, true);
    ASSERT_TRUE(hud.time());
    // The countdown starts from the "monday" value of the reply, here 2 seconds, and not from
    // "residueNumber".
    EXPECT_EQ(hud.dailyNum(), 2);
    EXPECT_TRUE(hud.time()->isVisible());
    EXPECT_FALSE(hud.dailyStr()->isVisible());
    EXPECT_NE(hud.timers().value, -1);
    EXPECT_NE(hud.timers().DailyBtnShakeValue, -1);
    EXPECT_EQ(hud.time()->getString(), app::utils::conversionTime(2));
    // The extra 0.05 s puts the clock just past the first tick. One tick turns 2 into 1, and the
    // next, at about 2 s, hides the time, shows the name and clears the timer.
    advance(1.05f);
    EXPECT_EQ(hud.time()->getString(), app::utils::conversionTime(1)) << "the last second";
    EXPECT_TRUE(hud.time()->isVisible());
    advance(1.f);
    EXPECT_FALSE(hud.time()->isVisible());
    EXPECT_TRUE(hud.dailyStr()->isVisible());
    EXPECT_EQ(hud.timers().value, -1) << "the tick stopped";
    // Leaving the scene graph stops the wiggle too.
    hud.removeFromParent();
    EXPECT_EQ(hud.timers().DailyBtnShakeValue, -1);
}

// The limit lies between two lives and one: with two the call starts no action, with one it starts
// a single action.
TEST_F(GardenHudSwitchedOffTest, TheDigButtonWigglesOnlyAtOneLifeOrNone) {
    auto& hud = enter();
    hud.createDailyBtn(true, false);
    auto& user = app::UserData::getInstance();
    user.setLife(2);
    hud.DailyBtnShake();
    EXPECT_EQ(hud.btnDaily()->getNumberOfRunningActions(), 0u);
    user.setLife(1);
    hud.DailyBtnShake();
    EXPECT_EQ(hud.btnDaily()->getNumberOfRunningActions(), 1u);
    step(0.03f);
    // The wiggle swells to 1.25 almost at once. It must end at scale 1 and rotation 0, or repeated
    // wiggles would leave the button crooked.
    EXPECT_NEAR(hud.btnDaily()->getScale(), 1.25f, 0.01f);
    advance(0.6f);
    EXPECT_NEAR(hud.btnDaily()->getScale(), 1.f, 0.01f);
    EXPECT_NEAR(hud.btnDaily()->getRotation(), 0.f, 0.01f);
}

// The gap is 300 s: a last check 299 s ago still blocks the request and one 301 s ago lets it
// through. A second is left on either side so that the test's own running time does not matter.
TEST_F(GardenHudSwitchedOffTest, AMailCheckWithinFiveMinutesOfTheLastSendsNothing) {
    auto& hud = enter();
    int asked = 0;
    server->onGetRequestLife = [&](app::ServerReply ok, app::ServerReply) {
        ++asked;
        Value data = Value::table();
        data.set("livesRequest", Value::array());
        ok(okReply(data));
    };
    auto& user = app::UserData::getInstance();
    user.updateMailDotTime(app::utils::now() - 299);
    // Builds the mail button even when the check itself is skipped for being too soon.
    hud.showMail();
    ASSERT_TRUE(hud.mail());
    EXPECT_EQ(asked, 0);
    user.updateMailDotTime(app::utils::now() - 301);
    hud.updataMail();
    EXPECT_EQ(asked, 1);
    hud.setMailBtn(true);
    EXPECT_TRUE(hud.mailDot()->isVisible());
    hud.setMailBtn(false);
    EXPECT_FALSE(hud.mailDot()->isVisible());
}

TEST_F(GardenHudSwitchedOffTest, TheOperationsNothingCallsActOnlyOnWhatTheHudHas) {
    auto& hud = enter();
    int went = 0;
    // The callback is handed to the panel, so it has not run yet when the call returns.
    hud.showGardenFixCelebrate([&] { ++went; });
    EXPECT_EQ(went, 0) << "the celebration holds until its continue button";
    EXPECT_TRUE(hud.getChildByName("GardenRewardPanel")) << "on the HUD";
    // With the module removed no panel can be made, and the second call runs its callback at once
    // instead of leaving the caller waiting. The count of 1 is that second callback; the first is
    // still held.
    game().modules().removeNode(app::GardenRewardPanel::MODULE);
    hud.showGardenFixCelebrate([&] { ++went; });
    EXPECT_EQ(went, 1) << "no celebration panel: it goes on";
    // The dot is hidden by hand first, so a visible dot afterwards can only come from
    // updateTaskRemind(), which follows whether any quest has been triggered.
    hud.bookNoteSignDot()->setVisible(false);
    hud.updateTaskRemind();
    EXPECT_EQ(hud.bookNoteSignDot()->isVisible(), !garden->getAllTriggerQuestIds().empty());
    hud.initOldSettingBar();
    ASSERT_TRUE(hud.settingBar());
    EXPECT_EQ(hud.settingBar()->getName(), "SettingBar");
    // The furniture button does not exist yet, so hiding has to skip it and act on the setting bar
    // alone. Once it is built, both calls cover it too.
    hud.hideUIBtns();
    EXPECT_FALSE(hud.settingBar()->isVisible());
    hud.showFurniture();
    ASSERT_TRUE(hud.furnitureBtn());
    hud.showUIBtns();
    EXPECT_TRUE(hud.settingBar()->isVisible() && hud.furnitureBtn()->isVisible());
    hud.hideUIBtns();
    EXPECT_FALSE(hud.furnitureBtn()->isVisible());
}

}  // namespace
}  // namespace garden_test
