// The player record: account and servers, the encoded economy, lives, levels,
// the persistent server-command queue with the account reconciliation, and the
// daily, tutorial and feature records. Saved whole, signed and encrypted, in
// "pop_data" after almost every change.
//
// Members live in one Value table (number and text keys kept apart, insertion
// order) so that the save text round-trips exactly and members found only in
// the file survive; the API is typed. The record keeps the account, server and
// preference members itself and hands each other group of members to a group
// object of its own (UserWallet, UserLives, UserLevels, UserCommandQueue,
// UserDailyRecords, and the feature groups UserSigns, UserBvRecord,
// UserSocialRecords and UserScratchRecords), which holds the group's rules over
// the same table. The record's forwarders keep the names the game's modules
// call; new code reaches a group directly (wallet(), lives(), levels(), ...),
// and the forwarders do not grow. Currencies, item counts,
// lives, levels and the Bv numbers never stand plain, in memory or in the
// file: only getters decode them. Booleans vanish in the save text, so
// persistent flags are 1/0.
//
// One record a game (Game::userData()); a new game starts again at the defaults.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/data/GameState2.h"
#include "app/data/SyncCommand.h"
#include "app/data/UserCommandQueue.h"
#include "app/data/UserDailyRecords.h"
#include "app/data/UserBvRecord.h"
#include "app/data/UserLevels.h"
#include "app/data/UserLives.h"
#include "app/data/UserRecordGroup.h"
#include "app/data/UserScratchRecords.h"
#include "app/data/UserSigns.h"
#include "app/data/UserSocialRecords.h"
#include "app/data/UserWallet.h"
#include "app/utils/AliveToken.h"
#include "engine/Value.h"

namespace app {

struct CustomerRewardRow;
/// How initUserData settled the levels; handed to its `done`.
enum class LevelSyncOutcome {
    Settled,            // the levels agree, with the server's scores adopted where they were fetched
    ScoresUnavailable,  // the score fetch failed, had no hook or outlived the record: the local scores stand
    Incomplete,         // no reply data, or a user record without its level: the levels were not compared
};

class UserData : public UserRecordGroup::Host {
public:
    static UserData& getInstance();

    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;
    ~UserData() override = default;

    // Life of the record
    /// Sets up the store for "pop_data", loads it, encodes old item counts and,
    /// on the first run, grants the free boosters and queues their commands. The server
    /// addresses that follow the run (app/config/ServerHosts.h) replace the saved ones.
    void init();
    /// Copies every member of the file over the record (only when the file exists).
    void load();
    /// The addresses of the servers this run started (or of none) in place of the saved ones.
    void followTheRunsServers();
    /// Writes the whole record; false when the file could not be written.
    bool save() override;
    /// The development reset of the title scene.
    void resetForDevelopment();
    /// The raw member table (untyped boundaries: the queue runner, developer screens, tests).
    [[nodiscard]] const engine::Value& members() const { return m_data; }
    [[nodiscard]] engine::Value& members() override { return m_data; }
    [[nodiscard]] GameState2& store() { return m_store; }

    // The groups of members
    [[nodiscard]] UserWallet& wallet() { return m_wallet; }
    [[nodiscard]] UserLives& lives() { return m_lives; }
    [[nodiscard]] UserLevels& levels() { return m_levels; }
    [[nodiscard]] UserCommandQueue& commandQueue() { return m_queue; }
    [[nodiscard]] UserDailyRecords& dailyRecords() { return m_daily; }
    [[nodiscard]] UserSigns& signs() { return m_signs; }
    [[nodiscard]] UserBvRecord& bv() { return m_bv; }
    [[nodiscard]] UserSocialRecords& social() { return m_social; }
    [[nodiscard]] UserScratchRecords& scratch() { return m_scratch; }

