// The unlock table: the shipped rows, the level at which each booster unlocks,
// and a malformed file that locks everything rather than unlocking by accident.
#include "app/config/UnlockLevels.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/config/consts.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/app/AppTest.h"

namespace {

using app::UnlockLevels;
using app::UnlockRow;

class UnlockLevelsTest : public testing_support::AppTest {};

TEST_F(UnlockLevelsTest, TheShippedTableUnlocksEachBoosterAtTheLevelThatBringsItIn) {
    // Row order is part of the expectation, since the checks on rows()[3] and rows()[0] below pick
    // rows by position.
    EXPECT_EQ(UnlockLevels::rows(), (std::vector<UnlockRow>{{1281, 7, "real"},
                                                            {1541, 12, "preview"},
                                                            {1283, 20, "preview"},
                                                            {0, 25, "dailyMission", "dailyMission"},
                                                            {1539, 32, "preview"},
                                                            {1285, 34, "real"}}));
    // The second argument is the level already reached, while the table holds the level about to
    // be played. For the row at level 7, 5 + 1 = 6 is too low and 6 + 1 = 7 unlocks; for the row
    // at 34 the change falls between 32 and 33.
    EXPECT_FALSE(UnlockLevels::isUnlocked(app::USER_PROP_SINGLE, 5));
    EXPECT_TRUE(UnlockLevels::isUnlocked(app::USER_PROP_SINGLE, 6)) << "the next level to play is 7";
    EXPECT_FALSE(UnlockLevels::isUnlocked(app::USER_PROP_REFRESH, 32));
    EXPECT_TRUE(UnlockLevels::isUnlocked(app::USER_PROP_REFRESH, 33));
    EXPECT_FALSE(UnlockLevels::isUnlocked(app::USER_PROP_ROW, 1000)) << "an id without a row";
    EXPECT_EQ(UnlockLevels::levelOf(app::USER_PROP_ADDSTEP), 32);
    EXPECT_EQ(UnlockLevels::levelOf(app::USER_PROP_ROW), std::nullopt);
    // The dig mission's row names no booster: the level-start panel and the booster bar pass it over.
    EXPECT_FALSE(UnlockLevels::isUnlocked(0, 1000));
    // The row at level 25 carries id 0, yet looking up 0 gives no level.
    EXPECT_EQ(UnlockLevels::levelOf(0), std::nullopt);
    // A row with a text id uses it as its key; the others use their number.
    EXPECT_EQ(UnlockLevels::rows()[3].key(), engine::Value("dailyMission"));
    EXPECT_EQ(UnlockLevels::rows()[0].key(), engine::Value(1281));
}

// One bad entry rejects the whole file: in the second-entry case the valid row before it is not
// kept. Entries are counted from 1 in the reason.
TEST_F(UnlockLevelsTest, AMalformedFileIsAnEmptyTable) {
    struct Case {
        const char* text;
        const char* why;
    } const cases[] = {
        {"{}", "not a list"},
        {"[{\"id\": 1281}]", "entry 1"},
        {"[{\"id\": 1281, \"level\": 7}, {\"id\": \"\", \"level\": 34}]", "entry 2"},
        {"[{\"id\": true, \"level\": 34}]", "entry 1"},
        {"[{\"id\": 1281, \"level\": 7.5}]", "entry 1"},
        {"[{\"id\": 1281, \"level\": 7, \"unLockType\": 3}]", "entry 1"},
        {"[1281, 7]", "entry 1"},
        {"[[[[[[1]]]]]]", "not JSON"},
        {"not json", "not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_FALSE(UnlockLevels::parse(c.text, why));
        // Looks for a fragment only, so the reason may say more than the table lists.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    // The unlock type may be left out and then stays empty, whereas a type that is not text is
    // refused above.
    std::string why;
    EXPECT_EQ(UnlockLevels::parse(R"([{"id": 1281, "level": 7}])", why), (std::vector<UnlockRow>{{1281, 7, ""}}));

    // The game's table of a bad file: logged, and every booster locked.
    std::filesystem::create_directories(writable("json"));
    std::ofstream(writable("json/unlockLevel.json")) << "[{\"id\": 1281}]";
    // This directory has to be searched ahead of the source tree, or the shipped table would be
    // found instead of the bad one.
    engine::FileUtils::getInstance()->addSearchPath(writableDir, true);
    engine::LogCapture log;
    EXPECT_TRUE(UnlockLevels::rows().empty());
    // Level 100 is beyond the highest row of the shipped table, 34, so a locked booster here can
    // only come from the empty table.
    EXPECT_FALSE(UnlockLevels::isUnlocked(app::USER_PROP_SINGLE, 100));
    EXPECT_TRUE(log.contains("json/unlockLevel.json is unreadable"));
}

}  // namespace
