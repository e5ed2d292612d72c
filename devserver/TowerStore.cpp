/*
 * Keeps the tower's data as rows in SQLite tables, reached through one borrowed connection. A call
 * prepares its own statement, binds values in the order of the placeholders, then runs it or steps
 * through the rows, so nothing but the connection pointer is held between calls. The row helpers
 * read columns by position, which ties them to the order of the select lists. The primary keys
 * decide what a repeated write does: season and floor writes replace the row, claim and result
 * writes leave the first one standing, and plays are appended.
 */
#include "devserver/TowerStore.h"

#include "devserver/SqlStatement.h"

namespace devserver {

using engine::Value;
using Kind = Statement::Kind;

namespace {

// The conditional creates make this repeatable, but a table that exists is left as it is, so a
// column added here does not reach an older database. The upserts and ignored inserts below depend
// on these primary keys.
constexpr const char* SCHEMA = R"(
CREATE TABLE IF NOT EXISTS tower_seasons (number INTEGER PRIMARY KEY, id TEXT, opens_at INTEGER,
    closes_at INTEGER, finished INTEGER DEFAULT 0);
CREATE TABLE IF NOT EXISTS tower_floors (season INTEGER, uid TEXT, floor INTEGER, score REAL, star INTEGER,
    reached_at INTEGER, PRIMARY KEY (season, uid, floor));
CREATE TABLE IF NOT EXISTS tower_plays (n INTEGER PRIMARY KEY AUTOINCREMENT, season INTEGER, uid TEXT,
    floor INTEGER, state INTEGER, score REAL, star INTEGER, at INTEGER);
CREATE TABLE IF NOT EXISTS tower_claims (season INTEGER, uid TEXT, kind TEXT, key TEXT,
    PRIMARY KEY (season, uid, kind, key));
CREATE TABLE IF NOT EXISTS tower_results (season INTEGER, uid TEXT, rank REAL, medal REAL, claimed INTEGER DEFAULT 0,
    PRIMARY KEY (season, uid));
)";

// The trailing space lets a WHERE clause be appended directly. The column order must stay the one
// seasonOf reads.
constexpr const char* SEASON_COLUMNS = "SELECT number, id, opens_at, closes_at, finished FROM tower_seasons ";

TowerSeason seasonOf(const Statement& row) {
    return TowerSeason{row.integer(0), row.text(1), row.integer(2), row.integer(3), row.integer(4) != 0};
}

// Expects uid, floor, score, star, reached_at in that order; the season is not in the row, since
// the caller asked by it.
TowerFloor floorOf(const Statement& row) {
    return TowerFloor{row.text(0), static_cast<int>(row.integer(1)), row.number(2), static_cast<int>(row.integer(3)),
                      row.integer(4)};
}

}  // namespace

TowerStore::TowerStore(sqlite3* db) : m_db(db) { setUp(); }

bool TowerStore::setUp() { return execSql(m_db, SCHEMA); }

std::optional<TowerSeason> TowerStore::season(int64_t number) {
    Statement q(m_db, "SELECT number, id, opens_at, closes_at, finished FROM tower_seasons WHERE number = ?");
    q.bind(number);
    if (!q.step()) return std::nullopt;
    return seasonOf(q);
}

// An existing number has every other column overwritten, the finished flag included: storing a
// finished season again with `finished` left at its default false marks it unfinished.
bool TowerStore::putSeason(const TowerSeason& s) {
    return Statement(m_db,
                     "INSERT INTO tower_seasons (number, id, opens_at, closes_at, finished) VALUES (?, ?, ?, ?, ?) "
                     "ON CONFLICT (number) DO UPDATE SET id = excluded.id, opens_at = excluded.opens_at, "
                     "closes_at = excluded.closes_at, finished = excluded.finished")
        .bind(s.number)
        .bind(s.id)
        .bind(s.opensAt)
        .bind(s.closesAt)
        .bind(static_cast<int64_t>(s.finished))
        .run();
}

