// The stand-in game server's state in SQLite: accounts (center server), user
// records with their items and best scores, level results as received, garden
// saves, logs and notices. Every statement binds its values; nothing from a
// request becomes part of the SQL. Not thread-safe: the server serialises use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Value.h"

struct sqlite3;

namespace devserver {

struct Account {
    std::string uuid;
    double customerId = 0;
    std::string uid;
    std::string serverName;
    int64_t createTime = 0;
    /// The device and open id of the envelope that registered it; nothing for an account
    /// registered before the store kept them (the next request's are kept then).
    std::optional<std::string> deviceId;
    std::string openId;
};

class GameServerStore {
public:
    /// Opens (and sets up) the database at `path`; ":memory:" keeps it in memory.
    explicit GameServerStore(const std::string& path);
    ~GameServerStore();
    GameServerStore(const GameServerStore&) = delete;
    GameServerStore& operator=(const GameServerStore&) = delete;

    [[nodiscard]] bool isOpen() const { return m_db != nullptr; }
    /// The connection, which the cloud backend's tables share (one store, one transaction).
    [[nodiscard]] sqlite3* handle() const { return m_db; }
    bool begin();
    bool commit();
    void rollback();

    // Accounts
    [[nodiscard]] std::optional<Account> accountByUuid(const std::string& uuid);
    [[nodiscard]] std::optional<Account> accountByCustomerId(double customerId);
    [[nodiscard]] int64_t accountCount();
    std::optional<Account> addAccount(const std::string& uuid, double customerId, const std::string& serverName,
                                      int64_t now, const std::string& deviceId = "", const std::string& openId = "");
    /// Keeps the device and open id of an account that has none yet.
    bool setAccountDevice(const std::string& uuid, const std::string& deviceId, const std::string& openId);
    void setAccountEmail(const std::string& uuid, const std::string& email);

    // Users (zone)
    /// The user record of `uid` as the login gives it ({userInfo, Items}), or nothing.
    [[nodiscard]] std::optional<engine::Value> userRecord(const std::string& uid);
    [[nodiscard]] bool hasUser(const std::string& uid);
    bool addUser(const std::string& uid, const std::string& uuid, double diamonds);
    bool deleteUser(const std::string& uid);
    /// Adds `delta` to one of the counters gold_coin, silver_coin, lives, new_level (floored at 0).
    bool addToUser(const std::string& uid, const std::string& column, double delta);
    bool raiseLevel(const std::string& uid, double level);
    bool setUserText(const std::string& uid, const std::string& column, const std::string& text);
    bool addItem(const std::string& uid, double item, double delta);

    // Levels
    /// Stores one "score/newLevelUpdate" action as received.
    bool addLevelResult(const std::string& uid, const std::string& actionKey, const engine::Value& action);
    /// Raises the level's best score and star and the user's level (to `level` + 1).
    bool raiseBest(const std::string& uid, double level, double score, double star);
    /// Every level result received, oldest first: {uid, key, level, star, score, state}.
    [[nodiscard]] std::vector<engine::Value> levelResults();
    [[nodiscard]] engine::Value scores(const std::string& uid);

    // Garden saves
    [[nodiscard]] engine::Value gardenQuests(const std::string& uid);
    bool setGardenQuests(const std::string& uid, const engine::Value& quests);
    /// The bird records of the account's garden (a list; empty when none).
    [[nodiscard]] engine::Value gardenBirds(const std::string& uid);
    bool setGardenBirds(const std::string& uid, const engine::Value& birds);

    // Actions applied, by the player's uuid and the action's stamp (and digest)
    /// The first answer's data of an action applied before, or nothing.
    [[nodiscard]] std::optional<engine::Value> appliedAnswer(const std::string& uuid, const std::string& actionKey,
                                                             const std::string& digest);
    bool recordApplied(const std::string& uuid, const std::string& actionKey, const std::string& digest,
                       const engine::Value& answer);

    // Logs and notices
    bool addLog(const std::string& uuid, const engine::Value& category, const engine::Value& code,
                const engine::Value& params);
    /// Every log received, oldest first: {uuid, category, code, params}.
    [[nodiscard]] std::vector<engine::Value> logs();
    bool addNotice(const std::string& id, const std::string& type, const std::string& extra);
    [[nodiscard]] engine::Value noticeIds();
    [[nodiscard]] engine::Value notices(const engine::Value& ids);

    // Feature state: one JSON value per user and name (the dig mission, the Bv, the tower...)
    /// The value stored under `name` for `uid`, or nil.
    [[nodiscard]] engine::Value featureState(const std::string& uid, const std::string& name);
    bool setFeatureState(const std::string& uid, const std::string& name, const engine::Value& value);
    /// Every user's value under `name`: {uid, value} records.
    [[nodiscard]] std::vector<engine::Value> featureStates(const std::string& name);
    /// The game uuid of a zone user ("" when unknown).
    [[nodiscard]] std::string uuidOfUser(const std::string& uid);

private:
    bool exec(const char* sql);
    sqlite3* m_db = nullptr;
};

}  // namespace devserver
