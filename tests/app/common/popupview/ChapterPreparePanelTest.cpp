// The level-start panel on the fixture level set of tests/fixtures/levels/prepare:
// its level, targets and boosters, the booster ticks and the shop, the life
// jar, the start on the running screen with its delay and its refusals, the
// out-of-lives roads, the closes in and out of the level scene, the tutorial
// hook, the force-touch hint and a level without a record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/guide/GardenGuideLayer.h"
#include "app/guide/GardenGuideManager.h"
#include "app/AdministrateFrame.h"
#include "app/GameScreen.h"
#include "app/LoadingScene.h"
#include "app/common/popupview/ChapterPreparePanel.h"
#include "app/garden/popupview/RefillLivesPanel.h"
#include "app/common/popupview/LevelStartSwitch.h"
#include "app/common/popupview/PocketPanel.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/smallTipBox.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/piggyTowerData.h"
#include "app/data/LogData.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "tests/support/app/BoxTest.h"
#include "tests/support/app/FakeSeams.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/support/engine/Input.h"
#include "velk/GameConfig.h"
#include "velk/GameTracker.h"

using app::ChapterPreparePanel;
using app::UserData;
using engine::Value;
using testing_support::RecordingBox;

namespace {

/// The running screen: counts the starts it is asked for and answers as told.
class StartScreen : public app::GameScreen {
public:
    // Reads the mode at the moment of the call, so a test can see what the panel had set by the
    // time it asked for the battle. The return value is what the panel takes as accepted or
    // refused.
    bool runBattleScene(int level) override {
        levels.push_back(level);
        modes.push_back(app::MapFactory::getInstance()->getMode());
        return accepts;
    }
    bool accepts = true;
    std::vector<int> levels;
    std::vector<std::string> modes;
};

// Opens the panel as a box on the test's scene, with StartScreen attached as the running screen,
// so Play ends in a recorded request and not in a battle. Most checks read the player's data, the
// shared game state and the logs afterwards.
class ChapterPreparePanelTest : public testing_support::BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        // The fixture levels have to be on the search path before the map factory is initialised,
        // so that it works on this set.
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/levels/prepare", true);
        testing_support::useEnglishTexts();
        app::MapFactory::getInstance()->init();
        game().attachScreen(scene, screen);
        // The play button's tutorial stands over the panel on a fresh record; its own test clears it.
        app::GardenGuideManager::getInstance().completeGuide(ChapterPreparePanel::GUIDE_ID);
        frame = app::AdministrateFrame::getInstance();
    }
    void TearDown() override {
        // The captured log is printed only for a failed test, and before the base class takes the
        // game down.
        if (HasFailure())
            for (const auto& line : log.lines()) std::fprintf(stderr, "%s\n", line.c_str());
        BoxTest::TearDown();
    }

    /// A new game on the test's scene, for a case after one that may have left for another scene.
    void startOver() {
        scene->removeAllChildren();
        director->replaceScene(scene);
        step(0.f);
        restartGame();
    }
    static UserData& user() { return UserData::getInstance(); }
    /// `n` lives, the life clock started now (as when the last life was lost), so that the life
    /// bar's countdown does not fill them at once.
    static void setLives(int n) {
        user().setUserMaxLife();
        user().setLife(user().getUserMaxLife());
        // The count is first filled and then lowered, because the drop from the maximum is what
        // starts the life clock.
        user().setLife(n);
    }
    std::shared_ptr<ChapterPreparePanel> openPanel(const Value& params = {}) {
        auto panel = open<ChapterPreparePanel>(ChapterPreparePanel::NAME, params);
        step(0.f);
        return panel;
    }
    static Value levelParam(int level) { return Value::list({Value(level)}); }
    /// Waits out the Play button's entrance and the tap gap, then taps the button.
    void tap(const std::shared_ptr<app::UIButton>& button) {
        // A failed ASSERT leaves only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(button);
        tapButton(*button);
    }
    /// Taps Play once its entrance has played.
    void tapPlay(const std::shared_ptr<ChapterPreparePanel>& panel) {
        // The button is disabled until the delay and both halves of its bump have passed, so an
        // earlier tap would do nothing.
        advance(ChapterPreparePanel::PLAY_SHOW_DELAY_SEC + 2 * ChapterPreparePanel::PLAY_BUMP_SEC);
        tap(panel->playButton());
    }
    // Packs the three flags into one number, in the order cannon, bomb, moves: 101 means cannon
    // and moves are ticked, 10 the bomb alone.
    static int flags() {
        return ChapterPreparePanel::isSelectWaterCannon() * 100 + ChapterPreparePanel::isSelectBomb() * 10 +
               ChapterPreparePanel::isSelectMoves();
    }
    static std::string bubbleText(const ChapterPreparePanel& panel, int id) {
        auto bubble = findBelow(panel.itemButton(id), "countBubble");
        auto label = std::dynamic_pointer_cast<engine::Label>(findBelow(bubble, "count"));
        // The question mark makes a missing label show up in the comparison instead of crashing
        // the test.
        return label ? label->getString() : "?";
    }
    static bool ticked(const ChapterPreparePanel& panel, int id) {
        auto tick = findBelow(panel.itemButton(id), "tick");
        // A booster without a tick node counts as not ticked.
        return tick && tick->isVisible();
    }
    static int userLogsWithCode(double code) {
        int n = 0;
        for (const auto& [key, action] : app::LogData::getInstance().getUserLogEntries().textMembers())
            n += action.get(3).asNumber() == code;
        return n;
    }
    /// The tracker's progressions, "kind day level status" each.
    [[nodiscard]] std::vector<std::string> trackedStarts() const {
        std::vector<std::string> out;
        std::ifstream in(writable(velk::GameTracker::FILE_NAME));
        for (std::string line; std::getline(in, line);) {
            // With exceptions turned off, a line that is not JSON gives a discarded value. That is
            // not an object, so the next line skips it.
            auto json = nlohmann::json::parse(line, nullptr, false);
            if (!json.is_object() || json.value("kind", "") != "trackProgression") continue;
            out.push_back(json.value("progression", "") + " " + json.value("day", "") + " " + json.value("level", "") +
                          " " + std::to_string(json.value("status", 0)));
        }
        return out;
    }
    static std::vector<std::string> queuedCommands() {
        std::vector<std::string> names;
        for (const auto& command : user().getSyncCommandList())
            for (const auto& name : command.commandNames()) names.push_back(name);
        return names;
    }

    engine::LogCapture log;
    std::shared_ptr<StartScreen> screen = std::make_shared<StartScreen>();
    app::AdministrateFrame* frame = nullptr;
};

