// The player record: account and servers, the encoded economy, lives, levels,
// the persistent server-command queue with the account reconciliation, and the
// daily, tutorial and feature records. Saved whole, signed and encrypted, in
// "pop_data" after almost every change.
//
// Members live in one Value table (number and text keys kept apart, insertion
// order) so that the save text round-trips exactly and members found only in
// the file survive; the API is typed. Currencies, item counts, lives, levels and
// the Bv numbers never stand plain, in memory or in the file: only getters
// decode them. Booleans vanish in the save text, so persistent flags are 1/0.
//
// A singleton for the whole run; resetInstance() gives tests a fresh record
// (the next getInstance() starts again at the module defaults).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data/GameState2.h"
#include "app/data/SyncCommand.h"
#include "app/utils/AliveToken.h"
#include "engine/Value.h"

namespace app {

struct CustomerRewardRow;

class UserData {
public:
    static UserData& getInstance();

    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    // Life of the record
    /// Sets up the store for "pop_data", loads it, encodes old item counts and,
    /// on the first run, grants the free boosters and queues their commands.
    void init();
    /// Copies every member of the file over the record (only when the file exists).
    void load();
    /// Writes the whole record; false when the file could not be written.
    bool save();
    /// The development reset of the title scene.
    void resetForDevelopment();
    /// The raw member table (untyped boundaries: the queue runner, developer screens, tests).
    [[nodiscard]] const engine::Value& members() const { return m_data; }
    [[nodiscard]] engine::Value& members() { return m_data; }
    [[nodiscard]] GameState2& store() { return m_store; }

    // Encoding (Part of the economy: value * multiplier + addend)
    [[nodiscard]] static double encode(double plain);
    [[nodiscard]] static double decode(double stored);

    // Identity and account
    std::string getDeviceUUID();
    [[nodiscard]] std::string getGameUUID() const { return text("gameUUID"); }
    void setGameUUID(const std::string& uuid);
    [[nodiscard]] double getCustomerId() const { return number("customerId"); }
    bool setCustomerId(const engine::Value& id);  // refuses 0
    [[nodiscard]] std::string getToken() const { return text("token"); }
    bool setToken(const engine::Value& token);     // refuses nil and ""
    [[nodiscard]] std::string getUserId() const { return text("userId"); }
    void setUserId(const engine::Value& id);
    [[nodiscard]] std::string getServerName() const { return text("serverName"); }
    void setServerName(const engine::Value& name);
    [[nodiscard]] std::string getCreateTime() const { return m_data.get("createTime").asString(); }
    void setCreateTime(const engine::Value& time);
    [[nodiscard]] std::string getServerID() const { return m_data.get("serverID").asString(); }
    void setServerID(const engine::Value& id);
    [[nodiscard]] std::string getOpenId() const;
    [[nodiscard]] bool getSwitchFBState() const { return number("switchFBState") == 1; }
    void setSwitchFBState(bool on);
    [[nodiscard]] bool getPlimmLoginState() const { return m_plimmLoginState; }
    void setPlimmLoginState(bool on) { m_plimmLoginState = on; }
    void setNoGameAccountMode(bool on) { m_noGameAccountMode = on; }
    [[nodiscard]] bool getNoGameAccountMode() const;
    [[nodiscard]] std::string getUserName() const { return nameOr("userName", "???"); }
    void setUserName(const engine::Value& name);   // nil stores "???"
    [[nodiscard]] std::string getShopName() const { return nameOr("shopName", "???"); }
    void setShopName(const std::string& name);
    [[nodiscard]] std::string getPigName() const { return nameOr("pigName", "???"); }
    void setPigName(const std::string& name);
    [[nodiscard]] std::string getName() const { return nameOr("name", DEFAULT_DISPLAY_NAME); }
    [[nodiscard]] const engine::Value& getStrelUserInfo() const { return m_data.get("strelUserInfo"); }
    void setStrelUserInfo(engine::Value info);
    [[nodiscard]] std::string getSysTag() const { return text("sysTag"); }
    void setSysTag(const std::string& tag);
    void setRegSign(bool on);
    [[nodiscard]] bool getRegSign() const;
    void setCreateAccountSign(bool on);
    [[nodiscard]] bool getCreateAccountSign() const { return number("hadCreateAccount") == 1; }

