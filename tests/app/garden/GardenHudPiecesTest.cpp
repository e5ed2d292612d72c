// The pieces around the HUD that stand switched off or reached by no road:
// the secondary layer, the timed-quest layer and its speed-up, the intro
// scene and the garden entry button.
#include <gtest/gtest.h>

#include "app/LoadingScene.h"
#include "app/common/ui/AvatarBox.h"
#include "app/common/ui/UIButton.h"
#include "app/config/GardenConfig.h"
#include "app/garden/GardenEnterBtn.h"
#include "app/garden/GardenSceneUI.h"
#include "app/garden/OpenningScene.h"
#include "app/garden/TimeQuestUILayer.h"
#include "app/garden/quest/QuestSpeedUp.h"
#include "app/utils/RichTextEx.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/io/HttpClient.h"
#include "engine/nodes/Scale9Sprite.h"
#include "tests/app/garden/GardenHudTestSupport.h"

namespace garden_test {
namespace {

using engine::Value;

// Most pieces here are created with the scene but stay empty, so the tests first check that their
// everyday hooks do nothing and then call the building methods directly.
class GardenHudPiecesTest : public GardenHudTest {
protected:
    /// The fixture chapter with star prices of 12, 15 and 4 and a two-hour timed quest on the map.
    void usePricedQuests(const std::string& saves) {
        // The fixture folder and the save are put in place before plug(). Call this before
        // entering the garden; a test that calls it again must enter again to get a HUD built from
        // the new quests.
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/garden/hud", true);
        writeSave(app::GardenManager::QUEST_SAVE, saves);
        plug();
    }
};

// Without build() the layer has no children and no friends' button, so each hook has to cope with
// missing nodes.
TEST_F(GardenHudPiecesTest, TheSecondaryLayerStandsEmptyAndItsHooksChangeNothing) {
    auto scene = enterAndSettle();
    const auto& layer = scene->getUILayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(&layer->gardenScene(), scene.get());
    EXPECT_EQ(layer->imageName(), app::GardenSceneUI::SHARE_IMAGE);
    layer->setSelectedFriendGardenIdx(1);
    layer->showFriendAvatarPanel();
    layer->hideFriendAvatarPanel();
    layer->hideBtnWhenOpenQuestPanel();
    layer->showBtnWhenCloseQuestPanel();
    layer->moveFriendBtn(true);
    layer->isShowSendBtn(true);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_FALSE(layer->friendListBtn());
}

TEST_F(GardenHudPiecesTest, BuiltTheFriendHeaderShowsTheSelectedFriendsShortNameAndLevel) {
    auto scene = enterAndSettle();
    const auto& layer = scene->getUILayer();
    layer->build();
    // build() makes the header and the friends' button hidden; only the show and move calls below
    // bring them out.
    ASSERT_TRUE(layer->friendAvatarPanel());
    EXPECT_FALSE(layer->friendAvatarPanel()->isVisible());
    EXPECT_FALSE(layer->friendListBtn()->isVisible());
    // This friend has no level on purpose, so the header has to fall back to one.
    Value one = Value::table();
    one.set("accountId", "a-1");
    one.set("name", "Marigold Meadows");
    one.set("avatarImg", "#avatar_2.png");
    app::UserData::getInstance().setFriendsData(Value::list({one}));
    // The selected index counts from 1. With one friend in the list, 2 finds nobody and the header
    // stays hidden, while 1 finds the friend.
    layer->setSelectedFriendGardenIdx(2);  // outside the list
    layer->showFriendAvatarPanel();
    EXPECT_FALSE(layer->friendAvatarPanel()->isVisible());
    layer->setSelectedFriendGardenIdx(1);
    layer->showFriendAvatarPanel();
    EXPECT_TRUE(layer->friendAvatarPanel()->isVisible());
    // A long name is cut to its first five characters plus three dots.
    EXPECT_EQ(layer->friendNickName()->getString(), "Marig...");
    EXPECT_EQ(layer->friendLevelLab()->getString(), "LV.1") << "no level: 1";
    // The friends' button slides out and back.
    layer->moveFriendBtn(true);
    // The slide blocks other operations until it ends, which 0.25 s is enough for. Sliding out
    // leaves the button visible and sliding back hides it at the end.
    EXPECT_FALSE(layer->canDoOperation());
    advance(0.25f);
    EXPECT_TRUE(layer->canDoOperation());
    EXPECT_TRUE(layer->friendListBtn()->isVisible());
    layer->moveFriendBtn(false);
    advance(0.25f);
    EXPECT_FALSE(layer->friendListBtn()->isVisible());
}

// The result is the smaller of 10 and the cheapest startable quest: prices 12, 15 and 12 give 10,
// and a lone price of 4 gives 4.
TEST_F(GardenHudPiecesTest, TheLeastStarPriceOfTheStartableQuestsIsNeverAboveTen) {
    // Startable: the setup (12), the decor (15) and the timed quest (12).
    usePricedQuests(R"({"ch1_shop": {"state": "complete", "step": "step_complete_0", "initStoryPlay": 1},
                        "ch1_sign": {"state": "complete", "initStoryPlay": 1}})");
    auto scene = enterAndSettle();
    EXPECT_EQ(scene->getUILayer()->currentMinNeedStar(), 10);
    // Only the sign (4) is left.
    usePricedQuests(R"({"ch1_setup": {"state": "complete"},
                        "ch1_shop": {"state": "complete", "step": "step_complete_0", "initStoryPlay": 1},
                        "ch1_decor": {"state": "complete", "initStoryPlay": 1},
                        "ch1_timed": {"state": "complete", "initStoryPlay": 1},
                        "ch1_sign": {"state": "init", "initStoryPlay": 1}})");
    // The scene is entered anew, so the price is read from a layer made after the second save was
    // plugged.
    scene = enterAndSettle();
    EXPECT_EQ(scene->getUILayer()->currentMinNeedStar(), 4);
}

