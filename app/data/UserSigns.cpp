/*
 * Records what the player has already seen, unlocked or been given, in two forms. Keyed tables
 * hold 1 or 0 per id and go through setSign and getSign; lists hold the ids already handled and
 * are searched with listHasText. The list queries answer true while the id is still absent, so a
 * caller asks first and records afterwards. The tables and lists must already exist in the record
 * before a setter adds to them.
 */
#include "app/data/UserSigns.h"

#include "app/data/DataClock.h"
#include "engine/Log.h"

namespace app {

using engine::Value;

// The id becomes a text key, so a sign set with the number 12 is found again with the text "12". A
// nil id is ignored without a save.
void UserSigns::setSign(const char* table, const Value& id, bool on) {
    if (id.isNil()) return;
    members().find(table)->set(idText(id), on ? 1 : 0);
    save();
}

bool UserSigns::getSign(const char* table, const Value& id) const {
    if (id.isNil()) return false;
    return members().get(table).get(idText(id)).asNumber() == 1;
}

void UserSigns::setGuideSign(const Value& id, bool on) { setSign("GuideRecordSigns", id, on); }
bool UserSigns::getGuideSign(const Value& id) const { return getSign("GuideRecordSigns", id); }
void UserSigns::setUnLockSign(const Value& id, bool on) { setSign("unlockSigns", id, on); }
bool UserSigns::getUnLockSign(const Value& id) const { return getSign("unlockSigns", id); }

void UserSigns::setLetterSign() { setAndSave("letterSigh", 1); }
void UserSigns::setLogoutSign(bool on) { setAndSave("logoutSign", on ? 1 : 0); }
void UserSigns::setCloseServerSign(bool on) { setAndSave("closeServerSign", on ? 1 : 0); }

void UserSigns::setUpdateInfoList(const Value& id) {
    if (id.isNil()) return;
    members().find("updateInfoList")->push(id);
    save();
}

// True means the notice has not been recorded yet; a nil id gives false.
bool UserSigns::checkUpdateInfoList(const Value& id) const {
    return !id.isNil() && !listHasText(members().get("updateInfoList"), idText(id));
}

void UserSigns::updateFirstEnterHouse() { setAndSave("firstEnterHouse", 1); }
void UserSigns::setOpenningSigned(double v) { setAndSave("isOpenningSigned", v); }
void UserSigns::setGDPRStatus(double v) { setAndSave("gdprStatus", v); }

// True until setPiggyTowerFirstSign has recorded the season; an empty season gives false.
bool UserSigns::getPiggyTowerFirstSign(const std::string& season) const {
    return !season.empty() && !listHasText(members().get("piggyTowerFirstSign"), season);
}

void UserSigns::setPiggyTowerFirstSign(const std::string& season) {
    // Keeps each season in the list once and skips the save when nothing changes.
    if (listHasText(members().get("piggyTowerFirstSign"), season)) return;
    members().find("piggyTowerFirstSign")->push(season);
    save();
}

void UserSigns::setPiggyLevelRewardSign(int floor) {
    members().find("piggyTowerLevelReward")->push(floor);
    save();
}

// True while the floor is not recorded. Floors are pushed as numbers, and idText turns them into
// text for this comparison.
bool UserSigns::getPiggyLevelRewardSign(int floor) const {
    return !listHasText(members().get("piggyTowerLevelReward"), std::to_string(floor));
}

// With the list empty, getPiggyLevelRewardSign answers true again for every floor.
void UserSigns::cleanPiggyLevelRewardSign() { setAndSave("piggyTowerLevelReward", Value::array()); }

const Value& UserSigns::getPiggyTowerReportInFlight() const { return members().get("piggyTowerReportInFlight"); }

void UserSigns::setPiggyTowerReportInFlight(Value command) {
    setAndSave("piggyTowerReportInFlight", std::move(command));
}

void UserSigns::setRolesData(const std::string& role, const std::string& storyId, const Value& value) {
    Value* roles = members().find("rolesData");
    // The role's own table is created at its first story, since the find below needs it.
    if (!roles->get(role).isTable()) roles->set(role, Value::table());
    roles->find(role)->set(storyId, value);
    save();
}

const Value& UserSigns::getRolesData(const std::string& role, const std::string& storyId) const {
    return members().get("rolesData").get(role).get(storyId);
}

// No time given is stored as 0.
void UserSigns::setBanishPigTimeStamp(std::optional<double> t) { setAndSave("banishPigLastTimeStamp", t.value_or(0)); }

void UserSigns::clearForDevelopment() {
    members().set("rolesData", Value::table());
    members().set("unlockSigns", Value::table());
    members().set("GuideRecordSigns", Value::table());
}

}  // namespace app
