#include "devserver/GameServerStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>

#include "devserver/SqlStatement.h"
#include "engine/Log.h"

namespace devserver {

using engine::Value;

namespace {

// IF NOT EXISTS lets this run at each start without touching stored rows, but it also leaves an
// older table's columns as they were, so a new column needs its own ALTER step in the constructor.
// The primary keys are the conflict targets of the upserts below; changing one means changing its
// ON CONFLICT clause. The accounts' uid may be NULL for a moment, which UNIQUE permits, because
// addAccount fills it after the insert.
constexpr const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS accounts (uuid TEXT PRIMARY KEY, customer_id REAL, uid TEXT UNIQUE,
    server_name TEXT, createtime INTEGER, email TEXT, device_id TEXT, open_id TEXT);
CREATE TABLE IF NOT EXISTS applied_actions (uuid TEXT, action_key TEXT, digest TEXT, answer TEXT,
    PRIMARY KEY (uuid, action_key, digest));
CREATE TABLE IF NOT EXISTS users (uid TEXT PRIMARY KEY, uuid TEXT, username TEXT DEFAULT '',
    shop_name TEXT DEFAULT '', pet_name TEXT DEFAULT '', gold_coin REAL, silver_coin REAL, lives REAL,
    new_level REAL, chest_number REAL DEFAULT 0);
CREATE TABLE IF NOT EXISTS items (uid TEXT, item REAL, number REAL, PRIMARY KEY (uid, item));
CREATE TABLE IF NOT EXISTS scores (uid TEXT, level REAL, score REAL, star REAL, PRIMARY KEY (uid, level));
CREATE TABLE IF NOT EXISTS level_results (id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT, action_key TEXT,
    state REAL, level REAL, score REAL, star REAL, action TEXT);
CREATE TABLE IF NOT EXISTS garden_saves (uid TEXT PRIMARY KEY, quests TEXT);
CREATE TABLE IF NOT EXISTS garden_birds (uid TEXT PRIMARY KEY, birds TEXT);
CREATE TABLE IF NOT EXISTS logs (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT, category TEXT, code REAL,
    params TEXT);
CREATE TABLE IF NOT EXISTS feature_state (uid TEXT, name TEXT, value TEXT, PRIMARY KEY (uid, name));
CREATE TABLE IF NOT EXISTS notices (id TEXT PRIMARY KEY, type TEXT, start_at INTEGER, end_at INTEGER, extra TEXT);
)sql";

constexpr double START_DIAMONDS_DEFAULT = 100;
constexpr double START_GOLD = 1000;
constexpr double START_LIVES = 5;

// Reads by position, so the indexes must follow the order of ACCOUNT_COLUMNS. A NULL device_id
// stays an empty optional, which keeps "no device kept yet" apart from a device id that is an
// empty text.
Account accountFrom(const Statement& row) {
    Account account{row.text(0), row.number(1), row.text(2), row.text(3), row.integer(4), std::nullopt, row.text(6)};
    if (!row.isNull(5)) account.deviceId = row.text(5);
    return account;
}

using Kind = Statement::Kind;

// Ends in a space because the callers append their WHERE clause directly.
constexpr const char* ACCOUNT_COLUMNS =
    "SELECT uuid, customer_id, uid, server_name, createtime, device_id, open_id FROM accounts ";

}  // namespace

// A failed open leaves m_db null, which is what isOpen() reports; the tables are then not set up.
GameServerStore::GameServerStore(const std::string& path) {
    if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) {
        engine::logError("stand-in store: cannot open ", path);
        // SQLite usually hands back a handle even when opening fails, and it has to be closed too.
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    // With a write-ahead log, FULL syncs the log at each commit, so a committed action also
    // survives a power loss, not just the end of the process. A ":memory:" database keeps its own
    // journal mode.
    exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    exec(SCHEMA);
    // A database from before the accounts kept their device.
    for (const char* column : {"device_id", "open_id"}) {
        // On a new database both columns are found and nothing is altered. On an older one the
        // column is added with NULL in the existing rows, the state setAccountDevice looks for.
        // ALTER TABLE cannot take a bound column name, hence the joined text, whose names come
        // from the literal list above.
        Statement present(m_db, "SELECT 1 FROM pragma_table_info('accounts') WHERE name = ?");
        present.bind(std::string(column));
        if (!present.step()) exec((std::string("ALTER TABLE accounts ADD COLUMN ") + column + " TEXT").c_str());
    }
}

