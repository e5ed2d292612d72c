/*
 * Stores the cloud backend's accounts, orders, credits, points and update record as SQLite rows.
 * Each operation builds its own Statement, binds the values in the order of the placeholders and
 * runs or steps it; nothing is cached between calls. Uniqueness, such as one credit per order, is
 * enforced by the keys of the tables. Whether an order may change its state is not checked here
 * but by the callers.
 */
#include "devserver/CloudStore.h"

#include <algorithm>

#include "devserver/SqlStatement.h"
#include "velk/RandomUtils.h"

namespace devserver {

using engine::Value;

namespace {

// IF NOT EXISTS keeps the data of an existing database, but it also means that a column added here
// does not reach a table already made. open_id has no default, so unbound accounts hold NULL,
// which UNIQUE allows many times; an empty text default would clash at the second account. The
// CHECK limits cloud_update to a single row.
constexpr const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS cloud_accounts (uuid TEXT PRIMARY KEY, customer_id INTEGER UNIQUE, device_id TEXT,
    token TEXT UNIQUE, open_id TEXT UNIQUE, username TEXT DEFAULT '', third_ico TEXT DEFAULT '', created INTEGER);
CREATE TABLE IF NOT EXISTS cloud_orders (purchase_id TEXT PRIMARY KEY, uuid TEXT, provider TEXT, store_id TEXT,
    product_id TEXT, s_type TEXT, description TEXT, state INTEGER, store_order_id TEXT DEFAULT '', created INTEGER);
CREATE TABLE IF NOT EXISTS cloud_credits (purchase_id TEXT PRIMARY KEY, uid TEXT, created INTEGER);
CREATE TABLE IF NOT EXISTS cloud_points (board TEXT, account_id TEXT, points REAL, PRIMARY KEY (board, account_id));
CREATE TABLE IF NOT EXISTS cloud_update (id INTEGER PRIMARY KEY CHECK (id = 1), tag TEXT, contain TEXT);
)sql";

constexpr int64_t FIRST_CUSTOMER_ID = 100001;
// oneAccount reads these columns by position, so both must change together. IFNULL turns an
// unbound open id into the empty text that CloudAccount promises, and the trailing space lets a
// WHERE clause follow.
constexpr const char* ACCOUNT_COLUMNS =
    "SELECT uuid, customer_id, token, IFNULL(open_id, ''), username, third_ico FROM cloud_accounts ";

// Expects a statement with its values bound and reads the first row only. That is enough because
// the look-ups filter on the primary key or a UNIQUE column.
std::optional<CloudAccount> oneAccount(Statement& row) {
    if (!row.step()) return std::nullopt;
    return CloudAccount{row.text(0), row.integer(1), row.text(2), row.text(3), row.text(4), row.text(5)};
}

// Column 0 must be the account id and column 1 the points. Rows keep the order of the query.
Value pointsOf(Statement& row) {
    Value list = Value::array();
    while (row.step()) {
        Value entry = Value::table();
        entry.set("accountId", row.text(0));
        entry.set("points", row.number(1));
        list.push(std::move(entry));
    }
    return list;
}

}  // namespace

CloudStore::CloudStore(sqlite3* db) : m_db(db) { execSql(m_db, SCHEMA); }

std::optional<CloudAccount> CloudStore::addAccount(const std::string& deviceId, int64_t now) {
    int64_t customerId = FIRST_CUSTOMER_ID;
    {
        // MAX gives a row even for an empty table, holding NULL, so the comparison is what makes
        // the first id 100001. With 100007 as the highest id, the next is 100008.
        Statement row(m_db, "SELECT MAX(customer_id) FROM cloud_accounts");
        if (row.step() && row.integer(0) >= FIRST_CUSTOMER_ID) customerId = row.integer(0) + 1;
    }
    // The token alone identifies an account to CloudBackend::answer, so it has to come from an
    // unpredictable source.
    CloudAccount account{velk::RandomUtils::unpredictableHex(32), customerId,
                         velk::RandomUtils::unpredictableHex(48), "", "", ""};
    Statement insert(m_db,
                     "INSERT INTO cloud_accounts (uuid, customer_id, device_id, token, created) VALUES (?, ?, ?, ?, ?)");
    // A clash with a UNIQUE column makes the insert fail, and the caller then gets nothing instead
    // of an account that was not stored.
    if (!insert.bind(account.uuid).bind(customerId).bind(deviceId).bind(account.token).bind(now).run())
        return std::nullopt;
    return account;
}

