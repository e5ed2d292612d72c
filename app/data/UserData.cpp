// The record's life (defaults, init, load, save, first run), identity, servers,
// versions and preferences, and the reconciliation with the server's record.
#include "app/data/UserData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "app/Game.h"
#include "app/data/UserFeatureDefaults.h"
#include "app/config/ServerHosts.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/DailySignData.h"
#include "app/data/DataClock.h"
#include "app/seams/GameServer.h"
#include "app/data/piggyTowerData.h"
#include "app/utils/SaveText.h"
#include "engine/io/Crypto.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/io/UserDefault.h"
#include "velk/AppGameConfig.h"
#include "velk/GameConfig.h"
#include "velk/SoundPlayer.h"
#include "velk/VelkDevice.h"

namespace app {

using engine::Value;

namespace {

// Used twice for each booster, for the local amount and for the command that tells the server, so
// both sides start with the same count.
constexpr double FIRST_RUN_COUNT = 3;
constexpr int ADDBOMB_ID = USER_PROP_ADDBOMB;  // its count is kept locally
// The names cross over: diamonds are the coin called gold, and the coin called silver is what this
// code calls gold. The server's gold_coin and silver_coin follow the same scheme.
constexpr int DIAMOND_ID = USER_COIN_GOLD;
constexpr int GOLD_ID = USER_COIN_SILVER;
// Goes into the second place of each score/newLevelUpdate action that initUserData sends.
constexpr double LEVEL_STATE_REPORTED = 5;

engine::UserDefault& prefs() { return *engine::UserDefault::getInstance(); }

}  // namespace

// Returns the record of the current Game, so a Game has to exist before this is called.
UserData& UserData::getInstance() { return Game::current().userData(); }

// The lives group gets functions rather than values, so it sees the Bv level and the account mode
// as they are when it asks. The constructor fills in defaults only; the saved record comes with
// init.
UserData::UserData()
    : m_lives(*this, [this] { return m_bv.getUserVipLevel(); }, [this] { return getNoGameAccountMode(); }) {
    setDefaults();
}

// The table is built on the side and replaces m_data in one step at the end, so members not listed
// here or in the groups are gone afterwards.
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
    // The three addresses below are derived from this type. A configured text that is no number
    // gives type 0, while getServerType falls back to 1 when the member itself is missing.
    d.set("serverURLType", type);
    d.set("cloudServer", ServerHosts::base(type, "cloud"));
    d.set("centerServer", ServerHosts::base(type, "center"));
    d.set("logServer", ServerHosts::base(type, "log"));
    d.set("zoneServer", "");
    d.set("resVersion", velk::AppGameConfig::GetInitResVersion());
    d.set("mapVersion", velk::AppGameConfig::GetInitMapVersion());
    d.set("currentScene", "app.StartAndUpdateScene");
    d.set("lastScene", "");
    d.set("battleType", "normal");
    d.set("runGameTimes", 0);
    // Sound, effect and vibration exist both in the preferences and in the record. The preferences
    // supply the starting value here, and the is...Enabled methods refresh the record from them.
    d.set("music", prefs().getBoolForKey("music", true));
    d.set("effect", prefs().getBoolForKey("effect", true));
    d.set("ShakeVibrate", prefs().getBoolForKey("isOpenShakeVibrate", true));
    // The text "nil" marks a player who has not played yet. Because the stamp also lives in the
    // preferences, a lost save file alone does not make init grant the first-run boosters again.
    d.set("userFirstPlayGame", prefs().getStringForKey("userFirstPlayGame", "nil"));
    d.set("hadRegGlobalSign", prefs().getBoolForKey("hadRegGlobalSign", false));
    // The preference key differs from the member name; initUserDefault writes it back under the
    // same key.
    d.set("buyCoinFailQueue", prefs().getStringForKey("coinFailQueue", "{}"));