    // Servers
    [[nodiscard]] std::string getCenterServer();
    [[nodiscard]] std::string getLogServer(const std::string& version = "v1");
    [[nodiscard]] std::string getZoneServer(const std::string& version = "v2");
    void setZoneServer(const std::string& host);
    [[nodiscard]] int getServerType() const;
    [[nodiscard]] std::string getBrisqServer() const { return text("cloudServer"); }
    /// n - 6 random letters and digits, then the last six digits of the 0.1 ms clock.
    [[nodiscard]] static std::string getRandomString(int n);

    // Versions, channel, scenes
    [[nodiscard]] static std::string getConfigVersion() { return "1.3.2"; }
    [[nodiscard]] std::string getAppVersion() const;
    [[nodiscard]] std::string getAssetVersion() const;
    [[nodiscard]] std::string getMapVersion() const;
    void setAssetVersion(const std::string& version);
    void setMapVersion(const std::string& version);
    [[nodiscard]] static std::string getChannel();
    [[nodiscard]] int getSite() const;
    [[nodiscard]] std::string getRoleInfo() const;
    [[nodiscard]] std::string getCurrentScene() const { return text("currentScene"); }
    [[nodiscard]] std::string getLastScene() const { return text("lastScene"); }
    /// Set by the scene switcher (with the last scene); memory and the next save keep them.
    void setCurrentScene(const std::string& module) { m_data.set("currentScene", module); }
    void setLastScene(const std::string& module) { m_data.set("lastScene", module); }
    [[nodiscard]] std::string getBattleType() const { return text("battleType"); }
    void setBattleType(const std::string& type);

    // Play time and preferences
    [[nodiscard]] int getUserFirstPlayGame() const;
    double getPlayGameTime();
    void updateRunGameTimes();
    [[nodiscard]] int getRunGameTimes() const { return static_cast<int>(number("runGameTimes")); }
    bool isMusicEnabled();
    bool isEffectEnabled();
    bool isOpenShakeVibrateEnabled();
    void setMusicEnabled(bool on);
    void setEffectEnabled(bool on);
    void setOpenShakeVibrateEnabled(bool on);
    void setStopBack(bool on) { m_stopBack = on; }
    [[nodiscard]] bool isStopBack() const { return m_stopBack; }
    [[nodiscard]] double getFristOpenFBLikeTime() const;
    void ResetFristOpenFBLikeTime();
    [[nodiscard]] bool isOldVersion() const;
    void initUserDefault();

    // Economy
    [[nodiscard]] double getDiamondCoin() const;
    void setDiamondCoin(double n);
    void addDiamondCoin(double n) { setDiamondCoin(n + getDiamondCoin()); }
    [[nodiscard]] double getGoldCoin() const { return decodedMember("goldCoin"); }
    void setGoldCoin(double n);
    void addGoldCoin(double n) { setGoldCoin(n + getGoldCoin()); }
    [[nodiscard]] double getDefaultDiamond() const { return decodedMember("defaultDiamond"); }
    [[nodiscard]] double getDefaultGold() const { return decodedMember("defaultGold"); }
    void setDefaultDiamond(double n);
    void setDefaultGold(double n);
    /// The item store's own count (an entry with 0 is made in memory when missing).
    double getItemAmount(const engine::Value& id);
    /// Sets the count (1279 / 1280 add to the currencies instead); n < 0 does nothing.
    void updateItemAmount(const engine::Value& id, std::optional<double> n);
    void encodeAllItems();
    void setDiamondCoinSpent(double n);
    [[nodiscard]] static std::optional<std::string> getItemById(const engine::Value& id);
    void updateLastPaidPrice(double price);
    void updatePayedPriority(double priority);
    void updatePayerPromotionType();
    [[nodiscard]] int getPayerPromotionType() const;
    [[nodiscard]] bool isFirstBuyStep() const { return number("firstBuyStep") == 1; }
    void updateFirstBuyStep();
    void setBoxNum(double n);
    [[nodiscard]] double getBoxNum() const { return number("boxNum"); }
    void addCurrentPreProp(int id);
    [[nodiscard]] int getPrePropByID(int id) const;
    void cleanCurrentPreProp();
    void addHatchlingById(int id, double n);
    void updateElements(const std::map<std::string, double>& counts);
    void setSendBombNum(double n);
    [[nodiscard]] double getSendBombNum() const { return number("sendBombNum"); }