// Twenty diamonds an hour is one for every 180 s. 89 s is 0.49 and rounds to 0, so the price is 1;
// 90 s is exactly 0.5 and rounds up, so it is 2; 8100 s is 45, so it is 46. With no time left the
// price is still 1.
TEST_F(GardenHudPiecesTest, SpeedUpPricesAreTwentyDiamondsAnHourRoundedPlusOne) {
    struct Case {
        double left;
        int price;
    } const cases[] = {{0, 1}, {89, 1}, {90, 2}, {30 * 60, 11}, {3600, 21}, {2 * 3600 + 15 * 60, 46}};
    for (const auto& c : cases) EXPECT_EQ(app::QuestSpeedUp::price(c.left), c.price) << c.left;
}

TEST_F(GardenHudPiecesTest, TheTimedQuestLayerStandsOffAndBuiltShowsATimerWithItsPrice) {
    usePricedQuests(R"({"ch1_shop": {"state": "complete", "step": "step_complete_0", "initStoryPlay": 1}})");
    auto scene = enterAndSettle();
    const auto& layer = scene->getTimeQuestUILayer();
    ASSERT_TRUE(layer);
    // Starting the quest records its s_time, from which the remaining time is worked out below.
    garden->updateQuestFinished("ch1_timed", "start", std::nullopt);
    // updateView() and showSpeedConfirmBox() are the switched-off entries: even with a running
    // quest they make no timer, no container and no box. showView() and openSpeedConfirmBox() do
    // the work when called directly.
    layer->updateView({"ch1_timed"}, {});
    layer->showSpeedConfirmBox("ch1_timed", true);
    EXPECT_TRUE(layer->startUI().empty());
    EXPECT_FALSE(layer->pContainer());
    EXPECT_TRUE(boxNames(*scene->getUI()).empty());

    layer->showView({"ch1_timed"}, {});
    ASSERT_EQ(layer->startUI().count("ch1_timed"), 1u);
    const auto& timer = layer->startUI().at("ch1_timed");
    const double started = garden->getQuestById("ch1_timed")->value("s_time", 0.0);
    // The quest lasts 7200 s. The cast drops fractions, so even a few milliseconds since the start
    // turn 02:00:00 into 01:59:59, and both are accepted.
    const std::string shown = app::utils::conversionTime2(static_cast<int64_t>(7200 - (app::utils::now() - started)));
    EXPECT_TRUE(shown == "01:59:59" || shown == "02:00:00") << shown;
    EXPECT_EQ(timer.timeText->getString(), shown);
    // Two hours cost 40 + 1 diamonds. Rounding keeps the price at 41 even when a moment has
    // already passed.
    EXPECT_EQ(timer.goldText->getString(), "41");
    EXPECT_TRUE(timer.timeUI->isVisible());
    // The quest's height on the map is measured down from the top, so it is subtracted from
    // scrollViewHeight to get the node's y.
    EXPECT_EQ(timer.timeUI->getPosition(), engine::Vec2(400.f, app::GardenConfig::scrollViewHeight - 300.f));
    // Its speed-up box hides the timer until it closes.
    layer->openSpeedConfirmBox("ch1_timed", true);
    EXPECT_FALSE(timer.timeUI->isVisible());
    auto box = std::dynamic_pointer_cast<testing_support::RecordingBox>(
        scene->getChildByName(app::TimeQuestUILayer::SPEED_UP_BOX));
    ASSERT_TRUE(box);
    // This is the same item id that doSpeedBuild() puts in its queued change.
    EXPECT_EQ(box->params.get("costId").asString(), "1279");
    // The box only records its parameters, so the test calls the close callback itself; that call
    // is what brings the timer back.
    EXPECT_TRUE(app::PopupCallbacks::call(box->params.get("callback_close")));
    EXPECT_TRUE(timer.timeUI->isVisible());
    app::AdministrateFrame::getInstance()->removeBox(box);
    // Run out: the last figures stay; no longer running: the timer goes.
    step(7300.f);
    // 7300 s is past the 7200 s the quest lasts, so no time is left. The update then keeps the old
    // text instead of showing zero or a negative time.
    layer->updateStartUI("ch1_timed");
    EXPECT_EQ(timer.timeText->getString(), shown);
    // The first list names running quests and the second finished ones. A quest missing from the
    // first loses its timer, and one in the second gets an entry in finishUI().
    layer->showView({}, {"ch1_timed"});
    EXPECT_TRUE(layer->startUI().empty());
    EXPECT_EQ(layer->finishUI().count("ch1_timed"), 1u);
    EXPECT_TRUE(app::TimeQuestUILayer::isInArray({"a", "b"}, "b"));
    EXPECT_FALSE(app::TimeQuestUILayer::isInArray({"a"}, "b"));
}

