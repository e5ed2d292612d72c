// The stand-in cloud backend's state, in the same SQLite database as the game
// server's (it shares the connection): accounts with their device id, access
// token, bound publisher open id, display name and avatar; purchase orders
// and their progress; the game server's credits of paid orders; leaderboard
// points; and the hot-update record. Every statement binds its values. Not
// thread-safe: the server serialises use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Value.h"

struct sqlite3;

namespace devserver {

struct CloudAccount {
    std::string uuid;
    int64_t customerId = 0;
    std::string token;
    std::string openId;  // "" while no SDK account is bound
    std::string username;
    std::string thirdIco;
};

struct CloudOrder {
    enum class State { Created, Cancelled, Verified, Used };
    std::string purchaseId;
    std::string uuid;  // the account that made it
    std::string productId;
    State state = State::Created;
    std::string storeOrderId;
};

class CloudStore {
public:
    /// Sets up the tables on `db` (not owned; it outlives this store).
    explicit CloudStore(sqlite3* db);

    // Accounts
    /// A new account for `deviceId` with a fresh uuid, customer id and token.
    std::optional<CloudAccount> addAccount(const std::string& deviceId, int64_t now);
    [[nodiscard]] std::optional<CloudAccount> accountByToken(const std::string& token);
    [[nodiscard]] std::optional<CloudAccount> accountByUuid(const std::string& uuid);
    [[nodiscard]] std::optional<CloudAccount> accountByOpenId(const std::string& openId);
    bool bindOpenId(const std::string& uuid, const std::string& openId);
    bool setUsername(const std::string& uuid, const std::string& name);
    bool setThirdIco(const std::string& uuid, const std::string& url);

    // Orders
    /// A new order of `uuid`; its id.
    std::optional<std::string> addOrder(const std::string& uuid, const engine::Value& product, int64_t now);
    [[nodiscard]] std::optional<CloudOrder> order(const std::string& purchaseId);
    bool setOrderState(const std::string& purchaseId, CloudOrder::State state, const std::string& storeOrderId = "");
    /// The orders of `uuid` verified and not yet marked used, oldest first.
    [[nodiscard]] std::vector<std::string> unusedOrders(const std::string& uuid);

    // Credits of the game server
    [[nodiscard]] bool isCredited(const std::string& purchaseId);
    bool addCredit(const std::string& purchaseId, const std::string& uid, int64_t now);

    // Leaderboards
    bool setPoints(const std::string& board, const std::string& accountId, double points);
    /// {accountId, points} of the given accounts that have points on `board`, best first.
    [[nodiscard]] engine::Value points(const std::string& board, const std::vector<std::string>& accountIds);
    /// {accountId, points} of `board` from place `offset` (0 the best), at most `count`.
    [[nodiscard]] engine::Value topOfBoard(const std::string& board, int64_t offset, int64_t count);

    // Hot update
    /// {tag, contain}; tag "" and no groups until one is set.
    [[nodiscard]] engine::Value updateRecord();
    bool setUpdateRecord(const std::string& tag, const engine::Value& contain);

private:
    sqlite3* m_db;  // not owned: the game server store's connection
};

}  // namespace devserver
