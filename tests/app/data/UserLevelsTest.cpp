/*
 * Tests the level progress: the run of failures on a level, top scores, stars, per-level counters
 * and the development reset. A fake host supplies the table and counts saves, so a test can check
 * both what is stored and whether a save was asked for. The failure tests depend on call order,
 * because the record holds one level at a time and checkContinueFail compares it with the level
 * asked about, the count and a sign that can be used up.
 */
#include <optional>

#include "app/data/UserLevels.h"
#include "tests/app/data/UserDataTestFixture.h"
#include "tests/app/data/FakeRecordHost.h"

namespace {

using app::UserLevels;
using engine::Value;

class UserLevelsTest : public testing_support::UserDataTest {
protected:
    void SetUp() override {
        UserDataTest::SetUp();
        UserLevels::addEncodedDefaults(host.table);
        UserLevels::addDefaults(host.table);
    }
    testing_support::FakeRecordHost host;
    UserLevels levels{host};
};

TEST_F(UserLevelsTest, RepeatedFailuresCountOnTheRecordedLevelOnly) {
    levels.setCurrentLevel(4);
    levels.setContinueFailInfo(4);
    levels.setContinueFailInfo(4);
    // Two failures on level 4 satisfy a threshold of 2 but not one of 3, so the count has to reach
    // the threshold.
    EXPECT_TRUE(levels.checkContinueFail(4, 2));
    EXPECT_FALSE(levels.checkContinueFail(4, 3));
    EXPECT_FALSE(levels.checkContinueFail(3, 1));  // below the current level

    levels.setContinueFailInfo(5);  // another level starts again at 1
    EXPECT_EQ(host.table.get("continueFailInfo").get("count").asNumber(), 1);
    // The single record now belongs to level 5, so level 4 fails even the lowest threshold.
    EXPECT_FALSE(levels.checkContinueFail(4, 1));
    EXPECT_TRUE(levels.checkContinueFail(5, 1));
    levels.updateContinueFailSign();
    EXPECT_FALSE(levels.checkContinueFail(5, 1));  // the sign is taken
}

TEST_F(UserLevelsTest, TopScoresRefuseBadInputAndKeepOnlyHigherScores) {
    struct Case {
        const char* what;
        // An empty optional stands for a missing level, which must be refused even with a valid
        // score.
        std::optional<int> level;
        Value score;
        bool accepted;
        double stored;
    };
    // The order matters, because the rows share one stored score: the refused rows expect 0, then
    // 10 is stored, 4 leaves it at 10, and 12 replaces it.
    const Case cases[] = {
        {"no level", std::nullopt, Value(10), false, 0},
        {"not a number", 3, Value("10"), false, 0},
        {"negative", 3, Value(-1), false, 0},
        {"first score", 3, Value(10), true, 10},
        {"lower score", 3, Value(4), true, 10},
        {"higher score", 3, Value(12), true, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // True means that the input was valid, not that the score changed: the lower score 4 is
        // accepted and 10 stays.
        EXPECT_EQ(levels.setLevelTopScore(c.level, c.score), c.accepted);
        EXPECT_EQ(levels.getLevelTopScore(3), c.stored);
    }

    levels.addLevelScorePlimm(2, 50);
    levels.addLevelScorePlimm(2, 40);
    levels.addLevelScorePlimm(6, 70);
    EXPECT_EQ(levels.getLevelScorePlimm().get("2").asNumber(), 50);
    Value drop = Value::table();
    // The keys of this table name the levels to remove. The number 2 must match the entry stored
    // under the text "2".
    drop.set(2, true);
    const int saves = host.saves;
    levels.removeLevelScorePlimm(drop);
    EXPECT_FALSE(levels.getLevelScorePlimm().has("2"));
    EXPECT_TRUE(levels.getLevelScorePlimm().has("6"));
    EXPECT_EQ(host.saves, saves);  // removing does not save
}

TEST_F(UserLevelsTest, HouseDebugAddsStarsWithoutStoringThem) {
    levels.updateLevelStar(1, 3);
    // Three stars are stored and 4 are reported; a record without stars reports 1.
    EXPECT_EQ(levels.getCurrentStar(), 4);
    app::gameState().IsOpenHouseDebug = true;
    // The debug flag adds 800 to the 4 at the time of reading, so the figure drops back once the
    // flag is off.
    EXPECT_EQ(levels.getCurrentStar(), 804);
    app::gameState().IsOpenHouseDebug = false;
    EXPECT_EQ(levels.getCurrentStar(), 4);
}

TEST_F(UserLevelsTest, DevelopmentResetClearsProgressButKeepsCounters) {
    levels.updateLevelScore(5, 900);
    levels.setCurrentLevel(6);
    levels.setClickLevel(5);
    levels.updateAlbumLevel(2);
    levels.updateLevelCounts(5);
    const int saves = host.saves;

    levels.clearForDevelopment();
    EXPECT_EQ(host.saves, saves);
    EXPECT_TRUE(levels.getPassedLevels().empty());
    EXPECT_EQ(levels.getCurrentLevel(), 1);
    EXPECT_EQ(levels.getClickLevel(), 1);
    EXPECT_EQ(host.table.get("albumLevel").length(), 0u);
    // The counter raised once before the reset must still read 1.
    EXPECT_EQ(levels.getLevelCounts(5), 1);
}

}  // namespace
