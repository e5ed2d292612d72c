// The player record's signs and flags: the tutorial and unlock signs, the
// letter, logout and service-closed flags, the update notices seen, the first
// entry of the house, the consent, the tower's season and floor signs, the
// characters' story data and the banish-pig stamp. Persistent flags are 1/0,
// since booleans vanish in the save text; every setter saves.
#pragma once

#include <optional>
#include <string>

#include "app/data/UserRecordGroup.h"

namespace app {

class UserSigns : public UserRecordGroup {
public:
    explicit UserSigns(Host& host) : UserRecordGroup(host) {}

    void setGuideSign(const engine::Value& id, bool on);
    [[nodiscard]] bool getGuideSign(const engine::Value& id) const;
    void setUnLockSign(const engine::Value& id, bool on);
    [[nodiscard]] bool getUnLockSign(const engine::Value& id) const;
    void setLetterSign();
    [[nodiscard]] bool getLetterSign() const { return number("letterSigh") != 0; }
    [[nodiscard]] bool getLogoutSign() const { return number("logoutSign") == 1; }
    void setLogoutSign(bool on);
    void setCloseServerSign(bool on);
    [[nodiscard]] bool getCloseServerSign() const { return number("closeServerSign") == 1; }
    void setUpdateInfoList(const engine::Value& id);
    [[nodiscard]] bool checkUpdateInfoList(const engine::Value& id) const;
    [[nodiscard]] bool isFirstEnterHouse() const { return number("firstEnterHouse") == 0; }
    void updateFirstEnterHouse();
    void updateIsBuildHouse(bool on) { m_isBuildHouse = on; }
    [[nodiscard]] bool getIsBuildHouse() const { return m_isBuildHouse; }
    void setOpenningSigned(double v);
    void setGDPRStatus(double v);
    [[nodiscard]] bool agreeGDPR() const { return number("gdprStatus") == 1; }
    [[nodiscard]] bool getPiggyTowerFirstSign(const std::string& season) const;
    void setPiggyTowerFirstSign(const std::string& season);
    void setPiggyLevelRewardSign(int floor);
    [[nodiscard]] bool getPiggyLevelRewardSign(int floor) const;
    void cleanPiggyLevelRewardSign();
    /// The tower's floor report sent and not yet answered (its command's stored form), nil when none.
    [[nodiscard]] const engine::Value& getPiggyTowerReportInFlight() const;
    void setPiggyTowerReportInFlight(engine::Value command);
    void setRolesData(const std::string& role, const std::string& storyId, const engine::Value& value);
    [[nodiscard]] const engine::Value& getRolesData(const std::string& role, const std::string& storyId) const;
    void setBanishPigTimeStamp(std::optional<double> t);
    [[nodiscard]] double getBanishPigTimeStamp() const { return number("banishPigLastTimeStamp"); }

    /// The development reset of this group's members (not saved).
    void clearForDevelopment();

private:
    void setSign(const char* table, const engine::Value& id, bool on);
    [[nodiscard]] bool getSign(const char* table, const engine::Value& id) const;

    bool m_isBuildHouse = false;  // runtime only
};

}  // namespace app
