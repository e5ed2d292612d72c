// The board wrapper: the board's input from the record and the ticked pre-level
// boosters, its handling of the board's events, and the target card's times,
// skip and touch swallowing, on the real board with the fixture levels.
#include "app/battlescene/BattleBoard.h"

#include <functional>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/battlescene/BattleBoardDelegate.h"
#include "app/battlescene/BattleUI.h"
#include "app/battlescene/TargetReport.h"
#include "app/battlescene/TopLayer.h"
#include "app/common/ui/SettingBar.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/nodes/Scene.h"
#include "tests/app/battlescene/LevelSceneTestSupport.h"
#include "tests/support/app/FakeSeams.h"
#include "tests/support/engine/Input.h"

namespace {

using app::BattleBoard;
using app::TargetReport;
using nlohmann::json;

// Builds a real BattleBoard and BattleUI from fixture levels, sends the board its events by name
// and payload text, and compares what comes out. FakeLevel takes the level scene's place for both:
// it turns delegate calls into text in one ordered list and keeps the latest parameter table and
// target reports for a closer look. The fixture's makeBoard builds the HUD first, since the board
// takes it, and creating the board already spends boosters, so user record and game state have to
// be prepared before that call. Those singletons and the fake outlive a single board, which is why
// tests looping over cases reset them on every pass.
class FakeLevel : public app::SettingBarHost, public app::BattleBoardDelegate {
public:
    // Stays at this value unless a test writes it: setStepNumber notes its text and leaves steps
    // as it is.
    int steps = 20;
    bool won = false;
    // Calls are kept in the order they arrive, so comparing the whole list checks order and
    // absence of extra calls as well as presence. Tests clear it before the stretch they want to
    // examine.
    std::vector<std::string> calls;
    // Overwritten by the calls that go through record(). setScore, setTargets and the other plain
    // ones leave it alone, so after "setScore 4500" and "onGameWin" it holds the table of
    // onGameWin.
    engine::Value lastParams;
    std::vector<TargetReport> lastTargets;
    std::function<void()> onCheckGuide;

    [[nodiscard]] int getStepNumber() const override { return steps; }
    [[nodiscard]] bool isGameWin() const override { return won; }
    // Going through engine::Value writes a whole double without decimals, so 1200 is noted as
    // "setScore 1200" and the expected strings can be spelled that way.
    void setScore(double score) override { calls.push_back("setScore " + engine::Value(score).asString()); }
    void setStepNumber(const std::string& text) override { calls.push_back("setStepNumber " + text); }
    // The reports replace the previous ones and are not part of the noted text, so the number of
    // entries has to be read from lastTargets.
    void setTargets(const std::vector<TargetReport>& reports) override {
        lastTargets = reports;
        calls.push_back("setTargets");
    }
    void setPowerBombPercent(const std::string& text) override { calls.push_back("setPowerBombPercent " + text); }
    void onStepColorKeep(double n) override { calls.push_back("onStepColorKeep " + engine::Value(n).asString()); }
    void stopStepAction() override { calls.push_back("stopStepAction"); }
    void setExitButtonState(bool enabled) override { calls.push_back(enabled ? "exit on" : "exit off"); }
    void onGameWin(const engine::Value& params) override { record("onGameWin", params); }
    void onGameFail(const engine::Value& params) override { record("onGameFail", params); }
    void onStepEmpty(const engine::Value& params) override { record("onStepEmpty", params); }
    // Cell and item become part of the noted text, as in "showActionGuide 3,6,19000", while the
    // config table goes to lastParams.
    void showActionGuide(const engine::Value& config, int x, int y, int item) override {
        record("showActionGuide " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(item), config);
    }
    void checkGuide(const engine::Value& config) override {
        record("checkGuide", config);
        // The hook runs after the call is noted, so it already sees "checkGuide" in the list. An
        // empty std::function would throw when called, hence the test before it.
        if (onCheckGuide) onCheckGuide();
    }
    // Matches the whole string, arguments included: "showActionGuide" on its own would count
    // nothing.
    [[nodiscard]] int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

private:
    void record(const std::string& call, const engine::Value& params) {
        calls.push_back(call);
        lastParams = params;
    }
};

class BattleBoardTest : public level_test::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        props = engine::Node::create();
        props->setName(BattleBoard::PROP_NODE);
        // The prop node hangs on the scene and not on a board, so it is there before the first
        // board is built and remains when a test removes one.
        scene->addChild(props);
    }

    /// The board of the fixture level as the level scene would build it, its HUD beside it.
    std::shared_ptr<BattleBoard> makeBoard(int level, const std::string& mode = "normal",
                                           const std::string& editorName = "Default") {
        const app::LevelData data = record(level, mode);
        // The member is replaced on every call, but the earlier HUD stays in the scene until
        // someone removes it. Tests that build several boards therefore take down both board and
        // HUD at the end of a pass.
        ui = app::BattleUI::create(data, fake);
        scene->addChild(ui);
        app::LevelMode kind = app::LevelMode::current(data);
        // Overrides the set name alone. A test can pose as another set, such as "flower3", while
        // the level data still comes from the same fixture record.
        kind.editorName = editorName;
        auto board = BattleBoard::create(data, kind, fake, ui);
        board->setPosition(400, 40);
        scene->addChild(board, 1);
        // A frame of zero length lets the new nodes be stepped without using up time, so the
        // timing tests still count from showBeginAnimation.
        step(0.f);
        return board;
    }
    static json input(const BattleBoard& board) { return json::parse(board.inputJson()); }
    // Sets the amount and does not add to it: a case asking for 0 after one that left 2 really
    // starts with 0.
    static void own(int id, double n) { app::UserData::getInstance().updateItemAmount(id, n); }
    static double owned(int id) { return app::UserData::getInstance().getItemAmount(id); }

    std::shared_ptr<FakeLevel> fake = std::make_shared<FakeLevel>();
    std::shared_ptr<app::BattleUI> ui;
    engine::Node::Ptr props;
};

