/*
 * Keeps the feature part of the player record: signs, piggy tower progress, friends caches,
 * badges, tasks and the dig map order. The state lives in members(), keyed by name, and the
 * methods here are typed access to it. The defaults must be in place first, because setters such
 * as setSign() write straight through the result of find(). Most changes are made in memory and
 * followed by save(), directly or through setAndSave(). Signs hold 0 or 1 under an id's text,
 * while the list records mark an id by containing it.
 */
#include "app/data/UserFeatureRecords.h"

#include <cmath>
#include <ctime>
#include <random>

#include "app/data/DataClock.h"
#include "engine/Log.h"
#include "velk/VelkDevice.h"

namespace app {

using engine::Value;

namespace {
// Two days: 2 * 86400 seconds.
constexpr double FRIEND_CHECK_INTERVAL_SEC = 172800;
}  // namespace

// Values stored encoded must be written through encode() or setEncoded(); a plain number here
// would not match what setCurrentBv() and setUserVipLevel() store.
void UserFeatureRecords::addEncodedDefaults(Value& d) {
    d.set("currentBv", encode(100));
    d.set("userVipLevel", encode(1));
}

void UserFeatureRecords::addDefaults(Value& d) {
    d.set("GuideRecordSigns", Value::table());
    d.set("unlockSigns", Value::table());
    // Numeric members that start at 0. For checkFriendsTime and inviteTime this makes the first
    // check due at once, and for digMapTimeStamp it marks the order as not yet shuffled.
    for (const char* member : {"letterSigh", "logoutSign", "closeServerSign", "firstEnterHouse", "isOpenningSigned",
                               "gdprStatus", "banishPigLastTimeStamp", "isOpenBvSystem", "checkFriendsTime",
                               "inviteTime", "inviteNum", "mailDotTime", "dailyBtnDotTime", "digMapTimeStamp",
                               "objective_cleared", "isLoginGameCenter", "adWatched", "adOfferd", "FBLoginComplete",
                               "FBFirstLoginSign", "UlvaneFirstLoginSign"})
        d.set(member, 0);
    d.set("updateInfoList", Value::array());
    d.set("piggyTowerFirstSign", Value::array());
    d.set("piggyTowerLevelReward", Value::array());
    d.set("rolesData", Value::table());
    d.set("lastUpgradeTime", std::floor(data::clock::nowSeconds()));
    d.set("ulvaneFriendsInfo", Value::table());
    d.set("ulvaneGameFriendsList", Value::table());
    d.set("isDirectlySend", 1);
    d.set("panelDot", false);
    d.set("mailDot", false);
    d.set("dailyBtnDot", false);
    d.set("masterCompleted", Value::array());
    d.set("tasks", Value::table());
    d.set("checkRankShareData", data::clock::getLocalDate());
    d.set("checkRankShareTime", 1);
    d.set("openGoldShopSign", Value::array());
    // A permutation of 1 to 7, which getDigMapIndex() reads by position and shuffles in place.
    d.set("digMapIndexTable", Value::list({5, 6, 1, 7, 2, 3, 4}));
    d.set("previous_time", Value::table());
    d.set("ExitScreen", "");
    d.set("enterShop", "");
    d.set("origin_screen", "map");
    d.set("rank", 1);
    d.set("enRank", 1);
    d.set("receiptId", "");
    d.set("isRate", false);
    d.set("isLogedGp", 1);
    d.set("isTransforItem", false);
    d.set("hasRefreashItem", false);
}

// Shared by the guide and unlock signs. The id is turned into text, so a sign set under 7 is found
// again under "7". A nil id is ignored.
void UserFeatureRecords::setSign(const char* table, const Value& id, bool on) {
    if (id.isNil()) return;
    members().find(table)->set(idText(id), on ? 1 : 0);
    save();
}

bool UserFeatureRecords::getSign(const char* table, const Value& id) const {
    if (id.isNil()) return false;
    // Only a stored 1 counts as set, so an id that was never written reads as false.
    return members().get(table).get(idText(id)).asNumber() == 1;
}

void UserFeatureRecords::setGuideSign(const Value& id, bool on) { setSign("GuideRecordSigns", id, on); }
bool UserFeatureRecords::getGuideSign(const Value& id) const { return getSign("GuideRecordSigns", id); }
void UserFeatureRecords::setUnLockSign(const Value& id, bool on) { setSign("unlockSigns", id, on); }
bool UserFeatureRecords::getUnLockSign(const Value& id) const { return getSign("unlockSigns", id); }

void UserFeatureRecords::setLetterSign() { setAndSave("letterSigh", 1); }
void UserFeatureRecords::setLogoutSign(bool on) { setAndSave("logoutSign", on ? 1 : 0); }
void UserFeatureRecords::setCloseServerSign(bool on) { setAndSave("closeServerSign", on ? 1 : 0); }

void UserFeatureRecords::setUpdateInfoList(const Value& id) {
    if (id.isNil()) return;
    members().find("updateInfoList")->push(id);
    save();
}

// True while the id is not yet in the list, so setUpdateInfoList() turns the answer to false. A
// nil id also gives false.
bool UserFeatureRecords::checkUpdateInfoList(const Value& id) const {
    return !id.isNil() && !listHasText(members().get("updateInfoList"), idText(id));
}

void UserFeatureRecords::updateFirstEnterHouse() { setAndSave("firstEnterHouse", 1); }
void UserFeatureRecords::setOpenningSigned(double v) { setAndSave("isOpenningSigned", v); }
void UserFeatureRecords::setGDPRStatus(double v) { setAndSave("gdprStatus", v); }

// True means the season has not been recorded yet. An empty season gives false, so it is never
// treated as a first visit.
bool UserFeatureRecords::getPiggyTowerFirstSign(const std::string& season) const {
    return !season.empty() && !listHasText(members().get("piggyTowerFirstSign"), season);
}

void UserFeatureRecords::setPiggyTowerFirstSign(const std::string& season) {
    // Keeps each season in the list once and avoids a save that would change nothing.
    if (listHasText(members().get("piggyTowerFirstSign"), season)) return;
    members().find("piggyTowerFirstSign")->push(season);
    save();
}

void UserFeatureRecords::setPiggyLevelRewardSign(int floor) {
    members().find("piggyTowerLevelReward")->push(floor);
    save();
}

// True as long as the floor is not in the list, that is until setPiggyLevelRewardSign() is called
// for it. cleanPiggyLevelRewardSign() makes the answer true for every floor again.
bool UserFeatureRecords::getPiggyLevelRewardSign(int floor) const {
    return !listHasText(members().get("piggyTowerLevelReward"), std::to_string(floor));
}

void UserFeatureRecords::cleanPiggyLevelRewardSign() { setAndSave("piggyTowerLevelReward", Value::array()); }

const Value& UserFeatureRecords::getPiggyTowerReportInFlight() const {
    return members().get("piggyTowerReportInFlight");
}

void UserFeatureRecords::setPiggyTowerReportInFlight(Value command) {
    setAndSave("piggyTowerReportInFlight", std::move(command));
}

void UserFeatureRecords::setRolesData(const std::string& role, const std::string& storyId, const Value& value) {
    Value* roles = members().find("rolesData");
    // A role's table is made at its first story, so the find() that follows has something to
    // return. Existing stories of the role are kept.
    if (!roles->get(role).isTable()) roles->set(role, Value::table());
    roles->find(role)->set(storyId, value);
    save();
}

const Value& UserFeatureRecords::getRolesData(const std::string& role, const std::string& storyId) const {
    return members().get("rolesData").get(role).get(storyId);
}

// A missing time is stored as 0, the same value as the default.
void UserFeatureRecords::setBanishPigTimeStamp(std::optional<double> t) { setAndSave("banishPigLastTimeStamp", t.value_or(0)); }

// Bv

void UserFeatureRecords::setCurrentBv(double bv) {
    setEncoded("currentBv", bv);
    save();
}

void UserFeatureRecords::setUserVipLevel(int stage) {
    setEncoded("userVipLevel", stage);
    save();
}

void UserFeatureRecords::setIsOpenBvSystem(bool on) { setAndSave("isOpenBvSystem", on ? 1 : 0); }
void UserFeatureRecords::setLastUpgradeTime(double t) { setAndSave("lastUpgradeTime", t); }

double UserFeatureRecords::getLastUpgradeTime() const {
    // Without a stored number the current time is used, so the time elapsed since the upgrade
    // comes out as about zero.
    return members().get("lastUpgradeTime").asNumber(std::floor(data::clock::nowSeconds()));
}

// Friends caches and badges

Value UserFeatureRecords::orEmpty(const char* member) const {
    // Returned by value, because the empty table used as the fallback exists only inside this
    // call.
    const Value& value = members().get(member);
    return value.isTable() ? value : Value::table();
}

// Replaces the current friends and adds newcomers to the two old lists, which keep the earlier
// records of known friends, level included. Those records are refreshed by
// updateMapOldFriendsData() and updatePanelOldFriendsData().
void UserFeatureRecords::setFriendsData(const Value& list) {
    members().set("friendsData", list);
    // The old lists are not among the defaults, so they are created here before find() is used on
    // them.
    if (!members().get("mapOldFriendsData").isTable()) members().set("mapOldFriendsData", Value::array());
    if (!members().get("panelOldFriendsData").isTable()) members().set("panelOldFriendsData", Value::array());
    Value* mapOld = members().find("mapOldFriendsData");
    Value* panelOld = members().find("panelOldFriendsData");
    for (size_t i = 1; i <= list.length(); ++i) {
        // Works on a copy, so the level 1 filled in below reaches only the old lists. In
        // friendsData the level stays nil, and friendsWithLevel() leaves such a friend out.
        Value friendRecord = list.get(static_cast<double>(i));
        const std::string id = friendRecord.get("accountId").asString();
        bool known = false;
        // Only the map list is searched, and its length is read anew each time, so an account that
        // occurs twice in the incoming list is added once.
        for (size_t j = 1; j <= mapOld->length() && !known; ++j)
            known = mapOld->get(static_cast<double>(j)).get("accountId").asString() == id;
        if (known) continue;
        if (friendRecord.get("level").isNil()) friendRecord.set("level", 1);
        mapOld->push(friendRecord);
        panelOld->push(friendRecord);
    }
    save();
}

// The index is a position in friendsData, counted from 1. That member is not among the defaults,
// so a missing or malformed list is checked for, and an unknown position is logged and changes
// nothing.
void UserFeatureRecords::updateFriendLevel(int index, const Value& level) {
    Value* friends = members().find("friendsData");
    if (level.isNil() || !friends || !friends->isTable()) return;
    Value* record = friends->find(static_cast<double>(index));
    if (!record) {
        engine::logWarning("can not find friend index:", index);
        return;
    }
    record->set("level", level);
    save();
}

// Follows the same checks as updateFriendLevel(), with a nil image ignored.
void UserFeatureRecords::updateFriendAvatarImage(int index, const Value& image) {
    Value* friends = members().find("friendsData");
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
        // A copy again: the account id filled in from the uid does not change the friends list it
        // came from.
        Value record = friends.get(static_cast<double>(i));
        if (record.get("level").isNil()) continue;
        if (record.get("accountId").isNil()) record.set("accountId", record.get("uid"));
        out.push(std::move(record));
    }
    return out;
}
}  // namespace