    // Lives
    [[nodiscard]] int getLife() const { return static_cast<int>(decodedMember("life")); }
    [[nodiscard]] int getUserMaxLife() const { return static_cast<int>(decodedMember("maxLife")); }
    void setLife(double n);
    void setUserMaxLife();
    [[nodiscard]] double getTimeStamp() const { return number("timeStamp"); }
    void setTimeStamp(double ms);
    [[nodiscard]] bool isGameInUnlimitTime() const;
    /// Continues the unlimited-lives clock; `remaining` (seconds) comes from the server.
    void startUnlimitTimeTick(std::optional<double> remaining = std::nullopt);
    void disableUnlimitTime();
    void disableNetUnlimitTime();
    void clearUnlimitTime();
    void unscheduleUnlimtTime();
    [[nodiscard]] double getGameUnlimitElapseTime() const { return unlimit("elapseTime"); }
    [[nodiscard]] double getGameUmlimitTime() const { return unlimit("umlimitTime"); }
    [[nodiscard]] double getWirelessEndTime() const { return getGameUmlimitTime() - getGameUnlimitElapseTime(); }
    [[nodiscard]] static std::string conversionWirelessTime(double seconds);
    [[nodiscard]] static std::string conversionTime(double seconds, int withHours);

    // Levels
    [[nodiscard]] int getCurrentTopLevel() const;
    [[nodiscard]] int getCurrentLevel() const { return static_cast<int>(decodedMember("currentLevel")); }
    void setCurrentLevel(int level);
    [[nodiscard]] int getClickLevel() const { return static_cast<int>(decodedMember("clickLevel")); }
    void setClickLevel(int level);
    void updateLevelScore(int level, double score, bool noSave = false);
    void updateLevelStar(int level, double star, bool noSave = false);
    [[nodiscard]] double getLevelBestScore(int level) const;
    [[nodiscard]] double getLevelStar(int level) const;
    [[nodiscard]] int getCurrentStar() const;
    void resetLevelData(int level);
    void cleanLevelData();
    [[nodiscard]] int getLevelCounts(int level) const;
    void updateLevelCounts(int level);
    void setLevelCommand(int level, const engine::Value& diff, const engine::Value& prop);
    [[nodiscard]] const engine::Value& getLevelCommand() const { return m_data.get("levelCommand"); }
    [[nodiscard]] static int getLevelDiff(int) { return 0; }
    void updateLevelDiff(int level);
    void updateLevelDiffFailCount(int level);
    [[nodiscard]] const engine::Value& getLevelDiffRecord() const { return m_data.get("levelDiff"); }
    void setContinueFailInfo(int level);
    [[nodiscard]] bool checkContinueFail(int level, int n) const;
    void updateContinueFailSign();
    void setLastLostLevel(int level);
    [[nodiscard]] bool getIsAntion() const { return number("isAntion") == 1; }
    void setIsAntion(bool on);
    bool showNextlevel = false;  // runtime: asks the popup manager for the next-level animation
    void updateAlbumLevel(int level);
    /// Album key -> gift taken; an empty record is first filled with every key of
    /// "json/album.json" at 0 (in memory).
    std::map<std::string, bool> getAlbumGiftList();
    void updateAlbumGiftList(const std::map<std::string, bool>& taken);
    /// {maxScore, star} of the level (0 and 0 without an entry).
    [[nodiscard]] std::pair<double, double> getLevelStarAndScore(int level) const;
    [[nodiscard]] const engine::Value& getPassedLevels() const { return m_data.get("passedLevels"); }
    void setPassedLevels(engine::Value levels) { setAndSave("passedLevels", std::move(levels)); }
    void addLevelScorePlimm(int level, double score);
    /// Drops every level named (as a key) in `levels`; does not save.
    void removeLevelScorePlimm(const engine::Value& levels);
    [[nodiscard]] const engine::Value& getLevelScorePlimm() const { return m_data.get("plimmLevelScore"); }
    bool setLevelTopScore(std::optional<int> level, const engine::Value& score);
    [[nodiscard]] double getLevelTopScore(int level) const;