TEST_F(ChapterPreparePanelTest, TheLevelComesFromTheParameterOrTheLastClick) {
    struct Case {
        const char* what;
        Value params;
        std::string mode;
        int expected;
    };
    // A retry carries no level of its own, so it falls back to the last clicked one, 3 here.
    const Value retry = record({{"isRetry", true}});
    const std::vector<Case> cases = {
        {"a number", Value(2), "normal", 2},
        {"a list", levelParam(1), "normal", 1},
        {"the tower's list", Value::list({Value(1), Value(false)}), "tower", 1},
        {"a retry", retry, "normal", 3},
        {"nothing", Value(), "normal", 3},
        {"nothing in the tower", Value(), "tower", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        user().setClickLevel(3);
        // With no parameter the tower's own last click is used, so it is set to the 1 that case
        // expects. Elsewhere it is 5, a level no case expects, so a panel that read it by mistake
        // would show.
        app::PiggyTowerData::getInstance().setClickLevel(c.params.isNil() ? 1 : 5);
        app::MapFactory::getInstance()->setMapMode(c.mode);
        auto panel = openPanel(c.params);
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->hasRecord());
        EXPECT_EQ(panel->index(), c.expected);
        EXPECT_EQ(panel->params(), c.params);
        EXPECT_EQ(*textBelow(panel, "levelTitle"), "Level " + std::to_string(c.expected));
        EXPECT_EQ(panel->playButton()->label->getString(), c.params.get("isRetry").isTruthy() ? "Retry" : "Play");
        // Opening the panel also moves the map factory to the shown level.
        EXPECT_EQ(app::MapFactory::getInstance()->getLevel(), c.expected);
        // The clicked level is recorded where the mode keeps it.
        const bool inTower = c.mode == "tower";
        // Tower mode leaves the player's clicked level at the 3 set above; the other mode leaves
        // the tower's value alone in the same way.
        EXPECT_EQ(user().getClickLevel(), inTower ? 3 : c.expected);
        EXPECT_EQ(app::PiggyTowerData::getInstance().getClickLevel(), inTower ? c.expected : (c.params.isNil() ? 1 : 5));
        frame->removeBox(panel);
    }
}

TEST_F(ChapterPreparePanelTest, TargetsStandEvenlyOnTheFrame) {
    struct Case {
        int level;
        std::vector<float> xs;
        std::vector<std::string> counts;
    };
    // The positions are centred on 0: two targets stand 180 apart, four stand 130 apart, which
    // gives -195, -65, 65 and 195, and a single one stands in the middle.
    for (const Case& c : {Case{3, {0.f}, {"8"}}, Case{1, {-90.f, 90.f}, {"10", "12"}},
                          Case{2, {-195.f, -65.f, 65.f, 195.f}, {"5", "2", "6", "1"}}}) {
        SCOPED_TRACE(c.level);
        auto panel = openPanel(levelParam(c.level));
        auto row = findBelow(panel, "targets");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->getPosition(), engine::Vec2(panel->nodeSize.width / 2, panel->nodeSize.height / 2 + 125));
        for (size_t i = 0; i < c.xs.size(); ++i) {
            auto target = std::dynamic_pointer_cast<engine::Sprite>(row->getChildByName("target" + std::to_string(i + 1)));
            ASSERT_TRUE(target) << i;
            EXPECT_FLOAT_EQ(target->getPositionX(), c.xs[i]);
            EXPECT_FLOAT_EQ(target->getScale(), ChapterPreparePanel::TARGET_SCALE);
            EXPECT_EQ(*textBelow(target, "count"), c.counts[i]);
        }
        // Asks for one target more than expected, so a surplus one fails the test too.
        EXPECT_FALSE(row->getChildByName("target" + std::to_string(c.xs.size() + 1)));
        if (c.level == 2) {
            // A ball does not share the row's base line but stands BALL_RAISE above it.
            auto ball = row->getChildByName("target2");
            EXPECT_FLOAT_EQ(ball->getPositionY(), ChapterPreparePanel::BALL_RAISE);
            // A target of a kind the panel has no picture for still gets its place and count, with
            // the egg as its image.
            auto unknown = std::dynamic_pointer_cast<engine::Sprite>(row->getChildByName("target4"));
            EXPECT_EQ(unknown->getResourceName(), "#egg.png");
        }
        frame->removeBox(panel);
    }
}