// The diamonds are taken at once and not given back when the request fails. The spending waits in
// the sync commands, and the quest moves on regardless.
TEST_F(GardenHudPiecesTest, AFailedSpeedUpStillFinishesTheQuestAndQueuesTheChange) {
    usePricedQuests(R"({"ch1_shop": {"state": "complete", "step": "step_complete_0", "initStoryPlay": 1}})");
    auto scene = enterAndSettle();
    garden->updateQuestFinished("ch1_timed", "start", std::nullopt);
    auto& user = app::UserData::getInstance();
    user.setDiamondCoin(100);
    // The length is noted first because entering the garden may already have queued commands; only
    // the growth by one matters.
    const size_t queued = user.getSyncCommands().length();
    scene->getTimeQuestUILayer()->doSpeedBuild(21, "ch1_timed");  // the fake server is offline
    EXPECT_EQ(user.getDiamondCoin(), 79);
    ASSERT_EQ(user.getSyncCommands().length(), queued + 1);
    // The command list counts from 1, so the new entry sits at queued + 1.
    const Value& actions = user.getSyncCommands().get(static_cast<double>(queued + 1)).get("actions");
    ASSERT_EQ(actions.numberMembers().size(), 1u);
    const Value& action = actions.numberMembers().front().second;
    EXPECT_EQ(action.get(1).asString(), "shop/changeItem");
    // Spending is written as a negative change, matching the fall from 100 to 79.
    EXPECT_EQ(action.get(2).get("1279").asNumber(), -21);
    EXPECT_EQ(action.get(3).asString(), "quick_build");
    // The default is an empty string, so this checks only that the quest has left "start", not
    // which state it reached.
    EXPECT_NE(garden->getQuestById("ch1_timed")->value("state", ""), "start") << "the quest went on all the same";
}