// --- The board's input ------------------------------------------------------------------------

TEST_F(BattleBoardTest, ThePreLevelBoostersTickedAndOwnedAreSpentRecordedAndGivenToTheBoard) {
    struct Case {
        const char* name;
        int moves, bomb, water;         // ticked on the start panel
        double haveMoves, haveBomb, haveWater;
        // Bombs the player was given, a stock kept apart from the owned ones in haveBomb.
        double sendBombs;
        bool expectMoves, expectBomb, expectWater;
        std::vector<std::string> recorded;  // the pre-boosters the result reports
        double sendBombsAfter;
        float wait;
        // One start counts once however many boosters went in: the row with all three still
        // expects 1.
        double quest;                   // 100005 after the start
    };
    // In the third row a single tick lowers both bomb stocks, owned 2 to 1 and given 2 to 1, while
    // the recorded list stays empty and the wait is 0.5 s. In the last row no given bombs wait, so
    // all three boosters are recorded, in the order textMembers lists them, and the wait is 6.5 s.
    const Case cases[] = {
        {"none ticked", 0, 0, 0, 2, 2, 2, 0, false, false, false, {}, 0, 0.f, 0},
        {"ticked but none owned", 1, 1, 1, 0, 0, 0, 0, false, false, false, {}, 0, 0.f, 0},
        {"a bomb while given bombs wait", 0, 1, 0, 2, 2, 2, 2, false, true, false, {}, 1, 0.5f, 1},
        {"all three", 1, 1, 1, 2, 2, 2, 0, true, true, true, {"1539", "1541", "1283"}, 0, 6.5f, 1},
    };
    auto& user = app::UserData::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& state = app::gameState();
        state.selectMoves = c.moves;
        state.selectBomb = c.bomb;
        state.selectWaterCannon = c.water;
        // Cleared by hand because the game state survives from row to row; otherwise a true left
        // by the third row would hide a start that failed to set it in the fourth.
        state.IS_SELECT_BATTLE_PROP = false;
        user.cleanCurrentPreProp();
        own(app::USER_PROP_ADDSTEP, c.haveMoves);
        own(app::USER_PROP_ADDBOMB, c.haveBomb);
        own(app::USER_PROP_COLUMN, c.haveWater);
        user.setSendBombNum(c.sendBombs);
        // The quest total is never reset between rows, so the check below uses the difference: the
        // fourth row begins at the 1 left by the third and ends at 2.
        const double questBefore = dailyQuest(app::DAILY_QUEST_ID_USE_PRE_PROP_TWICE);

        auto board = makeBoard(2);
        ASSERT_TRUE(board->isLoaded());
        const json in = input(*board);
        // Presence of the key is what counts here; a booster that is not granted leaves its key
        // out of the input altogether.
        EXPECT_EQ(in.contains("addThreeStep"), c.expectMoves);
        EXPECT_EQ(in.contains("transToBombAmount"), c.expectBomb);
        EXPECT_EQ(in.contains("transToWaterAmount"), c.expectWater);
        EXPECT_FLOAT_EQ(board->preBoosterWait(), c.wait);
        EXPECT_EQ(owned(app::USER_PROP_ADDSTEP), c.haveMoves - (c.expectMoves ? 1 : 0));
        EXPECT_EQ(owned(app::USER_PROP_ADDBOMB), c.haveBomb - (c.expectBomb ? 1 : 0));
        EXPECT_EQ(owned(app::USER_PROP_COLUMN), c.haveWater - (c.expectWater ? 1 : 0));
        std::vector<std::string> recorded;
        for (const auto& [id, one] : user.getCurrentPreProp().textMembers()) recorded.push_back(id);
        EXPECT_EQ(recorded, c.recorded);
        EXPECT_EQ(user.getSendBombNum(), c.sendBombsAfter);
        EXPECT_EQ(dailyQuest(app::DAILY_QUEST_ID_USE_PRE_PROP_TWICE) - questBefore, c.quest);
        EXPECT_EQ(state.IS_SELECT_BATTLE_PROP, c.quest > 0);

        // A level that never played gives it all back.
        board->giveBackPreBoosters();
        EXPECT_EQ(owned(app::USER_PROP_ADDSTEP), c.haveMoves);
        EXPECT_EQ(owned(app::USER_PROP_ADDBOMB), c.haveBomb);
        EXPECT_EQ(owned(app::USER_PROP_COLUMN), c.haveWater);
        // Both bomb stocks have to come back: in the third row owned and given each return from 1
        // to 2.
        EXPECT_EQ(user.getSendBombNum(), c.sendBombs);
        EXPECT_TRUE(user.getCurrentPreProp().textMembers().empty());
        board->removeFromParent();
        ui->removeFromParent();
    }
}

