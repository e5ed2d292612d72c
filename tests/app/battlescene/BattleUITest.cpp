// The level HUD: the moves number and its alarm, the target icons with their
// ticks, the power-bomb gauge and where the board is told the icons stand.
#include "app/battlescene/BattleUI.h"

#include <gtest/gtest.h>

#include "app/battlescene/TargetIcon.h"
#include "app/battlescene/BottomLayer.h"
#include "app/battlescene/TopLayer.h"
#include "app/common/ui/SettingBar.h"
#include "app/config/consts.h"
#include "app/utils/VelkLabelTTF.h"
#include "tests/app/battlescene/LevelSceneTestSupport.h"

namespace {

using app::TargetReport;
using app::TopLayer;

class NoLevel : public app::SettingBarHost {
public:
    [[nodiscard]] int getStepNumber() const override { return 20; }
    [[nodiscard]] bool isGameWin() const override { return false; }
};

// makeHud builds a HUD from a level record, and the tests then push values in through its setters
// and read labels, ticks and running actions back from its nodes. Time moves only when a test
// calls step or advance, so an animation can be caught while it runs or after it has ended.
class BattleUITest : public level_test::LevelSceneTest {
protected:
    std::shared_ptr<app::BattleUI> makeHud(int level, const std::string& mode = "normal") {
        auto ui = app::BattleUI::create(record(level, mode), host);
        scene->addChild(ui);
        // One frame with no time passed: the HUD is on the scene before the test looks at it, yet
        // the first alarm bump still has its full length ahead.
        step(0.f);
        return ui;
    }
    // Looks the action up by its tag, so the answer is true just while a bump is running and turns
    // false between two bumps of an alarm that is still on.
    static bool alarmBumping(const TopLayer& top) { return top.step2()->getActionByTag(TopLayer::ALARM_BUMP_TAG); }
    static bool pulsing(const app::TargetIcon& icon) { return icon.picture()->getActionByTag(app::TargetIcon::PULSE_TAG); }

    std::shared_ptr<NoLevel> host = std::make_shared<NoLevel>();
};

// value() tells whether the alarm is on: zero or more while it repeats, -1 when it is off. The
// bump action alone cannot tell, because it is absent between repeats.
TEST_F(BattleUITest, FiveMovesOrFewerShowTheAlarmNumberAndRepeatItsBumpUntilZeroOrMoreMoves) {
    auto ui = makeHud(3);  // a level of five moves
    const auto& top = *ui->topLayer();
    EXPECT_FALSE(top.step1()->isVisible());
    ASSERT_TRUE(top.step2()->isVisible());
    EXPECT_EQ(top.step2()->getString(), "5");
    EXPECT_GE(top.value(), 0);
    advance(1.f);  // the first bump is over
    EXPECT_FALSE(alarmBumping(top));
    // Brings the total to 1.51 s, just past the 1.5 s repeat, so the second bump has begun and has
    // not had time to end.
    advance(0.51f);
    EXPECT_TRUE(alarmBumping(top)) << "the alarm repeats every 1.5 s";

    // Zero is below the limit of five as well, but it ends the alarm at once. The 2 s that follow
    // are longer than one repeat.
    ui->setStepNumber(0);
    EXPECT_EQ(top.value(), -1);
    advance(2.f);
    EXPECT_FALSE(alarmBumping(top));

    // Bought moves: the normal number again, no alarm.
    ui->setStepNumber(5);
    // Five is still within the alarm range, so the alarm starts again from its stopped state. It
    // takes the ten below to bring step1 back.
    EXPECT_GE(top.value(), 0);
    ui->setStepNumber(10);
    EXPECT_TRUE(top.step1()->isVisible());
    EXPECT_FALSE(top.step2()->isVisible());
    EXPECT_EQ(top.step1()->getString(), "10");
    EXPECT_EQ(top.value(), -1);
}

TEST_F(BattleUITest, TheAlarmStopsWhenTheTopPartLeavesTheScene) {
    auto ui = makeHud(3);
    auto top = ui->topLayer();
    ASSERT_GE(top->value(), 0);
    // The check follows with no frame in between, so the alarm has to end during the removal
    // itself and not at some later update.
    ui->removeFromParent();
    EXPECT_EQ(top->value(), -1);
}

TEST_F(BattleUITest, WhileTheColourIsKeptAMoveBumpsTheNumberShowingAndSwitchesNothing) {
    auto ui = makeHud(2);  // 25 moves
    const auto& top = *ui->topLayer();
    // Keeping on freezes both the choice between the two labels and the state of the alarm. Only
    // the text changes, so the 3 appears on step1 although it would normally move to step2 and
    // start the alarm.
    ui->onStepColorKeep(1);
    ui->setStepNumber(3);
    EXPECT_TRUE(top.step1()->isVisible());
    EXPECT_FALSE(top.step2()->isVisible());
    EXPECT_EQ(top.step1()->getString(), "3");
    EXPECT_TRUE(top.step1()->getActionByTag(TopLayer::SHORT_BUMP_TAG));
    EXPECT_EQ(top.value(), -1) << "no alarm starts";

    // Keeping has to be off for the 2 to switch to step2 and start the alarm. It is then turned on
    // again to test the opposite direction.
    ui->onStepColorKeep(0);
    ui->setStepNumber(2);
    ui->onStepColorKeep(1);
    // Remembered so that the check at the end can compare for equality: the alarm must be the same
    // one, neither ended nor started anew by the move to 1.
    const int alarm = top.value();
    ui->setStepNumber(1);
    EXPECT_TRUE(top.step2()->isVisible());
    EXPECT_TRUE(alarmBumping(top));
    EXPECT_EQ(top.value(), alarm) << "nor stops";
}

TEST_F(BattleUITest, ATargetIconCountsDownTicksOnceAndIgnoresWhatComesAfter) {
    auto ui = makeHud(2);  // 10010 x 12 first
    auto icon = ui->block(10010);
    ASSERT_TRUE(icon);
    struct Step {
        double value;
        const char* shown;
        bool pulse;
        bool tick;
        int sounds;  // the completion sound so far
    } const steps[] = {
        {4, "8", true, false, 0},  {4, "8", false, false, 0},   // the value shown already
        {12, "0", true, true, 1},  {13, "0", true, true, 2},    // one past the count sounds again
        {14, "0", false, true, 2}, {2, "0", false, true, 2},    // later ones change nothing
    };
    // The rows share one icon and build on each other, so their order matters and the sounds add
    // up. Of 12 wanted, a report of 4 leaves 8. Reports of 12 and 13 each sound, 14 does not, and
    // a later 2 does not bring the number back to 10.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.value);
        // Without this wait a pulse left from the row before would still be found, and the rows
        // that expect none would fail.
        advance(0.3f);  // the last pulse is over
        ui->setTargets({TargetReport{10010, s.value, 0, 0}});
        EXPECT_EQ(icon->progress()->getString(), s.shown);
        EXPECT_EQ(pulsing(*icon), s.pulse);
        EXPECT_EQ(icon->tick()->isVisible(), s.tick);
        EXPECT_EQ(icon->progress()->isVisible(), !s.tick);
        EXPECT_EQ(soundsOf(app::TargetIcon::COMPLETE_SOUND), s.sounds);
    }
    // A report of an id without an icon is passed over.
    ui->setTargets({TargetReport{10999, 1, 0, 0}});
}

