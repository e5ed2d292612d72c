/*
 * Covers lives, the unlimited-play clock, time texts, level results and difficulty on the whole
 * player record. Lives are checked in the record and in the user preferences, which must agree.
 * The clock tests move the time and step the scheduler together, since the grant is used up by
 * ticks. Restarts then show which changes had been saved.
 */
#include "tests/app/data/UserDataTestFixture.h"

using app::UserData;
using engine::Value;
using testing_support::UserDataTest;

namespace {
// The default of -99 can't be mistaken for a real number of lives, so a missing preference shows
// up as such.
int lifePreference() { return engine::UserDefault::getInstance()->getIntegerForKey("m_life", -99); }
}  // namespace

TEST_F(UserDataTest, SetLifeClampsToTheStageMaximumAndStampsAFullRefill) {
    UserData& data = record();
    data.init();
    data.setLife(4);  // stage 1: maximum 5
    EXPECT_EQ(data.getUserMaxLife(), 5);
    EXPECT_EQ(data.getLife(), 4);
    EXPECT_EQ(data.getTimeStamp(), 0);
    EXPECT_EQ(lifePreference(), 4);

    // Puts the clock 0.4 ms past a whole second. The record keeps the fraction, but the preference
    // text ends in 001: a part of a millisecond is rounded up.
    now += 0.0004;
    data.setLife(10);
    EXPECT_EQ(data.getLife(), 5);
    EXPECT_DOUBLE_EQ(data.getTimeStamp(), now * 1000);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("timeStamp"), "1798632000001");

    data.setUserVipLevel(3);  // stage 3: maximum 8
    EXPECT_EQ(data.getUserMaxLife(), 8);
    data.setLife(999);
    EXPECT_EQ(data.getLife(), 8);

    // A negative number is ignored, not clamped to 0: the record and the preference both stay at
    // 8.
    data.setLife(-1);
    EXPECT_EQ(data.getLife(), 8);
    EXPECT_EQ(lifePreference(), 8);
    EXPECT_EQ(restart().getLife(), 8);
}

TEST_F(UserDataTest, LivesDoNotChangeDuringUnlimitedTime) {
    UserData& data = record();
    data.init();
    data.setLife(2);
    data.startUnlimitTimeTick(600);  // the server grants 600 s
    EXPECT_TRUE(data.isGameInUnlimitTime());
    EXPECT_EQ(data.getWirelessEndTime(), 600);
    // Would raise the lives from 2 to 5 at any other time; during the grant neither the record nor
    // the preference moves.
    data.setLife(5);
    EXPECT_EQ(data.getLife(), 2);
    EXPECT_EQ(lifePreference(), 2);
}

TEST_F(UserDataTest, UnlimitedClockEndsOnTimeOrWhenTheClockGoesBack) {
    UserData& data = record();
    data.init();
    setOnline(false);  // offline: the local clock decides
    data.startUnlimitTimeTick(10);
    EXPECT_TRUE(data.isGameInUnlimitTime());
    // Nineteen half-second steps use 9.5 of the 10 seconds, so play is still unlimited. The
    // twentieth step below reaches 10 and ends it.
    for (int i = 0; i < 19; ++i) {
        now += 0.5;
        step(0.5f);
    }
    EXPECT_TRUE(data.isGameInUnlimitTime());
    now += 0.5;
    step(0.5f);
    EXPECT_FALSE(data.isGameInUnlimitTime());
    EXPECT_EQ(data.get("unlimitPlay").get("netTimeStatus").asNumber(), 2);

    // A clock set back by more than a minute ends the grant at the next start.
    data.clearUnlimitTime();
    data.startUnlimitTimeTick(1800);
    // 120 is a multiple of the 30-second save interval, so the last tick has just saved and the
    // restart loses no elapsed time.
    for (int i = 0; i < 240; ++i) {  // 120 s; the tick saves every 30 s
        now += 0.5;
        step(0.5f);
    }
    UserData& again = restart();
    EXPECT_EQ(again.getGameUnlimitElapseTime(), 1800 + 120);  // 1800 s were used before the grant
    now -= 90;  // the clock goes back 90 s: more than a minute below the time used
    again.startUnlimitTimeTick();
    EXPECT_EQ(again.get("unlimitPlay").get("netTimeStatus").asNumber(), 2);
    EXPECT_FALSE(again.isGameInUnlimitTime());

    // Without a grant the title scene's road uses the clock up at once.
    again.clearUnlimitTime();
    again.disableUnlimitTime();
    EXPECT_FALSE(again.isGameInUnlimitTime());
}

