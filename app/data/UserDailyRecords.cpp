/*
 * Keeps the parts of the player record that belong to a day, together with the customer reward
 * rows and the raffle state. The quest counters hang under the text of the day, and reading a
 * counter creates the entry that the two changing methods then write to. Reward rows are
 * translated between structs and plain tables so that they can be saved. Most setters save at
 * once; holdNormalRaffleData and the development reset do not.
 */
#include "app/data/UserDailyRecords.h"

#include <algorithm>

#include "app/config/config.h"
#include "app/data/DataClock.h"

namespace app {

using engine::Value;

void UserDailyRecords::addDefaults(Value& d) {
    d.set("dailyQuestData", Value::table());
    d.set("allCustomerData", Value::table());
    d.set("customerRewardData", Value::table());
    d.set("dailySignData", Value::table());
    d.set("dayGiftList", Value::table());
    Value raffle = Value::table();
    // Both kinds are nested in one member, and their setters look up raffleData and write into it,
    // so it has to stay a table.
    raffle.set("dataNormalRaffleKind", Value::table());
    raffle.set("dataSpecialRaffleKind", Value::table());
    d.set("raffleData", raffle);
}

double UserDailyRecords::getDailyQuestData(int questId) {
    Value* days = members().find("dailyQuestData");
    // The day is read once, so the check, the creation and the lookup below use the same key.
    const std::string today = data::clock::getToday();
    if (!days->get(today).isTable()) days->set(today, Value::table());
    Value* day = days->find(today);
    const std::string key = std::to_string(questId);
    // Quest 12 asked for the first time today gets the key "12" with 0, and 0 is returned. This
    // creation is not saved here.
    if (!day->get(key).isNumber()) day->set(key, 0);
    return day->get(key).asNumber();
}

void UserDailyRecords::updateDailyQuestData(int questId) {
    double count = getDailyQuestData(questId);
    // The chained lookups rely on the call above, which has just made today's table if it was
    // missing.
    members().find("dailyQuestData")->find(data::clock::getToday())->set(std::to_string(questId), count + 1);
    save();
}

void UserDailyRecords::revertDailyQuestData(int questId) {
    double count = getDailyQuestData(questId);
    // The lower bound matters when nothing was counted today: 0 - 1 gives -1, which is stored as
    // 0.
    members().find("dailyQuestData")->find(data::clock::getToday())->set(std::to_string(questId), std::max(0.0, count - 1));
    save();
}

void UserDailyRecords::updateCustomerData(const Value& data) {
    Value record = Value::table();
    record.set(data::clock::getToday(), data);
    setAndSave("allCustomerData", record);
}

// Customers stored on an earlier day sit under that day's key and are therefore not found here.
Value UserDailyRecords::getTodayCustomerData() const { return members().get("allCustomerData").get(data::clock::getToday()); }

std::vector<CustomerRewardRow> UserDailyRecords::getCustomerRewardData() const {
    const Value& stored = members().get("customerRewardData");
    // Empty stands for "nothing stored", so saving an empty vector or running the development
    // reset brings the built-in rows back.
    if (stored.empty()) return CUSTOMER_REWARD_CONFIG();
    std::vector<CustomerRewardRow> rows;
    for (size_t i = 1; i <= stored.length(); ++i) {
        const Value& entry = stored.get(static_cast<double>(i));
        CustomerRewardRow row;
        row.weight = static_cast<int>(entry.get("weight").asInt());
        row.step = static_cast<int>(entry.get("step").asInt());
        row.counter = static_cast<int>(entry.get("counter").asInt());
        // The flag is stored as the number 1 or 0, written that way by updateCustomerRewardData;
        // anything but 1 reads as false.
        row.diamond = entry.get("diamond").asNumber() == 1;
        const Value& rewards = entry.get("rewards");
        for (size_t j = 1; j <= rewards.length(); ++j) {
            const Value& reward = rewards.get(static_cast<double>(j));
            // Each reward is a two-item list, id first and amount second, in the order
            // updateCustomerRewardData writes them.
            row.rewards.push_back({static_cast<int>(reward.get(1).asInt()), static_cast<int>(reward.get(2).asInt())});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The counterpart of getCustomerRewardData: a field added to the row has to be handled in both, or
// it is lost on the way through the save.
void UserDailyRecords::updateCustomerRewardData(const std::vector<CustomerRewardRow>& rows) {
    Value stored = Value::array();
    for (const auto& row : rows) {
        Value entry = Value::table();
        entry.set("weight", row.weight);
        entry.set("step", row.step);
        entry.set("counter", row.counter);
        entry.set("diamond", row.diamond ? 1 : 0);
        Value rewards = Value::array();
        for (const auto& reward : row.rewards) rewards.push(Value::list({reward.id, reward.num}));
        entry.set("rewards", rewards);
        stored.push(entry);
    }
    setAndSave("customerRewardData", stored);
}

void UserDailyRecords::setDayGift(int day) {
    members().find("dayGiftList")->set(day, 1);
    save();
}

// A day that was never set does not equal 1 and so reads as not given.
bool UserDailyRecords::getDayGift(int day) const { return members().get("dayGiftList").get(day).asNumber() == 1; }

void UserDailyRecords::setDailySignData(Value data) { setAndSave("dailySignData", std::move(data)); }
// Replaces the whole table with both kinds in it. The two kind setters below write into whatever
// was given here.
void UserDailyRecords::setRaffleData(Value data) { setAndSave("raffleData", std::move(data)); }
void UserDailyRecords::setNormalRaffleData(Value data) {
    members().find("raffleData")->set("dataNormalRaffleKind", std::move(data));
    save();
}
void UserDailyRecords::holdNormalRaffleData(Value data) {
    members().find("raffleData")->set("dataNormalRaffleKind", std::move(data));
}
void UserDailyRecords::setSpecialRaffleData(Value data) {
    members().find("raffleData")->set("dataSpecialRaffleKind", std::move(data));
    save();
}

void UserDailyRecords::clearForDevelopment() {
    // The raffle state is not in this list and keeps its value through the reset.
    for (const char* member : {"dayGiftList", "dailySignData", "dailyQuestData", "allCustomerData", "customerRewardData"})
        members().set(member, Value::table());
}

}  // namespace app
