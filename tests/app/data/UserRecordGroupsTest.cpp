// How the record composes its groups: one member table in the order earlier
// saves had, and the development reset across every group.
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "tests/app/data/UserDataTestFixture.h"

namespace {

using engine::Value;

// Adds nothing to the base fixture: these tests need the real record with all its groups, not a
// fake host.
class UserRecordGroupsTest : public testing_support::UserDataTest {};

// Reads the record before init(), so the list holds the members as construction placed them.
TEST_F(UserRecordGroupsTest, AFreshRecordListsItsMembersInTheOrderEarlierSavesHad) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : record().members().textMembers()) keys.push_back(key);
    // Returns long on both paths because a lambda without a declared return type must deduce the
    // same one from each return.
    auto indexOf = [&keys](const std::string& key) {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return static_cast<long>(i);
        // Marks the test as failed but lets it go on, so one run reports every missing name; the
        // -1 only gives the comparison a value.
        ADD_FAILURE() << "no member " << key;
        return -1L;
    };
    // The seams between the groups: each run of names follows the one before directly.
    const std::vector<std::vector<std::string>> runs = {
        {"buyCoinFailQueue", "diamondCoin", "defaultDiamond", "goldCoin", "defaultGold", "life", "maxLife",
         "currentLevel", "clickLevel", "currentBv", "userVipLevel", "items"},
        {"winGoldIconCountForUI", "timeStamp"},
        {"unlimitPlay", "passedLevels"},
        {"levelTopScores", "netCommands"},
        {"workedNotifications", "dailyQuestData"},
        {"raffleData", "GuideRecordSigns"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.front());
        // Compares each name with its left neighbour. If "unlimitPlay" is at index 40,
        // "passedLevels" must be at 41, so a member slipped in between two groups fails here.
        for (size_t i = 1; i < run.size(); ++i) EXPECT_EQ(indexOf(run[i]), indexOf(run[i - 1]) + 1) << run[i];
    }
    EXPECT_EQ(keys.front(), "deviceUUID");
    EXPECT_EQ(keys.back(), "hasRefreashItem");
}

TEST_F(UserRecordGroupsTest, DevelopmentResetClearsEveryGroupAndSaves) {
    auto& data = record();
    data.init();
    data.setGameUUID("uuid-1");
    data.setUserName(Value("Rosa"));
    data.updateLevelStar(3, 2);
    data.setCurrentLevel(4);
    data.setCurrentBv(700);
    data.setDayGift(1);
    data.setGuideSign(Value(5), true);
    data.setGoldCoin(50);
    data.setRegSign(true);
    // The queue has to hold something first, or finding it empty after the reset would prove
    // nothing.
    ASSERT_GT(data.getSyncCommands().length(), 0u);  // the first-run grant

    data.resetForDevelopment();
    // Reads what was saved, not the live object. The reset of a single group does not save, so the
    // record has to do it once the groups are cleared.
    const auto stored = storedRecord();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->get("gameUUID").asString(), "");
    EXPECT_TRUE(stored->get("passedLevels").empty());
    EXPECT_TRUE(stored->get("netCommands").empty());
    // The same field is checked in memory too, since a reset that reached only the file would be
    // undone by the next save.
    EXPECT_EQ(data.getGameUUID(), "");
    EXPECT_EQ(data.getUserName(), "???");
    EXPECT_TRUE(data.getSwitchFBState());
    // With the two stars of level 3 gone, the count is back at 1, its value for a record without
    // stars.
    EXPECT_EQ(data.getCurrentStar(), 1);
    EXPECT_EQ(data.getCurrentLevel(), 1);
    EXPECT_EQ(data.getCurrentBv(), 100);
    EXPECT_FALSE(data.getDayGift(1));
    EXPECT_FALSE(data.getGuideSign(Value(5)));
    EXPECT_EQ(data.getSyncCommands().length(), 0u);
    EXPECT_FALSE(data.getRegSign());
    // Gold is the exception among the values set above: the 50 must survive.
    EXPECT_EQ(data.getGoldCoin(), 50);  // the wallet stays
}

TEST_F(UserRecordGroupsTest, DevelopmentResetAlsoClearsTheSignInDaysAndTheUnlimitedTick) {
    auto& data = record();
    data.init();
    // A shared instance with its own copy of the sign-in days, so clearing the record's table
    // alone would not be enough.
    auto& sign = app::DailySignData::getInstance();
    sign.init();
    sign.setIsDailySign();
    sign.setDailySignTimes(3);
    setOnline(false);
    data.startUnlimitTimeTick(600.0);

    data.resetForDevelopment();
    EXPECT_FALSE(sign.getIsDailySign());
    EXPECT_EQ(sign.getDailySignTimes(), 0);
    // The tick is looked up by the address of the record's own lives group, which stays the same
    // through the reset.
    EXPECT_FALSE(director->getScheduler()->isScheduled("UserData.unlimitTime", &data.lives()));
    now += 1;
    // Gives a leftover tick time to run; it would write its state over the freshly reset clock.
    advance(1.f, 0.5f);
    EXPECT_EQ(data.get("unlimitPlay").get("netTimeStatus").asNumber(), 0);  // still the fresh clock

    // Makes the module write its data into the record. Had it kept the old state, the 3 sign-in
    // times would return here.
    sign.setTodayOpenGarden();  // the module's next save writes no old day back
    EXPECT_EQ(data.getDailySignData().get("times").asNumber(), 0);
    EXPECT_TRUE(data.getDailySignData().get("dailySignedList").empty());
}

}  // namespace
