// Day-keyed records, tutorial and unlock signs, the Bv state, friends caches and
// badges.
#include <cmath>

#include "app/data/DataClock.h"
#include "app/data/UserData.h"
#include "engine/Log.h"

namespace app {

using engine::Value;

namespace {
constexpr double FRIEND_CHECK_INTERVAL_SEC = 172800;

std::string idText(const Value& id) { return id.isNumber() ? Value::numberToText(id.asNumber()) : id.asString(); }

bool listHasText(const Value& list, const std::string& text) {
    for (size_t i = 1; i <= list.length(); ++i)
        if (idText(list.get(static_cast<double>(i))) == text) return true;
    return false;
}
}  // namespace

double UserData::getDailyQuestData(int questId) {
    Value* days = m_data.find("dailyQuestData");
    const std::string today = data::clock::getToday();
    if (!days->get(today).isTable()) days->set(today, Value::table());
    Value* day = days->find(today);
    const std::string key = std::to_string(questId);
    if (!day->get(key).isNumber()) day->set(key, 0);
    return day->get(key).asNumber();
}

void UserData::updateDailyQuestData(int questId) {
    double count = getDailyQuestData(questId);
    m_data.find("dailyQuestData")->find(data::clock::getToday())->set(std::to_string(questId), count + 1);
    save();
}

void UserData::updateCustomerData(const Value& data) {
    Value record = Value::table();
    record.set(data::clock::getToday(), data);
    setAndSave("allCustomerData", record);
}

Value UserData::getTodayCustomerData() const { return m_data.get("allCustomerData").get(data::clock::getToday()); }

void UserData::setDayGift(int day) {
    m_data.find("dayGiftList")->set(day, 1);
    save();
}

bool UserData::getDayGift(int day) const { return m_data.get("dayGiftList").get(day).asNumber() == 1; }

void UserData::setDailySignData(Value data) { setAndSave("dailySignData", std::move(data)); }
void UserData::setRaffleData(Value data) { setAndSave("raffleData", std::move(data)); }
void UserData::setNormalRaffleData(Value data) {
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
    m_data.find(table)->set(idText(id), on ? 1 : 0);
    save();
}

bool UserData::getSign(const char* table, const Value& id) const {
    if (id.isNil()) return false;
    return m_data.get(table).get(idText(id)).asNumber() == 1;
}

void UserData::setGuideSign(const Value& id, bool on) { setSign("GuideRecordSigns", id, on); }
bool UserData::getGuideSign(const Value& id) const { return getSign("GuideRecordSigns", id); }
void UserData::setUnLockSign(const Value& id, bool on) { setSign("unlockSigns", id, on); }
bool UserData::getUnLockSign(const Value& id) const { return getSign("unlockSigns", id); }

void UserData::setLetterSign() { setAndSave("letterSigh", 1); }
void UserData::setLogoutSign(bool on) { setAndSave("logoutSign", on ? 1 : 0); }
void UserData::setCloseServerSign(bool on) { setAndSave("closeServerSign", on ? 1 : 0); }

void UserData::setUpdateInfoList(const Value& id) {
    if (id.isNil()) return;
    m_data.find("updateInfoList")->push(id);
    save();
}

bool UserData::checkUpdateInfoList(const Value& id) const {
    return !id.isNil() && !listHasText(m_data.get("updateInfoList"), idText(id));
}

void UserData::updateFirstEnterHouse() { setAndSave("firstEnterHouse", 1); }
void UserData::setOpenningSigned(double v) { setAndSave("isOpenningSigned", v); }
void UserData::setGDPRStatus(double v) { setAndSave("gdprStatus", v); }

bool UserData::getPiggyTowerFirstSign(const std::string& season) const {
    return !season.empty() && !listHasText(m_data.get("piggyTowerFirstSign"), season);
}

void UserData::setPiggyTowerFirstSign(const std::string& season) {
    if (listHasText(m_data.get("piggyTowerFirstSign"), season)) return;
    m_data.find("piggyTowerFirstSign")->push(season);
    save();
}

void UserData::setPiggyLevelRewardSign(int floor) {
    m_data.find("piggyTowerLevelReward")->push(floor);
    save();
}

bool UserData::getPiggyLevelRewardSign(int floor) const {
    return !listHasText(m_data.get("piggyTowerLevelReward"), std::to_string(floor));
}

void UserData::cleanPiggyLevelRewardSign() { setAndSave("piggyTowerLevelReward", Value::array()); }

void UserData::setRolesData(const std::string& role, const std::string& storyId, const Value& value) {
    Value* roles = m_data.find("rolesData");
    if (!roles->get(role).isTable()) roles->set(role, Value::table());
    roles->find(role)->set(storyId, value);
    save();
}

const Value& UserData::getRolesData(const std::string& role, const std::string& storyId) const {
    return m_data.get("rolesData").get(role).get(storyId);
}

void UserData::setBanishPigTimeStamp(std::optional<double> t) { setAndSave("banishPigLastTimeStamp", t.value_or(0)); }

// Bv

void UserData::setCurrentBv(double bv) {
    setEncoded("currentBv", bv);
    save();
}

void UserData::setUserVipLevel(int stage) {
    setEncoded("userVipLevel", stage);
    save();
    setUserMaxLife();
}

void UserData::setIsOpenBvSystem(bool on) { setAndSave("isOpenBvSystem", on ? 1 : 0); }
void UserData::setLastUpgradeTime(double t) { setAndSave("lastUpgradeTime", t); }

double UserData::getLastUpgradeTime() const {
    return m_data.get("lastUpgradeTime").asNumber(std::floor(data::clock::nowSeconds()));
}

// Friends caches and badges

Value UserData::orEmpty(const char* member) const {
    const Value& value = m_data.get(member);
    return value.isTable() ? value : Value::table();
}

void UserData::setFriendsData(const Value& list) {
    m_data.set("friendsData", list);
    if (!m_data.get("mapOldFriendsData").isTable()) m_data.set("mapOldFriendsData", Value::array());
    if (!m_data.get("panelOldFriendsData").isTable()) m_data.set("panelOldFriendsData", Value::array());
    Value* mapOld = m_data.find("mapOldFriendsData");
    Value* panelOld = m_data.find("panelOldFriendsData");
    for (size_t i = 1; i <= list.length(); ++i) {
        Value friendRecord = list.get(static_cast<double>(i));
        const std::string id = friendRecord.get("accountId").asString();
        bool known = false;
        for (size_t j = 1; j <= mapOld->length() && !known; ++j)
            known = mapOld->get(static_cast<double>(j)).get("accountId").asString() == id;
        if (known) continue;
        if (friendRecord.get("level").isNil()) friendRecord.set("level", 1);
        mapOld->push(friendRecord);
        panelOld->push(friendRecord);
    }
    save();
}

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

void UserData::setCheckUpdateFriendTime() {
    setAndSave("checkFriendsTime", data::clock::nowSeconds() + FRIEND_CHECK_INTERVAL_SEC);
}

bool UserData::checkUpdateFriendTime() const { return data::clock::nowSeconds() >= number("checkFriendsTime"); }

void UserData::updateMailDotTime(double t) { setAndSave("mailDotTime", t); }
void UserData::updatedailyBtnDotTime(double t) { setAndSave("dailyBtnDotTime", t); }

void UserData::setMasterCompleted(const Value& list) { setAndSave("masterCompleted", list); }
void UserData::addOneMasterCompleted(const Value& id) {
    m_data.find("masterCompleted")->push(id);
    save();
}

void UserData::updateRankShareTime() {
    const std::string today = data::clock::getLocalDate();
    if (text("checkRankShareData") != today) {
        m_data.set("checkRankShareData", today);
        m_data.set("checkRankShareTime", 1);
    } else {
        m_data.set("checkRankShareTime", number("checkRankShareTime") + 1);
    }
    save();
}

void UserData::setPreviouTime(const std::string& key) {
    Value* times = m_data.find("previous_time");
    times->set(key, times->get(key).isNumber() ? times->get(key).asNumber() + 1 : 0);
    save();
}

double UserData::getPreviousTime(const std::string& key) const {
    return m_data.get("previous_time").get(key).asNumber();
}

}  // namespace app