// The opening second counts as open and the closing second does not: a season from 100 to 200 is
// open at 100 and 199, and at 200 it belongs to seasonsClosedAt.
std::optional<TowerSeason> TowerStore::seasonOpenAt(int64_t now) {
    Statement q(m_db, (std::string(SEASON_COLUMNS) +
                       "WHERE opens_at <= ? AND ? < closes_at ORDER BY number DESC LIMIT 1").c_str());
    q.bind(now).bind(now);
    if (!q.step()) return std::nullopt;
    return seasonOf(q);
}

// Strictly later, so a season opening exactly at `now` is left to seasonOpenAt.
std::optional<TowerSeason> TowerStore::seasonAfter(int64_t now) {
    Statement q(m_db, (std::string(SEASON_COLUMNS) + "WHERE opens_at > ? ORDER BY opens_at LIMIT 1").c_str());
    q.bind(now);
    if (!q.step()) return std::nullopt;
    return seasonOf(q);
}

// Seasons already finished are returned too; a caller that writes results has to look at the flag.
std::vector<TowerSeason> TowerStore::seasonsClosedAt(int64_t now) {
    Statement q(m_db, (std::string(SEASON_COLUMNS) + "WHERE closes_at <= ? ORDER BY closes_at DESC").c_str());
    q.bind(now);
    std::vector<TowerSeason> out;
    while (q.step()) out.push_back(seasonOf(q));
    return out;
}

bool TowerStore::setFinished(int64_t number) {
    return Statement(m_db, "UPDATE tower_seasons SET finished = 1 WHERE number = ?").bind(number).run();
}

std::vector<TowerFloor> TowerStore::floors(int64_t season, const std::string& uid) {
    Statement q(m_db,
                "SELECT uid, floor, score, star, reached_at FROM tower_floors WHERE season = ? AND uid = ? "
                "ORDER BY floor");
    q.bind(season).bind(uid);
    std::vector<TowerFloor> out;
    while (q.step()) out.push_back(floorOf(q));
    return out;
}

// Ordering by uid keeps a player's rows together, so totals can be summed in one pass; the floors
// within a player come in no promised order.
std::vector<TowerFloor> TowerStore::allFloors(int64_t season) {
    Statement q(m_db, "SELECT uid, floor, score, star, reached_at FROM tower_floors WHERE season = ? ORDER BY uid");
    q.bind(season);
    std::vector<TowerFloor> out;
    while (q.step()) out.push_back(floorOf(q));
    return out;
}

// Replaces the stored record without comparing: 80,000 written over 90,000 stays 80,000. Keeping
// the best score is up to the caller.
bool TowerStore::putFloor(int64_t season, const TowerFloor& f) {
    return Statement(m_db,
                     "INSERT INTO tower_floors (season, uid, floor, score, star, reached_at) VALUES (?, ?, ?, ?, ?, ?) "
                     "ON CONFLICT (season, uid, floor) DO UPDATE SET score = excluded.score, star = excluded.star, "
                     "reached_at = excluded.reached_at")
        .bind(season)
        .bind(f.uid)
        .bind(static_cast<int64_t>(f.floor))
        .bind(f.score)
        .bind(static_cast<int64_t>(f.star))
        .bind(f.reachedAt)
        .run();
}

