// The daily sign-in record: per UTC day key, whether the daily sign-in reward,
// the flower-shop (Bv) daily reward and the garden visit happened, the
// flower-shop reward list of a day, and the number of signed days. It lives in
// the player record (`dailySignData` of UserData) and is saved with it.
//
// The in-memory members are filled by init(), which runs only when a game-server
// login reply carries sign-in information; until then the getters answer from
// the empty members (today reads unsigned). A setter before init() changes the
// stored record as it is, so that it never overwrites the stored days with the
// empty members, and it also keeps its change in memory.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Value.h"

namespace app {

class DailySignData {
public:
    static constexpr const char* DAILY_SIGN_PANEL = "DailySignPanel";
    static constexpr const char* REWARD_FILE = "json/dailySignReward.json";

    static DailySignData& getInstance();

    DailySignData(const DailySignData&) = delete;
    DailySignData& operator=(const DailySignData&) = delete;

    /// Copies the five members from the player record (missing lists empty, times 0).
    void init();
    /// Hands the five members to the player record, which saves.
    void save();
    /// The login reply's sign-in information: init(), the signed-day count `signedDays`,
    /// and today marked signed when `isSigned` holds (true, or a number other than 0).
    void applyLoginSignInfo(const engine::Value& signInfo);
    [[nodiscard]] bool isInitialized() const { return m_initialized; }
    /// Forgets the days in memory (the development reset, which empties the stored record).
    void clearDays() { m_members = emptyMembers(); }

    void setIsDailySign();
    [[nodiscard]] bool getIsDailySign() const { return isMarkedToday("dailySignedList"); }
    void setIsBvDailySign();
    [[nodiscard]] bool getIsBvDailySign() const { return isMarkedToday("bvDailySignedList"); }
    void setTodayOpenGarden();
    [[nodiscard]] bool getTodayOpenGarden() const { return isMarkedToday("openGardenDayList"); }
    /// Today's flower-shop reward list (item id and count per element).
    void setBvDailyReward(const engine::Value& list);
    /// Today's list; nil when none was stored.
    [[nodiscard]] engine::Value getBvDailyReward() const;
    void setDailySignTimes(int n);
    [[nodiscard]] int getDailySignTimes() const { return static_cast<int>(m_members.get("times").asInt()); }

    /// Opens the sign-in calendar "DailySignPanel" on the running scene with {callback = done};
    /// when it cannot open, `done` runs at once.
    void showDailySign(std::function<void()> done);
    /// Day `day`'s reward record {reward id: count}: element `day` (1..7) of
    /// "json/dailySignReward.json"; nil for another day or when the file does not read.
    [[nodiscard]] engine::Value getRewardByDay(int day) const;
    using SignResult = std::function<void(bool success, const engine::Value& data)>;
    /// Today's seven-day sign-in (DailySignClaim, "task/sign"), which credits the reward, counts
    /// one more signed day and marks today; `result` gets the outcome.
    void dailySign(SignResult result);

    /// Open from the top passed level 3.
    [[nodiscard]] bool getIsDailySignUnlock() const;
    /// Open at every Bv stage but 1.
    [[nodiscard]] bool getIsBvDailySignUnlock() const;

    /// The five members in memory: dailySignedList, bvDailySignedList, openGardenDayList,
    /// bvDailyRewards, times.
    [[nodiscard]] const engine::Value& members() const { return m_members; }

private:
    friend class Game;  // makes the one instance
    DailySignData();
    [[nodiscard]] static engine::Value emptyMembers();
    [[nodiscard]] bool isMarkedToday(const char* list) const;
    /// Sets `list`[today] (or `times`) to `value` in memory and in what is saved.
    void change(const char* member, const std::string& dayKey, engine::Value value);

    engine::Value m_members;
    bool m_initialized = false;
};

}  // namespace app