    // Every encoded number comes next, as the save has always listed them,
    // then the other members group by group.
    UserWallet::addEncodedDefaults(d);
    UserLives::addEncodedDefaults(d);
    UserLevels::addEncodedDefaults(d);
    addFeatureEncodedDefaults(d);
    UserWallet::addDefaults(d);
    UserLives::addDefaults(d);
    UserLevels::addDefaults(d);
    UserCommandQueue::addDefaults(d);
    UserDailyRecords::addDefaults(d);
    addFeatureDefaults(d);
    m_data = std::move(d);
}

// Brings the record to life. The store needs its cipher and signing key before load can read, and
// the server addresses are adjusted after load because saved values replace the defaults.
void UserData::init() {
    auto& config = velk::GameConfig::getInstance();
    auto cipherKey = engine::crypto::toBytes(config.getString("saveFile.cipherKey"));
    m_store.init(GameState2::encryptedTableListener(std::move(cipherKey), "gamestate error"), FILE_NAME,
                 config.getString("saveFile.userDataSigningKey"));
    load();
    followTheRunsServers();

    // initOldVersion
    if (text("userFirstPlayGame") == "nil" && prefs().getBoolForKey("userIsOldVersion", true))
        prefs().setBoolForKey("userIsOldVersion", false);

    // Amounts that were loaded unencoded are converted before the first-run grant changes any of
    // them.
    if (!m_wallet.isItemsEncoded()) m_wallet.encodeAllItems();

    if (text("userFirstPlayGame") == "nil") grantFirstRunItems();

    if (m_data.get("comment").isNil()) {
        // If the bundled file cannot be read or parsed, the member stays nil and the next start
        // tries again. A server reply with a config replaces it later in initUserData.
        if (auto json = engine::FileUtils::getInstance()->getStringFromFile("json/comment.json")) {
            auto parsed = Value::parseJson(*json);
            if (parsed) {
                m_data.set("comment", parsed.value);
                save();
            }
        }
    }

    // Zero means never set. The stored second is the start from which getFristOpenFBLikeTime
    // counts.
    if (prefs().getIntegerForKey("firstOpenFBLike", 0) == 0)
        prefs().setIntegerForKey("firstOpenFBLike", static_cast<int>(data::clock::nowSeconds()));
    // These two flags start each run as false, so a value left behind by an earlier run has no
    // effect.
    prefs().setBoolForKey("outofmoves_loop", false);
    prefs().setBoolForKey("isOpenWinLayer", false);
}

// The stamp goes to both the record and the preferences, and from then on init no longer sees
// "nil". For each booster the local amount is changed and a matching command is queued;
// addSyncCommand saves the record, which also carries the stamp to disk.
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

// Reads into the record that setDefaults has filled, so the defaults must be in place first.
void UserData::load() { m_store.loadInto(m_data, "ERROR! user data not match!"); }

void UserData::followTheRunsServers() {
    // A saved address of the stand-in names the port of the run that saved it, and one of
    // no server is empty: both are this run's now. Configured hosts keep the saved values.
    const int type = getServerType();
    const std::pair<const char*, const char*> roles[] = {
        {"centerServer", "center"}, {"logServer", "log"}, {"cloudServer", "cloud"}};
    // Each role is decided on its own: one address can follow the run while another keeps its
    // saved value.
    for (const auto& [member, role] : roles)
        if (ServerHosts::followsTheRun(type, role)) m_data.set(member, ServerHosts::base(type, role));
    // The zone came from the center: an empty one is looked up again, any other is the run's.
    if (ServerHosts::followsTheRun(type, "center") && !text("zoneServer").empty())
        m_data.set("zoneServer", ServerHosts::runZone());
}

bool UserData::save() {
    // The queue holds plain {serverType, actions} tables: there is no class reference to strip.
    return m_store.save(m_data);
}

std::vector<CustomerRewardRow> UserData::getCustomerRewardData() const { return m_daily.getCustomerRewardData(); }
void UserData::updateCustomerRewardData(const std::vector<CustomerRewardRow>& rows) {
    m_daily.updateCustomerRewardData(rows);
}

