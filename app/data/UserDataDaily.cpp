// Day-keyed records, tutorial and unlock signs, the Bv state, friends caches and
// badges.
#include <cmath>
#include <ctime>
#include <random>

#include "app/config/config.h"

#include "app/data/DataClock.h"
#include "app/data/UserData.h"
#include "engine/Log.h"
#include "velk/VelkDevice.h"

namespace app {

using engine::Value;

namespace {
// Two days in seconds. setCheckUpdateFriendTime adds it to the current time, so the stored
// checkFriendsTime is a deadline and not the time of the last check.
constexpr double FRIEND_CHECK_INTERVAL_SEC = 172800;

// Ids come as numbers or as text. Turning both into text lets a record written under one form be
// found under the other.
std::string idText(const Value& id) { return id.isNumber() ? Value::numberToText(id.asNumber()) : id.asString(); }

// Value lists count from 1, so the loop includes length() itself. Entries are compared as text,
// which lets a stored number match a text argument.
bool listHasText(const Value& list, const std::string& text) {
    for (size_t i = 1; i <= list.length(); ++i)
        if (idText(list.get(static_cast<double>(i))) == text) return true;
    return false;
}
}  // namespace

// Reading also writes: a missing day table or count is created here with 0, in memory only, since
// there is no save. The day is part of the path, so each new day starts again from 0.
double UserData::getDailyQuestData(int questId) {
    Value* days = m_data.find("dailyQuestData");
    const std::string today = data::clock::getToday();
    if (!days->get(today).isTable()) days->set(today, Value::table());
    // Looked up only after the step above has made sure the day table exists, because the pointer
    // is used unchecked.
    Value* day = days->find(today);
    const std::string key = std::to_string(questId);
    if (!day->get(key).isNumber()) day->set(key, 0);
    return day->get(key).asNumber();
}

void UserData::updateDailyQuestData(int questId) {
    // This read must come first. It creates today's table, which the next line dereferences
    // without a check. On the first call of a day it reads 0 and 1 is stored.
    double count = getDailyQuestData(questId);
    m_data.find("dailyQuestData")->find(data::clock::getToday())->set(std::to_string(questId), count + 1);
    save();
}

// The record is built from scratch and replaces the whole member, so only the latest day's data is
// kept.
void UserData::updateCustomerData(const Value& data) {
    Value record = Value::table();
    record.set(data::clock::getToday(), data);
    setAndSave("allCustomerData", record);
}

Value UserData::getTodayCustomerData() const { return m_data.get("allCustomerData").get(data::clock::getToday()); }

// Until rows have been saved, the configured defaults are returned. The result is a copy, so a
// changed row lasts only if the caller passes the rows back to updateCustomerRewardData.
std::vector<CustomerRewardRow> UserData::getCustomerRewardData() const {
    const Value& stored = m_data.get("customerRewardData");
    if (stored.empty()) return CUSTOMER_REWARD_CONFIG();
    std::vector<CustomerRewardRow> rows;
    for (size_t i = 1; i <= stored.length(); ++i) {
        const Value& entry = stored.get(static_cast<double>(i));
        CustomerRewardRow row;
        row.weight = static_cast<int>(entry.get("weight").asInt());
        row.step = static_cast<int>(entry.get("step").asInt());
        row.counter = static_cast<int>(entry.get("counter").asInt());
        // The flag is stored as the number 1 or 0, so it is compared with 1 here. The writer below
        // must keep the same form.
        row.diamond = entry.get("diamond").asNumber() == 1;
        const Value& rewards = entry.get("rewards");
        for (size_t j = 1; j <= rewards.length(); ++j) {
            const Value& reward = rewards.get(static_cast<double>(j));
            // A reward is saved as a two-element list, with the id at position 1 and the amount at
            // position 2. Swapping the order on one side only would misread existing saves.
            row.rewards.push_back({static_cast<int>(reward.get(1).asInt()), static_cast<int>(reward.get(2).asInt())});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void UserData::updateCustomerRewardData(const std::vector<CustomerRewardRow>& rows) {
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

void UserData::setDayGift(int day) {
    m_data.find("dayGiftList")->set(day, 1);
    save();
}

bool UserData::getDayGift(int day) const { return m_data.get("dayGiftList").get(day).asNumber() == 1; }

void UserData::setDailySignData(Value data) { setAndSave("dailySignData", std::move(data)); }
// Replaces the whole table, including the normal and special parts that the two setters below
// write. Call it before them, or pass data that already holds both parts.
void UserData::setRaffleData(Value data) { setAndSave("raffleData", std::move(data)); }
void UserData::setNormalRaffleData(Value data) {
    // Changes one entry only, so the special part in the same table stays as it was.
    m_data.find("raffleData")->set("dataNormalRaffleKind", std::move(data));
    save();
}
void UserData::setSpecialRaffleData(Value data) {
    m_data.find("raffleData")->set("dataSpecialRaffleKind", std::move(data));
    save();
}

// Signs and flags

void UserData::setSign(const char* table, const Value& id, bool on) {
    if (id.isNil()) return;
    // Switching a sign off stores 0 and keeps the key. getSign accepts only 1 as on, so a stored 0
    // reads as off.
    m_data.find(table)->set(idText(id), on ? 1 : 0);
    save();
}

bool UserData::getSign(const char* table, const Value& id) const {
    if (id.isNil()) return false;
    return m_data.get(table).get(idText(id)).asNumber() == 1;
}

// Guide and unlock signs share the helpers but live in separate tables, so the same id can be on
// in one and off in the other.
void UserData::setGuideSign(const Value& id, bool on) { setSign("GuideRecordSigns", id, on); }
bool UserData::getGuideSign(const Value& id) const { return getSign("GuideRecordSigns", id); }
void UserData::setUnLockSign(const Value& id, bool on) { setSign("unlockSigns", id, on); }
bool UserData::getUnLockSign(const Value& id) const { return getSign("unlockSigns", id); }

void UserData::setLetterSign() { setAndSave("letterSigh", 1); }
void UserData::setLogoutSign(bool on) { setAndSave("logoutSign", on ? 1 : 0); }
void UserData::setCloseServerSign(bool on) { setAndSave("closeServerSign", on ? 1 : 0); }

void UserData::setUpdateInfoList(const Value& id) {
    if (id.isNil()) return;
    // Appends without looking for the id first. A repeated id makes the list longer but does not
    // change what checkUpdateInfoList answers.
    m_data.find("updateInfoList")->push(id);
    save();
}

// True means the id is not in the list yet, so the answer turns false once setUpdateInfoList has
// stored it. A nil id gives false as well.
bool UserData::checkUpdateInfoList(const Value& id) const {
    return !id.isNil() && !listHasText(m_data.get("updateInfoList"), idText(id));
}

void UserData::updateFirstEnterHouse() { setAndSave("firstEnterHouse", 1); }
void UserData::setOpenningSigned(double v) { setAndSave("isOpenningSigned", v); }
void UserData::setGDPRStatus(double v) { setAndSave("gdprStatus", v); }

// True while the season has not been recorded, and false for an empty season name.
bool UserData::getPiggyTowerFirstSign(const std::string& season) const {
    return !season.empty() && !listHasText(m_data.get("piggyTowerFirstSign"), season);
}

void UserData::setPiggyTowerFirstSign(const std::string& season) {
    // Keeps each season in the list once, and avoids a save when nothing would change.
    if (listHasText(m_data.get("piggyTowerFirstSign"), season)) return;
    m_data.find("piggyTowerFirstSign")->push(season);
    save();
}

void UserData::setPiggyLevelRewardSign(int floor) {
    m_data.find("piggyTowerLevelReward")->push(floor);
    save();
}

// True while the floor is not in the list. Floors are pushed as numbers and compared as text, so
// this relies on idText writing floor 3 as "3", just as std::to_string does.
bool UserData::getPiggyLevelRewardSign(int floor) const {
    return !listHasText(m_data.get("piggyTowerLevelReward"), std::to_string(floor));
}

// With an empty list, getPiggyLevelRewardSign answers true again for every floor.
void UserData::cleanPiggyLevelRewardSign() { setAndSave("piggyTowerLevelReward", Value::array()); }

void UserData::setRolesData(const std::string& role, const std::string& storyId, const Value& value) {
    Value* roles = m_data.find("rolesData");
    // The role's table is created on first use, because the next line dereferences the result of
    // find. An existing table is kept, so the role's other stories survive.
    if (!roles->get(role).isTable()) roles->set(role, Value::table());
    roles->find(role)->set(storyId, value);
    save();
}

// The result is a reference into the stored data. Copy it if it has to outlast a later change to
// rolesData.
const Value& UserData::getRolesData(const std::string& role, const std::string& storyId) const {
    return m_data.get("rolesData").get(role).get(storyId);
}

// A missing time is stored as 0.
void UserData::setBanishPigTimeStamp(std::optional<double> t) { setAndSave("banishPigLastTimeStamp", t.value_or(0)); }

// Bv

void UserData::setCurrentBv(double bv) {
    setEncoded("currentBv", bv);
    save();
}

// The stage has to be written before setUserMaxLife runs, because that method reads it back to
// pick the row holding the new maximum.
void UserData::setUserVipLevel(int stage) {
    setEncoded("userVipLevel", stage);
    save();
    setUserMaxLife();
}

void UserData::setIsOpenBvSystem(bool on) { setAndSave("isOpenBvSystem", on ? 1 : 0); }
void UserData::setLastUpgradeTime(double t) { setAndSave("lastUpgradeTime", t); }

double UserData::getLastUpgradeTime() const {
    // With no number stored, the current whole second is returned, so an interval measured from it
    // begins at about zero.
    return m_data.get("lastUpgradeTime").asNumber(std::floor(data::clock::nowSeconds()));
}

// Friends caches and badges

Value UserData::orEmpty(const char* member) const {
    // A member that is not a table is answered with a new empty table, and the stored member
    // itself is left alone.
    const Value& value = m_data.get(member);
    return value.isTable() ? value : Value::table();
}

// The current list is replaced, while the two old lists only gain friends they lack. With A and B
// in the old lists and B and C arriving, C is appended, A stays, and B keeps its old record, even
// if its level has changed.
void UserData::setFriendsData(const Value& list) {
    m_data.set("friendsData", list);
    if (!m_data.get("mapOldFriendsData").isTable()) m_data.set("mapOldFriendsData", Value::array());
    if (!m_data.get("panelOldFriendsData").isTable()) m_data.set("panelOldFriendsData", Value::array());
    // Taken after the two set calls above, which may replace the very values these pointers refer
    // to.
    Value* mapOld = m_data.find("mapOldFriendsData");
    Value* panelOld = m_data.find("panelOldFriendsData");
    for (size_t i = 1; i <= list.length(); ++i) {
        Value friendRecord = list.get(static_cast<double>(i));
        const std::string id = friendRecord.get("accountId").asString();
        bool known = false;
        // The map list alone decides whether a friend is known. It grows during the loop, so an
        // account id that occurs twice in the incoming list is added once.
        for (size_t j = 1; j <= mapOld->length() && !known; ++j)
            known = mapOld->get(static_cast<double>(j)).get("accountId").asString() == id;
        if (known) continue;
        // A friend without a level enters the old lists at level 1, whereas friendsWithLevel
        // leaves such a friend out.
        if (friendRecord.get("level").isNil()) friendRecord.set("level", 1);
        mapOld->push(friendRecord);
        panelOld->push(friendRecord);
    }
    save();
}

// The index is the friend's position in friendsData, counted from 1, not an account id. It may
// point at another friend once setFriendsData has stored a new list.
void UserData::updateFriendLevel(int index, const Value& level) {
    Value* friends = m_data.find("friendsData");
    if (level.isNil() || !friends || !friends->isTable()) return;
    Value* record = friends->find(static_cast<double>(index));
    if (!record) {
        engine::logWarning("can not find friend index:", index);
        return;
    }
    record->set("level", level);
    save();
}

void UserData::updateFriendAvatarImage(int index, const Value& image) {
    Value* friends = m_data.find("friendsData");
    // A nil image keeps the picture already stored; it does not clear it.
    if (image.isNil() || !friends || !friends->isTable()) return;
    Value* record = friends->find(static_cast<double>(index));
    if (!record) {
        engine::logWarning("can not find friend index:", index);
        return;
    }
    record->set("avatarImg", image);
    save();
}

namespace {
// The friends that have a level, a missing account id taken from the uid.
Value friendsWithLevel(const Value& friends) {
    Value out = Value::array();
    for (size_t i = 1; i <= friends.length(); ++i) {
        Value record = friends.get(static_cast<double>(i));
        if (record.get("level").isNil()) continue;
        // The old lists are matched by accountId in setFriendsData, so a record that has only a
        // uid needs this before it is stored.
        if (record.get("accountId").isNil()) record.set("accountId", record.get("uid"));
        out.push(std::move(record));
    }
    return out;
}
}  // namespace

// Rebuilds the list from the current friends instead of appending, so friends who have left drop
// out and levels are refreshed. The map and panel lists have separate calls and can be refreshed
// at different moments.
void UserData::updateMapOldFriendsData() { setAndSave("mapOldFriendsData", friendsWithLevel(getFriendsData())); }
void UserData::updatePanelOldFriendsData() { setAndSave("panelOldFriendsData", friendsWithLevel(getFriendsData())); }

void UserData::setQQFriendsInfo(const Value& info) {
    if (!info.isTable()) return;
    m_data.find("ulvaneFriendsInfo")->set("qqInfo", info);
    save();
}
void UserData::setWXFriendsInfo(const Value& info) {
    if (!info.isTable()) return;
    m_data.find("ulvaneFriendsInfo")->set("wxInfo", info);
    save();
}
// An empty table passes the isTable check, so cleaning goes through the normal setter. The update
// time then reads as 0.
void UserData::cleanQQFriendsInfo() { setQQFriendsInfo(Value::table()); }
void UserData::cleanWXFriendsInfo() { setWXFriendsInfo(Value::table()); }
double UserData::getQQFriendsInfoTime() const {
    return m_data.get("ulvaneFriendsInfo").get("qqInfo").get("updateTime").asNumber(0);
}
double UserData::getWXFriendsInfoTime() const {
    return m_data.get("ulvaneFriendsInfo").get("wxInfo").get("updateTime").asNumber(0);
}

// True from exactly 24 hours after inviteTime: 86399 seconds give false, 86400 give true.
bool UserData::checkInviteTime() const { return data::clock::nowSeconds() - number("inviteTime") >= 86400; }

void UserData::setCheckUpdateFriendTime() {
    setAndSave("checkFriendsTime", data::clock::nowSeconds() + FRIEND_CHECK_INTERVAL_SEC);
}

bool UserData::checkUpdateFriendTime() const { return data::clock::nowSeconds() >= number("checkFriendsTime"); }

void UserData::updateMailDotTime(double t) { setAndSave("mailDotTime", t); }
void UserData::updateMissionDotTime(double t) { setAndSave("MissionDotTime", t); }
void UserData::updatedailyBtnDotTime(double t) { setAndSave("dailyBtnDotTime", t); }

void UserData::setMasterCompleted(const Value& list) { setAndSave("masterCompleted", list); }
void UserData::addOneMasterCompleted(const Value& id) {
    m_data.find("masterCompleted")->push(id);
    save();
}

void UserData::updateRankShareTime() {
    const std::string today = data::clock::getLocalDate();
    // On a new date the count restarts at 1, not 0, because the present call is itself counted.
    // Three calls on one day leave 3.
    if (text("checkRankShareData") != today) {
        m_data.set("checkRankShareData", today);
        m_data.set("checkRankShareTime", 1);
    } else {
        m_data.set("checkRankShareTime", number("checkRankShareTime") + 1);
    }
    save();
}

void UserData::updateTask(const Value& id) {
    if (id.isNil()) return;
    m_data.find("tasks")->set(idText(id), 1);
    save();
}

// Returns the stored value itself, which is the number 1 after updateTask has run for the same id.
const Value& UserData::getTask(const Value& id) const { return m_data.get("tasks").get(idText(id)); }

void UserData::updateGoldShopOpenCounts() {
    std::time_t t = static_cast<std::time_t>(std::floor(data::clock::nowSeconds()));
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
    // Each opening adds one local time text to the list, so the number of openings is the list's
    // length. The format gives 19 characters, which fit the buffer with their terminator.
    m_data.find("openGoldShopSign")->push(std::string(buffer));
    save();
}

void UserData::cleanGoldShopOpenCounts() { setAndSave("openGoldShopSign", Value::array()); }

int UserData::getDigMapIndex(int i) {
    static std::mt19937 generator{std::random_device{}()};
    Value* order = m_data.find("digMapIndexTable");
    const size_t n = order->length();
    const double now = data::clock::nowSeconds();
    const double stamp = number("digMapTimeStamp");
    // With fewer than two entries there is nothing to shuffle, and an empty list would give the
    // distribution below an invalid range of 1 to 0.
    if (n > 1 && (stamp == 0 || now - stamp >= static_cast<double>(n) * 86400.0)) {
        if (stamp == 0) m_data.set("digMapTimeStamp", now);
        std::uniform_int_distribution<size_t> pick(1, n);
        // Entries are only swapped in pairs, so each value remains in the list as often as before.
        // Drawing the same position twice changes nothing.
        for (int swap = 0; swap < 50; ++swap) {
            double a = static_cast<double>(pick(generator));
            double b = static_cast<double>(pick(generator));
            Value first = order->get(a);
            order->set(a, order->get(b));
            order->set(b, first);
        }
        save();
    }
    const Value& entry = order->get(static_cast<double>(i));
    if (entry.isNumber()) return static_cast<int>(entry.asNumber());
    // Used when position i holds no number. The value from 1 to 7 is not stored, so the next call
    // for the same i may give another.
    return std::uniform_int_distribution<int>(1, 7)(generator);
}

// Stores the current time in milliseconds and returns nothing. The change stays in memory until
// some later save.
void UserData::getOlineTime() { m_data.set("onlineTime", data::clock::nowMillis()); }

void UserData::setOlineTime(double t) {
    constexpr double ONLINE_GIFT = 3600000;
    if (number("onlineTime") - ONLINE_GIFT > 1) m_data.set("onlineTime", t);
    save();
}

double UserData::getIsLoggedGP() const {
    // On iOS the stored value is ignored and the answer is 0.
    return velk::VelkDevice::getPlatform() == "ios" ? 0 : number("isLogedGp");
}

void UserData::setPreviouTime(const std::string& key) {
    Value* times = m_data.find("previous_time");
    // The first call for a key stores 0 and each later one adds 1, so the value counts repeats:
    // three calls leave 2.
    times->set(key, times->get(key).isNumber() ? times->get(key).asNumber() + 1 : 0);
    save();
}

double UserData::getPreviousTime(const std::string& key) const {
    return m_data.get("previous_time").get(key).asNumber();
}

}  // namespace app