TEST_F(UserDataTest, TimeTextsPadEachPart) {
    struct Case {
        double seconds;
        int withHours;
        const char* text;
    };
    // 3725 seconds are 1 h 2 min 5 s. Without hours the hour is dropped, giving "02:05", not 62
    // minutes. A negative time gives an empty text, and 0 has no hour part even when hours are
    // asked for.
    const Case cases[] = {{65, 0, "01:05"}, {5, 0, "00:05"}, {3725, 1, "01:02:05"},
                          {3725, 0, "02:05"}, {-1, 0, ""},    {0, 1, "00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(UserData::conversionTime(c.seconds, c.withHours), c.text) << c.seconds;
    EXPECT_EQ(UserData::conversionWirelessTime(3600), "01:00:00");
    // 360061 seconds are 100 h 1 min 1 s: hours are padded to two digits but may grow beyond them.
    EXPECT_EQ(UserData::conversionWirelessTime(360000 + 61), "100:01:01");
}

TEST_F(UserDataTest, StarsAndPassedLevels) {
    UserData& data = record();
    data.init();
    EXPECT_EQ(data.getCurrentStar(), 1);
    EXPECT_EQ(data.getCurrentTopLevel(), 0);
    data.updateLevelStar(9, 3);
    data.updateLevelScore(9, 1500);
    data.updateLevelStar(10, 2);
    // The count starts at 1, so 3 and 2 stars make 6. After level 10 is reset it is 1 + 3 = 4,
    // which the restart confirms.
    EXPECT_EQ(data.getCurrentStar(), 6);
    EXPECT_EQ(data.getCurrentTopLevel(), 10);  // numeric, not "9" > "10"

    // A worse result must not lower the stored best: stars stay at 3 and the score at 1500.
    data.updateLevelStar(9, 1);
    data.updateLevelScore(9, 900);
    EXPECT_EQ(data.getLevelStar(9), 3);
    EXPECT_EQ(data.getLevelBestScore(9), 1500);

    // A new level's entry is made even by a score of 0, without a save.
    data.updateLevelScore(7, 0);
    EXPECT_TRUE(data.get("passedLevels").has("7"));
    EXPECT_FALSE(storedRecord()->get("passedLevels").has("7"));
    data.updateLevelCounts(7);
    EXPECT_TRUE(storedRecord()->get("passedLevels").has("7"));

    data.resetLevelData(10);
    EXPECT_EQ(data.getCurrentTopLevel(), 9);
    EXPECT_EQ(data.getLevelStar(10), 0);
    data.setCurrentLevel(11);
    data.setClickLevel(9);
    UserData& again = restart();
    EXPECT_EQ(again.getCurrentLevel(), 11);
    EXPECT_EQ(again.getClickLevel(), 9);
    EXPECT_EQ(again.getLevelCounts(7), 1);
    EXPECT_EQ(again.getCurrentStar(), 4);
}

TEST_F(UserDataTest, DifficultyRecordFollowsFailures) {
    UserData& data = record();
    data.init();
    data.setCurrentLevel(7);  // level 7: simple = {2, 4}
    data.updateLevelDiff(7);
    EXPECT_EQ(data.getLevelDiffRecord().get("recordLevel").asNumber(), 7);
    // The limits 2 and 4 are failure counts: the first failure leaves the difficulty at 0, the
    // second lowers it to -1 and the fourth to -2.
    data.updateLevelDiffFailCount(7);
    EXPECT_EQ(data.getLevelDiffRecord().get("diff").asNumber(), 0);
    data.updateLevelDiffFailCount(7);
    EXPECT_EQ(data.getLevelDiffRecord().get("diff").asNumber(), -1);
    data.updateLevelDiffFailCount(7);
    data.updateLevelDiffFailCount(7);
    EXPECT_EQ(data.getLevelDiffRecord().get("diff").asNumber(), -2);
    // Being at -2, this call raises the step to -1 and sets the used flag.
    data.updateLevelDiff(7);  // the lowest step is used once
    EXPECT_EQ(data.getLevelDiffRecord().get("diff").asNumber(), -1);
    EXPECT_EQ(data.getLevelDiffRecord().get("isLowestDiffUsed").asNumber(), 1);
    EXPECT_EQ(UserData::getLevelDiff(7), 0);
    data.updateLevelDiffFailCount(8);  // no record for level 8: nothing
    EXPECT_EQ(data.getLevelDiffRecord().get("failCount").asNumber(), 4);
}
