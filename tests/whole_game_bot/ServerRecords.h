// What the stand-in game server recorded, read from its SQLite file with a
// connection of our own (not through the server's code, so a fault in its
// bookkeeping cannot hide itself), and the checks of a run against it: every
// level play's result arrived once, every queued action was applied once.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/data/UserData.h"
#include "app/garden/GardenManager.h"
#include "devserver/GameCommands.h"
#include "engine/Value.h"

namespace whole_game {

class ServerRecords {
public:
    static constexpr double LEVEL_CHECK_REPORT = 5;

    explicit ServerRecords(const std::string& databasePath) {
        if (sqlite3_open_v2(databasePath.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "the stand-in's database " << databasePath << " does not open: " << sqlite3_errmsg(m_db);
        }
    }
    ~ServerRecords() { sqlite3_close(m_db); }
    ServerRecords(const ServerRecords&) = delete;
    ServerRecords& operator=(const ServerRecords&) = delete;

    /// The results stored for each level: plays (any state but the level check's reports, state 5,
    /// which the title sends for levels the server has not heard of yet) and wins (state 1).
    struct LevelRows {
        int plays = 0;
        int wins = 0;
        bool operator==(const LevelRows&) const = default;
    };
    [[nodiscard]] std::map<int, LevelRows> resultsByLevel() {
        std::map<int, LevelRows> rows;
        query("SELECT level, state FROM level_results", [&](sqlite3_stmt* row) {
            const double state = sqlite3_column_double(row, 1);
            if (state == LEVEL_CHECK_REPORT) return;
            LevelRows& level = rows[sqlite3_column_int(row, 0)];
            ++level.plays;
            if (state == 1) ++level.wins;
        });
        return rows;
    }
    /// The results of `level` as text (stamp:state each), for a failure.
    [[nodiscard]] std::string rowsOfLevel(int level) {
        std::string text;
        query("SELECT action_key, state, action FROM level_results WHERE level = ? ORDER BY id",
              [&](sqlite3_stmt* row) {
                  text += " " + ServerRecords::text(row, 0) + ":" + std::to_string(sqlite3_column_int(row, 1)) + " " +
                          ServerRecords::text(row, 2);
              },
              std::to_string(level));
        return text;
    }
    /// The stamps of level results stored more than once.
    [[nodiscard]] std::vector<std::string> resultStampsStoredTwice() {
        return texts("SELECT action_key FROM level_results GROUP BY uid, action_key HAVING COUNT(*) > 1");
    }
    /// How often each stamp was applied (by stamp, over every player).
    [[nodiscard]] std::map<std::string, int> appliedStamps() {
        std::map<std::string, int> applied;
        query("SELECT action_key, COUNT(*) FROM applied_actions GROUP BY action_key", [&](sqlite3_stmt* row) {
            applied[text(row, 0)] = sqlite3_column_int(row, 1);
        });
        return applied;
    }

    /// The garden save's quest states of the player of `uuid`: quest id -> state.
    [[nodiscard]] std::map<std::string, std::string> gardenQuestStates(const std::string& uuid) {
        std::map<std::string, std::string> states;
        query("SELECT quests FROM garden_saves JOIN accounts ON accounts.uid = garden_saves.uid WHERE accounts.uuid = ?",
              [&](sqlite3_stmt* row) {
                  const auto quests = engine::Value::parseJson(text(row, 0)).value;
                  for (const auto& [n, record] : quests.numberMembers())
                      states[record.get("questId").asString()] = record.get("state").asString();
              },
              uuid);
        return states;
    }
private:
    template <typename F>
    void query(const char* sql, F each, const std::optional<std::string>& bound = std::nullopt) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
            return;
        }
        if (bound) sqlite3_bind_text(statement, 1, bound->c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW) each(statement);
        sqlite3_finalize(statement);
    }
    std::vector<std::string> texts(const char* sql) {
        std::vector<std::string> list;
        query(sql, [&](sqlite3_stmt* row) { list.push_back(text(row, 0)); });
        return list;
    }
    static std::string text(sqlite3_stmt* row, int column) {
        const auto* p = sqlite3_column_text(row, column);
        return p ? reinterpret_cast<const char*>(p) : "";
    }

    sqlite3* m_db = nullptr;
};

/// The actions the game's command queue held, by stamp (text) with their command names: noted
/// as the run goes, since a sent command leaves the queue.
class QueueLedger {
public:
    void note() {
        const engine::Value& queue = app::UserData::getInstance().getSyncCommands();
        for (size_t i = 1; i <= queue.length(); ++i) {
            const engine::Value& actions = queue.get(static_cast<double>(i)).get("actions");
            for (const auto& [key, action] : actions.numberMembers())
                m_actions[engine::Value::numberToText(key)] = action.get(1).asString();
            for (const auto& [key, action] : actions.textMembers()) m_actions[key] = action.get(1).asString();
        }
    }
    [[nodiscard]] const std::map<std::string, std::string>& actions() const { return m_actions; }
    [[nodiscard]] int count(const std::string& command) const {
        int n = 0;
        for (const auto& [key, name] : m_actions) n += name == command;
        return n;
    }

private:
    std::map<std::string, std::string> m_actions;  // stamp -> command name
};