void UserData::setUserVipLevel(int stage) {
    m_bv.setUserVipLevel(stage);
    // The maximum of lives depends on the level, which the lives group asks for through the
    // function given in the constructor. It must therefore be computed after the level has
    // changed.
    m_lives.setUserMaxLife();
}

// Each call writes the whole record. Code that changes several members uses m_data.set for each
// and saves once, as restoreIdentity does.
void UserData::setAndSave(const std::string& member, Value value) {
    m_data.set(member, std::move(value));
    save();
}

// Works on the loaded record and saves once at the end, because the groups' clearForDevelopment
// methods leave saving to the caller.
void UserData::resetForDevelopment() {
    m_levels.cleanLevelData();
    // cleanLocalData
    m_levels.clearForDevelopment();
    m_lives.clearUnlimitTime();  // also stops its tick
    m_data.set("switchFBState", 1);
    for (const char* member : {"name", "userName", "pigName", "shopName"}) m_data.set(member, "");
    // clearRolesData
    m_signs.clearForDevelopment();
    m_bv.clearForDevelopment();
    m_scratch.clearForDevelopment();
    // These three ids are emptied, but the token, the server name and the zone address are not
    // among the members reset here.
    m_data.set("gameUUID", "");
    m_data.set("userId", "");
    m_data.set("customerId", "");
    m_daily.clearForDevelopment();
    // The sign-in module would write its days back at its next change.
    DailySignData::getInstance().clearDays();
    m_queue.clearForDevelopment();
    // This flag is read from the preferences, so clearing the record would not reach it.
    prefs().setBoolForKey("hadRegGlobalSign", false);
    save();
}

// Identity and account

std::string UserData::getDeviceUUID() {
    // The device is asked once and the answer is saved. Later calls return the stored id, even if
    // the device would give another one by then.
    if (text("deviceUUID").empty()) setAndSave("deviceUUID", velk::VelkDevice::getUUID());
    return text("deviceUUID");
}

void UserData::setGameUUID(const std::string& uuid) { setAndSave("gameUUID", uuid); }

// Returns false and keeps the old id when the new one is 0. What is stored is the number, so an id
// arriving as the text "123" is saved as 123.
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
    // Nil is tested on its own, so the check does not depend on the text a nil value would give. A
    // refused token leaves the previous one in place.
    if (token.isNil() || token.asString().empty()) {
        engine::logError("ERR: token is null");
        return false;
    }
    setAndSave("token", token.asString());
    return true;
}

void UserData::setUserId(const Value& id) {
    // Nil means no news and keeps the stored id; initUserData passes the reply's uid on without a
    // check of its own.
    if (!id.isNil()) setAndSave("userId", id.asString());
}
void UserData::setServerName(const Value& name) {
    if (!name.isNil()) setAndSave("serverName", name.asString());
}
void UserData::setCreateTime(const Value& time) {
    // The creation time and the server id keep the type they arrive with, whereas the user id and
    // the server name are turned into text.
    if (!time.isNil()) setAndSave("createTime", time);
}
void UserData::setServerID(const Value& id) {
    if (!id.isNil()) setAndSave("serverID", id);
}

std::string UserData::getOpenId() const {
    const std::string platform = text("ulvanePlatForm");
    if (platform == "QQ") return text("openIdQQ");
    if (platform == "WX") return text("openIdWX");
    // Any platform other than QQ and WX, including an empty one, ends here.
    return text("openIdFB");
}

void UserData::setSwitchFBState(bool on) { setAndSave("switchFBState", on ? 1 : 0); }

// The mode needs both the flag and an empty game UUID, so it ends by itself as soon as a UUID is
// set. The lives group asks this through its constructor function.
bool UserData::getNoGameAccountMode() const { return m_noGameAccountMode && text("gameUUID").empty(); }

std::string UserData::nameOr(const char* member, const std::string& fallback) const {
    const Value& value = m_data.get(member);
    // A name of exactly one space counts as missing, just like nil and the empty text.
    if (value.isNil() || value.asString().empty() || value.asString() == " ") return fallback;
    return value.asString();
}