TEST_F(BattleBoardTest, TheInputCarriesTheHudPointsTheLevelAndTheSetsTutorialSwitch) {
    // Level 2's own tutorial is due: its board watches for the rocket.
    app::UserData::getInstance().updateLevelStar(1, 3);
    // Three stars on level 1 and a click on level 2 make level 2 the one being entered, the
    // condition for its tutorial to be due.
    app::UserData::getInstance().setClickLevel(2);

    auto board = makeBoard(2);
    const json in = input(*board);
    // The file's targets, each with its icon's centre on the HUD.
    ASSERT_EQ(in["targets"].size(), 3u);
    for (const auto& target : in["targets"]) {
        const engine::Vec2 icon = ui->getTargetWorldPos(target[0].get<int>());
        // Without this, an icon the HUD could not place and a target sent without a place might
        // both read as zero and compare equal.
        EXPECT_NE(icon, engine::Vec2(0, 0));
        EXPECT_FLOAT_EQ(target[2]["x"].get<float>(), icon.x);
        EXPECT_FLOAT_EQ(target[2]["y"].get<float>(), icon.y);
    }
    EXPECT_FLOAT_EQ(in["stepWorldPos"]["x"].get<float>(), ui->getStepLabelWorldPos().x);
    EXPECT_EQ(in["step"], 25);
    EXPECT_EQ(in["gridSize"], 93);
    // The third and fourth entries carry the tutorial: 1 and the watched item list [19000]. For
    // the other set below they turn into 0 and null, and the remaining entries stay the same apart
    // from the set's name.
    EXPECT_EQ(in["editorConfig"], json::parse(R"([2, "Default", 1, [19000], 4, 1])"));
    send("GUIDE_ACTION", "3,6,19000");
    EXPECT_EQ(fake->count("showActionGuide 3,6,19000"), 1);
    EXPECT_EQ(fake->lastParams.get("level").asNumber(), 2);
    EXPECT_EQ(fake->lastParams.get("gridSize").asNumber(), 93);

    // Another set's levels never keep the native tutorial, nor hear its action.
    board->removeFromParent();
    // Removing the board takes it out of the scene; the reset drops this test's own hold on it.
    // Together with the cleared calls, the count of 0 at the end speaks for the new board.
    board.reset();
    fake->calls.clear();
    auto other = makeBoard(2, "normal", "flower3");
    EXPECT_EQ(input(*other)["editorConfig"], json::parse(R"([2, "flower3", 0, null, 4, 1])"));
    send("GUIDE_ACTION", "3,6,19000");
    EXPECT_EQ(fake->count("showActionGuide 3,6,19000"), 0);
}

