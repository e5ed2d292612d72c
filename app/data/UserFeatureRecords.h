// The rest of the player record: tutorial and unlock signs, small flags of
// other subsystems, the Bv (shop value) state, the friends caches, badges and
// bookkeeping. Most members are plain stores whose setter saves; persistent
// flags are 1/0, since booleans vanish in the save text.
#pragma once

#include <optional>
#include <string>

#include "app/data/UserRecordGroup.h"

namespace app {

class UserFeatureRecords : public UserRecordGroup {
public:
    explicit UserFeatureRecords(Host& host) : UserRecordGroup(host) {}

    /// The encoded Bv members, then the other members, at their defaults.
    static void addEncodedDefaults(engine::Value& members);
    static void addDefaults(engine::Value& members);
    /// The development reset of this group's members (not saved).
    void clearForDevelopment();

    // Signs and flags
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

    // Bv (shop value)
    [[nodiscard]] double getCurrentBv() const { return decodedMember("currentBv"); }
    void setCurrentBv(double bv);
    [[nodiscard]] int getUserVipLevel() const { return static_cast<int>(decodedMember("userVipLevel")); }
    /// Stores the stage; saves (UserData then refreshes the maximum lives of the stage).
    void setUserVipLevel(int stage);
    void setIsOpenBvSystem(bool on);
    [[nodiscard]] bool getIsOpenBvSystem() const { return number("isOpenBvSystem") == 1; }
    void setLastUpgradeTime(double t);
    [[nodiscard]] double getLastUpgradeTime() const;

    // Friends caches and badges
    void setFriendsData(const engine::Value& list);
    [[nodiscard]] engine::Value getFriendsData() const { return orEmpty("friendsData"); }
    [[nodiscard]] engine::Value getMapOldFriendsData() const { return orEmpty("mapOldFriendsData"); }
    [[nodiscard]] engine::Value getPanelOldFriendsData() const { return orEmpty("panelOldFriendsData"); }
    void updateFriendLevel(int index, const engine::Value& level);
    void updateFriendAvatarImage(int index, const engine::Value& image);
    [[nodiscard]] size_t getFriendsCount() const { return members().get("friendsData").length(); }
    /// Rebuild the lists of friends already shown from the friends with a level.
    void updateMapOldFriendsData();
    void updatePanelOldFriendsData();
    /// The social platforms' friend lists (tables only); clean stores {}.
    void setQQFriendsInfo(const engine::Value& info);
    void setWXFriendsInfo(const engine::Value& info);
    void cleanQQFriendsInfo();
    void cleanWXFriendsInfo();
    [[nodiscard]] double getQQFriendsInfoTime() const;
    [[nodiscard]] double getWXFriendsInfoTime() const;
    /// True 86400 s after `inviteTime`.
    [[nodiscard]] bool checkInviteTime() const;
    [[nodiscard]] bool hasSendFriendsLives() const { return number("isDirectlySend") > 0; }
    void adInviteNum() { members().set("inviteNum", number("inviteNum") + 1); }
    void setCheckUpdateFriendTime();
    [[nodiscard]] bool checkUpdateFriendTime() const;
    void updateMailDot(bool on) { members().set("mailDot", on); }
    [[nodiscard]] bool getMailDot() const { return members().get("mailDot").asBool(); }
    void updateMailDotTime(double t);
    [[nodiscard]] double getMailDotTime() const { return number("mailDotTime"); }
    void updateMissionDot(bool on) { members().set("MissionDot", on); }
    [[nodiscard]] bool getMissionDot() const { return members().get("MissionDot").asBool(); }
    void updateMissionDotTime(double t);
    [[nodiscard]] double getMissionDotTime() const { return number("MissionDotTime"); }
    void updatedailyBtnDot(bool on) { members().set("dailyBtnDot", on); }
    [[nodiscard]] bool getdailyBtnDot() const { return members().get("dailyBtnDot").asBool(); }
    void updatedailyBtnDotTime(double t);
    [[nodiscard]] double getdailyBtnDotTime() const { return number("dailyBtnDotTime"); }
    void setMasterCompleted(const engine::Value& list);
    void addOneMasterCompleted(const engine::Value& id);
    [[nodiscard]] const engine::Value& getMasterCompleted() const { return members().get("masterCompleted"); }
    void updateRankShareTime();
    void updateTask(const engine::Value& id);
    [[nodiscard]] const engine::Value& getTask(const engine::Value& id) const;
    /// Stores `value` for the task (nil id ignored); saves.
    void setTask(const engine::Value& id, const engine::Value& value);
    void updateGoldShopOpenCounts();
    [[nodiscard]] bool checkGoldShopOpenCounts() const { return members().get("openGoldShopSign").length() > 50; }
    void cleanGoldShopOpenCounts();
    /// Entry i (1..7) of the dig-map order, shuffled on first use and again after 7 days.
    int getDigMapIndex(int i);
    /// Stores now in milliseconds in `onlineTime`.
    void getOlineTime();
    /// Stores t only when `onlineTime` - ONLINE_GIFT (3600000) > 1; saves.
    void setOlineTime(double t);

