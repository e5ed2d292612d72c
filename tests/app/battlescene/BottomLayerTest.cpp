// The booster bar: which boosters it shows and unlocks, the order of a tap's
// checks, the shop for a booster with none owned, the board's confirmation
// and the copy of the tapped button over the board's booster strip.
#include "app/battlescene/BottomLayer.h"

#include <gtest/gtest.h>

#include "app/AdministrateFrame.h"
#include "app/battlescene/BattleUI.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/SettingBar.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/nodes/Layer.h"
#include "tests/app/battlescene/LevelSceneTestSupport.h"
#include "tests/support/engine/Input.h"
#include "velk/GameBoard.h"

namespace {

using app::BottomLayer;

class Level : public app::SettingBarHost {
public:
    int steps = 20;
    bool won = false;
    [[nodiscard]] int getStepNumber() const override { return steps; }
    [[nodiscard]] bool isGameWin() const override { return won; }
};

// makeBar builds a whole HUD and hands out its bottom layer. A tap that passes the bar's checks
// reaches the callback, which notes the booster in armed. The board's replies are played by
// sending its messages, and the outcome is read from the labels and the player data.
class BottomLayerTest : public level_test::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        // The shop is replaced by a box that keeps the parameters it was opened with, so a test
        // can read them and call the close callback itself.
        testing_support::registerRecordingBoxes({"ItemShop"});
    }
    /// The player's top level: at 40 both boosters are unlocked.
    static void passUpTo(int level) { app::UserData::getInstance().updateLevelStar(level, 1); }
    std::shared_ptr<BottomLayer> makeBar(int topLevel = 40) {
        // Comes before the bar is built, because the locks are set from the player's progress at
        // that moment. Later progress shows only after updateAll.
        passUpTo(topLevel);
        ui = app::BattleUI::create(record(2), level);
        ui->setUserPropCallback([this](int id) { armed.push_back(id); });
        scene->addChild(ui);
        step(0.f);
        return ui->bottomLayer();
    }
    /// A tap on the booster's button, after the buttons' tap gap.
    void tapBooster(const BottomLayer& bar, int id) {
        // Without the wait a second tap would fall into the gap the buttons keep between taps and
        // be swallowed, and a test that expects silence would pass for the wrong reason.
        advance(0.25f);
        testing_support::tapNode(*bar.button(id)->getMenuItem());
    }
    // Only for an unlocked booster: a locked one has no amount label, and this would then follow a
    // null pointer.
    static std::string count(const BottomLayer& bar, int id) { return bar.itemAmountLabel(id)->getString(); }
    static void own(int id, double n) { app::UserData::getInstance().updateItemAmount(id, n); }

    std::shared_ptr<Level> level = std::make_shared<Level>();
    std::shared_ptr<app::BattleUI> ui;
    // Booster ids in the order the callback received them. An empty list means that no tap got
    // through to the board.
    std::vector<int> armed;
};

TEST_F(BottomLayerTest, TheBarShowsTheRealBoostersPlaceOneLowestWithTheirCountsOrAPlus) {
    own(app::USER_PROP_REFRESH, 2);
    own(app::USER_PROP_SINGLE, 0);
    auto bar = makeBar();
    ASSERT_EQ(bar->menu()->getTag(), BottomLayer::MENU_TAG);
    ASSERT_EQ(bar->menu()->getChildren().size(), 2u);
    auto refresh = bar->button(app::USER_PROP_REFRESH), single = bar->button(app::USER_PROP_SINGLE);
    // The button's name is its place in the bar, counted from the bottom, so place 1 has the
    // smaller y. A locked button carries LOCK_NAME instead.
    EXPECT_EQ(refresh->getName(), "1");
    EXPECT_EQ(single->getName(), "2");
    EXPECT_LT(refresh->getPositionY(), single->getPositionY());
    EXPECT_EQ(count(*bar, app::USER_PROP_REFRESH), "2");
    EXPECT_EQ(count(*bar, app::USER_PROP_SINGLE), "+");
    EXPECT_TRUE(refresh->getMenuItem()->getChildByTag(BottomLayer::BADGE_TAG));
}