    // The encoding of the economy numbers (value x multiplier + addend)
    [[nodiscard]] static double encode(double plain) { return UserRecordGroup::encode(plain); }
    [[nodiscard]] static double decode(double stored) { return UserRecordGroup::decode(stored); }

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
    void setName(const std::string& name);
    /// The bound social platform: "QQ", "WX" or "".
    void setUlvanePlatForm(const std::string& platform);
    [[nodiscard]] const engine::Value& getStrelUserInfo() const { return m_data.get("strelUserInfo"); }
    void setStrelUserInfo(engine::Value info);
    [[nodiscard]] std::string getSysTag() const { return text("sysTag"); }
    void setSysTag(const std::string& tag);
    void setRegSign(bool on);
    [[nodiscard]] bool getRegSign() const;
    void setCreateAccountSign(bool on);
    [[nodiscard]] bool getCreateAccountSign() const { return number("hadCreateAccount") == 1; }
    /// The whole account identity (uuid, customer id, token, user id, registration sign, zone
    /// name and address, create time, created sign), and its restore, written as it was.
    [[nodiscard]] engine::Value getIdentity() const;
    void restoreIdentity(const engine::Value& identity);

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
    /// The level set's name the results report ("default" when none was stored).
    [[nodiscard]] std::string getMapName() const { return nameOr("mapName", "default"); }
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

    // Wallet (UserWallet)
    [[nodiscard]] double getDiamondCoin() const { return m_wallet.getDiamondCoin(); }
    void setDiamondCoin(double n) { m_wallet.setDiamondCoin(n); }
    void addDiamondCoin(double n) { m_wallet.addDiamondCoin(n); }
    [[nodiscard]] double getGoldCoin() const { return m_wallet.getGoldCoin(); }
    void setGoldCoin(double n) { m_wallet.setGoldCoin(n); }
    void addGoldCoin(double n) { m_wallet.addGoldCoin(n); }
    [[nodiscard]] double getDefaultDiamond() const { return m_wallet.getDefaultDiamond(); }
    [[nodiscard]] double getDefaultGold() const { return m_wallet.getDefaultGold(); }
    void setDefaultDiamond(double n) { m_wallet.setDefaultDiamond(n); }
    void setDefaultGold(double n) { m_wallet.setDefaultGold(n); }
    double getItemAmount(const engine::Value& id) { return m_wallet.getItemAmount(id); }
    void updateItemAmount(const engine::Value& id, std::optional<double> n) { m_wallet.updateItemAmount(id, n); }
    void encodeAllItems() { m_wallet.encodeAllItems(); }
    [[nodiscard]] static std::optional<std::string> getItemById(const engine::Value& id) {
        return UserWallet::getItemById(id);
    }
    void setDiamondCoinSpent(double n) { m_wallet.setDiamondCoinSpent(n); }
    [[nodiscard]] double getDiamondCoinSpent() const { return m_wallet.getDiamondCoinSpent(); }
    void updateLastPaidPrice(double price) { m_wallet.updateLastPaidPrice(price); }
    void updatePayedPriority(double priority) { m_wallet.updatePayedPriority(priority); }
    void updatePayerPromotionType() { m_wallet.updatePayerPromotionType(); }
    [[nodiscard]] int getPayerPromotionType() const { return m_wallet.getPayerPromotionType(); }
    [[nodiscard]] bool isFirstBuyStep() const { return m_wallet.isFirstBuyStep(); }
    void updateFirstBuyStep() { m_wallet.updateFirstBuyStep(); }
    void setBoxNum(double n) { m_wallet.setBoxNum(n); }
    [[nodiscard]] double getBoxNum() const { return m_wallet.getBoxNum(); }
    void addCurrentPreProp(int id) { m_wallet.addCurrentPreProp(id); }
    [[nodiscard]] const engine::Value& getCurrentPreProp() const { return m_wallet.getCurrentPreProp(); }
    [[nodiscard]] int getPrePropByID(int id) const { return m_wallet.getPrePropByID(id); }
    void cleanCurrentPreProp() { m_wallet.cleanCurrentPreProp(); }
    void addHatchlingById(int id, double n) { m_wallet.addHatchlingById(id, n); }
    void updateElements(const std::map<std::string, double>& counts) { m_wallet.updateElements(counts); }
    void setSendBombNum(double n) { m_wallet.setSendBombNum(n); }
    [[nodiscard]] double getSendBombNum() const { return m_wallet.getSendBombNum(); }
    [[nodiscard]] double getWinGoldIcon() const { return m_wallet.getWinGoldIcon(); }
    void setWinGoldIcon(double n) { m_wallet.setWinGoldIcon(n); }
    [[nodiscard]] double getWinGoldIconForUI() const { return m_wallet.getWinGoldIconForUI(); }
    void setWinGoldIconForUI(double n) { m_wallet.setWinGoldIconForUI(n); }
    [[nodiscard]] const engine::Value& getActivity() const { return m_wallet.getActivity(); }
    void setActivity(engine::Value activity) { m_wallet.setActivity(std::move(activity)); }
    [[nodiscard]] const engine::Value& getBoxConfig() const { return m_wallet.getBoxConfig(); }
    void setBoxConfig(engine::Value rows) { m_wallet.setBoxConfig(std::move(rows)); }
    [[nodiscard]] const engine::Value& getPurchaseData() const { return m_wallet.getPurchaseData(); }
    void setPurchaseData(engine::Value purchases) { m_wallet.setPurchaseData(std::move(purchases)); }
    [[nodiscard]] const engine::Value& getKeptPurchases() const { return m_wallet.getKeptPurchases(); }
    void setKeptPurchases(engine::Value purchases) { m_wallet.setKeptPurchases(std::move(purchases)); }
    void setReceiveSendGoldSign(bool on) { m_wallet.setReceiveSendGoldSign(on); }
    [[nodiscard]] bool isReceiveSendDiamond() const { return m_wallet.isReceiveSendDiamond(); }

