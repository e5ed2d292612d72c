/*
 * Keeps currencies, item counts and purchase records as members of the player record. Currencies
 * and item counts pass through encode on the way in and decode on the way out, so code that writes
 * those members directly must encode them too. Many setters change the member and save at once,
 * while the helpers for pre-level boosters and sent bombs change memory only. Methods that reach a
 * table through find need the defaults of addDefaults in place first.
 */
#include "app/data/UserWallet.h"

#include <random>

#include "app/config/config.h"
#include "app/config/consts.h"

namespace app {

using engine::Value;

namespace {
constexpr int DIAMOND_ID = USER_COIN_GOLD;
constexpr int GOLD_ID = USER_COIN_SILVER;
constexpr double HOUSE_DEBUG_DIAMONDS = 99999999;

// Each call makes a fresh table, so storing it replaces an item's whole entry.
Value itemEntry(double plainCount) {
    Value entry = Value::table();
    entry.set("cnt", UserRecordGroup::encode(plainCount));
    return entry;
}
}  // namespace

void UserWallet::addEncodedDefaults(Value& d) {
    d.set("diamondCoin", encode(100));
    d.set("defaultDiamond", encode(100));
    d.set("goldCoin", encode(1000));
    d.set("defaultGold", encode(1000));
}

void UserWallet::addDefaults(Value& d) {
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
}

double UserWallet::getDiamondCoin() const {
    if (gameState().IsOpenHouseDebug) return HOUSE_DEBUG_DIAMONDS;
    return decodedMember("diamondCoin");
}

void UserWallet::setDiamondCoin(double n) {
    // Refusing a negative sum is what stops addDiamondCoin from overspending: 30 held and -50
    // added gives -20, and the 30 stay.
    if (n < 0) return;
    setEncoded("diamondCoin", n);
    save();
}

void UserWallet::setGoldCoin(double n) {
    if (n < 0) return;
    setEncoded("goldCoin", n);
    save();
}

void UserWallet::setDefaultDiamond(double n) {
    setEncoded("defaultDiamond", n);
    save();
}

void UserWallet::setDefaultGold(double n) {
    setEncoded("defaultGold", n);
    save();
}

double UserWallet::getItemAmount(const Value& id) {
    Value* items = members().find("items");
    const std::string key = idText(id);
    Value* entry = items->find(key);
    // An entry without a numeric count is replaced by an encoded 0; this read changes memory but
    // does not save.
    if (!entry || !entry->get("cnt").isNumber()) {
        items->set(key, itemEntry(0));
        return 0;
    }
    return decode(entry->get("cnt").asNumber());
}

void UserWallet::updateItemAmount(const Value& id, std::optional<double> n) {
    if (!n || *n < 0) return;
    double numericId = id.asNumber(-1);
    // The currency branches add n while the last branch sets it: 5 for item 1279 raises the
    // diamonds by 5, 5 for a booster makes its count 5.
    if (numericId == DIAMOND_ID) return addDiamondCoin(*n);
    if (numericId == GOLD_ID) return addGoldCoin(*n);
    members().find("items")->set(idText(id), itemEntry(*n));
    save();
}

void UserWallet::encodeAllItems() {
    // Run this once, on plain counts: a second pass would encode the encoded values again, which
    // isItemsEncoded lets a caller check. Numeric keys become text, the form the idText lookups
    // use.
    Value encoded = Value::table();
    const Value& items = members().get("items");
    for (const auto& [key, entry] : items.textMembers()) encoded.set(key, itemEntry(entry.get("cnt").asNumber(0)));
    for (const auto& [key, entry] : items.numberMembers())
        encoded.set(Value::numberToText(key), itemEntry(entry.get("cnt").asNumber(0)));
    members().set("items", encoded);
    members().set("isItemsEncode", 1);
    save();
}

void UserWallet::setDiamondCoinSpent(double n) { setAndSave("diamondCoinSpent", number("diamondCoinSpent") + n); }

std::optional<std::string> UserWallet::getItemById(const Value& id) {
    static const std::pair<const char*, const char*> names[] = {
        {"1281", "slingShot"}, {"1282", "H_Rocket"}, {"1283", "v_Rocket"}, {"1284", "twister"},
        {"1541", "bomb"},      {"1285", "laser_gun"}, {"1539", "3moves"}};
    const std::string key = idText(id);
    for (const auto& [itemId, name] : names)
        if (key == itemId) return name;
    return std::nullopt;
}

void UserWallet::updateLastPaidPrice(double price) {
    // A price of exactly 2.99 is not stored.
    if (price > 2.99) members().set("lastPayedPrice", price);
    save();
}

void UserWallet::updatePayedPriority(double priority) {
    // With 3 stored, 2 and 6 change nothing and 4 is saved.
    if (priority >= 1 && priority <= 5 && priority > number("payedPriority")) setAndSave("payedPriority", priority);
}

void UserWallet::updatePayerPromotionType() {
    // Static, so the random device seeds the generator once per run.
    static std::mt19937 generator{std::random_device{}()};
    setAndSave("payerPromotionType", std::uniform_int_distribution<int>(1, 3)(generator));
}

int UserWallet::getPayerPromotionType() const {
    double type = number("payerPromotionType");
    return (type == 1 || type == 2 || type == 3) ? static_cast<int>(type) : 1;
}

void UserWallet::updateFirstBuyStep() {
    // Once the step is 0, later calls skip the save.
    if (number("firstBuyStep") != 0) setAndSave("firstBuyStep", 0);
}
void UserWallet::setBoxNum(double n) { setAndSave("boxNum", n); }

void UserWallet::addCurrentPreProp(int id) { members().find("currentPreProp")->set(std::to_string(id), 1); }
int UserWallet::getPrePropByID(int id) const {
    return members().get("currentPreProp").get(std::to_string(id)).asNumber() == 1 ? 1 : 0;
}
void UserWallet::cleanCurrentPreProp() { members().set("currentPreProp", Value::table()); }

void UserWallet::addHatchlingById(int id, double n) {
    if (n <= 0) return;
    Value* hatchlings = members().find("dropHatchlings");
    // The key is numeric here, unlike the text keys of currentPreProp, and readers must use the
    // same kind.
    hatchlings->set(id, hatchlings->get(id).asNumber() + n);
    save();
}

void UserWallet::updateElements(const std::map<std::string, double>& counts) {
    Value* elements = members().find("elements");
    // The save waits for the end, so a whole batch costs one save.
    for (const auto& [key, count] : counts) elements->set(key, elements->get(key).asNumber() + count);
    save();
}

void UserWallet::setSendBombNum(double n) {
    if (n >= 0) members().set("sendBombNum", n);
}

}  // namespace app