    // Server command queue
    void addSyncCommand(const SyncCommand& command);
    /// The queue itself (a list of {serverType, actions}); the runner merges into it in place.
    [[nodiscard]] engine::Value& getSyncCommands();
    [[nodiscard]] std::vector<SyncCommand> getSyncCommandList() const;
    void removeSyncCommands(const std::vector<SyncCommand>& sent);
    void removeAllSyncCommand();
    void removeSyncCommandsByTag(const std::string& tag);
    void removeSyncCommandsPackage(const engine::Value& reply);
    void changeCommandsActions(const std::vector<SyncCommand>& commands);
    /// Adopts the server's user record; true when the server's level differs and `report` is set.
    /// `done` runs once the levels are settled (at once, or after the scores arrive).
    std::optional<bool> initUserData(const engine::Value& info, bool report, bool reset = false, bool forceId = false,
                                     bool quiet = false, std::function<void()> done = nullptr);
    void checkDailySignData(const engine::Value& info);
    void setPiggyTowerCfg(const engine::Value& cfg);
    [[nodiscard]] int getIsDirectlySend() const { return static_cast<int>(number("isDirectlySend")); }
    void addNotifications(const engine::Value& list);
    void removeNotification(const engine::Value& id);
    [[nodiscard]] const engine::Value& getAllNotifications() const { return m_data.get("notifications"); }
    void addWorkedNotifications(const engine::Value& id);
    [[nodiscard]] const engine::Value& getWorkedNotifications() const { return m_data.get("workedNotifications"); }
    void removeWorkedNotifications();

    // Daily records (day keys are the UTC "MM/DD/YY")
    [[nodiscard]] const engine::Value& getDailyQuestData() const { return m_data.get("dailyQuestData"); }
    double getDailyQuestData(int questId);
    void updateDailyQuestData(int questId);
    void updateCustomerData(const engine::Value& data);
    [[nodiscard]] engine::Value getTodayCustomerData() const;
    [[nodiscard]] const engine::Value& getAllCustomerData() const { return m_data.get("allCustomerData"); }
    /// The stored reward rows of customers, or the built-in rows while none are stored.
    [[nodiscard]] std::vector<CustomerRewardRow> getCustomerRewardData() const;
    void updateCustomerRewardData(const std::vector<CustomerRewardRow>& rows);
    void setDayGift(int day);
    [[nodiscard]] bool getDayGift(int day) const;
    [[nodiscard]] const engine::Value& getDailySignData() const { return m_data.get("dailySignData"); }
    void setDailySignData(engine::Value data);
    [[nodiscard]] const engine::Value& getRaffleData() const { return m_data.get("raffleData"); }
    void setRaffleData(engine::Value data);
    void setNormalRaffleData(engine::Value data);
    void setSpecialRaffleData(engine::Value data);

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
    void setRolesData(const std::string& role, const std::string& storyId, const engine::Value& value);
    [[nodiscard]] const engine::Value& getRolesData(const std::string& role, const std::string& storyId) const;
    void setBanishPigTimeStamp(std::optional<double> t);
    [[nodiscard]] double getBanishPigTimeStamp() const { return number("banishPigLastTimeStamp"); }