    // Lives (UserLives)
    [[nodiscard]] int getLife() const { return m_lives.getLife(); }
    [[nodiscard]] int getUserMaxLife() const { return m_lives.getUserMaxLife(); }
    void setLife(double n) { m_lives.setLife(n); }
    void addPendingLife() { m_lives.addPendingLife(); }
    [[nodiscard]] double getPendingLives() const { return m_lives.getPendingLives(); }
    void setUserMaxLife() { m_lives.setUserMaxLife(); }
    [[nodiscard]] double getTimeStamp() const { return m_lives.getTimeStamp(); }
    void setTimeStamp(double ms) { m_lives.setTimeStamp(ms); }
    [[nodiscard]] bool isGameInUnlimitTime() const { return m_lives.isGameInUnlimitTime(); }
    void startUnlimitTimeTick(std::optional<double> remaining = std::nullopt) {
        m_lives.startUnlimitTimeTick(remaining);
    }
    void continueUnlimitTime() { m_lives.continueUnlimitTime(); }
    void disableUnlimitTime() { m_lives.disableUnlimitTime(); }
    void disableNetUnlimitTime() { m_lives.disableNetUnlimitTime(); }
    void clearUnlimitTime() { m_lives.clearUnlimitTime(); }
    void unscheduleUnlimtTime() { m_lives.unscheduleUnlimtTime(); }
    [[nodiscard]] double getGameUnlimitElapseTime() const { return m_lives.getGameUnlimitElapseTime(); }
    [[nodiscard]] double getGameUmlimitTime() const { return m_lives.getGameUmlimitTime(); }
    [[nodiscard]] double getWirelessEndTime() const { return m_lives.getWirelessEndTime(); }
    [[nodiscard]] static std::string conversionWirelessTime(double seconds) {
        return UserLives::conversionWirelessTime(seconds);
    }
    [[nodiscard]] static std::string conversionTime(double seconds, int withHours) {
        return UserLives::conversionTime(seconds, withHours);
    }