// Closing a null handle does nothing, so a store that failed to open needs no check. GameServer
// declares the stores that share this connection after this one, so they are destroyed before it
// closes.
GameServerStore::~GameServerStore() { sqlite3_close(m_db); }

bool GameServerStore::exec(const char* sql) { return execSql(m_db, sql); }

// SQLite does not nest BEGIN: a second one before commit or rollback fails. The transaction covers
// whatever else is written through handle() as well.
bool GameServerStore::begin() { return exec("BEGIN"); }
bool GameServerStore::commit() { return exec("COMMIT"); }
void GameServerStore::rollback() { exec("ROLLBACK"); }

std::optional<Account> GameServerStore::accountByUuid(const std::string& uuid) {
    Statement row(m_db, (std::string(ACCOUNT_COLUMNS) + "WHERE uuid = ?").c_str());
    row.bind(uuid);
    if (!row.step()) return std::nullopt;
    return accountFrom(row);
}

std::optional<Account> GameServerStore::accountByCustomerId(double customerId) {
    // The table does not make customer_id unique; when several accounts share one, the earliest
    // registered is returned.
    Statement row(m_db, (std::string(ACCOUNT_COLUMNS) + "WHERE customer_id = ? ORDER BY rowid LIMIT 1").c_str());
    row.bind(customerId);
    if (!row.step()) return std::nullopt;
    return accountFrom(row);
}

int64_t GameServerStore::accountCount() {
    Statement row(m_db, "SELECT COUNT(*) FROM accounts");
    return row.step() ? row.integer(0) : 0;
}