TEST_F(ChapterPreparePanelTest, BoostersUnlockByTheTopLevelAndShowTheirCounts) {
    struct Case {
        int topLevel;
        bool houseDebug;
        std::vector<bool> unlocked;  // water cannon, bomb, moves
    };
    // Only the cannon is owned, which gives both forms of the bubble: a number for an owned
    // booster and a plus for one with none.
    user().updateItemAmount(Value(app::USER_PROP_COLUMN), 2);
    // The order of the cases matters, because a level score once written stays and the top level
    // only rises from 0 through 11 to 31. The debug switch opens all three boosters on a record
    // without any level.
    for (const Case& c : {Case{0, true, {true, true, true}}, Case{0, false, {false, false, false}},
                          Case{11, false, {false, true, false}}, Case{31, false, {true, true, true}}}) {
        SCOPED_TRACE(c.topLevel);
        if (c.topLevel > 0) user().updateLevelScore(c.topLevel, 100);
        app::gameState().IsOpenHouseDebug = c.houseDebug;
        auto panel = openPanel(levelParam(1));
        const std::vector<int> ids = {app::USER_PROP_COLUMN, app::USER_PROP_ADDBOMB, app::USER_PROP_ADDSTEP};
        const std::vector<std::string> images = {"#chapter_propRocket.png", "#chapter_propSunshineBomb.png",
                                                 "#chapter_propAddStep.png"};
        // The ids, images, positions and unlock flags are parallel lists in the order cannon,
        // bomb, moves.
        for (size_t i = 0; i < ids.size(); ++i) {
            auto button = panel->itemButton(ids[i]);
            ASSERT_TRUE(button);
            EXPECT_EQ(button->getName(), std::to_string(ids[i]) + "_1");
            EXPECT_EQ(button->getMenuItem()->getTag(), ids[i]);
            EXPECT_FLOAT_EQ(button->getItemPosition().x, ChapterPreparePanel::THREE_PROPS_X[i]);
            EXPECT_EQ(button->getMenuItem()->getNormalImage()->getResourceName(),
                      c.unlocked[i] ? images[i] : "#chapter_lock.png");
            EXPECT_EQ(findBelow(button, "countBubble")->isVisible(), c.unlocked[i]);
            EXPECT_FALSE(ticked(*panel, ids[i]));
        }
        // The count is written even where the lock hides its bubble, so both checks hold in all
        // the cases.
        EXPECT_EQ(bubbleText(*panel, app::USER_PROP_COLUMN), "2");
        EXPECT_EQ(bubbleText(*panel, app::USER_PROP_ADDSTEP), "+");
        frame->removeBox(panel);
    }
}

