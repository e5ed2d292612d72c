/*
 * Checks the per-day records on a fake host whose table is filled with defaults before each test.
 * Counters are filed under a UTC date, so moving the fixture's clock selects another day's entry,
 * and the host's save count separates calls that change only memory from calls that also write.
 */
#include "app/data/UserDailyRecords.h"
#include "tests/app/data/UserDataTestFixture.h"
#include "tests/app/data/FakeRecordHost.h"

namespace {

using app::UserDailyRecords;
using engine::Value;

class UserDailyRecordsTest : public testing_support::UserDataTest {
protected:
    void SetUp() override {
        UserDataTest::SetUp();
        UserDailyRecords::addDefaults(host.table);
    }
    testing_support::FakeRecordHost host;
    UserDailyRecords daily{host};
};

TEST_F(UserDailyRecordsTest, ReadingACounterMakesTodayWithoutSaving) {
    // This read creates the day's entry with a 0 for the quest, which the lookup by date below
    // finds. Only the update counts as a change worth saving.
    EXPECT_EQ(daily.getDailyQuestData(100002), 0);
    EXPECT_EQ(host.saves, 0);
    EXPECT_EQ(daily.getDailyQuestData().get("12/30/26").get("100002").asNumber(), 0);
    daily.updateDailyQuestData(100002);
    EXPECT_EQ(host.saves, 1);
    now += 86400;  // the next UTC day counts from 0 and the old day stays
    EXPECT_EQ(daily.getDailyQuestData(100002), 0);
    EXPECT_EQ(daily.getDailyQuestData().get("12/30/26").get("100002").asNumber(), 1);
}

TEST_F(UserDailyRecordsTest, EachRaffleSetterKeepsTheOtherKind) {
    daily.setNormalRaffleData(Value::list({1, 2}));
    daily.setSpecialRaffleData(Value::list({9}));
    EXPECT_EQ(daily.getRaffleData().get("dataNormalRaffleKind").length(), 2u);
    EXPECT_EQ(daily.getRaffleData().get("dataSpecialRaffleKind").length(), 1u);
    // Each setter saves once and replaces its own list, leaving the other kind's length as it was.
    EXPECT_EQ(host.saves, 2);
}

TEST_F(UserDailyRecordsTest, DevelopmentResetClearsTheDaysButNotTheRaffle) {
    daily.setDayGift(2);
    daily.updateDailyQuestData(100001);
    daily.updateCustomerData(Value::list({"rose"}));
    daily.setDailySignData(Value::list({1}));
    daily.setNormalRaffleData(Value::list({1}));
    // Baseline after all the setters have saved: the reset must empty the daily data in memory
    // without adding a save of its own.
    const int saves = host.saves;

    daily.clearForDevelopment();
    EXPECT_EQ(host.saves, saves);
    EXPECT_FALSE(daily.getDayGift(2));
    EXPECT_TRUE(daily.getDailyQuestData().empty());
    EXPECT_TRUE(daily.getTodayCustomerData().isNil());
    EXPECT_TRUE(daily.getDailySignData().empty());
    EXPECT_EQ(daily.getRaffleData().get("dataNormalRaffleKind").length(), 1u);
}

}  // namespace