// Rebuilds the list from the current friends, so accounts no longer among them drop out.
void UserFeatureRecords::updateMapOldFriendsData() { setAndSave("mapOldFriendsData", friendsWithLevel(getFriendsData())); }
void UserFeatureRecords::updatePanelOldFriendsData() { setAndSave("panelOldFriendsData", friendsWithLevel(getFriendsData())); }

void UserFeatureRecords::setQQFriendsInfo(const Value& info) {
    // Anything but a table is ignored, so a failed answer cannot wipe the cached friends. The
    // clean methods get through because they pass an empty table.
    if (!info.isTable()) return;
    members().find("ulvaneFriendsInfo")->set("qqInfo", info);
    save();
}
void UserFeatureRecords::setWXFriendsInfo(const Value& info) {
    if (!info.isTable()) return;
    members().find("ulvaneFriendsInfo")->set("wxInfo", info);
    save();
}
void UserFeatureRecords::cleanQQFriendsInfo() { setQQFriendsInfo(Value::table()); }
void UserFeatureRecords::cleanWXFriendsInfo() { setWXFriendsInfo(Value::table()); }
double UserFeatureRecords::getQQFriendsInfoTime() const {
    // After a clean, or before the first answer, there is no updateTime and the result is 0.
    return members().get("ulvaneFriendsInfo").get("qqInfo").get("updateTime").asNumber(0);
}
double UserFeatureRecords::getWXFriendsInfoTime() const {
    return members().get("ulvaneFriendsInfo").get("wxInfo").get("updateTime").asNumber(0);
}

