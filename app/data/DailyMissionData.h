// The daily dig mission as the game server last reported it, in memory only:
// the task list ("task/dailyList"), the mission state ("Dailymission/init"),
// the day and week leaderboards, the player's pig scores, and the aggregate
// that the mission, dig-win and out-of-moves panels read. Filled again from the
// server whenever a panel asks; nothing is saved.
//
// Server payloads stay engine::Value (their shapes are the server's); the
// module's own numbers are typed.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Value.h"

namespace app {

/// The aggregate built by setTotalData(). `daily` and `weekly` are the module's own
/// task tables (not copies): claimed tasks carry a trailing false in their lists.
struct DailyMissionTotal {
    engine::Value rankingList, dayRankingList, thisWeek, today, taskType;
    int num = 0;
    engine::Value dayTime, weekTime;
    double price = 0;
    bool isGive = false;
    double moneyTime = 0;  // the Monday time: seconds until the mission opens again
    engine::Value userRanking, userDayRanking;
    double userScore = 0;     // the week's pig count
    double userDayScore = 0;  // the day's pig count
    const engine::Value* weekly = nullptr;
    const engine::Value* daily = nullptr;
    int rewCnt = 0, dailyCnt = 0, weeklyCnt = 0;
};

/// The reward the player is nearest to: the total of its list (day or week) and its count.
struct NearestReward {
    double score = 0;
    double count = 0;
};

class DailyMissionData {
public:
    static constexpr const char* PIG_ITEM = "10050";
    static constexpr const char* WEEK_BOARD_PREFIX = "daily_week_";
    static constexpr const char* DAY_BOARD_PREFIX = "daily_day_";
    static constexpr double DEFAULT_PRICE = 50;

    static DailyMissionData& getInstance();

    DailyMissionData(const DailyMissionData&) = delete;
    DailyMissionData& operator=(const DailyMissionData&) = delete;

    // Task list ("task/dailyList")
    /// Stores the reply data: the whole of it, `eliminatedList.thisWeek` / `.today`,
    /// `dailyRewarded` and `weeklyRewarded`.
    void setComplete(const engine::Value& replyData);
    [[nodiscard]] const engine::Value& getComplete() const { return m_complete; }
    [[nodiscard]] const engine::Value& getThisWeek() const { return m_thisWeek; }
    [[nodiscard]] const engine::Value& getToday() const { return m_today; }
    [[nodiscard]] const engine::Value& getDailyRewarded() const { return m_dailyRewarded; }
    [[nodiscard]] const engine::Value& getWeeklyRewarded() const { return m_weeklyRewarded; }

    // Mission state ("Dailymission/init")
    /// Stores `dailyTask`: itself, its `taskType`, `tasks.daily` and `tasks.weekly`.
    void setTask(const engine::Value& dailyTask);
    [[nodiscard]] const engine::Value& getTask() const { return m_task; }
    [[nodiscard]] const engine::Value& getTaskType() const { return m_taskType; }
    [[nodiscard]] const engine::Value& getDaily() const { return m_daily; }
    [[nodiscard]] const engine::Value& getWeekly() const { return m_weekly; }
    void setDayTime(engine::Value v) { m_dayTime = std::move(v); }
    [[nodiscard]] const engine::Value& getDayTime() const { return m_dayTime; }
    void setWeekTime(engine::Value v) { m_weekTime = std::move(v); }
    [[nodiscard]] const engine::Value& getWeekTime() const { return m_weekTime; }
    void setMondayTime(double seconds) { m_mondayTime = seconds; }
    [[nodiscard]] double getMondayTime() const { return m_mondayTime; }
    void setDayPrice(double diamonds) { m_price = diamonds; }
    [[nodiscard]] double getDayPrice() const { return m_price; }
    void setIsGive(bool given) { m_isGive = given; }
    [[nodiscard]] bool getIsGive() const { return m_isGive; }
    void setNum(int plays) { m_num = plays; }
    [[nodiscard]] int getNum() const { return m_num; }
    void setDaily_week(int weekOfYear) { m_dailyWeek = weekOfYear; }
    [[nodiscard]] int getDaily_week() const { return m_dailyWeek; }
    void setServerTime(double seconds) { m_serverTime = seconds; }
    [[nodiscard]] double getServerTime() const { return m_serverTime; }