TEST_F(BattleBoardTest, ADueTutorialOfTheLevelSetsTheStateWordOutsideTheTowerAndTheFirstDigLevel) {
    // Levels 1 and 2 have their own tutorials, due on a fresh record.
    struct Case {
        int level;
        const char* mode;
        const char* word;
    } const cases[] = {{2, "normal", "run"}, {1, "dig", ""}, {2, "tower", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Cleared before each board because the word is global: the "run" of the first case would
        // otherwise still stand in the two cases that expect an empty word.
        app::gameState().GUideCurrSate.clear();
        // Comparing through std::string looks at the characters; two const char pointers would be
        // compared by address.
        if (std::string(c.mode) == "tower") {
            // The tower's floors are the normal fixture levels here.
            const app::LevelData data = record(c.level);
            app::LevelMode kind = app::LevelMode::current(data);
            // Set by hand on the mode, as the record is that of a normal level. This branch reuses
            // the HUD left by the dig case before it, so the tower row cannot be moved to the
            // front, where ui would still be null.
            kind.towerMode = true;
            BattleBoard::create(data, kind, fake, ui);
        } else {
            makeBoard(c.level, c.mode);
        }
        EXPECT_EQ(app::gameState().GUideCurrSate, c.word);
    }
}

// --- The board's events -----------------------------------------------------------------------

TEST_F(BattleBoardTest, TargetReportsGiveOneEntryPerFourNumbers) {
    // Eight fields make two entries, and the comma at the end starts no third one.
    EXPECT_EQ(app::parseTargetReports("10010,3,0,0,10011,10,0,1,"),
              (std::vector<TargetReport>{{10010, 3, 0, 0}, {10011, 10, 0, 1}}));
    // The second group breaks off after its first number, so it is dropped as a whole and not
    // filled up with zeros. An empty or non-numeric field inside a full group, as in the last
    // call, does read as 0.
    EXPECT_EQ(app::parseTargetReports("10050,2,10160,0,10010,"), (std::vector<TargetReport>{{10050, 2, 10160, 0}}));
    EXPECT_TRUE(app::parseTargetReports("").empty());
    EXPECT_EQ(app::parseTargetReports("10010,,0,x,"), (std::vector<TargetReport>{{10010, 0, 0, 0}}));

    makeBoard(2);
    send("UPDATE_TARGET", "10010,3,0,0,10011,10,0,1,");
    EXPECT_EQ(fake->lastTargets.size(), 2u);
}

TEST_F(BattleBoardTest, TheEndsOfPlayReachTheSceneAndNoMovesLeftAfterTheWinDoesNot) {
    auto board = makeBoard(2);
    send("FAIL", "1200");
    // The order matters: the step action is stopped and the score set before the scene hears of
    // the fail.
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"stopStepAction", "setScore 1200", "onGameFail"}));
    EXPECT_EQ(fake->lastParams.get("score").asNumber(), 1200);
    EXPECT_TRUE(board->isGameFail());

    fake->calls.clear();
    // The same scene call as for a plain lack of moves, told apart by checkPro. It does not set
    // the score on the HUD, which is why the list holds a single entry.
    send("STEP_EMPTY_PROMOTION", "900");
    EXPECT_EQ(fake->calls, std::vector<std::string>{"onStepEmpty"});
    EXPECT_TRUE(fake->lastParams.get("checkPro").asBool());
    EXPECT_EQ(fake->lastParams.get("score").asNumber(), 900);

    fake->calls.clear();
    // The win comes in two parts. WIN raises the flag, blocks the back key and switches the exit
    // button off; the scene's onGameWin waits for WIN_SHOW, which brings score and elements.
    send("WIN");
    EXPECT_TRUE(board->isGameWin());
    EXPECT_TRUE(app::UserData::getInstance().isStopBack());
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"stopStepAction", "exit off"}));
    fake->calls.clear();
    send("STEP_EMPTY", "100");
    send("STEP_EMPTY_PROMOTION", "100");
    EXPECT_TRUE(fake->calls.empty());

    send("WIN_SHOW", R"({"elements":{"10010":12,"10050":3},"score":4500})");
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"setScore 4500", "onGameWin"}));
    EXPECT_EQ(fake->lastParams.get("score").asNumber(), 4500);
    EXPECT_EQ(board->delElements().get("10010").asNumber(), 12);
}