// inviteTime holds a past moment, and the answer turns true one day (86400 seconds) after it.
bool UserFeatureRecords::checkInviteTime() const { return data::clock::nowSeconds() - number("inviteTime") >= 86400; }

void UserFeatureRecords::setCheckUpdateFriendTime() {
    // Stores when the next check is due, not when the last one ran. checkUpdateFriendTime()
    // therefore only compares it with the clock and must not add the interval again.
    setAndSave("checkFriendsTime", data::clock::nowSeconds() + FRIEND_CHECK_INTERVAL_SEC);
}

bool UserFeatureRecords::checkUpdateFriendTime() const { return data::clock::nowSeconds() >= number("checkFriendsTime"); }

void UserFeatureRecords::updateMailDotTime(double t) { setAndSave("mailDotTime", t); }
void UserFeatureRecords::updateMissionDotTime(double t) { setAndSave("MissionDotTime", t); }
void UserFeatureRecords::updatedailyBtnDotTime(double t) { setAndSave("dailyBtnDotTime", t); }

void UserFeatureRecords::setMasterCompleted(const Value& list) { setAndSave("masterCompleted", list); }
void UserFeatureRecords::addOneMasterCompleted(const Value& id) {
    members().find("masterCompleted")->push(id);
    save();
}

void UserFeatureRecords::updateRankShareTime() {
    const std::string today = data::clock::getLocalDate();
    // The count belongs to one local day: the first call on a new day starts it at 1, and later
    // calls that day give 2, 3 and so on.
    if (text("checkRankShareData") != today) {
        members().set("checkRankShareData", today);
        members().set("checkRankShareTime", 1);
    } else {
        members().set("checkRankShareTime", number("checkRankShareTime") + 1);
    }
    save();
}

