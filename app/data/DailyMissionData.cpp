/*
 * Keeps the latest server replies about the mission and derives from them the claimable counts,
 * the board names and the next reward ahead. setComplete brings progress and claimed rewards,
 * setTask brings the task tables, and setTotalData then joins the two, so both must have run
 * before it. nearestReward reads only the joined result.
 */
#include "app/data/DailyMissionData.h"

#include <cmath>
#include <ctime>

#include "app/Game.h"

namespace app {

using engine::Value;

namespace {


/// Marks the claimed tasks of `tasks` with a trailing false; a task already marked stays
/// marked once, so rebuilding the aggregate changes nothing.
void markClaimed(Value& tasks, const Value& rewarded) {
    // Value lists count from 1, hence the inclusive bound here and the use of length() as the
    // index of the last element.
    for (size_t i = 1; i <= rewarded.length(); ++i) {
        const std::string id = rewarded.get(static_cast<double>(i)).get("task_id").asString();
        Value* list = tasks.find(id);
        if (!list || !list->isTable()) continue;
        // The mark is recognised by being last: a list {5, 20} becomes {5, 20, false}, and the
        // next build sees the false and skips it.
        const Value& last = list->get(static_cast<double>(list->length()));
        if (last.isBool() && !last.asBool()) continue;
        list->push(false);
    }
}

/// Tasks whose threshold (second element) the pig count exceeds and that are not claimed.
int countClaimable(const Value& tasks, double pigs) {
    int count = 0;
    auto consider = [&](const Value& list) {
        if (!list.isTable()) return;
        const Value& last = list.get(static_cast<double>(list.length()));
        const bool claimed = last.isBool() && !last.asBool();
        // The comparison is strict: with a threshold of 20, 20 pigs do not count and 21 do.
        if (pigs - list.get(2.0).asNumber() > 0 && !claimed) ++count;
    };
    // Text keys and number keys are held apart, so both are walked to reach every task.
    for (const auto& [key, list] : tasks.textMembers()) consider(list);
    for (const auto& [key, list] : tasks.numberMembers()) consider(list);
    return count;
}

}  // namespace

DailyMissionData& DailyMissionData::getInstance() { return Game::current().dailyMission(); }


void DailyMissionData::setComplete(const Value& replyData) {
    m_complete = replyData;
    m_thisWeek = replyData.get("eliminatedList").get("thisWeek");
    m_today = replyData.get("eliminatedList").get("today");
    m_dailyRewarded = replyData.get("dailyRewarded");
    m_weeklyRewarded = replyData.get("weeklyRewarded");
}

// Replaces the tables, and with them any claimed marks. An aggregate already built points at these
// same members, so it shows the new tables at once while its counts stay old until setTotalData
// runs.
void DailyMissionData::setTask(const Value& dailyTask) {
    m_task = dailyTask;
    m_taskType = dailyTask.get("taskType");
    m_daily = dailyTask.get("tasks").get("daily");
    m_weekly = dailyTask.get("tasks").get("weekly");
}

std::string DailyMissionData::getRankString() const { return WEEK_BOARD_PREFIX + std::to_string(m_dailyWeek); }

std::string DailyMissionData::getDayRankString() {
    // The tm fields need shifting: years count from 1900, days and weekdays from 0. A server time
    // of 86400 gives "daily_day_1970-2" and weekday 6, a Friday.
    std::time_t t = static_cast<std::time_t>(std::floor(m_serverTime));
    std::tm tm{};
    gmtime_r(&t, &tm);
    m_wday = tm.tm_wday + 1;
    return DAY_BOARD_PREFIX + std::to_string(tm.tm_year + 1900) + "-" + std::to_string(tm.tm_yday + 1);
}

std::optional<NearestReward> DailyMissionData::nearestReward(double dayScore, double weekScore) const {
    if (!m_total) return std::nullopt;
    constexpr double MAX_GAP = 10000;
    auto nearest = [](const Value* entries, double score) -> std::optional<NearestReward> {
        std::optional<NearestReward> found;
        // Starting at the limit makes a gap of exactly 10000 fail the strict test below.
        double best = MAX_GAP;
        if (!entries || !entries->isTable()) return found;
        auto consider = [&](const Value& entry) {
            const double count = entry.get(2.0).asNumber();
            const double gap = count - score;
            // For score 30 and counts 20, 50, 40 the gaps are -10, 20 and 10, so the result is
            // {30, 40}.
            if (gap > 0 && gap < best) {
                best = gap;
                found = NearestReward{score, count};
            }
        };
        for (const auto& [key, entry] : entries->numberMembers()) consider(entry);
        for (const auto& [key, entry] : entries->textMembers()) consider(entry);
        return found;
    };
    const auto daily = nearest(m_total->daily, dayScore);
    const auto weekly = nearest(m_total->weekly, weekScore);
    // Equal gaps go to the weekly reward, and weekly may itself be empty when neither list has
    // one.
    if (daily && (!weekly || daily->count - daily->score < weekly->count - weekly->score)) return daily;
    return weekly;
}

void DailyMissionData::setTotalData() {
    auto total = std::make_unique<DailyMissionTotal>();
    total->rankingList = m_rankingList;
    total->dayRankingList = m_dayRankingList;
    total->thisWeek = m_thisWeek;
    total->today = m_today;
    total->taskType = m_taskType;
    total->num = m_num;
    total->dayTime = m_dayTime;
    total->weekTime = m_weekTime;
    total->price = m_price;
    total->isGive = m_isGive;
    total->moneyTime = m_mondayTime;
    total->userRanking = m_userRanking;
    total->userDayRanking = m_userDayRanking;
    total->userScore = m_thisWeek.get(PIG_ITEM).asNumber(0);
    total->userDayScore = m_today.get(PIG_ITEM).asNumber(0);
    setUserDayScore(total->userDayScore);
    setUserScore(total->userScore);

    // Marking must come before counting, since countClaimable leaves out a task only by its mark.
    markClaimed(m_weekly, m_weeklyRewarded);
    markClaimed(m_daily, m_dailyRewarded);
    total->weekly = &m_weekly;
    total->daily = &m_daily;

    m_weeklyCnt = countClaimable(m_weekly, total->userScore);
    m_dailyCnt = countClaimable(m_daily, total->userDayScore);
    m_rewCnt = m_dailyCnt + m_weeklyCnt;
    total->weeklyCnt = m_weeklyCnt;
    total->dailyCnt = m_dailyCnt;
    total->rewCnt = m_rewCnt;
    // This frees the previous aggregate, so a pointer from getTotalData must not be kept across a
    // rebuild.
    m_total = std::move(total);
}

}  // namespace app
