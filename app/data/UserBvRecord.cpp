/*
 * Writes the Bv members of the player record, the value and stage in encoded form, and reads back
 * the upgrade time.
 */
#include "app/data/UserBvRecord.h"

#include <cmath>

#include "app/data/DataClock.h"
#include "engine/Log.h"

namespace app {

using engine::Value;

void UserBvRecord::setCurrentBv(double bv) {
    setEncoded("currentBv", bv);
    save();
}

void UserBvRecord::setUserVipLevel(int stage) {
    setEncoded("userVipLevel", stage);
    save();
}

void UserBvRecord::setIsOpenBvSystem(bool on) { setAndSave("isOpenBvSystem", on ? 1 : 0); }
void UserBvRecord::setLastUpgradeTime(double t) { setAndSave("lastUpgradeTime", t); }

double UserBvRecord::getLastUpgradeTime() const {
    // With no time stored, the current whole second is returned but not stored, so each later call
    // gives a later time.
    return members().get("lastUpgradeTime").asNumber(std::floor(data::clock::nowSeconds()));
}

void UserBvRecord::clearForDevelopment() {
    setEncoded("currentBv", 100);
    setEncoded("userVipLevel", 1);
    members().set("isOpenBvSystem", 0);
}

}  // namespace app