TEST_F(BattleUITest, CoconutsShowAsOneIconAndAnIdWithoutAnIconStandsAtTheOrigin) {
    auto ui = makeHud(4);  // coconuts 10541 and 10544, and 10010
    // Three targets give two icons, since both coconut ids share the one stored under
    // COCONUT_FIRST.
    ASSERT_EQ(ui->topLayer()->targetIcons().size(), 2u);
    ASSERT_TRUE(ui->block(app::LevelData::COCONUT_FIRST));
    EXPECT_EQ(ui->block(app::LevelData::COCONUT_FIRST)->progress()->getString(), "5");
    EXPECT_NE(ui->getTargetWorldPos(10010), engine::Vec2(0, 0));
    // 10541 is a target of this level but has no icon under its own id. The origin is the answer
    // for such an id, which is why the line above checks that 10010 stands elsewhere.
    EXPECT_EQ(ui->getTargetWorldPos(10541), engine::Vec2(0, 0));
}

TEST_F(BattleUITest, ADigBoardCountsUpFromZero) {
    auto ui = makeHud(1, "dig");
    auto pig = ui->block(app::BLOCK_TYPE_PIG);
    ASSERT_TRUE(pig);
    EXPECT_EQ(pig->progress()->getString(), "0");
    // Here the reported value is shown as it is, not taken from a total: 3 reads "3". The tick
    // waits for the last field of the report, which is still 0.
    ui->setTargets({TargetReport{app::BLOCK_TYPE_PIG, 3, 0, 0}});
    EXPECT_EQ(pig->progress()->getString(), "3");
    EXPECT_FALSE(pig->tick()->isVisible());
    // The last field is now 1, so the tick appears whatever the value is, and the negative value
    // is shown as 0.
    ui->setTargets({TargetReport{app::BLOCK_TYPE_PIG, -2, 0, 1}});
    EXPECT_EQ(pig->progress()->getString(), "0");
    EXPECT_TRUE(pig->tick()->isVisible());
}

