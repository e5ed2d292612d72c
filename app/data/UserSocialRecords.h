// The player record's friends caches and badges: the friends lists and those
// already shown, the social platforms' friend lists, invitations, the badges
// of the mail, mission and daily buttons, the completed master tasks, task
// records, the rank-share and gold-shop counts, the dig-map order and the
// online time. Their setters save.
#pragma once

#include <string>

#include "app/data/UserRecordGroup.h"

namespace app {

class UserSocialRecords : public UserRecordGroup {
public:
    explicit UserSocialRecords(Host& host) : UserRecordGroup(host) {}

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

private:
    [[nodiscard]] engine::Value orEmpty(const char* member) const;
    /// Sets a member of friend `index` (from 1) and saves; a nil value or a missing friend changes nothing.
    void setFriendMember(int index, const char* member, const engine::Value& value);
};

}  // namespace app
