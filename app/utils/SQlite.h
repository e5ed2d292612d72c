// The local SQL store: building and task records in the SQLite database
// "user.db" of the writable folder. Every statement is prepared with bound
// values (ids and texts never become part of the SQL), runs one step and is
// finalised; the table names are fixed here.
//
// Operations are called on the class and work on the current game's
// connection (Game::sqlStore()), which the game closes when it ends; initDB()
// opens the database (again when the writable folder changed) and closeDB()
// closes it. Writes return
// false (logged) when the statement fails; updates and deletes also when no
// row has the id.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace app {

struct BuildRecord {
    std::string id;
    nlohmann::json avatar;               // stored as its JSON text
    int64_t cur_avatar = 0;
    int64_t is_building = 0;             // 1 while building, 0 when finished
    std::optional<std::string> build_stime;
    bool operator==(const BuildRecord&) const = default;
};

struct TaskRecord {
    std::string id;
    int64_t progress = 0;
    int64_t finished = 0;                // 0 or 1
    int64_t received = 0;                // 0 or 1
    int64_t new_task = 1;                // 1 new, 0 seen
    std::string task_stime = "0";        // start time in seconds, as text
    int64_t is_doing = 0;                // 0 or 1
    bool operator==(const TaskRecord&) const = default;
};

/// The connection one game holds; closed when it goes.
struct SqlConnection {
    SqlConnection() = default;
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    sqlite3* handle = nullptr;
    std::string path;
    std::function<int64_t()> clock;  // beginDoTask's source; empty for the game's clock
};

class SQlite {
public:
    static constexpr const char* DB_FILE = "user.db";

    /// Opens the database in the writable folder and creates both tables when
    /// missing; columns a table has beyond the expected ones go to the debug log.
    /// False (logged) when the database cannot be opened.
    static bool initDB();
    static void closeDB();
    /// The epoch-seconds source of beginDoTask; nullptr restores the game's clock (utils::now()).
    static void setTimeSource(std::function<int64_t()> epochSeconds);

    // Builds
    static bool createBuild(const std::string& id, const nlohmann::json& avatar, int64_t curAvatar, int64_t isBuilding,
                            const std::string& startTime);
    static bool finishBuild(const std::string& id);
    static bool updateAvatars(const std::string& id, const nlohmann::json& avatar);
    static bool updateCurrentAvatars(const std::string& id, int64_t n);
    [[nodiscard]] static std::optional<BuildRecord> searchBuildByID(const std::string& id);
    [[nodiscard]] static std::map<std::string, BuildRecord> getAllBuilds();
    static bool deleteBuildByID(const std::string& id);

    // Tasks
    static bool insertTask(const std::string& id);
    /// Inserts `record` with progress 0 (its own progress is ignored).
    static bool insertTaskWithData(const TaskRecord& record);
    static bool updateTaskProgress(const std::string& id, int64_t n);
    static bool updateTaskIsDoing(const std::string& id, int64_t flag);
    static bool finishedTask(const std::string& id);
    static bool receivedTask(const std::string& id);
    static bool updateTaskNew(const std::string& id);
    /// Sets task_stime to the current time in seconds (as text) and is_doing to 1.
    static bool beginDoTask(const std::string& id);
    [[nodiscard]] static std::optional<TaskRecord> searchTaskByID(const std::string& id);
    [[nodiscard]] static std::map<std::string, TaskRecord> getAllTasks();
    static bool deleteTaskByID(const std::string& id);

    static bool deleteAll();
    /// Every row of both tables to the debug log.
    static void dump();
    /// The rows of the named tables ("builds", "tasks") to the debug log; other names are refused.
    static void db_print_tables(const std::vector<std::string>& tables);

private:
    static sqlite3* db();
};

}  // namespace app