    // Levels (UserLevels)
    [[nodiscard]] int getCurrentTopLevel() const { return m_levels.getCurrentTopLevel(); }
    [[nodiscard]] int getCurrentLevel() const { return m_levels.getCurrentLevel(); }
    void setCurrentLevel(int level) { m_levels.setCurrentLevel(level); }
    [[nodiscard]] int getClickLevel() const { return m_levels.getClickLevel(); }
    void setClickLevel(int level) { m_levels.setClickLevel(level); }
    void updateLevelScore(int level, double score, bool noSave = false) {
        m_levels.updateLevelScore(level, score, noSave);
    }
    void updateLevelStar(int level, double star, bool noSave = false) { m_levels.updateLevelStar(level, star, noSave); }
    [[nodiscard]] double getLevelBestScore(int level) const { return m_levels.getLevelBestScore(level); }
    [[nodiscard]] double getLevelStar(int level) const { return m_levels.getLevelStar(level); }
    [[nodiscard]] std::pair<double, double> getLevelStarAndScore(int level) const {
        return m_levels.getLevelStarAndScore(level);
    }
    [[nodiscard]] int getCurrentStar() const { return m_levels.getCurrentStar(); }
    void resetLevelData(int level) { m_levels.resetLevelData(level); }
    void cleanLevelData() { m_levels.cleanLevelData(); }
    [[nodiscard]] const engine::Value& getPassedLevels() const { return m_levels.getPassedLevels(); }
    void setPassedLevels(engine::Value levels) { m_levels.setPassedLevels(std::move(levels)); }
    [[nodiscard]] int getLevelCounts(int level) const { return m_levels.getLevelCounts(level); }
    void updateLevelCounts(int level) { m_levels.updateLevelCounts(level); }
    void setLevelCommand(int level, const engine::Value& diff, const engine::Value& prop) {
        m_levels.setLevelCommand(level, diff, prop);
    }
    [[nodiscard]] const engine::Value& getLevelCommand() const { return m_levels.getLevelCommand(); }
    [[nodiscard]] static int getLevelDiff(int level) { return UserLevels::getLevelDiff(level); }
    void updateLevelDiff(int level) { m_levels.updateLevelDiff(level); }
    void updateLevelDiffFailCount(int level) { m_levels.updateLevelDiffFailCount(level); }
    [[nodiscard]] const engine::Value& getLevelDiffRecord() const { return m_levels.getLevelDiffRecord(); }
    void setContinueFailInfo(int level) { m_levels.setContinueFailInfo(level); }
    [[nodiscard]] bool checkContinueFail(int level, int n) const { return m_levels.checkContinueFail(level, n); }
    void updateContinueFailSign() { m_levels.updateContinueFailSign(); }
    void setLastLostLevel(int level) { m_levels.setLastLostLevel(level); }
    [[nodiscard]] int getPropRewardLevel() const { return m_levels.getPropRewardLevel(); }
    void setPropRewardLevel(int level) { m_levels.setPropRewardLevel(level); }
    [[nodiscard]] bool getIsAntion() const { return m_levels.getIsAntion(); }
    void setIsAntion(bool on) { m_levels.setIsAntion(on); }
    void updateAlbumLevel(int level) { m_levels.updateAlbumLevel(level); }
    [[nodiscard]] std::vector<int> getAlbumLevel() const { return m_levels.getAlbumLevel(); }
    std::map<std::string, bool> getAlbumGiftList() { return m_levels.getAlbumGiftList(); }
    void updateAlbumGiftList(const std::map<std::string, bool>& taken) { m_levels.updateAlbumGiftList(taken); }
    void addLevelScorePlimm(int level, double score) { m_levels.addLevelScorePlimm(level, score); }
    void removeLevelScorePlimm(const engine::Value& levels) { m_levels.removeLevelScorePlimm(levels); }
    [[nodiscard]] const engine::Value& getLevelScorePlimm() const { return m_levels.getLevelScorePlimm(); }
    bool setLevelTopScore(std::optional<int> level, const engine::Value& score) {
        return m_levels.setLevelTopScore(level, score);
    }
    [[nodiscard]] double getLevelTopScore(int level) const { return m_levels.getLevelTopScore(level); }

    // Server command queue and notices (UserCommandQueue)
    void addSyncCommand(const SyncCommand& command) { m_queue.addSyncCommand(command); }
    [[nodiscard]] engine::Value& getSyncCommands() { return m_queue.getSyncCommands(); }
    [[nodiscard]] std::vector<SyncCommand> getSyncCommandList() const { return m_queue.getSyncCommandList(); }
    void removeSyncCommands(const std::vector<SyncCommand>& sent) { m_queue.removeSyncCommands(sent); }
    void removeAllSyncCommand() { m_queue.removeAllSyncCommand(); }
    void removeSyncCommandsByTag(const std::string& tag) { m_queue.removeSyncCommandsByTag(tag); }
    void removeSyncCommandsPackage(const engine::Value& reply) { m_queue.removeSyncCommandsPackage(reply); }
    void changeCommandsActions(const std::vector<SyncCommand>& commands) { m_queue.changeCommandsActions(commands); }
    void addNotifications(const engine::Value& list) { m_queue.addNotifications(list); }
    void removeNotification(const engine::Value& id) { m_queue.removeNotification(id); }
    [[nodiscard]] const engine::Value& getAllNotifications() const { return m_queue.getAllNotifications(); }
    void addWorkedNotifications(const engine::Value& id) { m_queue.addWorkedNotifications(id); }
    [[nodiscard]] const engine::Value& getWorkedNotifications() const { return m_queue.getWorkedNotifications(); }
    void removeWorkedNotifications() { m_queue.removeWorkedNotifications(); }