TEST_F(ChapterPreparePanelTest, TicksSetTheFlagsWhichOutliveThePanelUntilTheNextAndSpendNothing) {
    // A score on level 31 unlocks all three boosters, and the loop after it makes each of them
    // owned, so a tap ticks the booster instead of opening the shop.
    user().updateLevelScore(31, 100);
    for (int id : {app::USER_PROP_COLUMN, app::USER_PROP_ADDBOMB, app::USER_PROP_ADDSTEP})
        user().updateItemAmount(Value(id), 2);
    bool closed = false;
    Value params = levelParam(1);
    // The level stands in the list part of the parameters and the callback beside it under its
    // name.
    params.set("closeCallBack", app::PopupCallbacks::wrap([&] { closed = true; }));
    auto panel = openPanel(params);

    tap(panel->itemButton(app::USER_PROP_ADDSTEP));
    EXPECT_TRUE(ticked(*panel, app::USER_PROP_ADDSTEP));
    // The tick takes the place of the count bubble, and taking the tick off brings the bubble
    // back.
    EXPECT_FALSE(findBelow(panel->itemButton(app::USER_PROP_ADDSTEP), "countBubble")->isVisible());
    tap(panel->itemButton(app::USER_PROP_COLUMN));
    tap(panel->itemButton(app::USER_PROP_ADDBOMB));
    tap(panel->itemButton(app::USER_PROP_ADDBOMB));  // and off again
    EXPECT_FALSE(ticked(*panel, app::USER_PROP_ADDBOMB));
    EXPECT_TRUE(findBelow(panel->itemButton(app::USER_PROP_ADDBOMB), "countBubble")->isVisible());
    EXPECT_EQ(panel->itemSelects(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(flags(), 101);

    // Set by hand, so that the reset made by the next panel can be seen at the end.
    app::gameState().IS_SELECT_BATTLE_PROP = true;
    panel->onClose();
    // The callback and the removal are checked after the closing has had its time to play.
    advance(0.3f);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(frame->hadBox(ChapterPreparePanel::NAME));
    EXPECT_EQ(flags(), 101) << "the choice outlives the panel";
    // The ticks only mark a choice; nothing is taken from the player's stock here.
    for (int id : {app::USER_PROP_COLUMN, app::USER_PROP_ADDBOMB, app::USER_PROP_ADDSTEP})
        EXPECT_EQ(user().getItemAmount(Value(id)), 2) << id;

    openPanel(levelParam(1));
    EXPECT_EQ(flags(), 0) << "a new panel starts with nothing ticked";
    EXPECT_FALSE(app::gameState().IS_SELECT_BATTLE_PROP);
}

TEST_F(ChapterPreparePanelTest, ALevelWithoutTheBombShowsTwoBoostersAndKeepsTheBombFlagAtZero) {
    user().updateLevelScore(31, 100);
    for (int id : {app::USER_PROP_COLUMN, app::USER_PROP_ADDBOMB, app::USER_PROP_ADDSTEP})
        user().updateItemAmount(Value(id), 1);
    auto panel = openPanel(levelParam(2));
    // Level 2 does not offer the bomb, so there is no button for it even though it is unlocked and
    // owned.
    EXPECT_FALSE(panel->itemButton(app::USER_PROP_ADDBOMB));
    // Two boosters have their own places, 170 apart, and do not keep those they take in a row of
    // three.
    EXPECT_FLOAT_EQ(panel->itemButton(app::USER_PROP_COLUMN)->getItemPosition().x, -65.f);
    EXPECT_FLOAT_EQ(panel->itemButton(app::USER_PROP_ADDSTEP)->getItemPosition().x, 105.f);
    tap(panel->itemButton(app::USER_PROP_COLUMN));
    tap(panel->itemButton(app::USER_PROP_ADDSTEP));
    EXPECT_EQ(flags(), 101);
    // The list keeps its three slots, with the bomb's always false here, so a slot's number means
    // the same booster on every level.
    EXPECT_EQ(panel->itemSelects(), (std::vector<bool>{true, false, true}));
}

TEST_F(ChapterPreparePanelTest, AnUnownedBoosterOpensTheShopAndALockedOneDoesNothing) {
    user().updateLevelScore(11, 100);  // the bomb unlocked, the moves locked
    auto panel = openPanel(levelParam(1));

    testing_support::registerRecordingBoxes({"ItemShop"});
    tap(panel->itemButton(app::USER_PROP_ADDSTEP));  // locked
    // The tab still holds only the panel: a locked booster leads neither to a tick nor to the
    // shop.
    EXPECT_EQ(frame->getTab(), std::vector<std::string>{ChapterPreparePanel::NAME});

    tap(panel->itemButton(app::USER_PROP_ADDBOMB));
    auto shop = opened<RecordingBox>("ItemShop");
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->params.get("id").asNumber(), app::USER_PROP_ADDBOMB);
    // Buys on the shop's behalf, since the recording box only keeps its parameters. The panel
    // learns the new count when the callback runs.
    user().updateItemAmount(Value(app::USER_PROP_ADDBOMB), 3);
    shop->onClose();
    advance(0.3f);
    EXPECT_TRUE(app::PopupCallbacks::call(shop->params.get("closeCallBack")));  // what the shop runs as it closes
    EXPECT_EQ(bubbleText(*panel, app::USER_PROP_ADDBOMB), "3");
    EXPECT_FALSE(ticked(*panel, app::USER_PROP_ADDBOMB)) << "buying selects nothing";
    EXPECT_EQ(flags(), 0);
    // Now that the booster is owned, the same tap ticks it, and 10 stands for the bomb alone.
    tap(panel->itemButton(app::USER_PROP_ADDBOMB));
    EXPECT_EQ(flags(), 10);
}

TEST_F(ChapterPreparePanelTest, PlayTakesALifeAndStartsTheLevelAfterTheDelayOnce) {
    setLives(4);
    auto panel = openPanel(levelParam(1));
    EXPECT_FALSE(panel->playButton()->isEnabled()) << "enabled once its entrance has played";
    advance(ChapterPreparePanel::PLAY_SHOW_DELAY_SEC + 2 * ChapterPreparePanel::PLAY_BUMP_SEC + 0.02f);
    EXPECT_TRUE(panel->playButton()->isEnabled());
    EXPECT_EQ(panel->playButton()->getMenuItem()->getOpacity(), 255);

    tapPlay(panel);
    testing_support::tapNode(*panel->playButton()->getMenuItem());  // at once: dropped by the tap gap
    EXPECT_TRUE(panel->isPlaying());
    EXPECT_EQ(userLogsWithCode(8003), 1) << "the dot goes at once";
    // The log entry is written with the tap, but the life is taken only when the start delay is
    // over.
    EXPECT_EQ(user().getLife(), 4);
    // Half a delay and then a whole one make one and a half, so a second start counted from the
    // middle would have had time to fire as well.
    advance(ChapterPreparePanel::START_DELAY_SEC / 2);
    panel->playBackBack();  // a second start while one is under way (the tutorial's step)
    advance(ChapterPreparePanel::START_DELAY_SEC);
    EXPECT_EQ(screen->levels, std::vector<int>{1});
    EXPECT_EQ(user().getLife(), 3);
    // Marks that this level has cost a life, which tells an accepted start from a refused one; the
    // refusal test below finds it false.
    EXPECT_TRUE(app::gameState().lifeSpentForLevel);
    EXPECT_EQ(user().getDailyQuestData(app::DAILY_QUEST_ID_ENTER_LEVEL_5_TIMES), 1);
    EXPECT_EQ(userLogsWithCode(8003), 1);
    EXPECT_EQ(trackedStarts(), std::vector<std::string>{"game Day1 1 1"});
    // An accepted start keeps the panel in its playing state, so a later tap, well past the tap
    // gap, asks for nothing more.
    tapPlay(panel);
    advance(1.f);
    EXPECT_EQ(screen->levels, std::vector<int>{1}) << "the switch is under way";
}

TEST_F(ChapterPreparePanelTest, ARefusedStartGivesTheLifeBack) {
    setLives(2);
    screen->accepts = false;
    auto panel = openPanel(levelParam(1));
    tapPlay(panel);
    advance(ChapterPreparePanel::START_DELAY_SEC + 0.05f);
    EXPECT_EQ(screen->levels, std::vector<int>{1});
    // The count is back at 2 after the refusal, and isPlaying is cleared so that the panel can be
    // used again.
    EXPECT_EQ(user().getLife(), 2);
    EXPECT_FALSE(app::gameState().lifeSpentForLevel);
    EXPECT_FALSE(panel->isPlaying());
    screen->accepts = true;
    tapPlay(panel);
    advance(ChapterPreparePanel::START_DELAY_SEC + 0.05f);
    // Both requests reached the screen, but only the accepted one cost a life: 2 becomes 1.
    EXPECT_EQ(screen->levels, (std::vector<int>{1, 1}));
    EXPECT_EQ(user().getLife(), 1);
}

TEST_F(ChapterPreparePanelTest, OutOfLivesTheBigJarIsOfferedAndUsedBeforeTheStart) {
    setLives(0);
    user().updateItemAmount(Value(app::USER_PROP_HP_JAR_BIG), 1);
    user().updateItemAmount(Value(app::USER_PROP_HP_JAR_SMALL), 2);
    auto panel = openPanel(levelParam(1));
    // The big jar goes first although two small ones are owned as well.
    ASSERT_EQ(panel->offeredJar(), app::USER_PROP_HP_JAR_BIG);
    EXPECT_EQ(*textBelow(panel->playButton(), "jarLives"), "+3");
    EXPECT_EQ(*textBelow(panel->playButton(), "jarText"), "Use");

    tapPlay(panel);
    // The jar is emptied with the tap itself, 0 + 3 = 3, before the delay runs. The start then
    // takes its life from these, which leaves 2.
    EXPECT_EQ(user().getLife(), 3);
    EXPECT_EQ(user().getItemAmount(Value(app::USER_PROP_HP_JAR_BIG)), 0);
    EXPECT_EQ(user().getItemAmount(Value(app::USER_PROP_HP_JAR_SMALL)), 2);
    EXPECT_EQ(queuedCommands(), std::vector<std::string>{"Items/AddLife"});
    // The queued action names the jar in its second field, so the server is told which of the two
    // was used.
    EXPECT_EQ(user().getSyncCommandList().front().actions.numberMembers().front().second.get(2).asNumber(),
              app::USER_PROP_HP_JAR_BIG);
    // With lives in hand the offer is gone and the button is a plain Play button again.
    EXPECT_FALSE(findBelow(panel->playButton(), "jarCover"));
    advance(ChapterPreparePanel::START_DELAY_SEC + 0.05f);
    EXPECT_EQ(user().getLife(), 2);
    EXPECT_EQ(screen->levels, std::vector<int>{1});
}

TEST_F(ChapterPreparePanelTest, OutOfLivesWithoutAJar) {
    struct Case {
        const char* what;
        bool unlimited;
        bool noAccount;
        bool refillRegistered;
        bool starts;
        const char* popup;  // opened over or in place of the panel
    };
    // Unlimited time starts the level with 0 lives. Otherwise an account leads to the refill box
    // and no account to the network warning. The last case repeats the refill road with the game's
    // real box; its popup text only selects the branch below.
    const std::vector<Case> cases = {
        {"unlimited time", true, false, true, true, nullptr},
        {"with an account", false, false, true, false, "RefillLivesPanel"},
        {"without an account", false, true, true, false, "NetworkWarnning"},
        {"the game's refill box", false, false, false, false, "app.garden.popupview.RefillLivesPanel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        // startOver has replaced the game, so the screen, the level set and the frame pointer are
        // renewed before the panel opens.
        game().attachScreen(scene, screen);
        app::MapFactory::getInstance()->init();
        testing_support::registerRecordingBoxes({"NetworkWarnning"});
        // Without this registration the same box name leads to the game's real RefillLivesPanel.
        if (c.refillRegistered) testing_support::registerRecordingBoxes({"RefillLivesPanel"});
        screen->levels.clear();
        frame = app::AdministrateFrame::getInstance();
        setLives(0);
        user().setNoGameAccountMode(c.noAccount);
        if (c.unlimited) user().startUnlimitTimeTick(3000);
        auto panel = openPanel(levelParam(1));
        EXPECT_FALSE(panel->offeredJar());
        log.clear();
        tapPlay(panel);
        advance(ChapterPreparePanel::START_DELAY_SEC + 0.05f);
        EXPECT_EQ(screen->levels.size(), c.starts ? 1u : 0u);
        // Holds for the case that starts as well: unlimited time takes no life, so the count
        // neither drops below 0 nor rises.
        EXPECT_EQ(user().getLife(), 0);
        // The entry belongs to a start, so a tap that ends in a popup writes none.
        EXPECT_EQ(userLogsWithCode(8003), c.starts ? 1 : 0);
        const std::string popup = c.popup ? c.popup : "";
        if (popup == "RefillLivesPanel") {
            auto refill = opened<RecordingBox>(popup);
            ASSERT_TRUE(refill);
            EXPECT_FALSE(frame->hadBox(ChapterPreparePanel::NAME)) << "replaced";
            // The refill box is given the panel's name and its original parameters. When it
            // closes, it uses them to open the panel again on the same level.
            EXPECT_EQ(refill->closeParams, Value::list({Value::list({Value(ChapterPreparePanel::NAME), levelParam(1)})}));
            refill->onClose();
            advance(0.3f);
            auto again = opened<ChapterPreparePanel>(ChapterPreparePanel::NAME);
            ASSERT_TRUE(again) << "closing the refill brings the panel back";
            EXPECT_EQ(again->index(), 1);
        } else if (popup == "NetworkWarnning") {
            auto warning = opened<RecordingBox>(popup);
            ASSERT_TRUE(warning);
            EXPECT_EQ(warning->params.get("errCode").asNumber(), 1);
            // Unlike the refill box, the warning stands over the panel and does not replace it.
            EXPECT_TRUE(frame->hadBox(ChapterPreparePanel::NAME));
        } else if (!popup.empty()) {
            auto refill = opened<app::RefillLivesPanel>("RefillLivesPanel");
            ASSERT_TRUE(refill);
            EXPECT_EQ(refill->closeParams, Value::list({Value::list({Value(ChapterPreparePanel::NAME), levelParam(1)})}));
        }
    }
}

TEST_F(ChapterPreparePanelTest, AnAlbumLevelShowsTheCurrentModesRecordAndSwitchesOnlyAtPlay) {
    // {isAlbum = true, level}: the level stands first in the list.
    Value params = Value::list({Value(1)});
    params.set("isAlbum", true);
    auto panel = openPanel(params);
    // Opening leaves the mode alone; isAlbum only takes effect at Play, so a panel closed again
    // has changed no mode.
    EXPECT_EQ(app::MapFactory::getInstance()->getMode(), "normal");
    EXPECT_TRUE(findBelow(panel, "target2")) << "the normal level's two targets, not the album's three";
    EXPECT_FALSE(findBelow(panel, "target3"));
    tapPlay(panel);
    advance(ChapterPreparePanel::START_DELAY_SEC + 0.05f);
    // The screen noted the mode during its own call, so the switch to the album comes before the
    // battle is asked for.
    EXPECT_EQ(screen->modes, std::vector<std::string>{"album"});
    EXPECT_EQ(app::MapFactory::getInstance()->getLevel(), 1);
}

TEST_F(ChapterPreparePanelTest, ClosingInTheLevelSceneLeavesForTheGardenOrTheTower) {
    struct Case {
        const char* what;
        std::string mode;
        std::string scene;
        Value args;
    };
    // The normal return carries only isNormalWin = false, the album adds popAlbum and its level,
    // and the tower gets two plain numbers instead of a table.
    Value normal = Value::table();
    normal.set("isNormalWin", false);
    Value album = normal;
    album.set("popAlbum", true);
    album.set("level", 1);
    const std::vector<Case> cases = {
        {"normal", "normal", app::LoadingScene::GARDEN_SCENE, Value::list({normal})},
        {"album", "album", app::LoadingScene::GARDEN_SCENE, Value::list({album})},
        {"tower", "tower", ChapterPreparePanel::TOWER_SCENE, Value::list({Value(0), Value(1)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        engine::Value built;
        app::LoadingScene::setSceneProfiles({{app::LoadingScene::GARDEN_SCENE, {}}, {ChapterPreparePanel::TOWER_SCENE, {}}});
        // Both destinations get a factory that notes its name and arguments, so one comparison
        // shows where the panel left for and with what.
        for (const std::string name : {app::LoadingScene::GARDEN_SCENE, ChapterPreparePanel::TOWER_SCENE})
            game().modules().replaceScene(name, [&built, name](const Value& args) {
                built = Value::list({Value(name), args});
                return engine::Scene::create();
            });
        app::MapFactory::getInstance()->init(std::nullopt, c.mode);
        app::PiggyTowerData::getInstance().setClickLevel(1);
        user().setClickLevel(1);
        // The current scene decides what closing means. In the level scene the panel leaves for
        // another scene; elsewhere it just closes and runs its callback.
        user().setCurrentScene(app::LoadingScene::BATTLE_SCENE);
        bool called = false;
        Value params = record({{"isRetry", true}});
        params.set("closeCallBack", app::PopupCallbacks::wrap([&] { called = true; }));
        auto panel = open<ChapterPreparePanel>(ChapterPreparePanel::NAME, params);
        ASSERT_TRUE(panel);
        step(0.f);
        EXPECT_TRUE(backKey());
        EXPECT_TRUE(backKey());  // once is enough: one switch
        advance(ChapterPreparePanel::LEAVE_DELAY_SEC / 2);
        // The panel stays registered during the delay and goes with its scene, so the level behind
        // it is not open to taps in between.
        EXPECT_TRUE(app::AdministrateFrame::getInstance()->hadBox(ChapterPreparePanel::NAME)) << "not closed itself";
        // Long enough for the leave delay and the scene switch after it.
        advance(3.f);
        EXPECT_EQ(built, Value::list({Value(c.scene), c.args}));
        // The opener's callback is skipped on this road, because the scene it would return to is
        // being left.
        EXPECT_FALSE(called);
        // Leaving resets the album's mode to normal, while the tower keeps its own.
        EXPECT_EQ(app::MapFactory::getInstance()->getMode(), c.mode == "tower" ? "tower" : "normal");
    }
}

TEST_F(ChapterPreparePanelTest, TheTutorialHookPointsAtPlayAndItsStepStarts) {
    auto panel = openPanel(levelParam(1));
    auto& guides = app::GardenGuideManager::getInstance();
    EXPECT_FALSE(guides.getCurrentGuideLayer()) << "done: not shown";
    frame->removeBox(panel);

    // Takes back the completion that SetUp recorded, so the next panel finds its tutorial still to
    // do.
    user().setGuideSign(Value(ChapterPreparePanel::GUIDE_ID), false);
    // As in the garden, the panel stands on the HUD, below the tutorial on the scene.
    auto hud = engine::Node::create();
    scene->addChild(hud);
    panel = std::dynamic_pointer_cast<ChapterPreparePanel>(frame->newBox(ChapterPreparePanel::NAME, hud, levelParam(1)));
    step(0.f);
    ASSERT_TRUE(panel);
    auto shown = guides.getCurrentGuideLayer();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->tag(), ChapterPreparePanel::GUIDE_ID);
    auto item = panel->playButton()->getMenuItem();
    // The button's centre is taken in world coordinates, because the tutorial layer and the button
    // have different parents.
    const engine::Vec2 centre =
        item->convertToWorldSpace({item->getContentSize().width / 2, item->getContentSize().height / 2});
    const auto hole = shown->holeRect();
    ASSERT_TRUE(hole);
    EXPECT_FLOAT_EQ(hole->origin.x + hole->size.width / 2, centre.x);
    EXPECT_FLOAT_EQ(hole->origin.y + hole->size.height / 2, centre.y);
    advance(0.3f);  // its layer delay
    testing_support::tapPoint(centre);
    // One tap through the hole does two things: it completes the tutorial's sign and starts the
    // level by the same road as the Play button.
    EXPECT_TRUE(user().getGuideSign(Value(ChapterPreparePanel::GUIDE_ID)));
    advance(ChapterPreparePanel::START_DELAY_SEC + 0.05f);
    EXPECT_EQ(screen->levels, std::vector<int>{1}) << "the tutorial's tap plays the level";
}

TEST_F(ChapterPreparePanelTest, AHardPressOnAnUnlockedBoosterShowsItsHintOnIos) {
    struct Case {
        const char* platform;
        float force;
        int id;
        bool shows;
    };
    user().updateLevelScore(11, 100);  // the bomb unlocked only
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // 6 is the lowest force that shows the hint and 5.9 just misses it. The other two cases press
    // much harder but fail on the platform or on the locked booster.
    for (const Case& c : {Case{"ios", 6.f, app::USER_PROP_ADDBOMB, true}, Case{"ios", 5.9f, app::USER_PROP_ADDBOMB, false},
                          Case{"android", 9.f, app::USER_PROP_ADDBOMB, false}, Case{"ios", 9.f, app::USER_PROP_ADDSTEP, false}}) {
        SCOPED_TRACE(std::string(c.platform) + " " + std::to_string(c.force) + " " + std::to_string(c.id));
        // setOverride answers with something true on failure, hence the inverted check.
        ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("platform", c.platform));
        auto panel = openPanel(levelParam(1));
        auto item = panel->itemButton(c.id)->getMenuItem();
        const engine::Vec2 at = item->convertToWorldSpace({10, 10});
        // The touch begins lightly and hardens without moving, as a hard press does; the hint
        // comes from the move events and their force.
        dispatcher->handleTouchBegan(0, at, 1.f);
        dispatcher->handleTouchMoved(0, at, c.force);
        dispatcher->handleTouchMoved(0, at, c.force);  // pressing on shows no second one
        auto hint = panel->shownHint();
        EXPECT_EQ(hint != nullptr, c.shows);
        int hints = 0;
        // Counts the children by name, because shownHint alone would not reveal a second hint
        // lying on the first.
        for (const auto& child : panel->bg->getChildren()) hints += child->getName() == "hint";
        EXPECT_EQ(hints, c.shows ? 1 : 0);
        if (hint) {
            EXPECT_EQ(hint->getParent(), panel->bg.get());
            // The hint hangs on the background and the item on its own parent, so both positions
            // are compared in world space.
            const engine::Vec2 expected =
                item->getParent()->convertToWorldSpace(item->getPosition()) + ChapterPreparePanel::HINT_OFFSET;
            const engine::Vec2 world = panel->bg->convertToWorldSpace(hint->getPosition());
            EXPECT_NEAR(world.x, expected.x, 0.01);
            EXPECT_NEAR(world.y, expected.y, 0.01);
        }
        // Lifting the finger starts the hint's closing, which takes ANIMATION_SEC. The local
        // pointer keeps the node alive, so that its missing parent can be checked afterwards.
        dispatcher->handleTouchEnded(0, at, 1.f);
        advance(app::smallTipBox::ANIMATION_SEC + 0.05f);
        EXPECT_FALSE(panel->shownHint());
        if (hint) {
            EXPECT_EQ(hint->getParent(), nullptr) << "its closing removes it";
        }
        frame->removeBox(panel);
    }
}

TEST_F(ChapterPreparePanelTest, ALevelWithoutARecordClosesAtOnceAndTheOpenerComesBack) {
    // The pocket opens the level after the top one: 346 has no file.
    user().updateLevelScore(345, 100);
    // A value of its own, so that the check below can tell that the failed opening did not record
    // level 346 as clicked.
    user().setClickLevel(7);
    user().updateItemAmount(Value(app::USER_PROP_ADDSTEP), 1);
    setLives(3);
    auto pocket = open<app::PocketPanel>(app::PocketPanel::NAME);
    advance(0.3f);
    const auto& entries = pocket->entries(app::PocketPanel::Tab::Props);
    // Looks the entry up by its id, so the test does not depend on the order in which the pocket
    // lists its items.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == app::USER_PROP_ADDSTEP) pocket->selectEntry(i);
    // The pocket hides and opens the panel for level 346. The panel finds no record, logs the
    // level and closes again, and its closeCallBack brings the pocket back. Lives, clicked level,
    // tutorial and log must all be as before.
    pocket->runAction();
    EXPECT_TRUE(log.contains("346"));
    advance(0.3f);
    EXPECT_TRUE(pocket->isVisible()) << "its closeCallBack showed the pocket again";
    EXPECT_EQ(frame->getTab(), std::vector<std::string>{app::PocketPanel::NAME});
    EXPECT_EQ(user().getClickLevel(), 7);
    EXPECT_EQ(user().getLife(), 3);
    EXPECT_EQ(app::MapFactory::getInstance()->getLevel(), 1) << "the locator is left as it was";
    EXPECT_FALSE(app::GardenGuideManager::getInstance().getCurrentGuideLayer());
    EXPECT_EQ(userLogsWithCode(8003), 0);
}

TEST_F(ChapterPreparePanelTest, TheDevelopmentSwitchOpensThePanelOnceAsTheNextLevelButtonWould) {
    auto& config = velk::GameConfig::getInstance();
    ASSERT_FALSE(config.setOverride("switches.levelStart", "2"));
    // Without a development build the switch is refused with a log line and no panel is opened.
    EXPECT_FALSE(app::openSwitchedLevelStart(scene));
    EXPECT_TRUE(log.contains("levelStart needs a development build"));
    EXPECT_FALSE(frame->hadBox(ChapterPreparePanel::NAME));

    restartGame();  // the switch acts once a game
    game().attachScreen(scene, screen);
    frame = app::AdministrateFrame::getInstance();
    // This is the switch that makes the game count as a development build. The levelStart value
    // set above still applies, because overrides outlast a restart.
    ASSERT_FALSE(config.setOverride("switches.isDebugHotUpdate", "true"));
    EXPECT_TRUE(app::openSwitchedLevelStart(scene));
    auto panel = opened<ChapterPreparePanel>(ChapterPreparePanel::NAME);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getParent(), scene.get());
    // The level is passed as a list, the same form the other tests use for a chosen level.
    EXPECT_EQ(panel->params(), levelParam(2));
    EXPECT_EQ(panel->index(), 2);
    frame->removeBox(panel);
    EXPECT_FALSE(app::openSwitchedLevelStart(scene)) << "a garden entered again opens nothing";
    EXPECT_FALSE(frame->hadBox(ChapterPreparePanel::NAME));

    restartGame();
    frame = app::AdministrateFrame::getInstance();
    // A value that is no number is refused with its own message, even in a development build and
    // in a new game where the switch could act again.
    ASSERT_FALSE(config.setOverride("switches.levelStart", "two"));
    EXPECT_FALSE(app::openSwitchedLevelStart(scene));
    EXPECT_TRUE(log.contains("levelStart: not N or FOLDER:N"));
}

}  // namespace
