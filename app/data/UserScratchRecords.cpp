/*
 * Counts visits by key, answers a sign-in flag by platform and resets one member for development.
 */
#include "app/data/UserScratchRecords.h"

#include "app/data/DataClock.h"
#include "engine/Log.h"
#include "velk/VelkDevice.h"

namespace app {

using engine::Value;

double UserScratchRecords::getIsLoggedGP() const {
    return velk::VelkDevice::getPlatform() == "ios" ? 0 : number("isLogedGp");
}

void UserScratchRecords::setPreviouTime(const std::string& key) {
    Value* times = members().find("previous_time");
    // The first call for a key stores 0 and the second 1, so the number is of visits before the
    // latest.
    times->set(key, times->get(key).isNumber() ? times->get(key).asNumber() + 1 : 0);
    save();
}

double UserScratchRecords::getPreviousTime(const std::string& key) const {
    return members().get("previous_time").get(key).asNumber();
}

void UserScratchRecords::clearForDevelopment() {
    members().set("UlvaneFirstLoginSign", 0);
}

}  // namespace app