TEST_F(BattleBoardTest, ADigBoardWinsWithItsPigCount) {
    makeBoard(1, "dig");
    // On a dig level the score handed on is the count under "10050", here 3, and not the 4500 of
    // the payload. When that element is missing the count is 0.
    send("WIN_SHOW", R"({"elements":{"10050":3},"score":4500})");
    EXPECT_EQ(fake->lastParams.get("score").asNumber(), 3);
    send("WIN_SHOW", R"({"elements":{},"score":4500})");
    EXPECT_EQ(fake->lastParams.get("score").asNumber(), 0);
}

TEST_F(BattleBoardTest, TheWinBonusGoldCountsUpOnTheBadgeAndSpecialsCountTheirDailyQuests) {
    makeBoard(2);
    auto& user = app::UserData::getInstance();
    send("SHOW_WIN_BOMB_GOLDICON_PANEL");
    EXPECT_TRUE(ui->topLayer()->winGoldIocnBg()->isVisible());
    send("UPDATE_WIN_BOMB_GOLDICON", "4");
    EXPECT_EQ(user.getWinGoldIcon(), 4);
    send("REFRESH_WIN_BOMB_GOLDICON_UI", "3");
    EXPECT_EQ(user.getWinGoldIconForUI(), 3);
    // Reads the label anew at each use, so the same call can follow the number while the clock
    // moves on.
    auto shown = [&] { return ui->topLayer()->winGoldIconNum()->getString(); };
    EXPECT_EQ(shown(), "50");
    // The times add up from the refresh: still "50" at 0.74 s, "51" at 0.76 s and "53" at 0.86 s,
    // three more than at the start and as many as the refresh event named.
    advance(0.74f);
    EXPECT_EQ(shown(), "50");
    advance(0.02f);
    EXPECT_EQ(shown(), "51");
    advance(0.1f);
    EXPECT_EQ(shown(), "53");

    send("GEN_MAGIC_ITEM", "19010");
    send("GEN_MAGIC_ITEM", "19020");
    send("GEN_MAGIC_ITEM", "19033");
    // Not one of the specials: had it been counted for any of the three quests below, that quest
    // would stand at 2 and not 1.
    send("GEN_MAGIC_ITEM", "10010");
    EXPECT_EQ(dailyQuest(app::DAILY_QUEST_ID_COLLECT_ROCKET_20), 1);
    EXPECT_EQ(dailyQuest(app::DAILY_QUEST_ID_COLLECT_SUN_BOMB_20), 1);
    EXPECT_EQ(dailyQuest(app::DAILY_QUEST_ID_COLLECT_DIAMOND_10), 1);
}

TEST_F(BattleBoardTest, TheWinTextsGoOnTheBoardsNodesAndAMissingNodeIsLogged) {
    makeBoard(2);
    send("WIN_SKIP");
    EXPECT_TRUE(log.contains("no scene node \"m_skipNoteBtn\""));
    auto note = engine::Node::create();
    note->setName(BattleBoard::SKIP_NOTE_NODE);
    note->setContentSize({420, 60});
    scene->addChild(note);
    // The same event now succeeds on the same board, so the node is looked up when the event
    // arrives and not when the board is created.
    send("WIN_SKIP");
    EXPECT_EQ(labelText("m_skipNoteBtn/BattleBoard_skip"), "Tap to skip");
    auto band = engine::Node::create();
    band->setName(BattleBoard::WIN_BG_NODE);
    scene->addChild(band);
    send("WIN_SLOGAN");
    EXPECT_EQ(labelText("gameWinBg/BattleBoard_slogan"), "Level complete! Bonus time!");
}

// --- The target card --------------------------------------------------------------------------