std::optional<CloudAccount> CloudStore::accountByToken(const std::string& token) {
    if (token.empty()) return std::nullopt;
    Statement row(m_db, (std::string(ACCOUNT_COLUMNS) + "WHERE token = ?").c_str());
    row.bind(token);
    return oneAccount(row);
}

std::optional<CloudAccount> CloudStore::accountByUuid(const std::string& uuid) {
    Statement row(m_db, (std::string(ACCOUNT_COLUMNS) + "WHERE uuid = ?").c_str());
    row.bind(uuid);
    return oneAccount(row);
}

std::optional<CloudAccount> CloudStore::accountByOpenId(const std::string& openId) {
    // An unbound account shows its open id as empty text; passing that back must find nobody.
    if (openId.empty()) return std::nullopt;
    Statement row(m_db, (std::string(ACCOUNT_COLUMNS) + "WHERE open_id = ?").c_str());
    row.bind(openId);
    return oneAccount(row);
}

// UNIQUE makes this fail when another account holds the open id. CloudBackend looks for that case
// beforehand so that it can answer with a code of its own.
bool CloudStore::bindOpenId(const std::string& uuid, const std::string& openId) {
    return Statement(m_db, "UPDATE cloud_accounts SET open_id = ? WHERE uuid = ?").bind(openId).bind(uuid).run();
}

bool CloudStore::setUsername(const std::string& uuid, const std::string& name) {
    return Statement(m_db, "UPDATE cloud_accounts SET username = ? WHERE uuid = ?").bind(name).bind(uuid).run();
}

bool CloudStore::setThirdIco(const std::string& uuid, const std::string& url) {
    return Statement(m_db, "UPDATE cloud_accounts SET third_ico = ? WHERE uuid = ?").bind(url).bind(uuid).run();
}