TEST_F(GardenHudPiecesTest, TheIntroTalksFourLinesAndAsksForTheGardenElevenSecondsAfterItEnters) {
    // The name is set before the intro is created, so it is there when the second line needs it.
    app::UserData::getInstance().setUserName(Value("A very long gardener name indeed"));
    auto intro = app::OpenningScene::create();
    // cmConfig() holds the lines not yet finished, the one being spoken included: four at the
    // start, three while the second is shown, one during the last and none once the intro is over.
    ASSERT_EQ(intro->cmConfig().size(), 4u);
    director->replaceScene(intro);
    step(0.f);
    ASSERT_TRUE(intro->talkNode()->isVisible());
    const float plainWidth = intro->talkBg()->getContentSize().width;
    EXPECT_GE(plainWidth, app::OpenningScene::BUBBLE_MIN_WIDTH);
    advance(2.05f);
    // The second line greets by name: the long name widens the bubble past its base width.
    EXPECT_EQ(intro->cmConfig().size(), 3u);
    EXPECT_GT(intro->talkBg()->getContentSize().width, app::OpenningScene::BUBBLE_MIN_WIDTH);
    // The clock now stands at 2.05 + 8.8 = 10.85 s, just short of the switch; the next 0.3 s carry
    // it to 11.15 s.
    advance(8.8f);
    EXPECT_EQ(intro->cmConfig().size(), 1u);
    EXPECT_EQ(director->getRunningScene(), intro) << "not before 11 s";
    advance(0.3f);
    EXPECT_TRUE(intro->cmConfig().empty());
    // The garden does not run the moment it is asked for; these seconds let the scene switch
    // finish.
    advance(3.f);
    EXPECT_TRUE(std::dynamic_pointer_cast<app::GardenScene>(director->getRunningScene())) << "the garden";
}

TEST_F(GardenHudPiecesTest, AnIntroLineWithoutTheNameIsShownAsWritten) {
    auto intro = app::OpenningScene::create();
    // The line is replaced before the intro becomes the running scene, because it starts talking
    // on entering. The text holds characters that markup would use, and the bubble staying at its
    // least height shows it still fits there.
    intro->setCommands({{"talk", 5.f, "Hi & <b>"}});
    director->replaceScene(intro);
    step(0.f);
    ASSERT_TRUE(intro->talkLabel());
    EXPECT_FLOAT_EQ(intro->talkBg()->getContentSize().height, app::OpenningScene::BUBBLE_MIN_HEIGHT);
}

TEST_F(GardenHudPiecesTest, TheEntryButtonIgnoresTapsWhileTheLevelStartPanelIsOpen) {
    auto scene = enterAndSettle();
    auto button = app::GardenEnterBtn::create();
    scene->addChild(button);
    EXPECT_EQ(button->node()->getTag(), app::GardenEnterBtn::BASE_TAG);
    EXPECT_EQ(button->heartMenu()->getTag(), app::GardenEnterBtn::BUTTON_TAG);
    // Boxes raised on entry are closed first, so that the level-start panel is what stands in the
    // way of the first tap.
    closeAll(*scene->getUI());
    ASSERT_TRUE(scene->getUI()->goNextLevel());
    button->onTapped();
    advance(1.f);
    EXPECT_EQ(director->getRunningScene(), scene) << "the level-start panel is open";
    closeAll(*scene->getUI());
    // With the panel gone the same call goes through: it sets the open chapter to 1 at once, and
    // the scene changes within the next seconds.
    button->onTapped();
    EXPECT_EQ(garden->getOpenChapterId(), 1);
    advance(3.f);
    EXPECT_NE(director->getRunningScene(), scene);
}

}  // namespace
}  // namespace garden_test