void UserData::setName(const std::string& name) { setAndSave("name", name); }
void UserData::setUlvanePlatForm(const std::string& platform) { setAndSave("ulvanePlatForm", platform); }
void UserData::setUserName(const Value& name) { setAndSave("userName", name.isNil() ? "???" : name.asString()); }
void UserData::setShopName(const std::string& name) { setAndSave("shopName", name); }
void UserData::setPigName(const std::string& name) { setAndSave("pigName", name); }
void UserData::setStrelUserInfo(Value info) { setAndSave("strelUserInfo", std::move(info)); }
void UserData::setSysTag(const std::string& tag) { setAndSave("sysTag", tag); }

// Kept in the preferences and not in the saved record, which is why getIdentity and
// restoreIdentity handle it apart from the other members.
void UserData::setRegSign(bool on) { prefs().setBoolForKey("hadRegGlobalSign", on); }
bool UserData::getRegSign() const { return prefs().getBoolForKey("hadRegGlobalSign", false); }
void UserData::setCreateAccountSign(bool on) { setAndSave("hadCreateAccount", on ? 1 : 0); }

namespace {
// getIdentity and restoreIdentity both walk this list, so a member added here is taken along in
// both directions.
constexpr const char* IDENTITY_MEMBERS[] = {"gameUUID",   "customerId", "token",      "userId",
                                            "serverName", "zoneServer", "createTime", "hadCreateAccount"};
}

Value UserData::getIdentity() const {
    Value identity = Value::table();
    for (const char* member : IDENTITY_MEMBERS) identity.set(member, m_data.get(member));
    identity.set("regSign", getRegSign());
    return identity;
}

void UserData::restoreIdentity(const Value& identity) {
    if (!identity.isTable()) return;
    // A member missing from the given table is overwritten with what get returns for it, so pass a
    // table made by getIdentity rather than a partial one.
    for (const char* member : IDENTITY_MEMBERS) m_data.set(member, identity.get(member));
    setRegSign(identity.get("regSign").asBool());
    save();
}

// Servers

std::string UserData::getRandomString(int n) {
    // For a larger n the result is n - 6 random characters followed by the last six digits of the
    // clock: 32 gives 26 + 6. For n from 1 to 6 the loop adds nothing and the clock digits alone
    // are returned, so n = 4 still yields six characters.
    if (n <= 0) return "";
    // Static, so it is seeded on the first call and continues its sequence afterwards instead of
    // starting anew.
    static std::mt19937 generator{std::random_device{}()};
    static const char* digits = "0123456789";
    static const char* upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static const char* lower = "abcdefghijklmnopqrstuvwxyz";
    std::string out;
    for (int i = 0; i < n - 6; ++i) {
        // The kind is drawn first, each with a chance of one third, so a particular digit turns up
        // more often than a particular letter.
        int kind = std::uniform_int_distribution<int>(0, 2)(generator);
        if (kind == 0) out += digits[std::uniform_int_distribution<int>(0, 9)(generator)];
        else out += (kind == 1 ? upper : lower)[std::uniform_int_distribution<int>(0, 25)(generator)];
    }
    // The clock counts in steps of a ten-thousandth of a second. 1700000000.1234 becomes
    // 17000000001234 and contributes "001234". These six digits repeat after 100 seconds; the
    // random part tells such ids apart.
    std::string clock = utils::saveTextNumber(std::floor(data::clock::nowSeconds() * 10000.0));
    out += clock.size() > 6 ? clock.substr(clock.size() - 6) : clock;
    return out;
}

// Each call makes a new logId, so two results for the same server differ.
std::string UserData::getCenterServer() { return text("centerServer") + "?logId=" + getRandomString(32); }

std::string UserData::getLogServer(const std::string& version) {
    return text("logServer") + "/" + version + "?logId=" + getRandomString(32);
}

std::string UserData::getZoneServer(const std::string& version) {
    std::string base = text("zoneServer");
    // Server type 2 uses the test zone no matter what setZoneServer has stored.
    if (getServerType() == 2) base = ServerHosts::zoneTest();
    return base + "/" + version + "?logId=" + getRandomString(32);
}

