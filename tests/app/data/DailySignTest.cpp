// The daily sign-in record: UTC day keys whatever the local zone, the login
// reply's sign-in information, setters before the login, and the unlocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "app/data/DailySignData.h"
#include "app/utils/utils.h"
#include "tests/app/data/UserDataTestFixture.h"

namespace {

using app::DailySignData;
using engine::Value;

// Runs the sign-in code under a clock the tests move by assigning now, in a zone where the local
// date and the UTC date differ. The zone belongs to the whole process, so it has to be put back
// after each test.
class DailySignTest : public testing_support::UserDataTest {
protected:
    // 2026-12-30 23:59:00 UTC
    static constexpr double BEFORE_MIDNIGHT = 1798675140.0;

    void SetUp() override {
        UserDataTest::SetUp();
        // Copied before setenv below, which may invalidate the pointer that getenv returned.
        if (const char* tz = std::getenv("TZ")) oldTz = tz;
        // Eight hours east of UTC: the local date is already the next day at 23:59 UTC.
        setenv("TZ", "CST-8", 1);
        // Makes the C library take up the new zone. In this POSIX notation the sign is reversed,
        // so -8 lies east of UTC.
        tzset();
        now = BEFORE_MIDNIGHT;
        // Reads now on every call, so a test can move time without installing the clock again.
        app::utils::setClockForTests([this] { return now; });
        record().init();
    }
    void TearDown() override {
        if (oldTz) setenv("TZ", oldTz->c_str(), 1);
        else unsetenv("TZ");
        // Needed after the variable is restored, or later tests in this process could keep the
        // changed zone.
        tzset();
        UserDataTest::TearDown();
    }
    DailySignData& sign() { return DailySignData::getInstance(); }
    /// A new process whose login reply carries no sign-in information.
    DailySignData& restartModules() {
        restart();
        return DailySignData::getInstance();
    }
    // isSigned is a Value and not a bool because tests also send the numbers 0 and 1.
    static Value signInfo(int days, Value isSigned) {
        Value info = Value::table();
        info.set("signedDays", days);
        info.set("isSigned", std::move(isSigned));
        return info;
    }

    // Empty when TZ was not set at all, which TearDown restores by unsetting it rather than by
    // storing an empty text.
    std::optional<std::string> oldTz;
};

TEST_F(DailySignTest, SigningBeforeAndAfterUtcMidnightCountsAsTwoDays) {
    sign().applyLoginSignInfo(signInfo(4, false));
    EXPECT_FALSE(sign().getIsDailySign());
    sign().setIsDailySign();
    EXPECT_TRUE(sign().getIsDailySign());

    // Both moments fall on 31 December locally, 07:59 and 08:01. Keys made from local time would
    // give one entry here, not two.
    now = BEFORE_MIDNIGHT + 120;  // 00:01 UTC, 08:01 the same local day
    EXPECT_FALSE(sign().getIsDailySign());
    sign().setIsDailySign();
    const Value& days = record().getDailySignData().get("dailySignedList");
    EXPECT_EQ(days.size(), 2u);
    EXPECT_EQ(days.get("12/30/26").asInt(), 1);
    EXPECT_EQ(days.get("12/31/26").asInt(), 1);
}

TEST_F(DailySignTest, AMissedDayStaysUnsignedAndTheCountComesFromTheServer) {
    sign().applyLoginSignInfo(signInfo(2, 1));
    EXPECT_TRUE(sign().getIsDailySign());
    EXPECT_EQ(sign().getDailySignTimes(), 2);

    // Two days on is 1 January 2027, 23:59 UTC, which leaves 31 December as the day without an
    // entry.
    now = BEFORE_MIDNIGHT + 2 * 86400;  // the day after the missed one
    DailySignData& next = restartModules();
    next.applyLoginSignInfo(signInfo(2, 0));
    EXPECT_FALSE(next.getIsDailySign()) << "0 on the wire is not signed";
    // The count is the one in the reply, although only one signed day is stored.
    EXPECT_EQ(next.getDailySignTimes(), 2);
    const Value& days = record().getDailySignData().get("dailySignedList");
    EXPECT_EQ(days.size(), 1u);
    EXPECT_TRUE(days.has("12/30/26"));
    EXPECT_FALSE(days.has("12/31/26"));
}

TEST_F(DailySignTest, WithoutALoginTodayReadsUnsignedAndASetterKeepsTheStoredDays) {
    sign().applyLoginSignInfo(signInfo(5, true));
    sign().setIsBvDailySign();
    Value reward = Value::list({Value::list({1280, 100})});
    sign().setBvDailyReward(reward);

    DailySignData& fresh = restartModules();
    EXPECT_FALSE(fresh.getIsDailySign()) << "the stored record has today signed, but no login yet";
    // The stored count is 5, as checked below, but it is not shown before a login.
    EXPECT_EQ(fresh.getDailySignTimes(), 0);

    // A setter called this early has to keep the lists already stored; starting from empty ones
    // would wipe the days signed before.
    fresh.setTodayOpenGarden();
    EXPECT_TRUE(fresh.getTodayOpenGarden());
    // Restarting first means that the checks see what was saved, not what is held in memory.
    const Value stored = restart().getDailySignData();
    EXPECT_EQ(stored.get("dailySignedList").get("12/30/26").asInt(), 1);
    EXPECT_EQ(stored.get("bvDailySignedList").get("12/30/26").asInt(), 1);
    EXPECT_EQ(stored.get("openGardenDayList").get("12/30/26").asInt(), 1);
    EXPECT_EQ(stored.get("bvDailyRewards").get("12/30/26"), reward);
    EXPECT_EQ(stored.get("times").asInt(), 5);

    DailySignData& loggedIn = restartModules();
    // Without a login reply, init() is enough to take up the stored days.
    loggedIn.init();
    EXPECT_TRUE(loggedIn.getIsDailySign());
    EXPECT_TRUE(loggedIn.getIsBvDailySign());
    EXPECT_EQ(loggedIn.getBvDailyReward(), reward);
}

TEST_F(DailySignTest, SignInOpensAtTopLevelThreeAndTheBvRewardAwayFromStageOne) {
    record().updateLevelStar(2, 3);
    EXPECT_FALSE(sign().getIsDailySignUnlock());
    // One star on level 3 suffices: the level reached decides, not the three stars on level 2.
    record().updateLevelStar(3, 1);
    EXPECT_TRUE(sign().getIsDailySignUnlock());

    record().setUserVipLevel(1);
    EXPECT_FALSE(sign().getIsBvDailySignUnlock());
    record().setUserVipLevel(2);
    EXPECT_TRUE(sign().getIsBvDailySignUnlock());
}

}  // namespace