    // Leaderboards
    void setRankingList(engine::Value list) { m_rankingList = std::move(list); }
    [[nodiscard]] const engine::Value& getRankingList() const { return m_rankingList; }
    void setDayRankingList(engine::Value list) { m_dayRankingList = std::move(list); }
    [[nodiscard]] const engine::Value& getDayRankingList() const { return m_dayRankingList; }
    void setUserWeekRanking(engine::Value entry) { m_userRanking = std::move(entry); }
    [[nodiscard]] const engine::Value& getUserWeekRanking() const { return m_userRanking; }
    void setUserDayRanking(engine::Value entry) { m_userDayRanking = std::move(entry); }
    [[nodiscard]] const engine::Value& getUserDayRanking() const { return m_userDayRanking; }
    /// "daily_week_" + the week of the year.
    [[nodiscard]] std::string getRankString() const;
    /// "daily_day_" + the UTC year of the server time + "-" + its UTC day of the year
    /// (1-366); also stores the weekday (1 Sunday .. 7 Saturday).
    std::string getDayRankString();
    [[nodiscard]] int getWday() const { return m_wday; }

    // Scores, held encoded
    void setUserScore(double pigs) { m_userScore = encodeScore(pigs); }
    [[nodiscard]] double getUserScore() const { return decodeScore(m_userScore); }
    void setUserDayScore(double pigs) { m_userDayScore = encodeScore(pigs); }
    [[nodiscard]] double getUserDayScore() const { return decodeScore(m_userDayScore); }

    /// 0, 1 or 2: the handshake between the dig level's result upload and its win panel.
    void setLoadComplete(int state) { m_loadComplete = state; }
    [[nodiscard]] int getLoadComplete() const { return m_loadComplete; }

    // Aggregate
    /// Builds the aggregate, marks claimed tasks and counts the claimable ones.
    void setTotalData();
    /// nullptr until the aggregate is built (a mission not yet loaded).
    [[nodiscard]] const DailyMissionTotal* getTotalData() const { return m_total.get(); }
    /// With these day and week totals, the reward with the smallest positive gap (count - total)
    /// below 10000, the first at equal gaps in a list; the daily one when its gap is smaller,
    /// else the weekly one. Nothing when the aggregate is not built or no reward lies ahead.
    [[nodiscard]] std::optional<NearestReward> nearestReward(double dayScore, double weekScore) const;
    [[nodiscard]] int getRewCnt() const { return m_rewCnt; }
    [[nodiscard]] int getDailyCnt() const { return m_dailyCnt; }
    [[nodiscard]] int getWeeklyCnt() const { return m_weeklyCnt; }

private:
    friend class Game;  // makes the one instance
    DailyMissionData() = default;
    [[nodiscard]] static double encodeScore(double plain) { return plain * 3 + 7919; }
    [[nodiscard]] static double decodeScore(double stored) { return (stored - 7919) / 3; }

    engine::Value m_complete, m_thisWeek, m_today, m_dailyRewarded, m_weeklyRewarded;
    engine::Value m_dayTime, m_weekTime;
    double m_mondayTime = 0;
    double m_price = DEFAULT_PRICE;
    bool m_isGive = false;
    int m_num = 0;
    int m_dailyWeek = 0;
    double m_serverTime = 0;
    engine::Value m_task, m_taskType, m_daily, m_weekly;
    engine::Value m_rankingList, m_dayRankingList, m_userRanking, m_userDayRanking;
    double m_userScore = encodeScore(0);
    double m_userDayScore = encodeScore(0);
    int m_loadComplete = 0;
    int m_wday = 0;
    int m_rewCnt = 0, m_dailyCnt = 0, m_weeklyCnt = 0;
    std::unique_ptr<DailyMissionTotal> m_total;
};

}  // namespace app
