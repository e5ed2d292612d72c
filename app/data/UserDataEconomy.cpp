// Currencies, items, purchase records, lives and the unlimited-lives clock.
#include <cmath>
#include <cstdio>
#include <random>

#include "app/data/DataClock.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/UserData.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"

namespace app {

using engine::Value;

namespace {
constexpr int DIAMOND_ID = USER_COIN_GOLD;
constexpr int GOLD_ID = USER_COIN_SILVER;
constexpr double HOUSE_DEBUG_DIAMONDS = 99999999;
constexpr double UNLIMIT_TICK_SEC = 0.5;
constexpr int UNLIMIT_SAVE_EVERY = 60;  // ticks (30 s)
// Together with the object pointer this key identifies the scheduled tick, so schedule and
// unschedule must use the same one.
constexpr const char* UNLIMIT_TICK_KEY = "UserData.unlimitTime";

std::string idText(const Value& id) {
    if (id.isNumber()) return Value::numberToText(id.asNumber());
    return id.asString();
}

std::string twoDigits(long long n) {
    char buffer[24];
    // Two is a minimum width: 5 becomes "05" and 120 stays "120". The buffer holds any 64-bit
    // number with its sign.
    std::snprintf(buffer, sizeof buffer, "%02lld", n);
    return buffer;
}
}  // namespace

double UserData::getDiamondCoin() const {
    // House debug replaces only the value read. setDiamondCoin still writes the real balance.
    if (isHouseDebug()) return HOUSE_DEBUG_DIAMONDS;
    return decodedMember("diamondCoin");
}

void UserData::setDiamondCoin(double n) {
    // A negative amount is ignored rather than clamped, so an overdrawn result leaves the old
    // balance in place. Zero is accepted.
    if (n < 0) return;
    setEncoded("diamondCoin", n);
    save();
}

void UserData::setGoldCoin(double n) {
    if (n < 0) return;
    setEncoded("goldCoin", n);
    save();
}

void UserData::setDefaultDiamond(double n) {
    setEncoded("defaultDiamond", n);
    save();
}

void UserData::setDefaultGold(double n) {
    setEncoded("defaultGold", n);
    save();
}

double UserData::getItemAmount(const Value& id) {
    Value* items = m_data.find("items");
    const std::string key = idText(id);
    Value* entry = items->find(key);
    // A missing or malformed entry is replaced by an encoded zero, so later reads can decode it
    // like any other. This read therefore changes the items, without saving them.
    if (!entry || !entry->get("cnt").isNumber()) {
        Value fresh = Value::table();
        fresh.set("cnt", encode(0));
        items->set(key, fresh);
        return 0;
    }
    return decode(entry->get("cnt").asNumber());
}

// For ordinary items n is the new total, not a difference: 5 over a stored 3 gives 5. The two
// currency ids are instead handed to addDiamondCoin and addGoldCoin. A missing or negative n
// changes nothing.
void UserData::updateItemAmount(const Value& id, std::optional<double> n) {
    if (!n || *n < 0) return;
    double numericId = id.asNumber(-1);
    if (numericId == DIAMOND_ID) return addDiamondCoin(*n);
    if (numericId == GOLD_ID) return addGoldCoin(*n);
    Value entry = Value::table();
    entry.set("cnt", encode(*n));
    m_data.find("items")->set(idText(id), entry);
    save();
}

// Expects plain counts. It does not look at isItemsEncode itself, so the caller must make sure it
// runs once; a second run would encode values that are already encoded.
void UserData::encodeAllItems() {
    Value encoded = Value::table();
    const Value& items = m_data.get("items");
    for (const auto& [key, entry] : items.textMembers()) {
        Value fresh = Value::table();
        fresh.set("cnt", encode(entry.get("cnt").asNumber(0)));
        encoded.set(key, fresh);
    }
    for (const auto& [key, entry] : items.numberMembers()) {
        Value fresh = Value::table();
        fresh.set("cnt", encode(entry.get("cnt").asNumber(0)));
        // Numeric keys become text, the form in which idText looks items up. If both forms of an
        // id exist, this later loop wins.
        encoded.set(Value::numberToText(key), fresh);
    }
    // The new table is put in place only after both loops, since items refers to the stored table
    // they walk through. The flag is set before the same save, so the two are written together.
    m_data.set("items", encoded);
    m_data.set("isItemsEncode", 1);
    save();
}

void UserData::setDiamondCoinSpent(double n) { setAndSave("diamondCoinSpent", number("diamondCoinSpent") + n); }

std::optional<std::string> UserData::getItemById(const Value& id) {
    static const std::pair<const char*, const char*> names[] = {
        {"1281", "slingShot"}, {"1282", "H_Rocket"}, {"1283", "v_Rocket"}, {"1284", "twister"},
        {"1541", "bomb"},      {"1285", "laser_gun"}, {"1539", "3moves"}};
    const std::string key = idText(id);
    for (const auto& [itemId, name] : names)
        if (key == itemId) return name;
    // Ids outside the short table above have no name here, so callers must handle an empty result.
    return std::nullopt;
}

void UserData::updateLastPaidPrice(double price) {
    // The limit is strict: 2.99 keeps the earlier price, 3 replaces it.
    if (price > 2.99) m_data.set("lastPayedPrice", price);
    save();
}

void UserData::updatePayedPriority(double priority) {
    // The priority can only rise, and only within 1 to 5. From a stored 3, a 2 or a 6 is ignored
    // and a 5 is taken.
    if (priority >= 1 && priority <= 5 && priority > number("payedPriority")) setAndSave("payedPriority", priority);
}

void UserData::updatePayerPromotionType() {
    static std::mt19937 generator{std::random_device{}()};
    setAndSave("payerPromotionType", std::uniform_int_distribution<int>(1, 3)(generator));
}

int UserData::getPayerPromotionType() const {
    double type = number("payerPromotionType");
    // A stored value other than 1, 2 or 3 is answered as type 1.
    return (type == 1 || type == 2 || type == 3) ? static_cast<int>(type) : 1;
}

void UserData::updateFirstBuyStep() { setAndSave("firstBuyStep", 0); }
void UserData::setBoxNum(double n) { setAndSave("boxNum", n); }

// The chosen props are changed in memory only; neither this nor cleanCurrentPreProp saves.
void UserData::addCurrentPreProp(int id) { m_data.find("currentPreProp")->set(std::to_string(id), 1); }
int UserData::getPrePropByID(int id) const {
    return m_data.get("currentPreProp").get(std::to_string(id)).asNumber() == 1 ? 1 : 0;
}
void UserData::cleanCurrentPreProp() { m_data.set("currentPreProp", Value::table()); }

void UserData::addHatchlingById(int id, double n) {
    if (n <= 0) return;
    Value* hatchlings = m_data.find("dropHatchlings");
    hatchlings->set(id, hatchlings->get(id).asNumber() + n);
    save();
}

void UserData::updateElements(const std::map<std::string, double>& counts) {
    Value* elements = m_data.find("elements");
    // Counts are added to what is stored, and elements not named in the map stay as they are. One
    // save after the loop covers them all.
    for (const auto& [key, count] : counts) elements->set(key, elements->get(key).asNumber() + count);
    save();
}

void UserData::setSendBombNum(double n) {
    if (n >= 0) m_data.set("sendBombNum", n);
}

// Lives

void UserData::setUserMaxLife() {
    // The stage table is read at every call (a hot update may replace it).
    // A stage without a row keeps the maximum it had.
    auto text = engine::FileUtils::getInstance()->getStringFromFile("json/vip_level.json");
    if (text) {
        auto table = Value::parseJson(*text);
        const Value& row = table.value.get(vipLevelKey(getUserVipLevel()));
        if (auto max = row.get("life_max").toNumber()) setEncoded("maxLife", *max);
        else engine::logWarning("UserData: no life_max for Bv stage ", getUserVipLevel());
    } else {
        engine::logWarning("UserData: json/vip_level.json not found");
    }
    save();
}

void UserData::setLife(double n) {
    // Lives stay frozen while unlimited play is active, whoever calls this.
    if (isGameInUnlimitTime() || n < 0) return;
    // Refreshes the maximum from the stage table before it is read for the clamp. With a maximum
    // of 5, a request for 9 stores 5.
    setUserMaxLife();
    int max = getUserMaxLife();
    double lives = std::min(n, static_cast<double>(max));
    setEncoded("life", lives);
    // Reaching the maximum moves the time stamp to now; below it the earlier stamp is kept.
    if (lives == max) setTimeStamp(data::clock::nowMillis());
    engine::UserDefault::getInstance()->setIntegerForKey("m_life", static_cast<int>(lives));
    save();
}

void UserData::setTimeStamp(double ms) {
    m_data.set("timeStamp", ms);
    // The UserDefault copy is text rounded up to a whole millisecond, so 1000.2 is written as
    // "1001", while m_data keeps the fraction.
    engine::UserDefault::getInstance()->setStringForKey("timeStamp", Value::numberToText(std::ceil(ms)));
    save();
}

bool UserData::isGameInUnlimitTime() const {
    bool offline = utils::getInternetConnectionStatus();
    if (offline || getNoGameAccountMode()) {
        // Without a network answer the locally counted time decides. Both ends are excluded: 0
        // means not begun, and reaching the limit means used up.
        double elapsed = unlimit("elapseTime");
        return elapsed > 0 && elapsed < unlimit("umlimitTime");
    }
    return unlimit("netTimeStatus") == 1;
}

// Changes memory only, so callers save when the change must last.
void UserData::setUnlimit(const char* member, double value) { m_data.find("unlimitPlay")->set(member, value); }

void UserData::unscheduleUnlimtTime() {
    // The flag makes repeated calls harmless. The director is fetched through instanceIfAlive, so
    // stopping the tick also works when there is none.
    if (!m_unlimitTickRunning) return;
    m_unlimitTickRunning = false;
    if (auto* director = engine::Director::instanceIfAlive())
        director->getScheduler()->unschedule(UNLIMIT_TICK_KEY, this);
}

void UserData::startUnlimitTimeTick(std::optional<double> remaining) {
    // Status 2 marks a finished grant, which is not restarted from here.
    if (unlimit("netTimeStatus") == 2) return;
    const double now = data::clock::nowSeconds();
    if (unlimit("startTime") == 0) setUnlimit("startTime", now);
    // Removes a running tick before a new one is scheduled, so two never count at once.
    unscheduleUnlimtTime();
    if (remaining) {
        if (*remaining <= 0) {
            // Asked before the status becomes 2, because in the online case the answer depends on
            // the status still being 1.
            if (isGameInUnlimitTime()) disableUnlimitTime();
            setUnlimit("netTimeStatus", 2);
            return;
        }
        // Turns the remaining time into elapsed time out of an hour and moves the start back to
        // match. With 600 seconds left, 3000 have elapsed and the start lies 3000 seconds before
        // now, so the ticks carry on from there.
        setUnlimit("elapseTime", 3600 - *remaining);
        setUnlimit("netTimeStatus", 1);
        setUnlimit("startTime", now - unlimit("elapseTime"));
    } else {
        double d = now - unlimit("startTime");
        // A clock set back by more than a minute ends the grant.
        if (d < 0 || d + 60 < unlimit("elapseTime") || d >= unlimit("umlimitTime")) {
            setUnlimit("elapseTime", unlimit("umlimitTime"));
            setUnlimit("netTimeStatus", 2);
            save();
            return;
        }
        setUnlimit("elapseTime", std::max(d, unlimit("elapseTime")));
    }
    m_unlimitTicks = 0;
    m_unlimitTickRunning = true;
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float) { onUnlimitTick(); }, this, UNLIMIT_TICK_SEC, engine::Scheduler::REPEAT_FOREVER, 0.f, false,
        UNLIMIT_TICK_KEY, m_alive.handle());
}