void UserData::setZoneServer(const std::string& host) {
    // Type 0 talks plain http and all other types https; a missing type reads as 1 and thus gives
    // https. The host must come without a scheme, since one is put in front here.
    bool plain = m_data.get("serverURLType").asNumber(1) == 0;
    setAndSave("zoneServer", (plain ? "http://" : "https://") + host);
}

int UserData::getServerType() const { return static_cast<int>(m_data.get("serverURLType").asInt(1)); }

// Versions, channel, scenes

std::string UserData::getAppVersion() const {
    // App version 1.2, build 7, assets 30 and map 4 give "1.2.7-30-4".
    return velk::VelkDevice::getAppVersion() + "." + velk::VelkDevice::getBuildVersion() + "-" + getAssetVersion() +
           "-" + getMapVersion();
}

// The preference wins over the record's resVersion, which serves while no preference is set.
// setAssetVersion changes the preference alone; the map version works the same way.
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
    // Outside the battle scene the site is 13 whatever the battle type; inside it "dig" gives 15,
    // and all other types, PiggyTower included, give 14.
    if (getCurrentScene() != "app.battlescene.BattleScene") return 13;
    return getBattleType() == "dig" ? 15 : 14;
}

std::string UserData::getRoleInfo() const {
    Value role = Value::table();
    role.set("serverId", m_data.get("serverID"));
    role.set("serverName", getServerName());
    double customer = getCustomerId();
    // A customer id of 0 means none yet and is sent as an empty text instead of "0".
    role.set("roleId", customer == 0 ? std::string() : Value(customer).asString());
    // The fields do not carry what their names suggest: roleName is the game UUID, roleLevel holds
    // the VIP level, and vipLevel is the constant "0".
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
    // An unknown type is logged but still stored; getSite then treats it like a normal battle.
    if (type != "normal" && type != "dig" && type != "PiggyTower") engine::logError("ERR: battleType is err ", type);
    setAndSave("battleType", type);
}

// Play time and preferences

int UserData::getUserFirstPlayGame() const {
    // Counts 24-hour spans since the stamp, not calendar days, starting at 1. A stamp 90000
    // seconds old gives floor(1.04) + 1 = 2. If the stamp is no number, the current time stands in
    // for it and the result is 1.
    double first = m_data.get("userFirstPlayGame").asNumber(data::clock::nowSeconds());
    return static_cast<int>(std::floor((data::clock::nowSeconds() - first) / 86400.0)) + 1;
}

double UserData::getPlayGameTime() {
    // Despite its name this also writes: it adds the time since the last call to the stored total
    // and moves the starting point to now.
    double now = data::clock::nowSeconds();
    double resume = prefs().getDoubleForKey("game_playtime_resume_key", 0.0);
    // Whole seconds held in a double, exact far beyond the 32 bits that the first
    // call (counted from time 0) outgrows in 2038; an old integer value reads the same.
    double total = prefs().getDoubleForKey("game_playtime_key", 0.0) + (now - resume);
    // The stored total loses its fraction while the returned one keeps it: 100 stored plus 30.5
    // elapsed returns 130.5 and stores 130.
    prefs().setDoubleForKey("game_playtime_key", std::trunc(total));
    prefs().setDoubleForKey("game_playtime_resume_key", now);
    return total;
}

void UserData::updateRunGameTimes() { setAndSave("runGameTimes", number("runGameTimes") + 1); }

