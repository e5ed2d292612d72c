// The garden HUD in the fixture garden: its controls and where they lead, the
// popups hiding it, the roof toggle, the notebook's shake and pulse, and the
// story's windows.
#include <gtest/gtest.h>

#include "app/garden/popupview/GardenRewardPanel.h"

#include "app/Game.h"
#include "app/LoadingScene.h"
#include "app/common/ui/TopBarBox.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenSceneUI.h"
#include "app/garden/scene/GardenRoof.h"
#include "app/garden/scene/GardenSceneStory.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Director.h"
#include "engine/nodes/Sprite.h"
#include "tests/app/garden/GardenHudTestSupport.h"
#include "tests/support/engine/Input.h"

namespace garden_test {
namespace {

using engine::Value;

class GardenSceneMapUiTest : public GardenHudTest {};

TEST_F(GardenSceneMapUiTest, TheNextLevelButtonShowsTheNextLevelAndOpensItsStartPanel) {
    // The label shows the top level plus one. Two digits keep full size, while three shrink to
    // 0.77: a top level of 98 gives "99" at 1, and 99 gives "100" at 0.77.
    struct Case {
        int top;
        const char* shown;
        float scale;
    } const cases[] = {{0, "1", 1.f}, {98, "99", 1.f}, {99, "100", 0.77f}, {344, "345", 0.77f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        // Set before entering, because the label is checked on the HUD that this entry builds.
        setTopLevel(c.top);
        auto scene = enterAndSettle();
        auto* hud = scene->getUI();
        ASSERT_TRUE(hud);
        EXPECT_EQ(hud->nextLevelLabel()->getString(), c.shown);
        EXPECT_FLOAT_EQ(hud->nextLevelLabel()->getScale(), c.scale);
        // Clears what the entry may have opened, so that the box checked next is the one
        // `goNextLevel` returns.
        closeAll(*hud);
        auto box = std::dynamic_pointer_cast<testing_support::RecordingBox>(hud->goNextLevel());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->getName(), "ChapterPreparePanel");
        // The panel gets the next level as its single parameter: [99] for a top level of 98.
        EXPECT_EQ(box->params, Value::list({Value(c.top + 1)}));
        closeAll(*hud);
    }
}

TEST_F(GardenSceneMapUiTest, AtTheLastLevelTheNextLevelButtonReloadsTheGarden) {
    setTopLevel(app::MaxMapUnlock);
    auto scene = enterAndSettle();
    auto* hud = scene->getUI();
    EXPECT_EQ(hud->nextLevelLabel()->getString(), "346");
    closeAll(*hud);
    EXPECT_FALSE(hud->goNextLevel());
    EXPECT_TRUE(boxNames(*hud).empty()) << "no level opens";
    // Leaves time for the loading to finish and the new garden to become the running scene.
    advance(3.f);
    auto again = std::dynamic_pointer_cast<app::GardenScene>(director->getRunningScene());
    ASSERT_TRUE(again);
    // `scene` still holds the old garden, so the new one cannot have the same address; that makes
    // this comparison, and the one of the raw HUD pointers below, meaningful.
    EXPECT_NE(again, scene) << "the garden was loaded again";
    ASSERT_TRUE(again->getUI());
    EXPECT_NE(again->getUI(), hud) << "with a HUD of its own";
}

TEST_F(GardenSceneMapUiTest, TapsInTheFirstSecondOrWhileADesignIsChosenDoNothing) {
    // Entered without settling, because the first second, in which the buttons ignore taps, is
    // part of the test.
    auto scene = enterDirectly();
    auto* hud = scene->getUI();
    closeAll(*hud);
    auto tap = [](const std::shared_ptr<app::UIButton>& button) {
        return testing_support::tapNode(*button->getMenuItem());
    };
    tap(hud->bookNoteBtn());
    tap(hud->nextLevelBtn());
    EXPECT_TRUE(boxNames(*hud).empty()) << "the buttons wait a second";
    advance(1.1f);
    garden->setOpenBuilSelectLayer(true);
    tap(hud->nextLevelBtn());
    advance(0.3f);
    tap(hud->bookNoteBtn());
    EXPECT_TRUE(boxNames(*hud).empty()) << "the building-select layer is open";
    // The same button that did nothing a moment ago must now open its panel, which shows that the
    // open layer was what held it back.
    garden->setOpenBuilSelectLayer(false);
    advance(0.3f);
    tap(hud->bookNoteBtn());
    EXPECT_EQ(boxNames(*hud), std::vector<std::string>{"ExtraFunctionPanel"});
    EXPECT_EQ(hud->extraFunctionPanel(), boxes(*hud).front());
    // An open popup hides the next-level button, so it has to go before that button is tapped.
    closeAll(*hud);
    advance(0.3f);
    tap(hud->nextLevelBtn());
    EXPECT_EQ(boxNames(*hud), std::vector<std::string>{"ChapterPreparePanel"});
}

TEST_F(GardenSceneMapUiTest, PopupsHideExactlyTheTablesControlsAndTheLastOneRerunsTheChainWithoutTheSignIn) {
    setTopLevel(3);  // the common sign-in is due
    auto scene = enterAndSettle();
    auto* hud = scene->getUI();
    ASSERT_EQ(boxNames(*hud), std::vector<std::string>{"MixDailySignPanel"}) << "the entry opened the sign-in";
    // The box opened while the HUD entered hid it all the same.
    EXPECT_FALSE(hud->bookNoteBtn()->isVisible());
    EXPECT_FALSE(hud->nextLevelBtn()->isVisible());
    EXPECT_FALSE(hud->topBarBox()->isVisible());
    // The controls have different types; the casts bring them to a common node pointer for one
    // loop.
    for (const engine::Node* stays : {static_cast<engine::Node*>(hud->pocket().get()),
                                      static_cast<engine::Node*>(hud->settingsBtn().get()),
                                      static_cast<engine::Node*>(hud->roofBtn().get()),
                                      static_cast<engine::Node*>(hud->btnMixDailySign().get())})
        EXPECT_TRUE(stays && stays->isVisible());

    // Without the flag nothing changes.
    hud->showBtnWhenClosePopupview(false);
    EXPECT_FALSE(hud->bookNoteBtn()->isVisible());
    // Closing the last box is what brings the three controls back; the call with false just above
    // did not.
    closeAll(*hud);
    EXPECT_TRUE(hud->bookNoteBtn()->isVisible());
    EXPECT_TRUE(hud->nextLevelBtn()->isVisible());
    EXPECT_TRUE(hud->topBarBox()->isVisible());
    // Gives the rerun chain time to open something before the list of boxes is found empty.
    advance(1.f);
    EXPECT_TRUE(boxNames(*hud).empty()) << "the rerun offers no sign-in";
    hud->hideBtnWhenPopupview(false);
    EXPECT_TRUE(hud->bookNoteBtn()->isVisible());
}

TEST_F(GardenSceneMapUiTest, AHiddenTopBarIsRebuiltHiddenWhereItStood) {
    auto scene = enterAndSettle();
    auto* hud = scene->getUI();
    // A shared pointer keeps the old bar alive after it is replaced, so its parent can still be
    // asked for and its address cannot be used again by the new bar.
    auto old = hud->topBarBox();
    old->setVisible(false);
    // An unusual place, so a new bar put at its default position would not pass.
    old->setPosition({12.f, -7.f});
    hud->updateTopBarBox();
    EXPECT_NE(hud->topBarBox(), old);
    EXPECT_FALSE(old->getParent()) << "the old bar went";
    EXPECT_FALSE(hud->topBarBox()->isVisible());
    EXPECT_EQ(hud->topBarBox()->getPosition(), engine::Vec2(12.f, -7.f));
    EXPECT_EQ(hud->topBarBox()->getParent(), hud);
}

TEST_F(GardenSceneMapUiTest, TheRoofToggleTakesTheRoofOverByHand) {
    auto scene = enterAndSettle();
    auto* hud = scene->getUI();
    auto& state = app::gameState();
    ASSERT_FALSE(state.ShowMaskArea);
    ASSERT_TRUE(state.AutoChangeArea);
    // The first press does two things: it ends the automatic change and turns the mask area on,
    // which shows the roof.
    ASSERT_TRUE(hud->roofBtn()->activate());
    EXPECT_FALSE(state.AutoChangeArea);
    EXPECT_TRUE(state.ShowMaskArea);
    EXPECT_EQ(scene->roof().getDecision(), app::GardenRoof::Decision::RoofShown);
    advance(0.3f);
    // The second press turns just the mask area back. The automatic change stays off, so the roof
    // remains under the player's control.
    ASSERT_TRUE(hud->roofBtn()->activate());
    EXPECT_FALSE(state.ShowMaskArea);
    EXPECT_FALSE(state.AutoChangeArea) << "still by hand";
    EXPECT_EQ(scene->roof().getDecision(), app::GardenRoof::Decision::RoofHidden);
}

TEST_F(GardenSceneMapUiTest, TheSettingsIconClaimsOnlyTouchesInsideItInTheOwnGarden) {
    auto scene = enterAndSettle();
    auto* hud = scene->getUI();
    closeAll(*hud);
    const auto icon = hud->settingsBtn();
    // A node's position is given in its parent's space, so the parent does the conversion to the
    // world point a touch carries.
    const engine::Vec2 inside = icon->getParent()->convertToWorldSpace(icon->getPosition());
    EXPECT_FALSE(hud->onSettingsTouch(inside + engine::Vec2(0.f, -200.f)));
    garden->setOpenBuilSelectLayer(true);
    // The same point is refused while the building-select layer is open and accepted once it is
    // closed, so the place of the touch is not the reason.
    EXPECT_FALSE(hud->onSettingsTouch(inside));
    garden->setOpenBuilSelectLayer(false);
    EXPECT_TRUE(boxNames(*hud).empty());
    EXPECT_TRUE(hud->onSettingsTouch(inside));
    EXPECT_EQ(boxNames(*hud), std::vector<std::string>{"app.garden.popupview.SettingPanel"});
}

TEST_F(GardenSceneMapUiTest, TheNotebookShakesOnSeventyOfAHundredAndOneDrawsAndPulsesOnce) {
    auto scene = enterAndSettle();
    auto* hud = scene->getUI();
    // A fixed seed repeats the same draws in every run, so the statistics below cannot fail by
    // chance.
    hud->seedShakeDraws(7);
    int below = 0;
    std::vector<int> seen(101, 0);
    // 20200 draws over 101 values are about 200 for each value, enough for every value to turn up
    // and for the share below the limit to come close to 70/101, about 0.693.
    for (int i = 0; i < 20200; ++i) {
        const int draw = hud->drawShake();
        ASSERT_GE(draw, 0);
        ASSERT_LE(draw, 100);
        // The two range checks before it end the test on a bad draw, so the index stays inside the
        // 101 counters.
        ++seen[static_cast<size_t>(draw)];
        below += draw < app::GardenSceneMapUi::SHAKE_BELOW;
    }
    for (int value = 0; value <= 100; ++value) EXPECT_GT(seen[static_cast<size_t>(value)], 0) << value;
    EXPECT_NEAR(below / 20200.0, 70.0 / 101.0, 0.02);

    // The loop: tagged, the button back where it stood after each shake; a pulse ends it.
    const engine::Vec2 home = hud->bookNoteBtn()->getPosition();
    hud->shakeBookNoteBookBt();
    EXPECT_TRUE(hud->bookNoteBtn()->getActionByTag(app::GardenSceneMapUi::NOTEBOOK_SHAKE_TAG));
    // The shake action is still there after 10.8 seconds, so it repeats by itself.
    advance(2.7f * 4);
    EXPECT_TRUE(hud->bookNoteBtn()->getActionByTag(app::GardenSceneMapUi::NOTEBOOK_SHAKE_TAG));
    // The pulse first removes the shake and puts the button back at `home`; stopping in the middle
    // of a shake would otherwise leave it displaced.
    hud->shakeScaleBookNoteBookBtn();
    EXPECT_FALSE(hud->bookNoteBtn()->getActionByTag(app::GardenSceneMapUi::NOTEBOOK_SHAKE_TAG));
    EXPECT_EQ(hud->bookNoteBtn()->getPosition(), home);
    const auto image = hud->bookNoteBtn()->getMenuItem()->getNormalImage();
    // The pulse scales the button's image, not the button: 1.35 after 0.1 s, 0.8 after 0.25 s and
    // back to 1 after 0.38 s.
    step(0.1f);
    EXPECT_NEAR(image->getScale(), 1.35f, 0.01f);
    step(0.05f);
    step(0.1f);
    EXPECT_NEAR(image->getScale(), 0.8f, 0.01f);
    step(0.05f);
    step(0.08f);
    EXPECT_NEAR(image->getScale(), 1.f, 0.01f);
}

TEST_F(GardenSceneMapUiTest, StoryWindowsContinueAtOnceButTheNewZoneWaitsForItsCelebration) {
    auto scene = enterAndSettle();
    auto* hud = scene->getUI();
    // Counts how often the story was told to go on; comparing it after every call also catches a
    // callback that runs twice.
    int continued = 0;
    hud->callWindows(Value::table(), [&] { ++continued; });
    EXPECT_EQ(continued, 1) << "no name";
    Value other = Value::table();
    other.set("name", "SomethingElse");
    hud->callWindows(other, [&] { ++continued; });
    EXPECT_EQ(continued, 2);
    Value zone = Value::table();
    zone.set("name", "NewZoneUnlocked");
    // With no panel to show, waiting would leave the story stuck, so the callback runs at once.
    game().modules().removeNode(app::GardenRewardPanel::MODULE);
    hud->callWindows(zone, [&] { ++continued; });
    EXPECT_EQ(continued, 3) << "without a celebration panel the story goes on";

    // The recording box keeps its parameters, so the test can look at them and end the celebration
    // itself.
    game().modules().replaceNode(app::GardenRewardPanel::MODULE, [](const Value& params) {
        auto box = testing_support::RecordingBox::create(params);
        box->setName("GardenRewardPanel");
        return box;
    });
    hud->callWindows(zone, [&] { ++continued; });
    EXPECT_EQ(continued, 3) << "the story waits";
    auto panel = std::dynamic_pointer_cast<testing_support::RecordingBox>(scene->getChildByName("GardenRewardPanel"));
    ASSERT_TRUE(panel) << "added to the running scene itself";
    EXPECT_EQ(panel->params.get("id").asString(), "newZone");
    EXPECT_EQ(panel->params.get("rewardId").asString(), "unlock_01");
    // The story goes on through the callback in the panel's parameters; the result tells that
    // there was one to run.
    EXPECT_TRUE(app::PopupCallbacks::call(panel->params.get("callBack")));
    EXPECT_EQ(continued, 4);
}

TEST_F(GardenSceneMapUiTest, AStoryHidesTheHudAndItsEndBringsItBack) {
    auto scene = enterAndSettle();
    auto* hud = scene->getUI();
    // The HUD and the scene's UI layer are hidden separately, so both are checked, here and after
    // the story's end.
    scene->storyScene().hideUIWhenStoryPlayStart();
    EXPECT_FALSE(hud->isVisible());
    EXPECT_FALSE(scene->getUILayer()->isVisible());
    scene->storyScene().showUIWhenStoryPlayEnd();
    EXPECT_TRUE(hud->isVisible());
    EXPECT_TRUE(scene->getUILayer()->isVisible());
    EXPECT_TRUE(hud->bookNoteBtn()->isVisible());
}

TEST_F(GardenSceneMapUiTest, TheQuestPanelHooksHideAndBringBackTheButtonsAndTheTopBar) {
    auto scene = enterAndSettle();
    auto* hud = scene->getUI();
    hud->hideBtnWhenOpenQuestPanel();
    EXPECT_FALSE(hud->bookNoteBtn()->isVisible() || hud->nextLevelBtn()->isVisible());
    EXPECT_TRUE(hud->topBarBox()->isVisible()) << "the top bar is not touched";
    // The quest panel left the top bar visible, so it is hidden by hand to show that the closing
    // message brings it back as well.
    hud->topBarBox()->setVisible(false);
    // The message is handled within the call: the controls are checked right after it, with no
    // time advanced.
    app::MessageCenter::getInstance()->SendMessage("GardenScene", "CloseQuestPanel");
    EXPECT_TRUE(hud->bookNoteBtn()->isVisible() && hud->nextLevelBtn()->isVisible() && hud->topBarBox()->isVisible());
    // "HideBtn" hides them as a popup does; "ShowBtn" passes no flag.
    app::MessageCenter::getInstance()->SendMessage("GardenScene", "HideBtn");
    EXPECT_FALSE(hud->bookNoteBtn()->isVisible() || hud->topBarBox()->isVisible());
    app::MessageCenter::getInstance()->SendMessage("GardenScene", "ShowBtn");
    EXPECT_FALSE(hud->bookNoteBtn()->isVisible());
}

}  // namespace
}  // namespace garden_test
