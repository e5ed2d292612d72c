// The dig mission's state: the aggregate's claimable counts at the thresholds,
// stable across rebuilds, the board names and the encoded scores.
#include <gtest/gtest.h>

#include "app/data/DailyMissionData.h"
#include "tests/support/app/AppTest.h"

namespace {

using app::DailyMissionData;
using engine::Value;

// Works on the mission singleton directly. Tests feed it through load() and then call
// setTotalData() to build the aggregate from those parts.
class DailyMissionTest : public testing_support::AppTest {
protected:
    DailyMissionData& mission() { return DailyMissionData::getInstance(); }

    /// A task list reply and a mission state: daily tasks 1 (10 pigs), 2 (20), 3 (5, claimed);
    /// weekly tasks 11 (50), 12 (100, claimed).
    void load(int dayPigs, int weekPigs) {
        // One claimed id is a number and the other is text, so both forms have to match the text
        // keys of the task list.
        mission().setComplete(Value::parseJsonOrThrow(R"({
            "eliminatedList": {"thisWeek": {"10050": )" + std::to_string(weekPigs) + R"(, "1281": 4},
                               "today": {"10050": )" + std::to_string(dayPigs) + R"(}},
            "dailyRewarded": [{"task_id": 3}],
            "weeklyRewarded": [{"task_id": "12"}]})"));
        // Each task is a pair: the counter it watches, as named in eliminatedList, and the
        // threshold for that counter.
        mission().setTask(Value::parseJsonOrThrow(R"({
            "taskType": 2,
            "tasks": {"daily": {"1": [10050, 10], "2": [10050, 20], "3": [10050, 5]},
                      "weekly": {"11": [10050, 50], "12": [10050, 100]}}})"));
    }
};

TEST_F(DailyMissionTest, BeforeTheAggregateTheMissionReadsNotLoaded) {
    EXPECT_EQ(mission().getTotalData(), nullptr);
    EXPECT_DOUBLE_EQ(mission().getDayPrice(), 50);
    EXPECT_EQ(mission().getNum(), 0);
    EXPECT_DOUBLE_EQ(mission().getUserScore(), 0);
}

TEST_F(DailyMissionTest, APigCountEqualToAThresholdIsNotClaimableAndOneMoreIs) {
    struct Case {
        int dayPigs, weekPigs, daily, weekly;
    };
    // The comparison is strict: 10 pigs do not reach task 1, 11 do, and 21 also pass the 20 of
    // task 2. At 200 the counts stay at 2 and 1, because tasks 3 and 12 are already claimed.
    const Case cases[] = {{10, 50, 0, 0}, {11, 50, 1, 0}, {21, 51, 2, 1}, {200, 200, 2, 1}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        // Each case needs a fresh mission, so that state from the case before cannot leak into its
        // counts.
        restartGame();
        load(c.dayPigs, c.weekPigs);
        mission().setTotalData();
        SCOPED_TRACE(testing::Message() << c.dayPigs << " / " << c.weekPigs);
        EXPECT_EQ(mission().getDailyCnt(), c.daily);
        EXPECT_EQ(mission().getWeeklyCnt(), c.weekly);
        EXPECT_EQ(mission().getRewCnt(), c.daily + c.weekly);
        ASSERT_NE(mission().getTotalData(), nullptr);
        EXPECT_EQ(mission().getTotalData()->rewCnt, c.daily + c.weekly);
        EXPECT_DOUBLE_EQ(mission().getUserDayScore(), c.dayPigs);
        EXPECT_DOUBLE_EQ(mission().getUserScore(), c.weekPigs);
    }
}

TEST_F(DailyMissionTest, RebuildingTheAggregateKeepsClaimedTasksAndCounts) {
    load(30, 200);
    mission().setNum(2);
    mission().setMondayTime(3600);
    mission().setTotalData();
    // Taken between the two builds, so that a second run which marks a claimed task again would
    // show up as a difference.
    const Value weeklyOnce = *mission().getTotalData()->weekly;
    mission().setTotalData();

    const auto* total = mission().getTotalData();
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(*total->weekly, weeklyOnce);
    // A claimed task gains a third element, false, while the unclaimed weekly task 11 below stays
    // a plain pair. Building twice must not append the mark twice.
    EXPECT_EQ(total->daily->get("3"), Value::list({10050, 5, false}));
    EXPECT_EQ(total->weekly->get("12"), Value::list({10050, 100, false}));
    EXPECT_EQ(total->weekly->get("11"), Value::list({10050, 50}));
    EXPECT_EQ(total->dailyCnt, 2);
    EXPECT_EQ(total->weeklyCnt, 1);
    EXPECT_EQ(total->num, 2);
    EXPECT_DOUBLE_EQ(total->moneyTime, 3600);
    // Counters that no task watches are carried into the aggregate as well.
    EXPECT_EQ(total->thisWeek.get("1281").asInt(), 4);
    EXPECT_EQ(total->taskType.asInt(), 2);
}

TEST_F(DailyMissionTest, BoardNamesFollowTheWeekAndTheServersUtcDay) {
    mission().setDaily_week(7);
    EXPECT_EQ(mission().getRankString(), "daily_week_7");

    // No server time has been set yet, so the date is the first day of 1970. The number after the
    // year is the day of the year, counted from 1.
    EXPECT_EQ(mission().getDayRankString(), "daily_day_1970-1");
    // Weekdays count from Sunday as 1, which makes Thursday 5 and the Wednesday below 4.
    EXPECT_EQ(mission().getWday(), 5);  // a Thursday

    mission().setServerTime(1798675140);  // 2026-12-30 23:59 UTC, a Wednesday
    EXPECT_EQ(mission().getDayRankString(), "daily_day_2026-364");
    EXPECT_EQ(mission().getWday(), 4);
    // Two minutes later it is 00:01 UTC on 31 December, day 365 of a year without a leap day.
    mission().setServerTime(1798675140 + 120);
    EXPECT_EQ(mission().getDayRankString(), "daily_day_2026-365");
}

TEST_F(DailyMissionTest, ScoresRoundTripThroughTheirEncoding) {
    for (double pigs : {0.0, 1.0, 987.0, 123456.0}) {
        mission().setUserScore(pigs);
        // The day score differs by one from the week score, so a mix-up of the two would fail the
        // checks.
        mission().setUserDayScore(pigs + 1);
        EXPECT_DOUBLE_EQ(mission().getUserScore(), pigs);
        EXPECT_DOUBLE_EQ(mission().getUserDayScore(), pigs + 1);
    }
}

}  // namespace