    // Daily records (UserDailyRecords)
    [[nodiscard]] const engine::Value& getDailyQuestData() const { return m_daily.getDailyQuestData(); }
    double getDailyQuestData(int questId) { return m_daily.getDailyQuestData(questId); }
    void updateDailyQuestData(int questId) { m_daily.updateDailyQuestData(questId); }
    void revertDailyQuestData(int questId) { m_daily.revertDailyQuestData(questId); }
    void updateCustomerData(const engine::Value& data) { m_daily.updateCustomerData(data); }
    [[nodiscard]] engine::Value getTodayCustomerData() const { return m_daily.getTodayCustomerData(); }
    [[nodiscard]] const engine::Value& getAllCustomerData() const { return m_daily.getAllCustomerData(); }
    [[nodiscard]] std::vector<CustomerRewardRow> getCustomerRewardData() const;
    void updateCustomerRewardData(const std::vector<CustomerRewardRow>& rows);
    void setDayGift(int day) { m_daily.setDayGift(day); }
    [[nodiscard]] bool getDayGift(int day) const { return m_daily.getDayGift(day); }
    [[nodiscard]] const engine::Value& getDailySignData() const { return m_daily.getDailySignData(); }
    void setDailySignData(engine::Value data) { m_daily.setDailySignData(std::move(data)); }
    /// Whether today's sign-in is done (DailySignData's today flag).
    [[nodiscard]] bool getDailySign() const;
    /// `done` marks today signed; a day once signed stays signed, so false changes nothing.
    void setDailySign(bool done);
    [[nodiscard]] const engine::Value& getRaffleData() const { return m_daily.getRaffleData(); }
    void setRaffleData(engine::Value data) { m_daily.setRaffleData(std::move(data)); }
    void setNormalRaffleData(engine::Value data) { m_daily.setNormalRaffleData(std::move(data)); }
    void holdNormalRaffleData(engine::Value data) { m_daily.holdNormalRaffleData(std::move(data)); }
    void setSpecialRaffleData(engine::Value data) { m_daily.setSpecialRaffleData(std::move(data)); }

