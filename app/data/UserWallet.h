// The player's wallet: the two currencies, the item store and the purchase and
// spending records. The currencies and every item count are held encoded, in
// memory and in the save file; only the getters give plain values.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "app/data/UserRecordGroup.h"

namespace app {

class UserWallet : public UserRecordGroup {
public:
    explicit UserWallet(Host& host) : UserRecordGroup(host) {}

    /// The encoded currency members, then the other members, at their defaults.
    static void addEncodedDefaults(engine::Value& members);
    static void addDefaults(engine::Value& members);

    /// Diamonds (item 1279); a fixed huge amount under the house debug switch.
    [[nodiscard]] double getDiamondCoin() const;
    /// n < 0 is ignored; else stores n and saves.
    void setDiamondCoin(double n);
    /// A result below 0 changes nothing.
    void addDiamondCoin(double n) { setDiamondCoin(n + getDiamondCoin()); }
    /// Gold coins (item 1280), with the rules of diamonds but no debug amount.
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
    /// Encodes plain item counts of an old record and marks the store encoded; saves.
    void encodeAllItems();
    [[nodiscard]] bool isItemsEncoded() const { return number("isItemsEncode") == 1; }
    /// Booster names by id ("1281" "slingShot", ...); none for other ids.
    [[nodiscard]] static std::optional<std::string> getItemById(const engine::Value& id);

    /// Adds n to the diamonds spent; saves.
    void setDiamondCoinSpent(double n);
    [[nodiscard]] double getDiamondCoinSpent() const { return number("diamondCoinSpent"); }
    /// Stores the price only above 2.99; saves in any case.
    void updateLastPaidPrice(double price);
    /// Raises the priority to 1..5 when higher.
    void updatePayedPriority(double priority);
    /// Draws 1, 2 or 3 evenly; saves.
    void updatePayerPromotionType();
    /// 1 for a stored value outside 1..3.
    [[nodiscard]] int getPayerPromotionType() const;
    [[nodiscard]] bool isFirstBuyStep() const { return number("firstBuyStep") == 1; }
    void updateFirstBuyStep();
    void setBoxNum(double n);
    [[nodiscard]] double getBoxNum() const { return number("boxNum"); }
    /// The pre-level boosters chosen for the next level (not saved).
    void addCurrentPreProp(int id);
    /// The table itself: id as text -> 1 for each pre-level booster spent on the level.
    [[nodiscard]] const engine::Value& getCurrentPreProp() const { return members().get("currentPreProp"); }
    [[nodiscard]] int getPrePropByID(int id) const;
    void cleanCurrentPreProp();
    /// Adds n > 0 hatchlings of `id`; saves.
    void addHatchlingById(int id, double n);
    /// Adds each count to the collected board elements; saves.
    void updateElements(const std::map<std::string, double>& counts);
    /// Only n >= 0 is taken; not saved.
    void setSendBombNum(double n);
    [[nodiscard]] double getSendBombNum() const { return number("sendBombNum"); }
    /// The win-bonus gold collected in the running level, and the part of it the HUD
    /// shows already; neither setter saves.
    [[nodiscard]] double getWinGoldIcon() const { return number("winGoldIconCount"); }
    void setWinGoldIcon(double n) { members().set("winGoldIconCount", n); }
    [[nodiscard]] double getWinGoldIconForUI() const { return number("winGoldIconCountForUI"); }
    void setWinGoldIconForUI(double n) { members().set("winGoldIconCountForUI", n); }
    /// The promotion offers (numeric id text -> {startTime, offerDuration}) and their
    /// restart times under other keys; stored whole, saves.
    [[nodiscard]] const engine::Value& getActivity() const { return members().get("activityConfig"); }
    void setActivity(engine::Value activity) { setAndSave("activityConfig", std::move(activity)); }
    /// The world map's chest rows, each {tag, kind, x, y}; empty unless set.
    [[nodiscard]] const engine::Value& getBoxConfig() const { return members().get("boxConfig"); }
    void setBoxConfig(engine::Value rows) { setAndSave("boxConfig", std::move(rows)); }
    /// The store-purchase recovery table, keyed by purchase id; stored whole, saves.
    [[nodiscard]] const engine::Value& getPurchaseData() const { return members().get("purchaseData"); }
    void setPurchaseData(engine::Value purchases) { setAndSave("purchaseData", std::move(purchases)); }
    /// Purchase records set aside by the recovery (credited, but the store cannot consume
    /// them), kept so that the store's list never adds them again; a list, saves.
    [[nodiscard]] const engine::Value& getKeptPurchases() const { return members().get("keptPurchases"); }
    void setKeptPurchases(engine::Value purchases) { setAndSave("keptPurchases", std::move(purchases)); }
    /// The received gift-of-diamonds sign, 1/0; saves.
    void setReceiveSendGoldSign(bool on) { setAndSave("isReceiveSendDiamond", on ? 1 : 0); }
    [[nodiscard]] bool isReceiveSendDiamond() const { return number("isReceiveSendDiamond") == 1; }
};

}  // namespace app