void UserFeatureRecords::updateTask(const Value& id) { setTask(id, 1); }

const Value& UserFeatureRecords::getTask(const Value& id) const { return members().get("tasks").get(idText(id)); }

// Tasks share one table under the id's text; updateTask() stores 1 there, while this method takes
// any value. A nil id is ignored.
void UserFeatureRecords::setTask(const Value& id, const Value& value) {
    if (id.isNil()) return;
    members().find("tasks")->set(idText(id), value);
    save();
}

void UserFeatureRecords::updateGoldShopOpenCounts() {
    std::time_t t = static_cast<std::time_t>(std::floor(data::clock::nowSeconds()));
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[32];
    // The text takes 19 characters and a terminator, which fit the buffer. Each opening adds one
    // local time to the list, so its length is the number of openings since the last clean.
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
    members().find("openGoldShopSign")->push(std::string(buffer));
    save();
}

void UserFeatureRecords::cleanGoldShopOpenCounts() { setAndSave("openGoldShopSign", Value::array()); }

int UserFeatureRecords::getDigMapIndex(int i) {
    // Seeded once per run and shared by all calls.
    static std::mt19937 generator{std::random_device{}()};
    Value* order = members().find("digMapIndexTable");
    const size_t n = order->length();
    const double now = data::clock::nowSeconds();
    const double stamp = number("digMapTimeStamp");
    // With seven entries the order lasts 7 * 86400 = 604800 seconds. A list of one or none has
    // nothing to shuffle.
    if (n > 1 && (stamp == 0 || now - stamp >= static_cast<double>(n) * 86400.0)) {
        if (stamp == 0) members().set("digMapTimeStamp", now);
        std::uniform_int_distribution<size_t> pick(1, n);
        for (int swap = 0; swap < 50; ++swap) {
            double a = static_cast<double>(pick(generator));
            double b = static_cast<double>(pick(generator));
            // The first entry is copied before it is overwritten. Swapping only moves entries, so
            // every index stays in the table exactly once, and a pair with a equal to b changes
            // nothing.
            Value first = order->get(a);
            order->set(a, order->get(b));
            order->set(b, first);
        }
        save();
    }
    const Value& entry = order->get(static_cast<double>(i));
    if (entry.isNumber()) return static_cast<int>(entry.asInt());
    // A position without a number entry, such as one past the end, gets a random index from 1 to 7
    // instead of an error.
    return std::uniform_int_distribution<int>(1, 7)(generator);
}

// Returns nothing: it notes the current time in milliseconds in onlineTime and leaves the saving
// to a later call.
void UserFeatureRecords::getOlineTime() { members().set("onlineTime", data::clock::nowMillis()); }

void UserFeatureRecords::setOlineTime(double t) {
    constexpr double ONLINE_GIFT = 3600000;
    if (number("onlineTime") - ONLINE_GIFT > 1) members().set("onlineTime", t);
    save();
}

double UserFeatureRecords::getIsLoggedGP() const {
    // On iOS the stored value is not consulted and the result is 0.
    return velk::VelkDevice::getPlatform() == "ios" ? 0 : number("isLogedGp");
}

void UserFeatureRecords::setPreviouTime(const std::string& key) {
    Value* times = members().find("previous_time");
    // The first call for a key stores 0 and later ones add 1, so three calls leave 2: the number
    // of calls after the first.
    times->set(key, times->get(key).isNumber() ? times->get(key).asNumber() + 1 : 0);
    save();
}

double UserFeatureRecords::getPreviousTime(const std::string& key) const {
    return members().get("previous_time").get(key).asNumber();
}

// Puts a chosen part of the record back to its starting values and does not call save() itself.
// The numbers must agree with addEncodedDefaults() and addDefaults(), or a cleared record would
// differ from a fresh one.
void UserFeatureRecords::clearForDevelopment() {
    members().set("rolesData", Value::table());
    members().set("unlockSigns", Value::table());
    setEncoded("currentBv", 100);
    setEncoded("userVipLevel", 1);
    members().set("isOpenBvSystem", 0);
    members().set("UlvaneFirstLoginSign", 0);
    members().set("GuideRecordSigns", Value::table());
}

}  // namespace app