    // Signs and flags (UserSigns), Bv (UserBvRecord), friends and badges (UserSocialRecords),
    // scratch values (UserScratchRecords)
    void setGuideSign(const engine::Value& id, bool on) { m_signs.setGuideSign(id, on); }
    [[nodiscard]] bool getGuideSign(const engine::Value& id) const { return m_signs.getGuideSign(id); }
    void setUnLockSign(const engine::Value& id, bool on) { m_signs.setUnLockSign(id, on); }
    [[nodiscard]] bool getUnLockSign(const engine::Value& id) const { return m_signs.getUnLockSign(id); }
    void setLetterSign() { m_signs.setLetterSign(); }
    [[nodiscard]] bool getLetterSign() const { return m_signs.getLetterSign(); }
    [[nodiscard]] bool getLogoutSign() const { return m_signs.getLogoutSign(); }
    void setLogoutSign(bool on) { m_signs.setLogoutSign(on); }
    void setCloseServerSign(bool on) { m_signs.setCloseServerSign(on); }
    [[nodiscard]] bool getCloseServerSign() const { return m_signs.getCloseServerSign(); }
    void setUpdateInfoList(const engine::Value& id) { m_signs.setUpdateInfoList(id); }
    [[nodiscard]] bool checkUpdateInfoList(const engine::Value& id) const { return m_signs.checkUpdateInfoList(id); }
    [[nodiscard]] bool isFirstEnterHouse() const { return m_signs.isFirstEnterHouse(); }
    void updateFirstEnterHouse() { m_signs.updateFirstEnterHouse(); }
    void updateIsBuildHouse(bool on) { m_signs.updateIsBuildHouse(on); }
    [[nodiscard]] bool getIsBuildHouse() const { return m_signs.getIsBuildHouse(); }
    void setOpenningSigned(double v) { m_signs.setOpenningSigned(v); }
    void setGDPRStatus(double v) { m_signs.setGDPRStatus(v); }
    [[nodiscard]] bool agreeGDPR() const { return m_signs.agreeGDPR(); }
    [[nodiscard]] bool getPiggyTowerFirstSign(const std::string& season) const {
        return m_signs.getPiggyTowerFirstSign(season);
    }
    void setPiggyTowerFirstSign(const std::string& season) { m_signs.setPiggyTowerFirstSign(season); }
    void setPiggyLevelRewardSign(int floor) { m_signs.setPiggyLevelRewardSign(floor); }
    [[nodiscard]] bool getPiggyLevelRewardSign(int floor) const { return m_signs.getPiggyLevelRewardSign(floor); }
    void cleanPiggyLevelRewardSign() { m_signs.cleanPiggyLevelRewardSign(); }
    [[nodiscard]] const engine::Value& getPiggyTowerReportInFlight() const {
        return m_signs.getPiggyTowerReportInFlight();
    }
    void setPiggyTowerReportInFlight(engine::Value command) { m_signs.setPiggyTowerReportInFlight(std::move(command)); }
    void setRolesData(const std::string& role, const std::string& storyId, const engine::Value& value) {
        m_signs.setRolesData(role, storyId, value);
    }
    [[nodiscard]] const engine::Value& getRolesData(const std::string& role, const std::string& storyId) const {
        return m_signs.getRolesData(role, storyId);
    }
    void setBanishPigTimeStamp(std::optional<double> t) { m_signs.setBanishPigTimeStamp(t); }
    [[nodiscard]] double getBanishPigTimeStamp() const { return m_signs.getBanishPigTimeStamp(); }
    /// A banish-pig deal: the friend list with its dealt counts and the deal's time stamp,
    /// written in one save (a crash between two saves would leave counts of no deal).
    void setBanishPigDeal(const engine::Value& friends, double stamp) {
        m_data.set("friendsData", friends);
        setBanishPigTimeStamp(stamp);
    }
    [[nodiscard]] double getCurrentBv() const { return m_bv.getCurrentBv(); }
    /// Stores the stage, then refreshes the maximum lives of the new stage.
    void setUserVipLevel(int stage);
    void setCurrentBv(double bv) { m_bv.setCurrentBv(bv); }
    [[nodiscard]] int getUserVipLevel() const { return m_bv.getUserVipLevel(); }
    void setIsOpenBvSystem(bool on) { m_bv.setIsOpenBvSystem(on); }
    [[nodiscard]] bool getIsOpenBvSystem() const { return m_bv.getIsOpenBvSystem(); }
    void setLastUpgradeTime(double t) { m_bv.setLastUpgradeTime(t); }
    [[nodiscard]] double getLastUpgradeTime() const { return m_bv.getLastUpgradeTime(); }
    void setFriendsData(const engine::Value& list) { m_social.setFriendsData(list); }
    [[nodiscard]] engine::Value getFriendsData() const { return m_social.getFriendsData(); }
    [[nodiscard]] engine::Value getMapOldFriendsData() const { return m_social.getMapOldFriendsData(); }
    [[nodiscard]] engine::Value getPanelOldFriendsData() const { return m_social.getPanelOldFriendsData(); }
    void updateFriendLevel(int index, const engine::Value& level) { m_social.updateFriendLevel(index, level); }
    void updateFriendAvatarImage(int index, const engine::Value& image) {
        m_social.updateFriendAvatarImage(index, image);
    }
    [[nodiscard]] size_t getFriendsCount() const { return m_social.getFriendsCount(); }
    void updateMapOldFriendsData() { m_social.updateMapOldFriendsData(); }
    void updatePanelOldFriendsData() { m_social.updatePanelOldFriendsData(); }
    void setQQFriendsInfo(const engine::Value& info) { m_social.setQQFriendsInfo(info); }
    void setWXFriendsInfo(const engine::Value& info) { m_social.setWXFriendsInfo(info); }
    void cleanQQFriendsInfo() { m_social.cleanQQFriendsInfo(); }
    void cleanWXFriendsInfo() { m_social.cleanWXFriendsInfo(); }
    [[nodiscard]] double getQQFriendsInfoTime() const { return m_social.getQQFriendsInfoTime(); }
    [[nodiscard]] double getWXFriendsInfoTime() const { return m_social.getWXFriendsInfoTime(); }
    [[nodiscard]] bool checkInviteTime() const { return m_social.checkInviteTime(); }
    [[nodiscard]] bool hasSendFriendsLives() const { return m_social.hasSendFriendsLives(); }
    void adInviteNum() { m_social.adInviteNum(); }
    void setCheckUpdateFriendTime() { m_social.setCheckUpdateFriendTime(); }
    [[nodiscard]] bool checkUpdateFriendTime() const { return m_social.checkUpdateFriendTime(); }
    void updateMailDot(bool on) { m_social.updateMailDot(on); }
    [[nodiscard]] bool getMailDot() const { return m_social.getMailDot(); }
    void updateMailDotTime(double t) { m_social.updateMailDotTime(t); }
    [[nodiscard]] double getMailDotTime() const { return m_social.getMailDotTime(); }
    void updateMissionDot(bool on) { m_social.updateMissionDot(on); }
    [[nodiscard]] bool getMissionDot() const { return m_social.getMissionDot(); }
    void updateMissionDotTime(double t) { m_social.updateMissionDotTime(t); }
    [[nodiscard]] double getMissionDotTime() const { return m_social.getMissionDotTime(); }
    void updatedailyBtnDot(bool on) { m_social.updatedailyBtnDot(on); }
    [[nodiscard]] bool getdailyBtnDot() const { return m_social.getdailyBtnDot(); }
    void updatedailyBtnDotTime(double t) { m_social.updatedailyBtnDotTime(t); }
    [[nodiscard]] double getdailyBtnDotTime() const { return m_social.getdailyBtnDotTime(); }
    void setMasterCompleted(const engine::Value& list) { m_social.setMasterCompleted(list); }
    void addOneMasterCompleted(const engine::Value& id) { m_social.addOneMasterCompleted(id); }
    [[nodiscard]] const engine::Value& getMasterCompleted() const { return m_social.getMasterCompleted(); }
    void updateRankShareTime() { m_social.updateRankShareTime(); }
    void updateTask(const engine::Value& id) { m_social.updateTask(id); }
    [[nodiscard]] const engine::Value& getTask(const engine::Value& id) const { return m_social.getTask(id); }
    void setTask(const engine::Value& id, const engine::Value& value) { m_social.setTask(id, value); }
    void updateGoldShopOpenCounts() { m_social.updateGoldShopOpenCounts(); }
    [[nodiscard]] bool checkGoldShopOpenCounts() const { return m_social.checkGoldShopOpenCounts(); }
    void cleanGoldShopOpenCounts() { m_social.cleanGoldShopOpenCounts(); }
    int getDigMapIndex(int i) { return m_social.getDigMapIndex(i); }
    void getOlineTime() { m_social.getOlineTime(); }
    void setOlineTime(double t) { m_social.setOlineTime(t); }
    [[nodiscard]] std::string getExitScreen() const { return m_scratch.getExitScreen(); }
    void setExitScreen(const std::string& screen) { m_scratch.setExitScreen(screen); }
    [[nodiscard]] std::string getEnterShop() const { return m_scratch.getEnterShop(); }
    void setEnterShop(const std::string& shop) { m_scratch.setEnterShop(shop); }
    [[nodiscard]] std::string getOriginScreen() const { return m_scratch.getOriginScreen(); }
    void setOriginScreen(const std::string& screen) { m_scratch.setOriginScreen(screen); }
    [[nodiscard]] int getRank() const { return m_scratch.getRank(); }
    void setRank(int rank) { m_scratch.setRank(rank); }
    [[nodiscard]] int getEnRank() const { return m_scratch.getEnRank(); }
    void setEnRank(int rank) { m_scratch.setEnRank(rank); }
    [[nodiscard]] double getObjCleared() const { return m_scratch.getObjCleared(); }
    void setObjCleared(double fraction) { m_scratch.setObjCleared(fraction); }
    [[nodiscard]] int getIsLoginGameCenter() const { return m_scratch.getIsLoginGameCenter(); }
    void setIsLoginGameCenter(int flag) { m_scratch.setIsLoginGameCenter(flag); }
    [[nodiscard]] std::string getReceiptId() const { return m_scratch.getReceiptId(); }
    void setReceiptId(const std::string& id) { m_scratch.setReceiptId(id); }
    [[nodiscard]] bool getIsRate() const { return m_scratch.getIsRate(); }
    void setIsRate(bool on) { m_scratch.setIsRate(on); }
    [[nodiscard]] double getIsLoggedGP() const { return m_scratch.getIsLoggedGP(); }
    void setIsLoggedGP(int flag) { m_scratch.setIsLoggedGP(flag); }
    [[nodiscard]] int getAdWatched() const { return m_scratch.getAdWatched(); }
    void setAdWatched(int n) { m_scratch.setAdWatched(n); }
    [[nodiscard]] int getAdOfferd() const { return m_scratch.getAdOfferd(); }
    void setAdOfferd(int n) { m_scratch.setAdOfferd(n); }
    [[nodiscard]] bool getIsTransforItem() const { return m_scratch.getIsTransforItem(); }
    void setIsTransforItem(bool on) { m_scratch.setIsTransforItem(on); }
    [[nodiscard]] bool getHasRefreashItem() const { return m_scratch.getHasRefreashItem(); }
    void setHasRefreashItem(bool on) { m_scratch.setHasRefreashItem(on); }
    [[nodiscard]] int getFBLoginComplete() const { return m_scratch.getFBLoginComplete(); }
    void setFBLoginComplete(int flag) { m_scratch.setFBLoginComplete(flag); }
    [[nodiscard]] int getFBFirstLoginSign() const { return m_scratch.getFBFirstLoginSign(); }
    void setFBFirstLoginSign(bool on) { m_scratch.setFBFirstLoginSign(on); }
    [[nodiscard]] int getUlvaneFirstLoginSign() const { return m_scratch.getUlvaneFirstLoginSign(); }
    void setUlvaneFirstLoginSign(bool on) { m_scratch.setUlvaneFirstLoginSign(on); }
    void setPreviouTime(const std::string& key) { m_scratch.setPreviouTime(key); }
    [[nodiscard]] double getPreviousTime(const std::string& key) const { return m_scratch.getPreviousTime(key); }