std::optional<std::string> CloudStore::addOrder(const std::string& uuid, const Value& product, int64_t now) {
    std::string purchaseId = "P" + velk::RandomUtils::unpredictableHex(24);
    Statement insert(m_db,
                     "INSERT INTO cloud_orders (purchase_id, uuid, provider, store_id, product_id, s_type, description, "
                     "state, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(purchaseId).bind(uuid);
    // The fields follow the column list of the insert: "id" lands in product_id, "sType" in s_type
    // and "desc" in description. Reordering one side alone would store values in the wrong
    // columns.
    for (const char* field : {"provider", "store_id", "id", "sType", "desc"}) insert.bind(product.get(field).asString());
    if (!insert.bind(static_cast<int64_t>(CloudOrder::State::Created)).bind(now).run()) return std::nullopt;
    return purchaseId;
}

std::optional<CloudOrder> CloudStore::order(const std::string& purchaseId) {
    Statement row(m_db, "SELECT purchase_id, uuid, product_id, state, store_order_id FROM cloud_orders "
                        "WHERE purchase_id = ?");
    row.bind(purchaseId);
    if (!row.step()) return std::nullopt;
    // The state is stored as the enum's number: Created 0, Cancelled 1, Verified 2, Used 3.
    // Reordering the enum would change the meaning of rows already stored.
    return CloudOrder{row.text(0), row.text(1), row.text(2), static_cast<CloudOrder::State>(row.integer(3)),
                      row.text(4)};
}

bool CloudStore::setOrderState(const std::string& purchaseId, CloudOrder::State state,
                               const std::string& storeOrderId) {
    // storeOrderId is bound twice, once for the test and once as the new value. When it is empty
    // the column keeps its content, so markUsed does not erase the id recorded at verification.
    Statement update(m_db, "UPDATE cloud_orders SET state = ?, store_order_id = CASE WHEN ? = '' THEN "
                           "store_order_id ELSE ? END WHERE purchase_id = ?");
    return update.bind(static_cast<int64_t>(state)).bind(storeOrderId).bind(storeOrderId).bind(purchaseId).run();
}

std::vector<std::string> CloudStore::unusedOrders(const std::string& uuid) {
    // rowid settles the order of purchases with the same creation time.
    Statement row(m_db, "SELECT purchase_id FROM cloud_orders WHERE uuid = ? AND state = ? ORDER BY created, rowid");
    row.bind(uuid).bind(static_cast<int64_t>(CloudOrder::State::Verified));
    std::vector<std::string> ids;
    while (row.step()) ids.push_back(row.text(0));
    return ids;
}

bool CloudStore::isCredited(const std::string& purchaseId) {
    Statement row(m_db, "SELECT 1 FROM cloud_credits WHERE purchase_id = ?");
    row.bind(purchaseId);
    return row.step();
}

// purchase_id is the primary key, so a second credit of the same order fails here even if
// isCredited was not asked.
bool CloudStore::addCredit(const std::string& purchaseId, const std::string& uid, int64_t now) {
    return Statement(m_db, "INSERT INTO cloud_credits (purchase_id, uid, created) VALUES (?, ?, ?)")
        .bind(purchaseId)
        .bind(uid)
        .bind(now)
        .run();
}

bool CloudStore::setPoints(const std::string& board, const std::string& accountId, double points) {
    // The new value replaces the old one even when it is lower; no best score is kept.
    return Statement(m_db, "INSERT OR REPLACE INTO cloud_points (board, account_id, points) VALUES (?, ?, ?)")
        .bind(board)
        .bind(accountId)
        .bind(points)
        .run();
}

Value CloudStore::points(const std::string& board, const std::vector<std::string>& accountIds) {
    Value list = Value::array();
    // One look-up per id keeps every value bound; the lists are short (the caller caps them).
    std::vector<std::pair<double, std::string>> found;
    // An id listed twice gives two entries, and one without points on the board gives none.
    for (const std::string& id : accountIds) {
        Statement row(m_db, "SELECT points FROM cloud_points WHERE board = ? AND account_id = ?");
        row.bind(board).bind(id);
        if (row.step()) found.emplace_back(row.number(0), id);
    }
    // Being stable, the sort leaves equal points in the order of the request: a 5, b 9, c 5
    // becomes b, a, c.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [points, id] : found) {
        Value entry = Value::table();
        entry.set("accountId", id);
        entry.set("points", points);
        list.push(std::move(entry));
    }
    return list;
}

Value CloudStore::topOfBoard(const std::string& board, int64_t offset, int64_t count) {
    Statement row(m_db, "SELECT account_id, points FROM cloud_points WHERE board = ? ORDER BY points DESC, "
                        "account_id LIMIT ? OFFSET ?");
    // count is bound before offset because LIMIT stands before OFFSET in the statement. Offset 20
    // with count 10 gives places 21 to 30. Ordering equal points by account id keeps pages from
    // overlapping while the points do not change.
    row.bind(board).bind(count).bind(offset);
    return pointsOf(row);
}

Value CloudStore::updateRecord() {
    Value record = Value::table();
    // The defaults are set first, so a reader finds both members even when no row exists.
    record.set("tag", "");
    record.set("contain", Value::array());
    Statement row(m_db, "SELECT tag, contain FROM cloud_update WHERE id = 1");
    if (row.step()) {
        record.set("tag", row.text(0));
        Value contain = row.json(1);
        // Stored text that does not read as a table leaves the empty list in place.
        if (contain.isTable()) record.set("contain", std::move(contain));
    }
    return record;
}

// The fixed id 1 makes each call replace the previous record. contain is written as JSON text,
// which updateRecord parses again.
bool CloudStore::setUpdateRecord(const std::string& tag, const Value& contain) {
    return Statement(m_db, "INSERT OR REPLACE INTO cloud_update (id, tag, contain) VALUES (1, ?, ?)")
        .bind(tag)
        .bind(contain.toJsonText())
        .run();
}

}  // namespace devserver
