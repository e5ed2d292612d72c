// The record's life (defaults, init, load, save, first run), identity, servers,
// versions and preferences.
#include "app/data/UserData.h"

#include <cmath>
#include <random>

#include "app/Game.h"
#include "app/config/config.h"
#include "app/data/DataClock.h"
#include "app/utils/SaveText.h"
#include "engine/Crypto.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "velk/AppGameConfig.h"
#include "velk/GameConfig.h"
#include "velk/SoundPlayer.h"
#include "velk/VelkDevice.h"

namespace app {

using engine::Value;

namespace {

// Private encoding of the economy numbers: whole values decode exactly.
constexpr double ENCODE_MULTIPLIER = 7.0;
constexpr double ENCODE_ADDEND = 3571.0;

constexpr double FIRST_RUN_COUNT = 3;

engine::UserDefault& prefs() { return *engine::UserDefault::getInstance(); }

std::string serverHost(int type, const std::string& role) {
    return velk::GameConfig::getInstance().getString(std::string(type == 0 ? "servers.test." : "servers.production.") +
                                                     role);
}

}  // namespace

bool UserData::isHouseDebug() const { return gameState().IsOpenHouseDebug; }

UserData& UserData::getInstance() { return Game::current().userData(); }

UserData::UserData() { setDefaults(); }

double UserData::encode(double plain) { return plain * ENCODE_MULTIPLIER + ENCODE_ADDEND; }
double UserData::decode(double stored) { return (stored - ENCODE_ADDEND) / ENCODE_MULTIPLIER; }

Value UserData::defaultUnlimitPlay() {
    Value unlimit = Value::table();
    unlimit.set("elapseTime", 0);
    unlimit.set("netTimeStatus", 0);
    unlimit.set("startTime", 0);
    unlimit.set("umlimitTime", 3600);
    return unlimit;
}

void UserData::setDefaults() {
    Value d = Value::table();
    // Identity and account
    d.set("deviceUUID", "");
    d.set("gameUUID", "");
    d.set("customerId", 0);
    d.set("token", "");
    d.set("userId", "");
    d.set("serverName", "");
    d.set("createTime", "");
    d.set("serverID", DEFAULT_SERVER_ID);
    d.set("openIdQQ", "");
    d.set("openIdWX", "");
    d.set("openIdFB", "");
    d.set("ulvanePlatForm", "");
    d.set("FacebookId", "");
    d.set("facebookInfo", Value::table());
    d.set("switchFBState", 0);
    d.set("strelUserInfo", Value::table());
    d.set("name", "");
    d.set("userName", "");
    d.set("shopName", "");
    d.set("pigName", "");
    d.set("hadCreateAccount", 0);
    d.set("sysTag", "");
    d.set("platform", 0);
    d.set("storeId", 2);
    // Servers: the saved values win over these defaults.
    int type = static_cast<int>(Value(velk::GameConfig::getInstance().getString("servers.urlType")).asInt(0));
    d.set("serverURLType", type);
    d.set("cloudServer", serverHost(type, "cloud"));
    d.set("centerServer", serverHost(type, "center"));
    d.set("logServer", serverHost(type, "log"));
    d.set("zoneServer", "");
    d.set("resVersion", velk::AppGameConfig::GetInitResVersion());
    d.set("mapVersion", velk::AppGameConfig::GetInitMapVersion());
    d.set("currentScene", "app.StartAndUpdateScene");
    d.set("lastScene", "");
    d.set("battleType", "normal");
    d.set("runGameTimes", 0);
    d.set("music", prefs().getBoolForKey("music", true));
    d.set("effect", prefs().getBoolForKey("effect", true));
    d.set("ShakeVibrate", prefs().getBoolForKey("isOpenShakeVibrate", true));
    d.set("userFirstPlayGame", prefs().getStringForKey("userFirstPlayGame", "nil"));
    d.set("hadRegGlobalSign", prefs().getBoolForKey("hadRegGlobalSign", false));
    d.set("buyCoinFailQueue", prefs().getStringForKey("coinFailQueue", "{}"));

    // Economy (encoded)
    d.set("diamondCoin", encode(100));
    d.set("defaultDiamond", encode(100));
    d.set("goldCoin", encode(1000));
    d.set("defaultGold", encode(1000));
    d.set("life", encode(3));
    d.set("maxLife", encode(3));
    d.set("currentLevel", encode(1));
    d.set("clickLevel", encode(1));
    d.set("currentBv", encode(100));
    d.set("userVipLevel", encode(1));
    d.set("items", Value::table());
    d.set("diamondCoinSpent", 0);
    d.set("isReceiveSendDiamond", 0);
    d.set("purchaseData", Value::table());
    d.set("lastPayedPrice", 0);
    d.set("payedPriority", 0);
    d.set("payerPromotionType", 1);
    d.set("firstBuyStep", 1);
    d.set("activityConfig", Value::table());
    d.set("boxNum", 0);
    d.set("boxConfig", Value::table());
    d.set("currentPreProp", Value::table());
    d.set("dropHatchlings", Value::table());
    d.set("elements", Value::table());
    d.set("sendBombNum", 0);
    d.set("winGoldIconCount", 0);
    d.set("winGoldIconCountForUI", 0);

    // Lives
    d.set("timeStamp", 0);
    d.set("limitStamp", 0);
    d.set("unlimitPlay", defaultUnlimitPlay());

    // Levels
    d.set("passedLevels", Value::table());
    d.set("levelCounts", Value::table());
    d.set("levelCommand", Value::table());
    Value diff = Value::table();
    for (const char* member : {"diff", "failCount", "isLowestDiffUsed", "recordLevel", "timeStamp"}) diff.set(member, 0);
    d.set("levelDiff", diff);
    Value continueFail = Value::table();
    for (const char* member : {"count", "isGet", "level"}) continueFail.set(member, 0);
    d.set("continueFailInfo", continueFail);
    d.set("lastLostLevel", 0);
    d.set("propRewardLevel", 0);
    d.set("isAntion", 0);
    d.set("albumLevel", Value::array());
    d.set("albumGiftList", Value::table());
    d.set("plimmLevelScore", Value::table());
    d.set("levelTopScores", Value::table());

    // Queue and notices
    d.set("netCommands", Value::array());
    d.set("notifications", Value::array());
    d.set("workedNotifications", Value::array());

    // Daily, signs, Bv, friends, badges
    d.set("dailyQuestData", Value::table());
    d.set("allCustomerData", Value::table());
    d.set("customerRewardData", Value::table());
    d.set("dailySignData", Value::table());
    d.set("dayGiftList", Value::table());
    Value raffle = Value::table();
    raffle.set("dataNormalRaffleKind", Value::table());
    raffle.set("dataSpecialRaffleKind", Value::table());
    d.set("raffleData", raffle);
    d.set("GuideRecordSigns", Value::table());
    d.set("unlockSigns", Value::table());
    for (const char* member : {"letterSigh", "logoutSign", "closeServerSign", "firstEnterHouse", "isOpenningSigned",
                               "gdprStatus", "banishPigLastTimeStamp", "isOpenBvSystem", "checkFriendsTime",
                               "inviteTime", "inviteNum", "mailDotTime", "dailyBtnDotTime", "digMapTimeStamp",
                               "objective_cleared", "isLoginGameCenter", "adWatched", "adOfferd", "FBLoginComplete",
                               "FBFirstLoginSign", "UlvaneFirstLoginSign"})
        d.set(member, 0);
    d.set("updateInfoList", Value::array());
    d.set("piggyTowerFirstSign", Value::array());
    d.set("piggyTowerLevelReward", Value::array());
    d.set("rolesData", Value::table());
    d.set("lastUpgradeTime", std::floor(data::clock::nowSeconds()));
    d.set("ulvaneFriendsInfo", Value::table());
    d.set("ulvaneGameFriendsList", Value::table());
    d.set("isDirectlySend", 1);
    d.set("panelDot", false);
    d.set("mailDot", false);
    d.set("dailyBtnDot", false);
    d.set("masterCompleted", Value::array());
    d.set("tasks", Value::table());
    d.set("checkRankShareData", data::clock::getLocalDate());
    d.set("checkRankShareTime", 1);
    d.set("openGoldShopSign", Value::array());
    d.set("digMapIndexTable", Value::list({5, 6, 1, 7, 2, 3, 4}));
    d.set("previous_time", Value::table());
    d.set("ExitScreen", "");
    d.set("enterShop", "");
    d.set("origin_screen", "map");
    d.set("rank", 1);
    d.set("enRank", 1);
    d.set("receiptId", "");
    d.set("isRate", false);
    d.set("isLogedGp", 1);
    d.set("isTransforItem", false);
    d.set("hasRefreashItem", false);
    m_data = std::move(d);
}

void UserData::init() {
    auto& config = velk::GameConfig::getInstance();
    auto cipherKey = engine::crypto::toBytes(config.getString("saveFile.cipherKey"));
    m_store.init(GameState2::encryptedTableListener(std::move(cipherKey), "gamestate error"), FILE_NAME,
                 config.getString("saveFile.userDataSigningKey"));
    load();

    // initOldVersion
    if (text("userFirstPlayGame") == "nil" && prefs().getBoolForKey("userIsOldVersion", true))
        prefs().setBoolForKey("userIsOldVersion", false);

    if (number("isItemsEncode") != 1) encodeAllItems();

    if (text("userFirstPlayGame") == "nil") grantFirstRunItems();

    if (m_data.get("comment").isNil()) {
        if (auto json = engine::FileUtils::getInstance()->getStringFromFile("json/comment.json")) {
            auto parsed = Value::parseJson(*json);
            if (parsed) {
                m_data.set("comment", parsed.value);
                save();
            }
        }
    }

    if (prefs().getIntegerForKey("firstOpenFBLike", 0) == 0)
        prefs().setIntegerForKey("firstOpenFBLike", static_cast<int>(data::clock::nowSeconds()));
    prefs().setBoolForKey("outofmoves_loop", false);
    prefs().setBoolForKey("isOpenWinLayer", false);
}

void UserData::grantFirstRunItems() {
    std::string now = utils::saveTextNumber(std::floor(data::clock::nowSeconds()));
    m_data.set("userFirstPlayGame", now);
    prefs().setStringForKey("userFirstPlayGame", now);
    // Preview boosters first, then the in-level boosters.
    std::vector<int> ids(PROP_PREVIEW.begin(), PROP_PREVIEW.end());
    ids.insert(ids.end(), PROP_BATTLE.begin(), PROP_BATTLE.end());
    for (int id : ids) {
        updateItemAmount(id, FIRST_RUN_COUNT);
        addSyncCommand(SyncCommand::changeItemsCommand({{id, FIRST_RUN_COUNT}}, "init_free"));
    }
}

void UserData::load() { m_store.loadInto(m_data, "ERROR! user data not match!"); }

bool UserData::save() {
    // The queue holds plain {serverType, actions} tables: there is no class reference to strip.
    return m_store.save(m_data);
}

void UserData::setAndSave(const std::string& member, Value value) {
    m_data.set(member, std::move(value));
    save();
}

void UserData::resetForDevelopment() {
    cleanLevelData();
    // cleanLocalData
    m_data.set("passedLevels", Value::table());
    setEncoded("currentLevel", 1);
    setEncoded("clickLevel", 1);
    clearUnlimitTime();
    m_data.set("switchFBState", 1);
    for (const char* member : {"name", "userName", "pigName", "shopName"}) m_data.set(member, "");
    // clearRolesData
    m_data.set("rolesData", Value::table());
    m_data.set("gameUUID", "");
    m_data.set("userId", "");
    m_data.set("customerId", "");
    m_data.set("dayGiftList", Value::table());
    m_data.set("unlockSigns", Value::table());
    setEncoded("currentBv", 100);
    setEncoded("userVipLevel", 1);
    m_data.set("isOpenBvSystem", 0);
    m_data.set("UlvaneFirstLoginSign", 0);
    m_data.set("dailySignData", Value::table());
    m_data.set("dailyQuestData", Value::table());
    m_data.set("albumLevel", Value::array());
    m_data.set("albumGiftList", Value::table());
    m_data.set("allCustomerData", Value::table());
    m_data.set("customerRewardData", Value::table());
    m_data.set("netCommands", Value::array());
    m_data.set("GuideRecordSigns", Value::table());
    prefs().setBoolForKey("hadRegGlobalSign", false);
    save();
}

// Identity and account

std::string UserData::getDeviceUUID() {
    if (text("deviceUUID").empty()) setAndSave("deviceUUID", velk::VelkDevice::getUUID());
    return text("deviceUUID");
}

void UserData::setGameUUID(const std::string& uuid) { setAndSave("gameUUID", uuid); }

bool UserData::setCustomerId(const Value& id) {
    double n = id.asNumber();
    if (n == 0) {
        engine::logError("ERR: customer id is 0");
        return false;
    }
    setAndSave("customerId", n);
    return true;
}

bool UserData::setToken(const Value& token) {
    if (token.isNil() || token.asString().empty()) {
        engine::logError("ERR: token is null");
        return false;
    }
    setAndSave("token", token.asString());
    return true;
}

void UserData::setUserId(const Value& id) {
    if (!id.isNil()) setAndSave("userId", id.asString());
}
void UserData::setServerName(const Value& name) {
    if (!name.isNil()) setAndSave("serverName", name.asString());
}
void UserData::setCreateTime(const Value& time) {
    if (!time.isNil()) setAndSave("createTime", time);
}
void UserData::setServerID(const Value& id) {
    if (!id.isNil()) setAndSave("serverID", id);
}

std::string UserData::getOpenId() const {
    const std::string platform = text("ulvanePlatForm");
    if (platform == "QQ") return text("openIdQQ");
    if (platform == "WX") return text("openIdWX");
    return text("openIdFB");
}

void UserData::setSwitchFBState(bool on) { setAndSave("switchFBState", on ? 1 : 0); }

bool UserData::getNoGameAccountMode() const { return m_noGameAccountMode && text("gameUUID").empty(); }

std::string UserData::nameOr(const char* member, const std::string& fallback) const {
    const Value& value = m_data.get(member);
    if (value.isNil() || value.asString().empty() || value.asString() == " ") return fallback;
    return value.asString();
}

void UserData::setUserName(const Value& name) { setAndSave("userName", name.isNil() ? "???" : name.asString()); }
void UserData::setShopName(const std::string& name) { setAndSave("shopName", name); }
void UserData::setPigName(const std::string& name) { setAndSave("pigName", name); }
void UserData::setStrelUserInfo(Value info) { setAndSave("strelUserInfo", std::move(info)); }
void UserData::setSysTag(const std::string& tag) { setAndSave("sysTag", tag); }

void UserData::setRegSign(bool on) { prefs().setBoolForKey("hadRegGlobalSign", on); }
bool UserData::getRegSign() const { return prefs().getBoolForKey("hadRegGlobalSign", false); }
void UserData::setCreateAccountSign(bool on) { setAndSave("hadCreateAccount", on ? 1 : 0); }

// Servers

std::string UserData::getRandomString(int n) {
    if (n <= 0) return "";
    static std::mt19937 generator{std::random_device{}()};
    static const char* digits = "0123456789";
    static const char* upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static const char* lower = "abcdefghijklmnopqrstuvwxyz";
    std::string out;
    for (int i = 0; i < n - 6; ++i) {
        int kind = std::uniform_int_distribution<int>(0, 2)(generator);
        if (kind == 0) out += digits[std::uniform_int_distribution<int>(0, 9)(generator)];
        else out += (kind == 1 ? upper : lower)[std::uniform_int_distribution<int>(0, 25)(generator)];
    }
    std::string clock = utils::saveTextNumber(std::floor(data::clock::nowSeconds() * 10000.0));
    out += clock.size() > 6 ? clock.substr(clock.size() - 6) : clock;
    return out;
}

std::string UserData::getCenterServer() { return text("centerServer") + "?logId=" + getRandomString(32); }

std::string UserData::getLogServer(const std::string& version) {
    return text("logServer") + "/" + version + "?logId=" + getRandomString(32);
}

std::string UserData::getZoneServer(const std::string& version) {
    std::string base = text("zoneServer");
    if (getServerType() == 2) base = velk::GameConfig::getInstance().getString("servers.zoneTest");
    return base + "/" + version + "?logId=" + getRandomString(32);
}

void UserData::setZoneServer(const std::string& host) {
    bool plain = m_data.get("serverURLType").asNumber(1) == 0;
    setAndSave("zoneServer", (plain ? "http://" : "https://") + host);
}

int UserData::getServerType() const { return static_cast<int>(m_data.get("serverURLType").asInt(1)); }

// Versions, channel, scenes

std::string UserData::getAppVersion() const {
    return velk::VelkDevice::getAppVersion() + "." + velk::VelkDevice::getBuildVersion() + "-" + getAssetVersion() +
           "-" + getMapVersion();
}

std::string UserData::getAssetVersion() const { return prefs().getStringForKey("assetVersion", text("resVersion")); }
std::string UserData::getMapVersion() const { return prefs().getStringForKey("mapVersion", text("mapVersion")); }
void UserData::setAssetVersion(const std::string& version) { prefs().setStringForKey("assetVersion", version); }
void UserData::setMapVersion(const std::string& version) { prefs().setStringForKey("mapVersion", version); }

std::string UserData::getChannel() {
    const std::string platform = velk::VelkDevice::getPlatform();
    if (platform == "android") return "GooglePlay";
    if (platform == "ios") return "IOSStore";
    return "Simulator";
}

int UserData::getSite() const {
    if (getCurrentScene() != "app.battlescene.BattleScene") return 13;
    return getBattleType() == "dig" ? 15 : 14;
}

std::string UserData::getRoleInfo() const {
    Value role = Value::table();
    role.set("serverId", m_data.get("serverID"));
    role.set("serverName", getServerName());
    double customer = getCustomerId();
    role.set("roleId", customer == 0 ? std::string() : Value(customer).asString());
    role.set("roleName", getGameUUID());
    role.set("roleLevel", getUserVipLevel());
    role.set("vipLevel", "0");
    role.set("partyName", "");
    role.set("roleCreateTime", m_data.get("createTime").asString());
    role.set("balanceLevelOne", getDiamondCoin());
    role.set("balanceLevelTwo", getGoldCoin());
    role.set("sumPay", "0");
    return role.toJsonText();
}

void UserData::setBattleType(const std::string& type) {
    if (type != "normal" && type != "dig" && type != "PiggyTower") engine::logError("ERR: battleType is err ", type);
    setAndSave("battleType", type);
}

// Play time and preferences

int UserData::getUserFirstPlayGame() const {
    double first = m_data.get("userFirstPlayGame").asNumber(data::clock::nowSeconds());
    return static_cast<int>(std::floor((data::clock::nowSeconds() - first) / 86400.0)) + 1;
}

double UserData::getPlayGameTime() {
    double now = data::clock::nowSeconds();
    double resume = prefs().getDoubleForKey("game_playtime_resume_key", 0.0);
    double total = prefs().getIntegerForKey("game_playtime_key", 0) + (now - resume);
    prefs().setIntegerForKey("game_playtime_key", static_cast<int>(total));
    prefs().setDoubleForKey("game_playtime_resume_key", now);
    return total;
}

void UserData::updateRunGameTimes() { setAndSave("runGameTimes", number("runGameTimes") + 1); }

bool UserData::isMusicEnabled() {
    m_data.set("music", prefs().getBoolForKey("music", true));
    return m_data.get("music").asBool();
}
bool UserData::isEffectEnabled() {
    m_data.set("effect", prefs().getBoolForKey("effect", true));
    return m_data.get("effect").asBool();
}
bool UserData::isOpenShakeVibrateEnabled() {
    m_data.set("ShakeVibrate", prefs().getBoolForKey("isOpenShakeVibrate", true));
    return m_data.get("ShakeVibrate").asBool();
}

void UserData::setMusicEnabled(bool on) {
    if (m_data.get("music").asBool(true) == on) return;
    m_data.set("music", on);
    prefs().setBoolForKey("music", on);
    velk::SoundPlayer::getInstance()->setMusicEnbale(on);
    save();
}
void UserData::setEffectEnabled(bool on) {
    if (m_data.get("effect").asBool(true) == on) return;
    m_data.set("effect", on);
    prefs().setBoolForKey("effect", on);
    velk::SoundPlayer::getInstance()->setSFXEnbale(on);
    save();
}
void UserData::setOpenShakeVibrateEnabled(bool on) {
    if (m_data.get("ShakeVibrate").asBool(true) == on) return;
    m_data.set("ShakeVibrate", on);
    prefs().setBoolForKey("isOpenShakeVibrate", on);
    save();
}

double UserData::getFristOpenFBLikeTime() const {
    return data::clock::nowSeconds() - prefs().getIntegerForKey("firstOpenFBLike", 0);
}
void UserData::ResetFristOpenFBLikeTime() {
    prefs().setIntegerForKey("firstOpenFBLike", static_cast<int>(data::clock::nowSeconds()));
}
bool UserData::isOldVersion() const { return prefs().getBoolForKey("userIsOldVersion", true); }

void UserData::initUserDefault() {
    bool music = m_data.get("music").asBool(true);
    bool effect = m_data.get("effect").asBool(true);
    bool vibrate = m_data.get("ShakeVibrate").asBool(true);
    setMusicEnabled(!music);
    setMusicEnabled(music);
    setEffectEnabled(!effect);
    setEffectEnabled(effect);
    setOpenShakeVibrateEnabled(!vibrate);
    setOpenShakeVibrateEnabled(vibrate);
    m_data.set("hadRegGlobalSign", true);
    prefs().setStringForKey("userFirstPlayGame", text("userFirstPlayGame"));
    prefs().setBoolForKey("hadRegGlobalSign", true);
    prefs().setStringForKey("coinFailQueue", text("buyCoinFailQueue"));
}

}  // namespace app