TEST_F(BottomLayerTest, BoostersUnlockAtTheirTableLevelAndALockedOneIsSilentButForTheClick) {
    own(app::USER_PROP_SINGLE, 0);
    auto bar = makeBar(5);  // the next level is 6: 1281 unlocks at 7
    auto single = bar->button(app::USER_PROP_SINGLE);
    EXPECT_EQ(single->getName(), BottomLayer::LOCK_NAME);
    EXPECT_FALSE(bar->itemAmountLabel(app::USER_PROP_SINGLE));
    // itemIsLock answers the reverse of what its name suggests: false here while the booster is
    // locked, and true below once it is open.
    EXPECT_FALSE(bar->itemIsLock(app::USER_PROP_SINGLE));
    tapBooster(*bar, app::USER_PROP_SINGLE);
    EXPECT_EQ(soundsOf("common_click"), 1);
    EXPECT_FALSE(app::AdministrateFrame::getInstance()->hadBox("ItemShop"));

    // Level 6 passed makes 7 the next level, which is the unlock level of this booster. The button
    // found earlier is kept and renamed, so the pointer in single stays valid across updateAll.
    passUpTo(6);
    bar->updateAll();
    EXPECT_EQ(single->getName(), "2");
    EXPECT_TRUE(bar->itemIsLock(app::USER_PROP_SINGLE));
}

TEST_F(BottomLayerTest, ABoosterWithNoneOwnedOpensTheShopWhoseCloseShowsTheNewCount) {
    own(app::USER_PROP_SINGLE, 0);
    auto bar = makeBar();
    tapBooster(*bar, app::USER_PROP_SINGLE);
    ASSERT_TRUE(app::AdministrateFrame::getInstance()->hadBox("ItemShop"));
    EXPECT_TRUE(armed.empty());
    auto shop = std::dynamic_pointer_cast<testing_support::RecordingBox>(scene->getChildByName("ItemShop"));
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->params.get("id").asNumber(), app::USER_PROP_SINGLE);
    // The amount changes before the callback runs, as it would after a purchase. The label does
    // not follow the player data by itself; closing the shop is what refreshes it.
    own(app::USER_PROP_SINGLE, 3);  // bought
    EXPECT_TRUE(app::PopupCallbacks::call(shop->params.get("closeCallBack")));
    EXPECT_EQ(count(*bar, app::USER_PROP_SINGLE), "3");
}

TEST_F(BottomLayerTest, AnOwnedBoosterIsArmedAndTrackedAndATapAtNoMovesOrAfterTheWinDoesNothing) {
    own(app::USER_PROP_SINGLE, 2);
    app::UserData::getInstance().setClickLevel(2);
    auto bar = makeBar();
    tapBooster(*bar, app::USER_PROP_SINGLE);
    EXPECT_EQ(armed, std::vector<int>{app::USER_PROP_SINGLE});
    const auto events = trackerEvents("useItem");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["number"], 326);
    // The whole parameter object is compared, so an extra or missing field fails as surely as a
    // wrong value.
    EXPECT_EQ(events[0]["params"], nlohmann::json::parse(R"({"item_id":1281,"item_category":"prop_single","level":2,"site":13})"));
    EXPECT_EQ(count(*bar, app::USER_PROP_SINGLE), "2") << "only the board's confirmation spends it";

    struct Case {
        const char* name;
        int steps;
        bool won;
        bool transforming;
    } const silent[] = {{"no moves left", 0, false, false}, {"the win", 3, true, false}, {"pieces turning", 3, false, true}};
    // Each row sets all three conditions afresh, so exactly one of them blocks the tap. The count
    // in armed stays at the one from the first tap.
    for (const auto& c : silent) {
        SCOPED_TRACE(c.name);
        level->steps = c.steps;
        level->won = c.won;
        app::UserData::getInstance().setIsTransforItem(c.transforming);
        // The first tap has already made its click. Clearing the record lets the zero below speak
        // for this tap alone.
        velk::SoundPlayer::getInstance()->clearRecord();
        tapBooster(*bar, app::USER_PROP_SINGLE);
        EXPECT_EQ(soundsOf("common_click"), 0);
        EXPECT_EQ(armed.size(), 1u);
    }
}