    // Bv (shop value)
    [[nodiscard]] double getCurrentBv() const { return decodedMember("currentBv"); }
    void setCurrentBv(double bv);
    [[nodiscard]] int getUserVipLevel() const { return static_cast<int>(decodedMember("userVipLevel")); }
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
    [[nodiscard]] size_t getFriendsCount() const { return m_data.get("friendsData").length(); }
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
    void adInviteNum() { m_data.set("inviteNum", number("inviteNum") + 1); }
    void setCheckUpdateFriendTime();
    [[nodiscard]] bool checkUpdateFriendTime() const;
    void updateMailDot(bool on) { m_data.set("mailDot", on); }
    [[nodiscard]] bool getMailDot() const { return m_data.get("mailDot").asBool(); }
    void updateMailDotTime(double t);
    [[nodiscard]] double getMailDotTime() const { return number("mailDotTime"); }
    void updateMissionDot(bool on) { m_data.set("MissionDot", on); }
    [[nodiscard]] bool getMissionDot() const { return m_data.get("MissionDot").asBool(); }
    void updateMissionDotTime(double t);
    [[nodiscard]] double getMissionDotTime() const { return number("MissionDotTime"); }
    void updatedailyBtnDot(bool on) { m_data.set("dailyBtnDot", on); }
    [[nodiscard]] bool getdailyBtnDot() const { return m_data.get("dailyBtnDot").asBool(); }
    void updatedailyBtnDotTime(double t);
    [[nodiscard]] double getdailyBtnDotTime() const { return number("dailyBtnDotTime"); }
    void setMasterCompleted(const engine::Value& list);
    void addOneMasterCompleted(const engine::Value& id);
    [[nodiscard]] const engine::Value& getMasterCompleted() const { return m_data.get("masterCompleted"); }
    void updateRankShareTime();
    void updateTask(const engine::Value& id);
    [[nodiscard]] const engine::Value& getTask(const engine::Value& id) const;
    void updateGoldShopOpenCounts();
    [[nodiscard]] bool checkGoldShopOpenCounts() const { return m_data.get("openGoldShopSign").length() > 50; }
    void cleanGoldShopOpenCounts();
    /// Entry i (1..7) of the dig-map order, shuffled on first use and again after 7 days.
    int getDigMapIndex(int i);
    /// Stores now in milliseconds in `onlineTime`.
    void getOlineTime();
    /// Stores t only when `onlineTime` - ONLINE_GIFT (3600000) > 1; saves.
    void setOlineTime(double t);
    /// The stored objective fraction x 100.
    [[nodiscard]] double getObjCleared() const { return number("objective_cleared") * 100; }
    [[nodiscard]] double getIsLoggedGP() const;
    void setFBFirstLoginSign(bool on) { setAndSave("FBFirstLoginSign", on ? 1 : 0); }
    void setUlvaneFirstLoginSign(bool on) { setAndSave("UlvaneFirstLoginSign", on ? 1 : 0); }
    void setPreviouTime(const std::string& key);
    [[nodiscard]] double getPreviousTime(const std::string& key) const;

    // Plain members for the records of other subsystems with no rule of their own
    [[nodiscard]] const engine::Value& get(const std::string& member) const { return m_data.get(member); }
    /// Stores `value` in `member` and saves.
    void setAndSave(const std::string& member, engine::Value value);

    static constexpr const char* FILE_NAME = "pop_data";
    static constexpr const char* DEFAULT_DISPLAY_NAME = "Gardener";
    static constexpr int DEFAULT_SERVER_ID = 1;

private:
    friend class Game;  // makes the one instance
    UserData();
    void setDefaults();
    [[nodiscard]] static engine::Value defaultUnlimitPlay();

    [[nodiscard]] double number(const char* member) const { return m_data.get(member).asNumber(); }
    [[nodiscard]] std::string text(const char* member) const { return m_data.get(member).asString(); }
    [[nodiscard]] std::string nameOr(const char* member, const std::string& fallback) const;
    [[nodiscard]] double decodedMember(const char* member) const { return decode(number(member)); }
    void setEncoded(const char* member, double plain) { m_data.set(member, encode(plain)); }
    [[nodiscard]] double unlimit(const char* member) const { return m_data.get("unlimitPlay").get(member).asNumber(); }
    void setUnlimit(const char* member, double value);
    [[nodiscard]] engine::Value orEmpty(const char* member) const;
    void setSign(const char* table, const engine::Value& id, bool on);
    [[nodiscard]] bool getSign(const char* table, const engine::Value& id) const;
    [[nodiscard]] const engine::Value* levelEntry(int level) const;
    engine::Value& levelEntryForWrite(int level);
    [[nodiscard]] std::vector<int> simpleDiffSteps(int level);
    void grantFirstRunItems();
    [[nodiscard]] bool isHouseDebug() const;  // IsOpenHouseDebug of the run-time state
    void onUnlimitTick();

    engine::Value m_data;
    GameState2 m_store;
    AliveToken m_alive;  // replies and timers check it
    bool m_stopBack = false;
    bool m_plimmLoginState = false;
    bool m_noGameAccountMode = false;
    bool m_isBuildHouse = false;
    bool m_unlimitTickRunning = false;
    int m_unlimitTicks = 0;
    std::optional<engine::Value> m_levelConfig;  // "json/levelConfig.json", read once per run
};

}  // namespace app
