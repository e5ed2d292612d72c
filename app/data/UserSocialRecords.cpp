/*
 * Holds the friend lists, the time gates of social checks, the task and share records and the
 * shuffled dig map order. setFriendsData takes a new list and adds unknown friends to the two old
 * lists, which keep the earlier records for comparison until updateMapOldFriendsData or
 * updatePanelOldFriendsData rebuilds them from the current one. Updates to a single friend go
 * through setFriendMember and touch the current list alone. Time checks compare seconds from the
 * data clock with a stored member.
 */
#include "app/data/UserSocialRecords.h"

#include <cmath>
#include <ctime>
#include <random>

#include "app/data/DataClock.h"
#include "engine/Log.h"

namespace app {

using engine::Value;

namespace {
constexpr double FRIEND_CHECK_INTERVAL_SEC = 172800;
}  // namespace

// Gives callers a table in every case, so they can read a member that is nil or of another type
// without a test of their own.
Value UserSocialRecords::orEmpty(const char* member) const {
    const Value& value = members().get(member);
    return value.isTable() ? value : Value::table();
}

void UserSocialRecords::setFriendsData(const Value& list) {
    members().set("friendsData", list);
    // Both old lists are created before the pointers below are taken, because the loop pushes
    // through those pointers.
    if (!members().get("mapOldFriendsData").isTable()) members().set("mapOldFriendsData", Value::array());
    if (!members().get("panelOldFriendsData").isTable()) members().set("panelOldFriendsData", Value::array());
    Value* mapOld = members().find("mapOldFriendsData");
    Value* panelOld = members().find("panelOldFriendsData");
    // The map list alone decides whether a friend is known, and a new one goes into both lists. As
    // the map list grows during the loop, an account id that occurs twice in the new list is added
    // once.
    for (size_t i = 1; i <= list.length(); ++i) {
        Value friendRecord = list.get(static_cast<double>(i));
        const std::string id = friendRecord.get("accountId").asString();
        bool known = false;
        for (size_t j = 1; j <= mapOld->length() && !known; ++j)
            known = mapOld->get(static_cast<double>(j)).get("accountId").asString() == id;
        if (known) continue;
        // friendsWithLevel leaves out records without a level, so a new friend starts at 1 here.
        if (friendRecord.get("level").isNil()) friendRecord.set("level", 1);
        mapOld->push(friendRecord);
        panelOld->push(friendRecord);
    }
    save();
}

// The index is the friend's position in friendsData, counted from 1 as in the loops above. A nil
// value or a missing friend list changes nothing, and an index without a record is logged; none of
// these cases saves.
void UserSocialRecords::setFriendMember(int index, const char* member, const Value& value) {
    Value* friends = members().find("friendsData");
    if (value.isNil() || !friends || !friends->isTable()) return;
    Value* record = friends->find(static_cast<double>(index));
    if (!record) {
        engine::logWarning("can not find friend index:", index);
        return;
    }
    record->set(member, value);
    save();
}

void UserSocialRecords::updateFriendLevel(int index, const Value& level) { setFriendMember(index, "level", level); }

void UserSocialRecords::updateFriendAvatarImage(int index, const Value& image) {
    setFriendMember(index, "avatarImg", image);
}

namespace {
// The friends that have a level, a missing account id taken from the uid.
Value friendsWithLevel(const Value& friends) {
    // A new list is built and the friends without a level are left out, so it can be shorter than
    // the current one and its positions need not match.
    Value out = Value::array();
    for (size_t i = 1; i <= friends.length(); ++i) {
        Value record = friends.get(static_cast<double>(i));
        if (record.get("level").isNil()) continue;
        if (record.get("accountId").isNil()) record.set("accountId", record.get("uid"));
        out.push(std::move(record));
    }
    return out;
}
}  // namespace

void UserSocialRecords::updateMapOldFriendsData() { setAndSave("mapOldFriendsData", friendsWithLevel(getFriendsData())); }
void UserSocialRecords::updatePanelOldFriendsData() { setAndSave("panelOldFriendsData", friendsWithLevel(getFriendsData())); }

void UserSocialRecords::setQQFriendsInfo(const Value& info) {
    // Anything but a table is ignored, so a failed answer cannot replace the stored friends.
    // Cleaning passes an empty table, after which the update time reads 0.
    if (!info.isTable()) return;
    members().find("ulvaneFriendsInfo")->set("qqInfo", info);
    save();
}
void UserSocialRecords::setWXFriendsInfo(const Value& info) {
    if (!info.isTable()) return;
    members().find("ulvaneFriendsInfo")->set("wxInfo", info);
    save();
}
void UserSocialRecords::cleanQQFriendsInfo() { setQQFriendsInfo(Value::table()); }
void UserSocialRecords::cleanWXFriendsInfo() { setWXFriendsInfo(Value::table()); }
double UserSocialRecords::getQQFriendsInfoTime() const {
    return members().get("ulvaneFriendsInfo").get("qqInfo").get("updateTime").asNumber(0);
}
double UserSocialRecords::getWXFriendsInfoTime() const {
    return members().get("ulvaneFriendsInfo").get("wxInfo").get("updateTime").asNumber(0);
}

// True once a full day (86400 seconds) has passed since the stored time; a stored 0 therefore
// counts as due.
bool UserSocialRecords::checkInviteTime() const { return data::clock::nowSeconds() - number("inviteTime") >= 86400; }

// Stores the moment when the next check is due, not the present time: at 1000 it stores 173800.
// checkUpdateFriendTime can then compare with the clock directly.
void UserSocialRecords::setCheckUpdateFriendTime() {
    setAndSave("checkFriendsTime", data::clock::nowSeconds() + FRIEND_CHECK_INTERVAL_SEC);
}

bool UserSocialRecords::checkUpdateFriendTime() const { return data::clock::nowSeconds() >= number("checkFriendsTime"); }

void UserSocialRecords::updateMailDotTime(double t) { setAndSave("mailDotTime", t); }
void UserSocialRecords::updateMissionDotTime(double t) { setAndSave("MissionDotTime", t); }
void UserSocialRecords::updatedailyBtnDotTime(double t) { setAndSave("dailyBtnDotTime", t); }

void UserSocialRecords::setMasterCompleted(const Value& list) { setAndSave("masterCompleted", list); }
void UserSocialRecords::addOneMasterCompleted(const Value& id) {
    members().find("masterCompleted")->push(id);
    save();
}

// Counts the shares of one local date. The first share on another date starts again at 1, and
// later ones that day add to it.
void UserSocialRecords::updateRankShareTime() {
    const std::string today = data::clock::getLocalDate();
    if (text("checkRankShareData") != today) {
        members().set("checkRankShareData", today);
        members().set("checkRankShareTime", 1);
    } else {
        members().set("checkRankShareTime", number("checkRankShareTime") + 1);
    }
    save();
}

// Marks the task with 1; setTask can store any other value under the same key.
void UserSocialRecords::updateTask(const Value& id) { setTask(id, 1); }

const Value& UserSocialRecords::getTask(const Value& id) const { return members().get("tasks").get(idText(id)); }

void UserSocialRecords::setTask(const Value& id, const Value& value) {
    if (id.isNil()) return;
    members().find("tasks")->set(idText(id), value);
    save();
}

void UserSocialRecords::updateGoldShopOpenCounts() {
    std::time_t t = static_cast<std::time_t>(std::floor(data::clock::nowSeconds()));
    // The time is broken down in the device's local zone, and each opening adds one text such as
    // "2024-01-31 09:05:00" to the list.
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
    members().find("openGoldShopSign")->push(std::string(buffer));
    save();
}

void UserSocialRecords::cleanGoldShopOpenCounts() { setAndSave("openGoldShopSign", Value::array()); }

int UserSocialRecords::getDigMapIndex(int i) {
    // Seeded once per run and shared by the shuffle and the fallback below.
    static std::mt19937 generator{std::random_device{}()};
    Value* order = members().find("digMapIndexTable");
    const size_t n = order->length();
    const double now = data::clock::nowSeconds();
    const double stamp = number("digMapTimeStamp");
    if (n > 1 && (stamp == 0 || now - stamp >= static_cast<double>(n) * 86400.0)) {
        if (stamp == 0) members().set("digMapTimeStamp", now);
        std::uniform_int_distribution<size_t> pick(1, n);
        for (int swap = 0; swap < 50; ++swap) {
            double a = static_cast<double>(pick(generator));
            double b = static_cast<double>(pick(generator));
            // The first entry is held while its place is overwritten. Swapping keeps every entry
            // of the table exactly once, and a pair with a equal to b leaves the order as it was.
            Value first = order->get(a);
            order->set(a, order->get(b));
            order->set(b, first);
        }
        save();
    }
    const Value& entry = order->get(static_cast<double>(i));
    // A position without a number in the table gets a random value from 1 to 7. It is not stored,
    // so asking again may give another.
    if (entry.isNumber()) return static_cast<int>(entry.asInt());
    return std::uniform_int_distribution<int>(1, 7)(generator);
}

// Sets the stored time to now in milliseconds and returns nothing; it reaches the file with the
// next save.
void UserSocialRecords::getOlineTime() { members().set("onlineTime", data::clock::nowMillis()); }

void UserSocialRecords::setOlineTime(double t) {
    constexpr double ONLINE_GIFT = 3600000;
    if (number("onlineTime") - ONLINE_GIFT > 1) members().set("onlineTime", t);
    save();
}

}  // namespace app
