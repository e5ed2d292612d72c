// The player record's analytics and level scratch values, which stay in memory
// until the next save, the first sign-in flags of the social platforms and the
// count of previous visits by key.
#pragma once

#include <string>

#include "app/data/UserRecordGroup.h"

namespace app {

class UserScratchRecords : public UserRecordGroup {
public:
    explicit UserScratchRecords(Host& host) : UserRecordGroup(host) {}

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

    /// The development reset of this group's members (not saved).
    void clearForDevelopment();
};

}  // namespace app
