// The stand-in's pig-tower tables, on the game server store's connection (so
// a request's tower changes commit or roll back with the rest of it):
// tower_seasons (number, id, opens_at, closes_at, finished), tower_floors (the
// best record of each player's floor in a season), tower_plays (every report),
// tower_claims (chests and floor boxes taken) and tower_results (a player's
// final rank and medal of an ended season, and whether its reward was taken).
// Every statement binds its values. Not thread-safe: the server serialises use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Value.h"

struct sqlite3;

namespace devserver {

struct TowerSeason {
    int64_t number = 0;
    std::string id;
    int64_t opensAt = 0;
    int64_t closesAt = 0;
    bool finished = false;  // its results are written
};

struct TowerFloor {
    std::string uid;
    int floor = 0;
    double score = 0;
    int star = 0;
    int64_t reachedAt = 0;
};

struct TowerResult {
    int64_t season = 0;
    double rank = 0;
    double medal = 0;
    bool claimed = false;
};

class TowerStore {
public:
    /// Sets the tables up on `db`.
    explicit TowerStore(sqlite3* db);

    /// Creates the tables when missing.
    bool setUp();

    // Seasons
    [[nodiscard]] std::optional<TowerSeason> season(int64_t number);
    bool putSeason(const TowerSeason& season);
    /// The stored season open at `now` (the highest number when several are).
    [[nodiscard]] std::optional<TowerSeason> seasonOpenAt(int64_t now);
    /// The stored season that opens first after `now`.
    [[nodiscard]] std::optional<TowerSeason> seasonAfter(int64_t now);
    /// Stored seasons closed at `now`, the latest closing first.
    [[nodiscard]] std::vector<TowerSeason> seasonsClosedAt(int64_t now);
    bool setFinished(int64_t number);

    // Floors and plays
    [[nodiscard]] std::vector<TowerFloor> floors(int64_t season, const std::string& uid);
    [[nodiscard]] std::vector<TowerFloor> allFloors(int64_t season);
    bool putFloor(int64_t season, const TowerFloor& floor);
    bool addPlay(int64_t season, const std::string& uid, int floor, int state, double score, int star, int64_t at);
    /// Every report, oldest first: {uid, season, floor, state, score, star}.
    [[nodiscard]] std::vector<engine::Value> plays();

    // Claims: `kind` "chest" (key the chest id) or "box" (key the floor)
    [[nodiscard]] bool claimed(int64_t season, const std::string& uid, const std::string& kind,
                               const std::string& key);
    bool addClaim(int64_t season, const std::string& uid, const std::string& kind, const std::string& key);
    [[nodiscard]] std::vector<std::string> claims(int64_t season, const std::string& uid, const std::string& kind);

    // Results
    bool addResult(int64_t season, const std::string& uid, double rank, double medal);
    [[nodiscard]] std::optional<TowerResult> result(int64_t season, const std::string& uid);
    bool setResultClaimed(int64_t season, const std::string& uid);
    /// Medal id -> how many the player holds.
    [[nodiscard]] engine::Value medals(const std::string& uid);
    /// The best medal of all the player's results (1901 is the best), or nothing without one.
    [[nodiscard]] std::optional<double> bestMedal(const std::string& uid);

private:
    sqlite3* m_db;  // the game server store's connection, which outlives this
};

}  // namespace devserver