/// Every level the bot played has one stored result a play and one win; nothing else is stored.
inline void expectEveryPlayStoredOnce(ServerRecords& records, const std::map<int, int>& playsByLevel) {
    std::map<int, ServerRecords::LevelRows> expected;
    for (const auto& [level, plays] : playsByLevel) expected[level] = {plays, 1};
    const auto stored = records.resultsByLevel();
    for (const auto& [level, rows] : expected) {
        const auto at = stored.find(level);
        const ServerRecords::LevelRows got = at == stored.end() ? ServerRecords::LevelRows{} : at->second;
        EXPECT_EQ(got.plays, rows.plays) << "results of level " << level << " (plays):" << records.rowsOfLevel(level);
        EXPECT_EQ(got.wins, 1) << "wins stored for level " << level;
    }
    for (const auto& [level, rows] : stored)
        EXPECT_TRUE(expected.count(level)) << "level " << level << " was never played but has " << rows.plays
                                           << " results";
    EXPECT_EQ(records.resultStampsStoredTwice(), std::vector<std::string>{}) << "a level result stored twice";
}

/// The garden's quest states reached the stand-in's garden save: every quest of the chapters
/// stands there as it stands in the game.
inline void expectGardenSaveOnServer(ServerRecords& records, const std::string& uuid,
                                     const app::GardenManager& garden) {
    const auto stored = records.gardenQuestStates(uuid);
    int complete = 0;
    for (auto it = garden.quests().begin(); it != garden.quests().end(); ++it) {
        const std::string state = it.value().value("state", std::string());
        if (state != "complete") continue;
        ++complete;
        const auto at = stored.find(it.key());
        EXPECT_EQ(at == stored.end() ? "(none)" : at->second, state) << "the stand-in's state of " << it.key();
    }
    EXPECT_GT(complete, 0);
}

/// The records a run must not lose nor double: level results, purchases and item changes (the
/// features' own requests may be refused, as the stand-in decides).
inline bool isKeptRecord(const std::string& command) {
    return command == "score/newLevelUpdate" || command.rfind("shop/", 0) == 0 || command.rfind("Items/", 0) == 0;
}

/// Every level result, purchase and item change the stand-in received under `uuid` was applied,
/// once: none was lost to a fault or refused for good (a retry carries the same stamp). The
/// login's report of levels the server lacks is sent once, unqueued, and made again at the next
/// login while they are lacking: one lost to a fault is allowed, never one applied twice.
inline void expectEveryReceivedActionApplied(ServerRecords& records, const std::vector<engine::Value>& received,
                                             const std::string& uuid) {
    const auto applied = records.appliedStamps();
    std::set<std::string> checked;
    for (const engine::Value& envelope : received) {
        if (envelope.get("uuid").asString() != uuid) continue;
        for (const auto& [stamp, action] : envelope.get("actions").textMembers()) {
            const std::string command = action.get(1).asString();
            if (!isKeptRecord(command) || devserver::isReadOnlyCommand(command) || !checked.insert(stamp).second)
                continue;
            const auto at = applied.find(stamp);
            const int times = at == applied.end() ? 0 : at->second;
            if (action.get(2).asNumber() == ServerRecords::LEVEL_CHECK_REPORT && command == "score/newLevelUpdate")
                EXPECT_LE(times, 1) << "the level report of stamp " << stamp;
            else
                EXPECT_EQ(times, 1) << command << " of stamp " << stamp << " received: " << action.toJsonText();
        }
    }
    EXPECT_FALSE(checked.empty());
}

/// Every action the queue held was applied once on the stand-in.
inline void expectEveryQueuedActionAppliedOnce(ServerRecords& records, const QueueLedger& ledger) {
    const auto applied = records.appliedStamps();
    for (const auto& [stamp, command] : ledger.actions()) {
        const auto at = applied.find(stamp);
        EXPECT_EQ(at == applied.end() ? 0 : at->second, 1) << command << " of stamp " << stamp;
    }
}

/// What a run played stands on the stand-in once: its level results, the records the stand-in
/// received from the player, and the garden's quests.
inline void expectRunStoredOnce(ServerRecords& records, const std::map<int, int>& playsByLevel,
                                const std::vector<engine::Value>& received, const app::GardenManager& garden) {
    const std::string uuid = app::UserData::getInstance().getGameUUID();
    expectEveryPlayStoredOnce(records, playsByLevel);
    expectEveryReceivedActionApplied(records, received, uuid);
    expectGardenSaveOnServer(records, uuid, garden);
}

}  // namespace whole_game
