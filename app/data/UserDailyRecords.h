// The day-keyed records of the player record: daily quest counters, the
// customers of the day and their reward rows, the daily sign-in state, the
// quest gifts by day and the raffle state. Day keys are the UTC "MM/DD/YY" of
// the game clock; old days stay.
#pragma once

#include <vector>

#include "app/data/UserRecordGroup.h"

namespace app {

struct CustomerRewardRow;

class UserDailyRecords : public UserRecordGroup {
public:
    explicit UserDailyRecords(Host& host) : UserRecordGroup(host) {}

    static void addDefaults(engine::Value& members);
    /// The development reset of this group's members (not saved).
    void clearForDevelopment();

    /// The whole record: day -> quest id (text) -> count.
    [[nodiscard]] const engine::Value& getDailyQuestData() const { return members().get("dailyQuestData"); }
    /// Today's count of the quest (today's table and the counter 0 are made when missing).
    double getDailyQuestData(int questId);
    /// Today's count + 1; saves.
    void updateDailyQuestData(int questId);
    /// Today's count - 1, never below 0 (a count whose cause was taken back); saves.
    void revertDailyQuestData(int questId);
    /// Replaces the whole record by today's entry; saves.
    void updateCustomerData(const engine::Value& data);
    [[nodiscard]] engine::Value getTodayCustomerData() const;
    [[nodiscard]] const engine::Value& getAllCustomerData() const { return members().get("allCustomerData"); }
    /// The stored reward rows of customers, or the built-in rows while none are stored.
    [[nodiscard]] std::vector<CustomerRewardRow> getCustomerRewardData() const;
    void updateCustomerRewardData(const std::vector<CustomerRewardRow>& rows);
    void setDayGift(int day);
    [[nodiscard]] bool getDayGift(int day) const;
    [[nodiscard]] const engine::Value& getDailySignData() const { return members().get("dailySignData"); }
    void setDailySignData(engine::Value data);
    [[nodiscard]] const engine::Value& getRaffleData() const { return members().get("raffleData"); }
    void setRaffleData(engine::Value data);
    /// The normal kinds list in memory only: written with the next save of the record.
    void holdNormalRaffleData(engine::Value data);
    void setNormalRaffleData(engine::Value data);
    void setSpecialRaffleData(engine::Value data);
};

}  // namespace app