void UserData::onUnlimitTick() {
    double d = data::clock::nowSeconds() - unlimit("startTime");
    if (d >= unlimit("umlimitTime") || d < unlimit("elapseTime")) {
        // Setting the elapsed time to the full limit, along with status 2, makes
        // isGameInUnlimitTime answer false in both its local and its online branch.
        setUnlimit("elapseTime", unlimit("umlimitTime"));
        setUnlimit("netTimeStatus", 2);
        save();
        unscheduleUnlimtTime();
        return;
    }
    setUnlimit("elapseTime", d);
    // Progress is held in memory between saves, so an abrupt exit can lose up to about 30 seconds
    // of it.
    if (++m_unlimitTicks % UNLIMIT_SAVE_EVERY == 0) save();
}

void UserData::disableUnlimitTime() {
    setUnlimit("startTime", data::clock::nowSeconds());
    setUnlimit("elapseTime", 3600);
    save();
}

void UserData::disableNetUnlimitTime() {
    // Leaves the elapsed time alone. Status 2 ends the online answer and keeps
    // startUnlimitTimeTick from starting again.
    setUnlimit("netTimeStatus", 2);
    save();
}

// Replaces the whole table, so status, start and elapsed time return to their defaults together.
void UserData::clearUnlimitTime() { setAndSave("unlimitPlay", defaultUnlimitPlay()); }

std::string UserData::conversionWirelessTime(double seconds) {
    // Fractions are dropped and hours are always shown: 3725.9 gives "01:02:05".
    auto s = static_cast<long long>(std::floor(seconds));
    return twoDigits(s / 3600) + ":" + twoDigits((s % 3600) / 60) + ":" + twoDigits(s % 60);
}

std::string UserData::conversionTime(double seconds, int withHours) {
    if (seconds < 0) return "";
    auto s = static_cast<long long>(std::floor(seconds));
    if (s < 60) return "00:" + twoDigits(s);
    std::string text;
    // Hours appear only when withHours is exactly 1 and there is at least one: 3725 gives
    // "01:02:05" with it and "02:05" without.
    if (s >= 3600 && withHours == 1) text = twoDigits(s / 3600) + ":";
    return text + twoDigits((s % 3600) / 60) + ":" + twoDigits(s % 60);
}

}  // namespace app
