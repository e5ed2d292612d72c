// The player record's Bv (the shop's business value): the encoded value and
// stage, the switch of the Bv system and the time of the last stage-up. Every
// setter saves.
#pragma once

#include <string>

#include "app/data/UserRecordGroup.h"

namespace app {

class UserBvRecord : public UserRecordGroup {
public:
    explicit UserBvRecord(Host& host) : UserRecordGroup(host) {}

    [[nodiscard]] double getCurrentBv() const { return decodedMember("currentBv"); }
    void setCurrentBv(double bv);
    [[nodiscard]] int getUserVipLevel() const { return static_cast<int>(decodedMember("userVipLevel")); }
    /// Stores the stage; saves (UserData then refreshes the maximum lives of the stage).
    void setUserVipLevel(int stage);
    void setIsOpenBvSystem(bool on);
    [[nodiscard]] bool getIsOpenBvSystem() const { return number("isOpenBvSystem") == 1; }
    void setLastUpgradeTime(double t);
    [[nodiscard]] double getLastUpgradeTime() const;

    /// The development reset of this group's members (not saved).
    void clearForDevelopment();
};

}  // namespace app