// Works in two steps, since the uid is derived from the rowid, which exists only once the row is
// inserted: rowid 1 gives "100001", rowid 25 gives "100025". A uuid that is already registered
// breaks the primary key and gives nothing. If the second step fails the row is already in, so
// taking it back is up to the caller's transaction.
std::optional<Account> GameServerStore::addAccount(const std::string& uuid, double customerId,
                                                   const std::string& serverName, int64_t now,
                                                   const std::string& deviceId, const std::string& openId) {
    Statement insert(m_db,
                     "INSERT INTO accounts (uuid, customer_id, server_name, createtime, device_id, open_id) "
                     "VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(uuid).bind(customerId).bind(serverName).bind(now).bind(deviceId).bind(openId);
    if (!insert.run()) return std::nullopt;
    // The player id grows with the accounts, so that it is stable and readable.
    Statement setUid(m_db, "UPDATE accounts SET uid = CAST(100000 + rowid AS TEXT) WHERE uuid = ?");
    setUid.bind(uuid);
    if (!setUid.run()) return std::nullopt;
    return accountByUuid(uuid);
}

bool GameServerStore::setAccountDevice(const std::string& uuid, const std::string& deviceId,
                                       const std::string& openId) {
    // The IS NULL condition makes the first device kept the final one: a later call for the same
    // account changes nothing, so it cannot move an account to another device.
    Statement update(m_db, "UPDATE accounts SET device_id = ?, open_id = ? WHERE uuid = ? AND device_id IS NULL");
    return update.bind(deviceId).bind(openId).bind(uuid).run();
}

void GameServerStore::setAccountEmail(const std::string& uuid, const std::string& email) {
    Statement update(m_db, "UPDATE accounts SET email = ? WHERE uuid = ?");
    update.bind(email).bind(uuid).run();
}

bool GameServerStore::hasUser(const std::string& uid) {
    Statement row(m_db, "SELECT 1 FROM users WHERE uid = ?");
    row.bind(uid);
    return row.step();
}

// Gives nothing only when the users row is missing; a player without items gets an empty Items
// list.
std::optional<Value> GameServerStore::userRecord(const std::string& uid) {
    Statement row(m_db,
                  "SELECT uid, username, shop_name, pet_name, gold_coin, silver_coin, lives, new_level, chest_number "
                  "FROM users WHERE uid = ?");
    row.bind(uid);
    if (!row.step()) return std::nullopt;
    // Names are paired with the selected columns by position, not by column name: pet_name goes
    // out as "PetName". Reorder the SELECT and this list together.
    Value info = row.record({{"uid", Kind::Text}, {"username", Kind::Text}, {"shop_name", Kind::Text},
                             {"PetName", Kind::Text}, {"gold_coin", Kind::Number}, {"silver_coin", Kind::Number},
                             {"lives", Kind::Number}, {"new_level", Kind::Number}, {"chest_number", Kind::Number}});
    Value items = Value::array();
    Statement itemRows(m_db, "SELECT item, number FROM items WHERE uid = ? ORDER BY item");
    itemRows.bind(uid);
    while (itemRows.step()) items.push(itemRows.record({{"item", Kind::Number}, {"number", Kind::Number}}));
    Value record = Value::table();
    record.set("userInfo", std::move(info));
    record.set("Items", std::move(items));
    return record;
}

// Adds the player at level 1; a uid that already has a row is refused by the primary key.
bool GameServerStore::addUser(const std::string& uid, const std::string& uuid, double diamonds) {
    Statement insert(m_db,
                     "INSERT INTO users (uid, uuid, gold_coin, silver_coin, lives, new_level) VALUES (?, ?, ?, ?, ?, 1)");
    // The column names mislead: gold_coin holds the diamonds and silver_coin the gold. A
    // `diamonds` of 0 or less means the default, so 0 starts the player with 100 and 250 with 250.
    insert.bind(uid).bind(uuid).bind(diamonds > 0 ? diamonds : START_DIAMONDS_DEFAULT).bind(START_GOLD).bind(START_LIVES);
    return insert.run();
}

// Removes only the users row. Items, scores, garden saves and feature state stay under the uid, so
// a user added again with the same uid has them back.
bool GameServerStore::deleteUser(const std::string& uid) {
    Statement remove(m_db, "DELETE FROM users WHERE uid = ?");
    remove.bind(uid);
    return remove.run();
}

bool GameServerStore::addToUser(const std::string& uid, const std::string& column, double delta) {
    // A column name cannot be bound as a value, so this list is what keeps other text out of the
    // SQL below. A new counter has to be added here to be changeable.
    static const std::set<std::string> counters = {"gold_coin", "silver_coin", "lives", "new_level"};
    if (!counters.count(column)) return false;  // the column name comes from this file only
    // MAX with two arguments is SQLite's scalar form. With 3 lives and a delta of -5 the result is
    // 0, not -2, and the shortfall is not reported, so whether a player can afford something has
    // to be checked before the call.
    std::string sql = "UPDATE users SET " + column + " = MAX(0, " + column + " + ?) WHERE uid = ?";
    Statement update(m_db, sql.c_str());
    update.bind(delta).bind(uid);
    return update.run();
}

bool GameServerStore::raiseLevel(const std::string& uid, double level) {
    // Never lowers the level: a player at 12 stays at 12 when 8 is passed.
    Statement update(m_db, "UPDATE users SET new_level = MAX(new_level, ?) WHERE uid = ?");
    update.bind(level).bind(uid);
    return update.run();
}

bool GameServerStore::setUserText(const std::string& uid, const std::string& column, const std::string& text) {
    // Serves the same purpose as the counters' list in addToUser: the name is joined into the SQL,
    // so only these columns pass.
    static const std::set<std::string> texts = {"username", "shop_name", "pet_name"};
    if (!texts.count(column)) return false;
    std::string sql = "UPDATE users SET " + column + " = ? WHERE uid = ?";
    Statement update(m_db, sql.c_str());
    update.bind(text).bind(uid);
    return update.run();
}

bool GameServerStore::addItem(const std::string& uid, double item, double delta) {
    // The delta is bound twice because the inserted number is already floored. Taking 2 from a
    // stock of 5 must give 3, whereas adding excluded.number, which is MAX(0, -2) = 0, would leave
    // 5. A stock that reaches 0 keeps its row and is still listed by userRecord.
    Statement upsert(m_db,
                     "INSERT INTO items (uid, item, number) VALUES (?, ?, MAX(0, ?)) "
                     "ON CONFLICT (uid, item) DO UPDATE SET number = MAX(0, number + ?)");
    upsert.bind(uid).bind(item).bind(delta).bind(delta);
    return upsert.run();
}

bool GameServerStore::addLevelResult(const std::string& uid, const std::string& actionKey, const Value& action) {
    Statement insert(m_db,
                     "INSERT INTO level_results (uid, action_key, state, level, score, star, action) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)");
    // Positions 2 to 5 of the action are its state, level, score and star. The whole action is
    // kept as JSON beside them. Nothing here refuses a repeated action key; repeats are told apart
    // through appliedAnswer.
    insert.bind(uid).bind(actionKey).bind(action.get(2).asNumber()).bind(action.get(3).asNumber()).bind(
        action.get(4).asNumber()).bind(action.get(5).asNumber()).bind(action.toJsonText());
    return insert.run();
}

bool GameServerStore::raiseBest(const std::string& uid, double level, double score, double star) {
    // Score and star rise independently, so the stored pair may come from two plays: 5000 with 1
    // star followed by 4000 with 3 stars leaves 5000 and 3.
    Statement best(m_db,
                   "INSERT INTO scores (uid, level, score, star) VALUES (?, ?, ?, ?) ON CONFLICT (uid, level) "
                   "DO UPDATE SET score = MAX(score, excluded.score), star = MAX(star, excluded.star)");
    best.bind(uid).bind(level).bind(score).bind(star);
    // Finishing level 7 opens level 8. Replaying level 3 later passes 4, which raiseLevel ignores
    // for a player already beyond it.
    return best.run() && raiseLevel(uid, level + 1);
}

std::vector<Value> GameServerStore::levelResults() {
    std::vector<Value> results;
    Statement rows(m_db, "SELECT uid, action_key, level, star, score, state FROM level_results ORDER BY id");
    while (rows.step())
        results.push_back(rows.record({{"uid", Kind::Text}, {"key", Kind::Text}, {"level", Kind::Number},
                                       {"star", Kind::Number}, {"score", Kind::Number}, {"state", Kind::Number}}));
    return results;
}

Value GameServerStore::scores(const std::string& uid) {
    Value list = Value::array();
    Statement rows(m_db, "SELECT level, score, star FROM scores WHERE uid = ? ORDER BY level");
    rows.bind(uid);
    while (rows.step()) list.push(rows.record({{"level", Kind::Number}, {"score", Kind::Number}, {"star", Kind::Number}}));
    return list;
}

Value GameServerStore::gardenQuests(const std::string& uid) {
    Statement row(m_db, "SELECT quests FROM garden_saves WHERE uid = ?");
    row.bind(uid);
    if (!row.step()) return Value::array();
    Value quests = row.json(0);
    // A stored value that is not a table is answered as an empty list, so callers can rely on
    // getting a table.
    return quests.isTable() ? quests : Value::array();
}

// Replaces the whole saved list; to change one quest, read the list, edit it and store it all
// again.
bool GameServerStore::setGardenQuests(const std::string& uid, const Value& quests) {
    Statement upsert(m_db,
                     "INSERT INTO garden_saves (uid, quests) VALUES (?, ?) "
                     "ON CONFLICT (uid) DO UPDATE SET quests = excluded.quests");
    upsert.bind(uid).bind(quests.toJsonText());
    return upsert.run();
}

// Falls back to an empty list in the same two cases as gardenQuests: no row, or a stored value
// that is not a table.
Value GameServerStore::gardenBirds(const std::string& uid) {
    Statement row(m_db, "SELECT birds FROM garden_birds WHERE uid = ?");
    row.bind(uid);
    if (!row.step()) return Value::array();
    Value birds = row.json(0);
    return birds.isTable() ? birds : Value::array();
}

bool GameServerStore::setGardenBirds(const std::string& uid, const Value& birds) {
    Statement upsert(m_db,
                     "INSERT INTO garden_birds (uid, birds) VALUES (?, ?) "
                     "ON CONFLICT (uid) DO UPDATE SET birds = excluded.birds");
    upsert.bind(uid).bind(birds.toJsonText());
    return upsert.run();
}

// The params are written as JSON text and parsed again by logs(), so the two must agree on the
// format.
bool GameServerStore::addLog(const std::string& uuid, const Value& category, const Value& code, const Value& params) {
    Statement insert(m_db, "INSERT INTO logs (uuid, category, code, params) VALUES (?, ?, ?, ?)");
    insert.bind(uuid).bind(category.asString()).bind(code.asNumber()).bind(params.toJsonText());
    return insert.run();
}

std::vector<Value> GameServerStore::logs() {
    std::vector<Value> list;
    Statement rows(m_db, "SELECT uuid, category, code, params FROM logs ORDER BY id");
    while (rows.step())
        list.push_back(rows.record(
            {{"uuid", Kind::Text}, {"category", Kind::Text}, {"code", Kind::Number}, {"params", Kind::Json}}));
    return list;
}

bool GameServerStore::addNotice(const std::string& id, const std::string& type, const std::string& extra) {
    // REPLACE deletes the old row and inserts a new one, so a notice added again under its id
    // moves to the end of the rowid order that noticeIds and notices use.
    Statement insert(m_db,
                     "INSERT OR REPLACE INTO notices (id, type, start_at, end_at, extra) VALUES (?, ?, 0, 0, ?)");
    insert.bind(id).bind(type).bind(extra);
    return insert.run();
}

Value GameServerStore::noticeIds() {
    Value ids = Value::array();
    Statement rows(m_db, "SELECT id FROM notices ORDER BY rowid");
    while (rows.step()) ids.push(rows.text(0));
    return ids;
}

// The answer follows the order of the table, not of `ids`. Unknown ids are skipped, and an id
// asked for twice is answered once because the wanted ids form a set.
Value GameServerStore::notices(const Value& ids) {
    std::set<std::string> wanted;
    // Value lists count from 1, hence the loop's bounds.
    for (size_t i = 1; i <= ids.length(); ++i) wanted.insert(ids.get(static_cast<double>(i)).asString());
    Value list = Value::array();
    Statement rows(m_db, "SELECT id, type, start_at, end_at, extra FROM notices ORDER BY rowid");
    while (rows.step()) {
        if (!wanted.count(rows.text(0))) continue;
        list.push(rows.record({{"id", Kind::Text}, {"type", Kind::Text}, {"start_at", Kind::Integer},
                               {"end_at", Kind::Integer}, {"extra", Kind::Text}}));
    }
    return list;
}

Value GameServerStore::featureState(const std::string& uid, const std::string& name) {
    Statement row(m_db, "SELECT value FROM feature_state WHERE uid = ? AND name = ?");
    row.bind(uid).bind(name);
    return row.step() ? row.json(0) : Value();
}

// Overwrites the whole value under the name, so a change to one member has to start from what
// featureState returned.
bool GameServerStore::setFeatureState(const std::string& uid, const std::string& name, const Value& value) {
    Statement upsert(m_db,
                     "INSERT INTO feature_state (uid, name, value) VALUES (?, ?, ?) "
                     "ON CONFLICT (uid, name) DO UPDATE SET value = excluded.value");
    upsert.bind(uid).bind(name).bind(value.toJsonText());
    return upsert.run();
}

std::vector<Value> GameServerStore::featureStates(const std::string& name) {
    std::vector<Value> rows;
    Statement row(m_db, "SELECT uid, value FROM feature_state WHERE name = ? ORDER BY uid");
    row.bind(name);
    while (row.step()) rows.push_back(row.record({{"uid", Kind::Text}, {"value", Kind::Json}}));
    return rows;
}

// The digest is part of the key, so the same stamp with a different digest counts as another
// action and finds no earlier answer.
std::optional<Value> GameServerStore::appliedAnswer(const std::string& uuid, const std::string& actionKey,
                                                   const std::string& digest) {
    Statement row(m_db, "SELECT answer FROM applied_actions WHERE uuid = ? AND action_key = ? AND digest = ?");
    row.bind(uuid).bind(actionKey).bind(digest);
    if (!row.step()) return std::nullopt;
    return row.json(0);
}

// A plain INSERT on purpose of the key: a second record for the same uuid, stamp and digest is
// refused and the first answer stands. It belongs in the same transaction as the action's own
// changes; committed apart, a failure between the two could let a retry apply the action twice.
bool GameServerStore::recordApplied(const std::string& uuid, const std::string& actionKey, const std::string& digest,
                                    const Value& answer) {
    Statement insert(m_db, "INSERT INTO applied_actions (uuid, action_key, digest, answer) VALUES (?, ?, ?, ?)");
    return insert.bind(uuid).bind(actionKey).bind(digest).bind(answer.toJsonText()).run();
}

// Goes from the zone's uid back to the uuid through the users row, so it gives "" once deleteUser
// has removed the player, even though the account remains.
std::string GameServerStore::uuidOfUser(const std::string& uid) {
    Statement row(m_db, "SELECT uuid FROM users WHERE uid = ?");
    row.bind(uid);
    return row.step() ? row.text(0) : "";
}

}  // namespace devserver