TEST_F(BattleUITest, TheGaugeFillsCountsAPowerBombEachTimeItReachesTheTopAndIgnoresTheTargetFlights) {
    auto ui = makeHud(2);
    const auto& top = *ui->topLayer();
    // The quest counter may already hold something, so the rows compare the growth since this
    // point.
    const double before = dailyQuest(app::DAILY_QUEST_ID_BIG_BOMB_IN_GAME_5_TIMES);
    struct Step {
        double percent;
        float shown;
        bool full;
        double bombs;
    } const steps[] = {{-5, 0, false, 0}, {40, 40, false, 0}, {100, 100, true, 1}, {120, 100, true, 1},
                       {0, 0, false, 1},  {100, 100, true, 2}};
    // Values are held within 0 to 100: -5 shows 0 and 120 shows 100. A bomb counts on arriving at
    // the top, so 120 straight after 100 adds none, while falling to 0 and returning to 100 makes
    // it two.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.percent);
        ui->setPowerBombPercent(s.percent);
        EXPECT_FLOAT_EQ(top.powerProgress()->getPercentage(), s.shown);
        EXPECT_EQ(top.powerProgMaskFull()->isVisible(), s.full);
        EXPECT_EQ(dailyQuest(app::DAILY_QUEST_ID_BIG_BOMB_IN_GAME_5_TIMES) - before, s.bombs);
    }
    ui->setTargets({TargetReport{10010, 3, 0, 0}});
    // Read after the report of 3 and before the two messages, so the comparison below shows that
    // neither pausing nor resuming alters the number.
    const std::string shown = ui->block(10010)->progress()->getString();
    send("TARGET_ANIM_PAUSE", "10010");
    send("TARGET_ANIM_RESUME", "10010");
    EXPECT_EQ(ui->block(10010)->progress()->getString(), shown);
}

TEST_F(BattleUITest, TheMovesStandAtTheTopLeftAndAWideScreenScalesTheColumn) {
    auto ui = makeHud(2);
    const engine::Vec2 moves = ui->getStepLabelWorldPos();
    EXPECT_LT(moves.x, 334.f);
    EXPECT_GT(moves.y, 500.f);
    EXPECT_FLOAT_EQ(ui->topLayer()->getScale(), 1.f);
    EXPECT_EQ(ui->getStar(), 1);

    // The frame size is changed before the second HUD is built, and only that HUD is checked for
    // the wide scale, on both of its layers.
    director->setFrameSize({2200, 1000});  // 2.2 : 1
    auto wide = makeHud(2);
    EXPECT_FLOAT_EQ(wide->topLayer()->getScale(), TopLayer::WIDE_SCALE);
    EXPECT_FLOAT_EQ(wide->bottomLayer()->getScale(), TopLayer::WIDE_SCALE);
}

// The stars a level reports are the ones its score has reached against the record's three
// thresholds, never fewer than one and never falling back.
TEST_F(BattleUITest, TheStarsFollowTheScoreAgainstTheLevelsThresholds) {
    auto data = record(2);
    // Round thresholds replace the record's own, so that the rows can stand right beside each
    // border: 1999 gives one star and 2000 gives two.
    data.set("scores", engine::Value::fromJson(nlohmann::json::array({1000, 2000, 3000})));
    const struct {
        std::vector<double> scores;
        int stars;
    } cases[] = {
        {{}, 1},
        {{999}, 1},
        {{1000}, 1},
        {{1999}, 1},
        {{2000}, 2},
        {{2999}, 2},
        {{3000}, 3},
        {{50000}, 3},
        {{500, 2500}, 2},
        {{3200, 100}, 3},  // a lower report does not take a star back
    };
    for (const auto& c : cases) {
        // A fresh HUD for each row, because stars never fall back and would otherwise carry over
        // from the row before.
        auto ui = app::BattleUI::create(data, host);
        for (double score : c.scores) ui->topLayer()->setScore(score);
        EXPECT_EQ(ui->getStar(), c.stars) << ::testing::PrintToString(c.scores);
    }
    // A record without thresholds keeps one star.
    auto plain = record(2);
    plain.set("scores", engine::Value::table());
    auto ui = app::BattleUI::create(plain, host);
    // A score this large would pass any ordinary threshold, so the single star can only come from
    // having none to compare with.
    ui->topLayer()->setScore(1e9);
    EXPECT_EQ(ui->getStar(), 1);
}

TEST_F(BattleUITest, ALevelWithoutMovesShowsNoMovesBlock) {
    auto data = record(2);
    // With zero moves in the record the block is never built, so the calls below run without its
    // labels. Three moves would otherwise start the alarm, and the position falls back to the
    // origin.
    data.set("step", 0);
    auto ui = app::BattleUI::create(data, host);
    EXPECT_FALSE(ui->topLayer()->stepBg());
    ui->setStepNumber(3);
    EXPECT_EQ(ui->topLayer()->value(), -1);
    EXPECT_EQ(ui->getStepLabelWorldPos(), engine::Vec2(0, 0));
}

}  // namespace