bool UserData::isMusicEnabled() {
    // Refreshes the record from the preference before answering, without saving. The effect and
    // vibration getters do the same.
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
    // Compared with the record, not with the preference. An equal value returns early, so neither
    // the preference nor the sound player is touched; initUserDefault has to work around this.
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

// Returns the seconds elapsed since the stored moment, not the moment itself.
double UserData::getFristOpenFBLikeTime() const {
    return data::clock::nowSeconds() - prefs().getIntegerForKey("firstOpenFBLike", 0);
}
void UserData::ResetFristOpenFBLikeTime() {
    prefs().setIntegerForKey("firstOpenFBLike", static_cast<int>(data::clock::nowSeconds()));
}
// A missing key reads as true; init sets it to false for players without a first-play stamp.
bool UserData::isOldVersion() const { return prefs().getBoolForKey("userIsOldVersion", true); }

void UserData::initUserDefault() {
    // All three values are read before the setters run, because the setters change the members
    // they come from.
    bool music = m_data.get("music").asBool(true);
    bool effect = m_data.get("effect").asBool(true);
    bool vibrate = m_data.get("ShakeVibrate").asBool(true);
    // The setters ignore a value that is already set. Switching to the opposite and back forces
    // the record's value into the preferences and, for music and effects, into the sound player.
    setMusicEnabled(!music);
    setMusicEnabled(music);
    setEffectEnabled(!effect);
    setEffectEnabled(effect);
    setOpenShakeVibrateEnabled(!vibrate);
    setOpenShakeVibrateEnabled(vibrate);
    m_data.set("hadRegGlobalSign", true);
    // Copies from the record to the preferences, the reverse of what setDefaults does with the
    // same keys.
    prefs().setStringForKey("userFirstPlayGame", text("userFirstPlayGame"));
    prefs().setBoolForKey("hadRegGlobalSign", true);
    prefs().setStringForKey("coinFailQueue", text("buyCoinFailQueue"));
}

// Reconciliation with the server's user record

std::optional<bool> UserData::initUserData(const Value& info, bool report, bool reset, bool forceId, bool quiet,
                                           std::function<void(LevelSyncOutcome)> done) {
    // Every road ends the caller's wait once, even a reply that answers twice.
    auto settle = [done = std::move(done), settled = std::make_shared<bool>(false)](LevelSyncOutcome outcome) {
        // The flag is shared because the success and failure callbacks of getScores each hold a
        // copy of settle. With a flag in each copy, both could call `done`.
        if (*settled) return;
        *settled = true;
        if (done) done(outcome);
    };
    // The result has three states: nothing for a reply that is no table, false when the level is
    // missing or nothing was reportable, and true when the levels differ and `report` was asked
    // for.
    if (!info.isTable()) {
        settle(LevelSyncOutcome::Incomplete);
        return std::nullopt;
    }
    const Value& user = info.get("userInfo");

    if (info.get("config").isTable()) setAndSave("comment", info.get("config").get("scoreApp"));
    else engine::logWarning("ERR: init get config err!");

    // A user id that is already known is kept unless forceId is set.
    if (getUserId().empty() || forceId) setUserId(user.get("uid"));

    GameServer* online = Game::current().gameServer();
    if (!quiet && online) {
        // The comparison has to happen here, since the local balances and lives are overwritten
        // further down. A value the server did not send, or that is no number, raises no report.
        const std::pair<const char*, std::pair<double, const char*>> checks[] = {
            {"diamond", {getDiamondCoin(), "gold_coin"}},
            {"gold", {getGoldCoin(), "silver_coin"}},
            {"life", {static_cast<double>(getLife()), "lives"}}};
        for (const auto& [typeName, pair] : checks) {
            auto server = user.get(pair.second).toNumber();
            if (server && *server != pair.first) online->logUserInfoERR(typeName, pair.first, *server);
        }
    }

    auto nameFrom = [&user](const char* member) {
        const Value& v = user.get(member);
        return v.isNil() ? std::string("???") : v.asString();
    };
    m_data.set("name", nameFrom("username"));
    m_data.set("shopName", nameFrom("shop_name"));
    m_data.set("pigName", nameFrom("PetName"));

    if (auto diamonds = user.get("gold_coin").toNumber()) setDiamondCoin(*diamonds);
    if (auto gold = user.get("silver_coin").toNumber()) setGoldCoin(*gold);

    // Server lives up to the stage's maximum are taken (a fixed 5 would drop the
    // lives of the higher Bv stages); anything above is not trusted.
    if (auto lives = user.get("lives").toNumber()) {
        // The maximum is brought up to date before it serves as the limit. With a maximum of 8, a
        // server value of 7 is taken and 9 is ignored; with a maximum below 5, values up to 5
        // still pass.
        setUserMaxLife();
        if (*lives >= 0 && *lives <= std::max(5, getUserMaxLife())) setLife(*lives);
    }

    // A missing or unreadable value counts as 1.
    m_data.set("isDirectlySend", info.get("isDirectlySend").toNumber().value_or(1));

    const Value& items = info.get("Items");
    for (size_t i = 1; i <= items.length(); ++i) {
        const Value& entry = items.get(static_cast<double>(i));
        const Value& id = entry.get("item");
        auto count = entry.get("number").toNumber();
        // An entry needs both an id and a readable number; otherwise the local amount stays.
        if (id.isNil() || !count) continue;
        // The balances were just set from gold_coin and silver_coin (and compared
        // there): a currency entry would add the same amount once more.
        const double numericId = id.asNumber(-1);
        if (numericId == DIAMOND_ID || numericId == GOLD_ID) continue;
        // ADDBOMB is left out of the mismatch report only. Its server count is still taken over
        // below.
        if (!quiet && numericId != ADDBOMB_ID && online) {
            double local = getItemAmount(id);
            if (local != *count) online->logUserItemERR(id, local, *count);
        }
        // Zero is a valid count and is applied; negative counts are ignored.
        if (*count >= 0) updateItemAmount(id, *count);
    }

    // Kept in a variable because setCurrentLevel changes the level below, while the later
    // comparisons need the value from before.
    const int localLevel = getCurrentLevel();
    auto serverLevelNumber = user.get("new_level").toNumber();
    // A level no int holds is as good as none (casting it would be undefined).
    if (serverLevelNumber && !(std::fabs(*serverLevelNumber) <= std::numeric_limits<int>::max()))
        serverLevelNumber.reset();
    if (!serverLevelNumber) {
        engine::logWarning("ERR: user record without new_level");
        // Without a level there is nothing to reconcile, so the wait ends here. The sign-in data
        // and the requested command log are still handled before returning.
        settle(LevelSyncOutcome::Incomplete);
        checkDailySignData(info);
        if (info.get("sendLogBool").isTruthy() && online) online->sendCommandLog();
        return false;
    }
    const int serverLevel = static_cast<int>(*serverLevelNumber);
    const bool differs = serverLevel != localLevel;
    const bool flag = differs && report;
    // Both numbers are logged one lower: local level 12 against server level 15 is logged as 11
    // and 14.
    if (!quiet && differs && online) online->logLevelDataERR(localLevel - 1, serverLevel - 1);

    if (serverLevel < localLevel) {
        if (report) {
            Value actions = Value::table();
            // Covers the levels the server has not counted yet. With the server at 5 and the local
            // level at 8, levels 5, 6 and 7 each get an action with their best score and stars.
            for (int level = serverLevel; level < localLevel; ++level) {
                // Each its own stamp from the clock: one counted on by hand could be the next
                // command's, and the server applies a stamp once.
                const double stamp = data::clock::getTimeStamp();
                actions.set(Value::numberToText(stamp),
                            Value::list({"score/newLevelUpdate", LEVEL_STATE_REPORTED, level, getLevelBestScore(level),
                                         getLevelStar(level), Value::table(), Value::table(), Value::table(),
                                         Value::table()}));
            }
            Value request = Value::table();
            // All actions travel in one request sent directly, not through the command queue.
            // Without a server object they are dropped and not kept for later.
            request.set("uuid", getGameUUID());
            request.set("actions", actions);
            request.set("configVersion", getConfigVersion());
            request.set("appVersion", getAppVersion());
            request.set("platform", velk::VelkDevice::getPlatform() == "ios" ? 0 : 1);
            if (online) online->sendZoneRequest(request);
        }
        if (reset) {
            // Must come after the report above, which reads the scores and stars erased here.
            // Without `reset` the higher local level stays as it is.
            for (int level = serverLevel; level < localLevel; ++level) resetLevelData(level);
            setCurrentLevel(serverLevel);
            setClickLevel(serverLevel);
        }
    } else {
        setCurrentLevel(serverLevel);
    }

    // Scores are needed when local levels were given up or the server is ahead. With both sides at
    // level 8 and no reset, nothing is fetched and the wait ends at once.
    if (reset || localLevel < serverLevel) {
        if (online) {
            // The reply may come after the record is gone: it then only ends the wait.
            online->getScores(
                [this, alive = m_alive.handle(), settle](const Value& reply) {
                    if (alive.expired()) return settle(LevelSyncOutcome::ScoresUnavailable);
                    // The scores are stored before the wait ends, so `done` sees the finished
                    // record.
                    adoptServerScores(reply.get("data").get("scores"));
                    settle(LevelSyncOutcome::Settled);
                },
                [settle](const Value& failure) {
                    engine::logWarning("getScores failed: ", failure.toJsonText());
                    settle(LevelSyncOutcome::ScoresUnavailable);
                });
        } else {
            // The level has already been taken over at this point; only the scores and stars are
            // left out.
            settle(LevelSyncOutcome::ScoresUnavailable);
        }
    } else {
        settle(LevelSyncOutcome::Settled);
    }

    checkDailySignData(info);
    if (info.get("sendLogBool").isTruthy() && online) online->sendCommandLog();
    return flag;
}

void UserData::adoptServerScores(const Value& scores) {
    // An empty answer changes nothing, not even the selected level.
    if (!scores.isTable() || scores.empty()) return;
    for (size_t i = 1; i <= scores.length(); ++i) {
        const Value& entry = scores.get(static_cast<double>(i));
        const int level = static_cast<int>(entry.get("level").asInt());  // a reply's number: never cast as it stands
        double score = entry.get("score").asNumber();
        double star = entry.get("star").asNumber();
        // A row is used only if level, score and stars are all above zero; a row with a score but
        // no stars is skipped.
        if (level <= 0 || score <= 0 || star <= 0) continue;
        updateLevelScore(level, score, true);
        updateLevelStar(level, star, true);
    }
    // The selected level (which saves the record) is set before `done`, so that
    // the caller's own choice of the selected level is the one that stays.
    setClickLevel(static_cast<int>(scores.length()));
    // Written after the scores are in, so that getCurrentTopLevel can reflect them.
    prefs().setIntegerForKey("push_pigTower", getCurrentTopLevel());
}

void UserData::checkDailySignData(const Value& info) {
    const Value& signInfo = info.get("signInfo");
    // Without signInfo the present sign-in state is left alone.
    if (!signInfo.isNil()) DailySignData::getInstance().applyLoginSignInfo(signInfo);
}

void UserData::setPiggyTowerCfg(const Value& cfg) {
    // Each part of the configuration is optional, and a part that is missing leaves the tower's
    // current value untouched.
    if (!cfg.isTable()) return;
    PiggyTowerData& tower = PiggyTowerData::getInstance();
    const Value& season = cfg.get("seasion");
    if (season.isString() || season.isNumber()) tower.setCheckListPhase(season.asString());
    const Value& times = cfg.get("residualTime");
    if (times.isTable()) {
        tower.setCloseTime(times.get("endTime"));
        tower.setOpenTime(times.get("startTime"));
    }
    const Value& achieve = cfg.get("userAchieve");
    // The presence of a rank decides: without it the reward sign, the medal and the rank all stay
    // as they were.
    if (achieve.isTable() && achieve.has("rank")) {
        tower.setLastRewardSign(true);
        tower.setTopMedal(achieve.get("bestMedal"));
        tower.setRank(achieve.get("rank"));
    }
}

}  // namespace app

namespace app {

bool UserData::getDailySign() const { return DailySignData::getInstance().getIsDailySign(); }

void UserData::setDailySign(bool done) {
    // False is ignored, so a sign-in cannot be taken back through this method. The state lives in
    // DailySignData, where getDailySign reads it as well.
    if (done) DailySignData::getInstance().setIsDailySign();
}

}  // namespace app