TEST_F(BattleBoardTest, PlayStartsWhenTheCardHasLeftAndTheBoostersHaveLanded) {
    struct Case {
        const char* name;
        bool boosters;
        float wait;
    } const cases[] = {{"no booster", false, 0.f}, {"all three", true, 6.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls, sounds and user logs all gather across passes, and the checks below expect
        // exactly one of each, so all three records are emptied first.
        fake->calls.clear();
        velk::SoundPlayer::getInstance()->clearRecord();
        app::LogData::getInstance().removeUserLog();
        if (c.boosters) {
            auto& state = app::gameState();
            state.selectMoves = state.selectBomb = state.selectWaterCannon = 1;
            // One of each has to be owned before makeBoard, since a tick without stock adds
            // neither booster nor wait.
            for (int id : {app::USER_PROP_ADDSTEP, app::USER_PROP_ADDBOMB, app::USER_PROP_COLUMN}) own(id, 1);
        }
        auto board = makeBoard(2);
        board->showBeginAnimation();
        EXPECT_EQ(userLogsWithCode(8004), 1);
        EXPECT_EQ(soundsOf("ui_show_target"), 1);
        // The clock stops 0.01 s short of this moment and then moves on by 0.02 s, so play has to
        // start within 0.01 s on either side of it. With all three boosters the moment lies 6.5 s
        // after the card's own time.
        const double at = level_test::CARD_SEC + c.wait;
        advance(static_cast<float>(at) - 0.01f, 0.005f);
        EXPECT_FALSE(started(*board));
        EXPECT_EQ(fake->count("checkGuide"), 0);
        advance(0.02f, 0.005f);
        EXPECT_TRUE(started(*board));
        EXPECT_EQ(fake->count("checkGuide"), 1);
        EXPECT_TRUE(board->touchEnable());
        EXPECT_EQ(soundsOf("ui_hide_target"), 1);
        EXPECT_FALSE(find(BattleBoard::CARD_LAYER_NAME));
        EXPECT_FALSE(find(BattleBoard::DIM_LAYER_NAME));
        board->removeFromParent();
        ui->removeFromParent();
    }
}

TEST_F(BattleBoardTest, ATapWhileTheCardStaysSkipsItAndASecondTapChangesNothing) {
    auto board = makeBoard(2);
    board->showBeginAnimation();
    // Before the card stands, a tap is swallowed and skips nothing.
    advance(0.5f);
    testing_support::tapPoint({600, 300});
    advance(1.f);  // the card stays now
    testing_support::tapPoint({600, 300});
    advance(0.1f);
    testing_support::tapPoint({600, 300});
    // The skipping tap came 0.1 s earlier, so this ends 0.02 s before the card is out, and the
    // next 0.03 s lead 0.01 s past it. Had the second tap restarted the way out, play would not
    // have begun by then.
    advance(app::BattleBoard::CARD_SKIP_OUT_SEC - 0.12f, 0.005f);
    EXPECT_FALSE(started(*board));
    advance(0.03f, 0.005f);
    EXPECT_TRUE(started(*board));
    // Long enough to show that the skipped card's ordinary course does not start play or sound the
    // exit a second time.
    advance(3.f);
    EXPECT_EQ(fake->count("checkGuide"), 1);
    EXPECT_EQ(soundsOf("ui_hide_target"), 1);
}

TEST_F(BattleBoardTest, TheCardsDimLayerSwallowsEveryTouchWhileItStands) {
    int below = 0;
    testing_support::addTouchCounter(*scene, below, 5);
    auto board = makeBoard(2);
    board->showBeginAnimation();
    // Before the card stands, the tap that skips it, and one while the dim fades out.
    for (float t : {0.2f, 1.f, 0.2f, 0.05f}) {
        // The steps add up, so the taps fall at 0.2, 1.2, 1.4 and 1.45 s after the card was
        // called.
        advance(t);
        testing_support::tapPoint({200, 700});
    }
    EXPECT_EQ(below, 0);
    passCard();
    // The counterpart to the zero above: the same tap at the same point gets through once the card
    // has gone, so the counter does work there.
    testing_support::tapPoint({200, 700});
    EXPECT_EQ(below, 1);
}

TEST_F(BattleBoardTest, ADigBoardStartsAtOnceWithoutACard) {
    auto board = makeBoard(1, "dig");
    board->showBeginAnimation();
    // No time passes between the call and this check, so play must start inside showBeginAnimation
    // itself.
    EXPECT_TRUE(started(*board));
    EXPECT_FALSE(find(BattleBoard::CARD_LAYER_NAME));
    EXPECT_EQ(userLogsWithCode(8004), 0);
}

}  // namespace