    // Analytics and level scratch values: plain stores whose setters do not save
    [[nodiscard]] std::string getExitScreen() const { return text("ExitScreen"); }
    void setExitScreen(const std::string& screen) { members().set("ExitScreen", screen); }
    [[nodiscard]] std::string getEnterShop() const { return text("enterShop"); }
    void setEnterShop(const std::string& shop) { members().set("enterShop", shop); }
    [[nodiscard]] std::string getOriginScreen() const { return text("origin_screen"); }
    void setOriginScreen(const std::string& screen) { members().set("origin_screen", screen); }
    [[nodiscard]] int getRank() const { return static_cast<int>(number("rank")); }
    void setRank(int rank) { members().set("rank", rank); }
    [[nodiscard]] int getEnRank() const { return static_cast<int>(number("enRank")); }
    void setEnRank(int rank) { members().set("enRank", rank); }
    /// The stored objective fraction x 100.
    [[nodiscard]] double getObjCleared() const { return number("objective_cleared") * 100; }
    /// The fraction of the level's objectives cleared (0..1).
    void setObjCleared(double fraction) { members().set("objective_cleared", fraction); }
    [[nodiscard]] int getIsLoginGameCenter() const { return static_cast<int>(number("isLoginGameCenter")); }
    void setIsLoginGameCenter(int flag) { members().set("isLoginGameCenter", flag); }
    [[nodiscard]] std::string getReceiptId() const { return text("receiptId"); }
    void setReceiptId(const std::string& id) { members().set("receiptId", id); }
    [[nodiscard]] bool getIsRate() const { return members().get("isRate").asBool(); }
    void setIsRate(bool on) { members().set("isRate", on); }
    /// 0 on iOS, else the stored value.
    [[nodiscard]] double getIsLoggedGP() const;
    void setIsLoggedGP(int flag) { members().set("isLogedGp", flag); }
    [[nodiscard]] int getAdWatched() const { return static_cast<int>(number("adWatched")); }
    void setAdWatched(int n) { members().set("adWatched", n); }
    [[nodiscard]] int getAdOfferd() const { return static_cast<int>(number("adOfferd")); }
    void setAdOfferd(int n) { members().set("adOfferd", n); }
    [[nodiscard]] bool getIsTransforItem() const { return members().get("isTransforItem").asBool(); }
    void setIsTransforItem(bool on) { members().set("isTransforItem", on); }
    [[nodiscard]] bool getHasRefreashItem() const { return members().get("hasRefreashItem").asBool(); }
    void setHasRefreashItem(bool on) { members().set("hasRefreashItem", on); }
    [[nodiscard]] int getFBLoginComplete() const { return static_cast<int>(number("FBLoginComplete")); }
    void setFBLoginComplete(int flag) { members().set("FBLoginComplete", flag); }

    // The first sign-in flags of the social platforms: 1/0, and their setters save
    [[nodiscard]] int getFBFirstLoginSign() const { return number("FBFirstLoginSign") == 1 ? 1 : 0; }
    void setFBFirstLoginSign(bool on) { setAndSave("FBFirstLoginSign", on ? 1 : 0); }
    [[nodiscard]] int getUlvaneFirstLoginSign() const { return number("UlvaneFirstLoginSign") == 1 ? 1 : 0; }
    void setUlvaneFirstLoginSign(bool on) { setAndSave("UlvaneFirstLoginSign", on ? 1 : 0); }
    void setPreviouTime(const std::string& key);
    [[nodiscard]] double getPreviousTime(const std::string& key) const;

private:
    [[nodiscard]] engine::Value orEmpty(const char* member) const;
    void setSign(const char* table, const engine::Value& id, bool on);
    [[nodiscard]] bool getSign(const char* table, const engine::Value& id) const;

    bool m_isBuildHouse = false;  // runtime only
};

}  // namespace app
