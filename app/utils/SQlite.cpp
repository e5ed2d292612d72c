/*
 * Keeps builds and tasks in two SQLite tables, over one connection that belongs to the current
 * game. initDB comes first: it opens the file, creates the tables and converts an older builds
 * table. Queries go through Statement, which prepares, binds, steps and finalises; without an open
 * handle it logs and yields no rows. run and change reduce a write to a bool, while readBuild and
 * readTask turn rows into records by column position.
 */
#include "app/utils/SQlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "app/Game.h"
#include "app/utils/utils.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"
#include "engine/Utf8.h"

namespace app {

namespace {

using Param = std::variant<std::nullptr_t, int64_t, std::string>;

// Looked up on each call, so queries follow whichever game is current.
SqlConnection& connection() { return Game::current().sqlStore(); }

// These lists are what logExtraColumns compares with; a column added to a CREATE text but not here
// would be logged as extra.
const std::vector<std::string> BUILD_COLUMNS = {"id", "avatar", "cur_avatar", "is_building", "build_stime"};
const std::vector<std::string> TASK_COLUMNS = {"id", "progress", "finished", "received", "new_task", "task_stime", "is_doing"};

// Serves both a new database and the rebuild in migrateBuildStartTime. IF NOT EXISTS leaves an
// existing table as it is, so editing this text does not alter databases already made.
constexpr const char* CREATE_BUILDS =
    "CREATE TABLE IF NOT EXISTS builds (id VARCHAR(128) PRIMARY KEY, avatar VARCHAR(128) NOT NULL, "
    "cur_avatar INTEGER NOT NULL, is_building INTEGER NOT NULL, build_stime VARCHAR(50))";
constexpr const char* CREATE_TASKS =
    "CREATE TABLE IF NOT EXISTS tasks (id VARCHAR(128) PRIMARY KEY, progress INTEGER NOT NULL, "
    "finished INTEGER NOT NULL, received INTEGER NOT NULL, new_task INTEGER NOT NULL, task_stime VARCHAR(50), "
    "is_doing INTEGER NOT NULL)";

// One prepared statement, finalised when it goes out of scope.
class Statement {
public:
    // A failure leaves m_stmt null, which bind and step check. The column readers do not check it,
    // so they are for use after step has returned SQLITE_ROW.
    Statement(sqlite3* db, const char* sql) : m_db(db) {
        if (!db) {
            engine::logError("local store: the database is not open");
            return;
        }
        // SQLite compiles only the first statement of the text, so a series of statements needs
        // one Statement each.
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            engine::logError("local store: cannot prepare statement: ", sqlite3_errmsg(db));
            m_stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    // A copy would finalise the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool bind(const std::vector<Param>& params) {
        if (!m_stmt) return false;
        // Parameters count from 1, whereas result columns count from 0.
        int index = 1;
        for (const Param& p : params) {
            int rc = SQLITE_OK;
            if (std::holds_alternative<int64_t>(p))
                rc = sqlite3_bind_int64(m_stmt, index, std::get<int64_t>(p));
            else if (std::holds_alternative<std::string>(p)) {
                const auto& text = std::get<std::string>(p);
                // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not depend on
                // how long the parameter list lives.
                rc = sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            } else
                rc = sqlite3_bind_null(m_stmt, index);
            if (rc != SQLITE_OK) {
                engine::logError("local store: cannot bind value ", index, ": ", sqlite3_errmsg(m_db));
                return false;
            }
            ++index;
        }
        return true;
    }
    /// SQLITE_ROW, SQLITE_DONE or an error code (logged).
    int step() {
        // Nothing is logged here because the constructor has already reported the failure; row
        // loops simply end at once.
        if (!m_stmt) return SQLITE_MISUSE;
        int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) engine::logError("local store: ", sqlite3_errmsg(m_db));
        return rc;
    }
    [[nodiscard]] std::string text(int column) const {
        // The text is fetched before its length, because the fetch may convert the value and the
        // byte count refers to the converted form. NULL reads as "".
        const unsigned char* value = sqlite3_column_text(m_stmt, column);
        return value ? std::string(reinterpret_cast<const char*>(value), sqlite3_column_bytes(m_stmt, column)) : "";
    }
    [[nodiscard]] bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    [[nodiscard]] int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    [[nodiscard]] int columns() const { return sqlite3_column_count(m_stmt); }
    [[nodiscard]] std::string columnName(int column) const { return sqlite3_column_name(m_stmt, column); }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// Meant for statements that return no rows: a result row would count as failure.
bool run(const char* sql, const std::vector<Param>& params) {
    Statement statement(connection().handle, sql);
    if (!statement.bind(params)) return false;
    return statement.step() == SQLITE_DONE;
}

// An update or delete of one id: false when no row has that id.
bool change(const char* sql, const std::vector<Param>& params) {
    // sqlite3_changes reports the latest completed write, so it is read straight after run and
    // only when run succeeded. SQLite counts matched rows, so writing a value that was already
    // there still gives true.
    return run(sql, params) && sqlite3_changes(connection().handle) > 0;
}

void logExtraColumns(sqlite3* db, const char* pragma, const char* table, const std::vector<std::string>& expected) {
    Statement statement(db, pragma);
    while (statement.step() == SQLITE_ROW) {
        // In table_info rows, column 1 is the name and column 2 the declared type.
        const std::string name = statement.text(1);
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            engine::logDebug("local store: table ", table, " has the extra column ", name);
    }
}

// The indices follow the column order of SELECT_BUILDS, so the two have to change together.
BuildRecord readBuild(const Statement& s) {
    BuildRecord record;
    record.id = s.text(0);
    const std::string avatar = s.text(1);
    // An avatar that does not parse is kept as text, so one bad value does not cost the whole row.
    if (auto parsed = engine::parseJsonWithin(avatar)) {
        record.avatar = std::move(*parsed);
    } else {
        engine::logWarning("local store: build ", record.id, " has an avatar that is not JSON");
        record.avatar = engine::utf8::repaired(avatar);
    }
    record.cur_avatar = s.integer(2);
    record.is_building = s.integer(3);
    // NULL leaves the field unset, which keeps it apart from a stored "". The type is asked before
    // text(), since SQLite does not define it after a conversion.
    if (!s.isNull(4)) record.build_stime = s.text(4);
    return record;
}

TaskRecord readTask(const Statement& s) {
    TaskRecord record;
    record.id = s.text(0);
    record.progress = s.integer(1);
    record.finished = s.integer(2);
    record.received = s.integer(3);
    record.new_task = s.integer(4);
    // Unlike a build's start time, a NULL here becomes "".
    record.task_stime = s.text(5);
    record.is_doing = s.integer(6);
    return record;
}

// The searches append " WHERE id = ?" to these texts, so they have to end with the table name.
constexpr const char* SELECT_BUILDS = "SELECT id, avatar, cur_avatar, is_building, build_stime FROM builds";
constexpr const char* SELECT_TASKS = "SELECT id, progress, finished, received, new_task, task_stime, is_doing FROM tasks";

// Databases made before build_stime had text affinity declared it DATETIME, whose
// numeric affinity turns a start time such as "0100" into 100. The table is
// rebuilt once with the text column; rows keep what they hold.
bool migrateBuildStartTime(sqlite3* db) {
    bool numeric = false;
    {
        // The inner block finalises this query before the schema changes begin, so no statement on
        // builds is still open then.
        Statement columns(db, "PRAGMA table_info(builds)");
        while (columns.step() == SQLITE_ROW)
            if (columns.text(1) == "build_stime" && columns.text(2) == "DATETIME") numeric = true;
    }
    // New and already converted databases leave here, which makes the check cheap to repeat.
    if (!numeric) return true;
    // The rename frees the name builds; without it CREATE_BUILDS would find the table and do
    // nothing. The old table is dropped only after its rows are copied. A start time already
    // stored as the number 100 arrives as the text "100"; zeros lost earlier do not come back.
    const char* steps[] = {
        "BEGIN",
        "ALTER TABLE builds RENAME TO builds_before_text_stime",
        CREATE_BUILDS,
        "INSERT INTO builds (id, avatar, cur_avatar, is_building, build_stime) "
        "SELECT id, avatar, cur_avatar, is_building, build_stime FROM builds_before_text_stime",
        "DROP TABLE builds_before_text_stime",
        "COMMIT",
    };
    for (const char* step : steps) {
        if (!run(step, {})) {
            // Undoes the rename and any copied rows, so the old table stands again under its own
            // name.
            run("ROLLBACK", {});
            engine::logError("local store: could not give build_stime text affinity");
            return false;
        }
    }
    return true;
}

// Logs at debug level only; a NULL column shows as nothing after the equals sign.
void printRows(const char* sql, const char* table) {
    Statement statement(connection().handle, sql);
    engine::logDebug("local store: table ", table);
    while (statement.step() == SQLITE_ROW) {
        std::string line;
        for (int c = 0; c < statement.columns(); ++c)
            line += (c ? ", " : "") + statement.columnName(c) + " = " + statement.text(c);
        engine::logDebug("  ", line);
    }
}

}  // namespace

SqlConnection::~SqlConnection() {
    if (handle) sqlite3_close(handle);
}

// The handle stays owned by the SqlConnection and is null while nothing is open.
sqlite3* SQlite::db() { return connection().handle; }

bool SQlite::initDB() {
    SqlConnection& c = connection();
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + DB_FILE;
    // An open database at the same path is reused. If the writable path has changed, the old file
    // is closed before the new one is opened.
    if (c.handle && c.path == path) return true;
    closeDB();
    if (sqlite3_open(path.c_str(), &c.handle) != SQLITE_OK) {
        engine::logError("local store: cannot open '", path, "': ", c.handle ? sqlite3_errmsg(c.handle) : "no memory");
        // SQLite usually hands out a handle even when opening fails, so that the error can be
        // read, and it still has to be closed. Closing null does nothing.
        sqlite3_close(c.handle);
        c.handle = nullptr;
        return false;
    }
    c.path = path;
    // The table has to exist before the migration inspects its columns, and the first failure
    // stops the chain.
    if (!run(CREATE_BUILDS, {}) || !run(CREATE_TASKS, {}) || !migrateBuildStartTime(c.handle)) return false;
    logExtraColumns(c.handle, "PRAGMA table_info(builds)", "builds", BUILD_COLUMNS);
    logExtraColumns(c.handle, "PRAGMA table_info(tasks)", "tasks", TASK_COLUMNS);
    return true;
}

// Clearing the path along with the handle makes the next initDB open the file again. The clock is
// left alone, so a time source set earlier outlasts a reopening.
void SQlite::closeDB() {
    SqlConnection& c = connection();
    if (c.handle) sqlite3_close(c.handle);
    c.handle = nullptr;
    c.path.clear();
}

// Passing an empty function brings back the default clock, because beginDoTask tests for one.
void SQlite::setTimeSource(std::function<int64_t()> epochSeconds) { connection().clock = std::move(epochSeconds); }

// An id that already exists breaks the primary key: the insert fails, the error is logged and the
// old row stays.
bool SQlite::createBuild(const std::string& id, const nlohmann::json& avatar, int64_t curAvatar, int64_t isBuilding,
                         const std::string& startTime) {
    return run("INSERT INTO builds (id, avatar, cur_avatar, is_building, build_stime) VALUES (?, ?, ?, ?, ?)",
               {id, engine::dumpJson(avatar), curAvatar, isBuilding, startTime});
}

bool SQlite::finishBuild(const std::string& id) {
    return change("UPDATE builds SET is_building = 0 WHERE id = ?", {id});
}

// Replaces the whole stored avatar. Values are listed in the order of the question marks, so the
// id comes last.
bool SQlite::updateAvatars(const std::string& id, const nlohmann::json& avatar) {
    return change("UPDATE builds SET avatar = ? WHERE id = ?", {engine::dumpJson(avatar), id});
}

bool SQlite::updateCurrentAvatars(const std::string& id, int64_t n) {
    return change("UPDATE builds SET cur_avatar = ? WHERE id = ?", {n, id});
}

std::optional<BuildRecord> SQlite::searchBuildByID(const std::string& id) {
    // The temporary string lasts until the constructor has finished, which is enough because the
    // text is compiled there and not kept.
    Statement statement(db(), (std::string(SELECT_BUILDS) + " WHERE id = ?").c_str());
    if (!statement.bind({id}) || statement.step() != SQLITE_ROW) return std::nullopt;
    return readBuild(statement);
}

// Rows come out sorted by id, whatever order SQLite reads them in. A read error ends the loop and
// returns what was gathered so far.
std::map<std::string, BuildRecord> SQlite::getAllBuilds() {
    std::map<std::string, BuildRecord> rows;
    Statement statement(db(), SELECT_BUILDS);
    while (statement.step() == SQLITE_ROW) {
        BuildRecord record = readBuild(statement);
        rows[record.id] = record;
    }
    return rows;
}

bool SQlite::deleteBuildByID(const std::string& id) { return change("DELETE FROM builds WHERE id = ?", {id}); }

// A fresh task starts marked as new, with the text "0" as its start time.
bool SQlite::insertTask(const std::string& id) {
    return run("INSERT INTO tasks (id, progress, finished, received, new_task, task_stime, is_doing) "
               "VALUES (?, 0, 0, 0, 1, '0', 0)",
               {id});
}

bool SQlite::insertTaskWithData(const TaskRecord& r) {
    return run("INSERT INTO tasks (id, progress, finished, received, new_task, task_stime, is_doing) "
               "VALUES (?, 0, ?, ?, ?, ?, ?)",
               {r.id, r.finished, r.received, r.new_task, r.task_stime, r.is_doing});
}

// Stores n as the new value, not as an increment, and leaves the finished flag alone.
bool SQlite::updateTaskProgress(const std::string& id, int64_t n) {
    return change("UPDATE tasks SET progress = ? WHERE id = ?", {n, id});
}

bool SQlite::updateTaskIsDoing(const std::string& id, int64_t flag) {
    return change("UPDATE tasks SET is_doing = ? WHERE id = ?", {flag, id});
}

// Sets this one flag; is_doing and received keep their values.
bool SQlite::finishedTask(const std::string& id) { return change("UPDATE tasks SET finished = 1 WHERE id = ?", {id}); }

bool SQlite::receivedTask(const std::string& id) { return change("UPDATE tasks SET received = 1 WHERE id = ?", {id}); }

bool SQlite::updateTaskNew(const std::string& id) { return change("UPDATE tasks SET new_task = 0 WHERE id = ?", {id}); }

bool SQlite::beginDoTask(const std::string& id) {
    // A clock set through setTimeSource wins; otherwise the time is floored to whole seconds, so
    // 12.9 counts as 12.
    const auto& clock = connection().clock;
    // The game's one clock, so the stamp follows the virtual clock like every other time.
    const int64_t now = clock ? clock() : static_cast<int64_t>(std::floor(utils::now()));
    // The stamp is bound as text to suit the column, and one UPDATE sets it together with
    // is_doing, so neither changes without the other.
    return change("UPDATE tasks SET task_stime = ?, is_doing = 1 WHERE id = ?", {std::to_string(now), id});
}

std::optional<TaskRecord> SQlite::searchTaskByID(const std::string& id) {
    Statement statement(db(), (std::string(SELECT_TASKS) + " WHERE id = ?").c_str());
    if (!statement.bind({id}) || statement.step() != SQLITE_ROW) return std::nullopt;
    return readTask(statement);
}

std::map<std::string, TaskRecord> SQlite::getAllTasks() {
    std::map<std::string, TaskRecord> rows;
    Statement statement(db(), SELECT_TASKS);
    while (statement.step() == SQLITE_ROW) {
        TaskRecord record = readTask(statement);
        rows[record.id] = record;
    }
    return rows;
}

bool SQlite::deleteTaskByID(const std::string& id) { return change("DELETE FROM tasks WHERE id = ?", {id}); }

bool SQlite::deleteAll() {
    bool ok = true;
    // The loop walks a copy of the rows, so deleting does not disturb the reading. The delete
    // stands left of && so that it still runs after an earlier one has failed. Each delete commits
    // by itself, so a false result can leave the tables partly emptied.
    for (const auto& [id, build] : getAllBuilds()) ok = deleteBuildByID(id) && ok;
    for (const auto& [id, task] : getAllTasks()) ok = deleteTaskByID(id) && ok;
    return ok;
}

void SQlite::dump() { db_print_tables({"builds", "tasks"}); }

// Names only select one of two fixed queries and never become part of the SQL; an unknown name is
// logged and the rest still print.
void SQlite::db_print_tables(const std::vector<std::string>& tables) {
    for (const auto& table : tables) {
        if (table == "builds")
            printRows(SELECT_BUILDS, "builds");
        else if (table == "tasks")
            printRows(SELECT_TASKS, "tasks");
        else
            engine::logWarning("local store: no table '", table, "'");
    }
}

}  // namespace app
