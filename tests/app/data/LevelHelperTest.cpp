// The level-play helpers: the reward draw's weights for the worked levels,
// walked in the table's order, and the per-run flags.
#include <gtest/gtest.h>

#include <map>

#include "app/config/consts.h"
#include "app/data/AnalyticsLog.h"
#include "app/data/LevelRecord.h"
#include "app/data/UserTmpData.h"
#include "tests/support/app/AppTest.h"
#include "velk/RandomUtils.h"

namespace {

using app::UserTmpData;

class LevelHelperTest : public testing_support::AppTest {
protected:
    UserTmpData& tmp() { return UserTmpData::getInstance(); }

    /// How many of the draws 1..total land on each item.
    static std::map<int, int> landings(const UserTmpData::WeightTable& table) {
        // Trying each draw once makes the counts equal the weights without any chance: weights 3
        // and 2 give draws 1 to 3 to the first item and 4 to 5 to the second.
        int total = 0;
        for (const auto& [item, weight] : table) total += weight;
        std::map<int, int> out;
        for (int r = 1; r <= total; ++r) ++out[UserTmpData::pickItem(table, r)];
        return out;
    }
};

TEST_F(LevelHelperTest, ExtraMovesWeightFallsWithTheLevel) {
    struct Case {
        int level, extraMoves;
    };
    // Only the weight of extra moves depends on the level. It shrinks to 1 and stays there, while
    // the other three keep 3, 2 and 2, so at level 2 extra moves win 56 of 63 draws.
    for (const Case c : {Case{2, 56}, Case{3, 38}, Case{5, 14}, Case{8, 3}, Case{20, 1}, Case{60, 1}}) {
        const auto table = tmp().getlevelItemWeight(c.level);
        const std::map<int, int> expected = {{app::USER_PROP_ADDSTEP, c.extraMoves},
                                             {app::BLOCK_TYPE_MAGIC_BOMB, 3},
                                             {app::BLOCK_TYPE_MAGIC_ROCKET_H, 2},
                                             {app::BLOCK_TYPE_MAGIC_ROCKET_V, 2}};
        EXPECT_EQ(landings(table), expected) << "level " << c.level;
        EXPECT_EQ(table.front().first, app::USER_PROP_ADDSTEP) << "the draw walks extra moves first";
    }
    // The level's weight goes into a copy. Writing it into the base table would carry one level's
    // odds into the next.
    EXPECT_EQ(tmp().levelItemWeight().front().second, 1) << "the base table is not changed";
}

TEST_F(LevelHelperTest, LevelOneAndBannedBombsDrawOnlyExtraMoves) {
    const UserTmpData::WeightTable only = {{app::USER_PROP_ADDSTEP, 1}};
    EXPECT_EQ(tmp().getlevelItemWeight(1), only);
    EXPECT_EQ(tmp().getcurrLevelItem(1), app::USER_PROP_ADDSTEP);
    // Called with a value this sets the flag. Level 8 would otherwise have four items, so the ban
    // alone explains the single one left.
    tmp().isBanBoom(true);
    EXPECT_EQ(tmp().getlevelItemWeight(8), only);
}

TEST_F(LevelHelperTest, TheDrawWalksTheTableInOrderAndFallsBackToTheVerticalRocket) {
    const UserTmpData::WeightTable table = {{app::USER_PROP_ADDSTEP, 3}, {app::BLOCK_TYPE_MAGIC_BOMB, 3}};
    EXPECT_EQ(UserTmpData::pickItem(table, 3), app::USER_PROP_ADDSTEP);
    EXPECT_EQ(UserTmpData::pickItem(table, 4), app::BLOCK_TYPE_MAGIC_BOMB);
    // The weights add up to 6, so a draw of 7 runs off the end of the table.
    EXPECT_EQ(UserTmpData::pickItem(table, 7), app::BLOCK_TYPE_MAGIC_ROCKET_V);

    // A fixed seed makes the 400 draws repeatable. With weights 3, 3, 2 and 2 about 120 bombs and
    // 80 horizontal rockets are expected, so the bound of half the rockets leaves wide room.
    velk::RandomUtils::getInstance()->setSeed(7);
    std::map<int, int> seen;
    for (int i = 0; i < 400; ++i) ++seen[tmp().getcurrLevelItem(8)];
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_GT(seen[app::BLOCK_TYPE_MAGIC_BOMB], seen[app::BLOCK_TYPE_MAGIC_ROCKET_H] / 2);
}

TEST_F(LevelHelperTest, FlagsCountersAndTheDifficultyTable) {
    tmp().addThreeStepCount();
    tmp().addThreeStepCount();
    // Two additions still give 1, so this works as a flag for the run and not as a sum.
    EXPECT_EQ(tmp().getThreeStepCount(), 1);
    EXPECT_TRUE(tmp().isThreeStepCount());
    tmp().clearThreeStepCount();
    EXPECT_FALSE(tmp().isThreeStepCount());

    tmp().setTransforBirdToItem(19000);
    // Each id is followed by a comma, even when it is the last.
    EXPECT_EQ(tmp().getTransforBirdToItem(), "19000,");
    tmp().clearTransforBirdToItem();
    EXPECT_EQ(tmp().getTransforBirdToItem(), "");

    tmp().initAllLevelSpecial(engine::Value::parseJsonOrThrow(R"({"12":[2,"hard"]})"));
    // The first element of the level's list is the difficulty; a level without an entry gives 0.
    EXPECT_DOUBLE_EQ(tmp().isCurrentDifficulty(12), 2);
    EXPECT_DOUBLE_EQ(tmp().isCurrentDifficulty(13), 0);
}

}  // namespace