    // Reconciliation with the server's user record
    /// Adopts the server's user record; true when the server's level differs and `report` is set.
    /// `done` runs exactly once on every road, with how the levels settled (at once, or
    /// when the score fetch ends).
    std::optional<bool> initUserData(const engine::Value& info, bool report, bool reset = false, bool forceId = false,
                                     bool quiet = false, std::function<void(LevelSyncOutcome)> done = nullptr);
    void checkDailySignData(const engine::Value& info);
    void setPiggyTowerCfg(const engine::Value& cfg);
    [[nodiscard]] int getIsDirectlySend() const { return static_cast<int>(number("isDirectlySend")); }
    void setDirectlySend(int sent) { setAndSave("isDirectlySend", sent); }

    /// Runtime: asks the popup manager for the next-level animation.
    bool showNextlevel = false;
    /// Runtime: the global tutorial flag, on while a tutorial overlay is on screen
    /// (the level and tower scenes then ignore the back key); off when the record loads.
    bool isShowGuide = false;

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

    [[nodiscard]] double number(const char* member) const { return m_data.get(member).asNumber(); }
    [[nodiscard]] std::string text(const char* member) const { return m_data.get(member).asString(); }
    [[nodiscard]] std::string nameOr(const char* member, const std::string& fallback) const;
    void grantFirstRunItems();
    /// Takes the best scores and stars of the server's score list (initUserData).
    void adoptServerScores(const engine::Value& scores);

    engine::Value m_data;
    GameState2 m_store;
    AliveToken m_alive;  // replies and timers check it
    bool m_stopBack = false;
    bool m_plimmLoginState = false;
    bool m_noGameAccountMode = false;
    // The groups view m_data and save through this record; declared after it.
    UserWallet m_wallet{*this};
    UserLives m_lives;  // reads the Bv stage and the account mode of this record
    UserLevels m_levels{*this};
    UserCommandQueue m_queue{*this};
    UserDailyRecords m_daily{*this};
    UserSigns m_signs{*this};
    UserBvRecord m_bv{*this};
    UserSocialRecords m_social{*this};
    UserScratchRecords m_scratch{*this};
};

}  // namespace app