// Repeated reports of a floor each get a row; the automatic `n` gives the order plays() returns.
bool TowerStore::addPlay(int64_t season, const std::string& uid, int floor, int state, double score, int star,
                         int64_t at) {
    return Statement(m_db,
                     "INSERT INTO tower_plays (season, uid, floor, state, score, star, at) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind(season)
        .bind(uid)
        .bind(static_cast<int64_t>(floor))
        .bind(static_cast<int64_t>(state))
        .bind(score)
        .bind(static_cast<int64_t>(star))
        .bind(at)
        .run();
}

std::vector<Value> TowerStore::plays() {
    Statement q(m_db, "SELECT uid, season, floor, state, score, star FROM tower_plays ORDER BY n");
    std::vector<Value> out;
    while (q.step())
        out.push_back(q.record({{"uid", Kind::Text},
                                {"season", Kind::Integer},
                                {"floor", Kind::Integer},
                                {"state", Kind::Integer},
                                {"score", Kind::Number},
                                {"star", Kind::Integer}}));
    return out;
}

bool TowerStore::claimed(int64_t season, const std::string& uid, const std::string& kind, const std::string& key) {
    Statement q(m_db, "SELECT 1 FROM tower_claims WHERE season = ? AND uid = ? AND kind = ? AND key = ?");
    q.bind(season).bind(uid).bind(kind).bind(key);
    return q.step();
}

// A repeated claim is ignored rather than raising a key conflict, so ask claimed() beforehand to
// tell a first claim from a second.
bool TowerStore::addClaim(int64_t season, const std::string& uid, const std::string& kind, const std::string& key) {
    return Statement(m_db, "INSERT OR IGNORE INTO tower_claims (season, uid, kind, key) VALUES (?, ?, ?, ?)")
        .bind(season)
        .bind(uid)
        .bind(kind)
        .bind(key)
        .run();
}

// Keys are text and sort as text: floor "10" comes before floor "2".
std::vector<std::string> TowerStore::claims(int64_t season, const std::string& uid, const std::string& kind) {
    Statement q(m_db, "SELECT key FROM tower_claims WHERE season = ? AND uid = ? AND kind = ? ORDER BY key");
    q.bind(season).bind(uid).bind(kind);
    std::vector<std::string> out;
    while (q.step()) out.push_back(q.text(0));
    return out;
}

// The first result stands: writing a season's results again changes neither rank nor medal, nor
// does it reset `claimed`, which starts at 0 by the column default.
bool TowerStore::addResult(int64_t season, const std::string& uid, double rank, double medal) {
    return Statement(m_db, "INSERT OR IGNORE INTO tower_results (season, uid, rank, medal) VALUES (?, ?, ?, ?)")
        .bind(season)
        .bind(uid)
        .bind(rank)
        .bind(medal)
        .run();
}

std::optional<TowerResult> TowerStore::result(int64_t season, const std::string& uid) {
    Statement q(m_db, "SELECT season, rank, medal, claimed FROM tower_results WHERE season = ? AND uid = ?");
    q.bind(season).bind(uid);
    if (!q.step()) return std::nullopt;
    return TowerResult{q.integer(0), q.number(1), q.number(2), q.integer(3) != 0};
}

// Updates an existing row; without a result for this player and season nothing is recorded.
bool TowerStore::setResultClaimed(int64_t season, const std::string& uid) {
    return Statement(m_db, "UPDATE tower_results SET claimed = 1 WHERE season = ? AND uid = ?")
        .bind(season)
        .bind(uid)
        .run();
}

// Counts over all seasons: two results with 1901 and one with 1903 give counts of 2 and 1. A zero
// medal would be counted here, though bestMedal leaves it out.
Value TowerStore::medals(const std::string& uid) {
    Statement q(m_db, "SELECT medal, COUNT(*) FROM tower_results WHERE uid = ? GROUP BY medal ORDER BY medal");
    q.bind(uid);
    Value out = Value::table();
    while (q.step()) out.set(Value::numberToText(q.number(0)), static_cast<double>(q.integer(1)));
    return out;
}

std::optional<double> TowerStore::bestMedal(const std::string& uid) {
    Statement q(m_db, "SELECT MIN(medal) FROM tower_results WHERE uid = ? AND medal > 0");
    q.bind(uid);
    // MIN without GROUP BY yields one row even when nothing matches, holding NULL. The null test
    // is therefore what turns "no medal" into an empty result.
    if (!q.step() || q.isNull(0)) return std::nullopt;
    return q.number(0);
}

}  // namespace devserver