TEST_F(BottomLayerTest, TheBoardsConfirmationSpendsTheBoosterAndRecordsItForTheResult) {
    own(app::USER_PROP_SINGLE, 1);
    // Added before the bar is built: a booster chosen ahead of the level must appear among the
    // used ones, next to those spent during play.
    app::UserData::getInstance().addCurrentPreProp(app::USER_PROP_ADDSTEP);
    auto bar = makeBar();
    const double before = dailyQuest(app::DAILY_QUEST_ID_USE_BATTLE_PROP);
    send("PROP_CONSUME_CANCEL", "1281");
    EXPECT_EQ(app::UserData::getInstance().getItemAmount(app::USER_PROP_SINGLE), 1);
    // One confirmation has several effects together: the stock goes from 1 to 0, the label turns
    // to a plus, the used count and the daily quest each rise by one, and the pending level
    // command receives the same list of used boosters.
    send("PROP_CONSUME_SUCCESS", "1281");
    EXPECT_EQ(app::UserData::getInstance().getItemAmount(app::USER_PROP_SINGLE), 0);
    EXPECT_EQ(count(*bar, app::USER_PROP_SINGLE), "+");
    EXPECT_EQ(bar->getUsePropByID(app::USER_PROP_SINGLE), 1);
    EXPECT_EQ(bar->getUsePropByID(app::USER_PROP_ADDSTEP), 1);
    EXPECT_EQ(dailyQuest(app::DAILY_QUEST_ID_USE_BATTLE_PROP) - before, 1);
    const engine::Value& pending = app::UserData::getInstance().getLevelCommand();
    EXPECT_EQ(pending.get("level").asNumber(), 2);
    EXPECT_EQ(pending.get("prop"), bar->getUseProp());

    // None left, or no button for it: nothing more is spent.
    send("PROP_CONSUME_SUCCESS", "1281");
    EXPECT_EQ(bar->getUsePropByID(app::USER_PROP_SINGLE), 1);
    // This id has no button in the bar, so the message is refused with a log line.
    send("PROP_CONSUME_SUCCESS", "1541");
    EXPECT_TRUE(log.contains("does not show"));
}

TEST_F(BottomLayerTest, TheTappedButtonIsCopiedOverTheBoardsStripAndTheMenuWaitsUntilItGoes) {
    own(app::USER_PROP_SINGLE, 2);
    auto bar = makeBar();
    auto props = engine::Node::create();
    // The strip is built by hand under the names the board uses, since the bar has to find it in
    // the scene by those names. No real board takes part.
    props->setName(velk::GameBoard::PROP_NODE);
    scene->addChild(props);
    auto strip = engine::LayerColor::create({0, 0, 0, 150});
    strip->setName(velk::GameBoard::BOOSTER_OVERLAY_NODE);
    props->addChild(strip);

    tapBooster(*bar, app::USER_PROP_SINGLE);
    EXPECT_TRUE(strip->getChildByName("propPicture"));
    EXPECT_FALSE(bar->isMenuEnabled());
    tapBooster(*bar, app::USER_PROP_SINGLE);
    EXPECT_EQ(armed.size(), 1u) << "the menu takes no tap meanwhile";

    strip->removeFromParent();
    // The menu does not open in the first short step after the strip has gone, only in the second.
    // Merging the two steps would hide that delay.
    advance(0.01f);
    EXPECT_FALSE(bar->isMenuEnabled());
    advance(0.01f);
    EXPECT_TRUE(bar->isMenuEnabled());
}

TEST_F(BottomLayerTest, TheHouseDebugSwitchShowsEveryBoosterUnlockedInTwoColumns) {
    // Set before makeBar, because the set of buttons is chosen while the bar is built. It brings
    // four buttons in place of two, and none of them is locked.
    app::gameState().IsOpenHouseDebug = true;
    auto bar = makeBar();
    EXPECT_EQ(bar->menu()->getChildren().size(), 4u);
    for (int id : {app::USER_PROP_REFRESH, app::USER_PROP_SINGLE, app::USER_PROP_ADDBOMB, app::USER_PROP_COLUMN}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(bar->button(id));
        EXPECT_NE(bar->button(id)->getName(), BottomLayer::LOCK_NAME);
    }
    EXPECT_NE(bar->button(app::USER_PROP_SINGLE)->getPositionX(), bar->button(app::USER_PROP_COLUMN)->getPositionX());
}

TEST_F(BottomLayerTest, APropRewardIsGivenOncePerLevelAndOnlyWithNoneOwned) {
    auto bar = makeBar();
    auto& user = app::UserData::getInstance();
    user.setCurrentLevel(8);
    own(app::USER_PROP_SINGLE, 0);
    EXPECT_EQ(bar->getPropReward(app::USER_PROP_SINGLE), "reward");
    EXPECT_EQ(user.getItemAmount(app::USER_PROP_SINGLE), 1);
    // Two reasons refuse this call: the reward for level 8 has been given, and one booster is now
    // owned. Moving on to level 9 leaves only the second.
    EXPECT_EQ(bar->getPropReward(app::USER_PROP_SINGLE), std::nullopt);
    user.setCurrentLevel(9);
    EXPECT_EQ(bar->getPropReward(app::USER_PROP_SINGLE), std::nullopt) << "one is owned";
    // The level is noted even though the reward was refused, so asking has an effect on the player
    // data whatever the answer is.
    EXPECT_EQ(user.getPropRewardLevel(), 9);
}

}  // namespace
