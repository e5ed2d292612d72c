// The task book's model: master tasks in chains and server-given daily tasks,
// with progress counted from the hatchlings that levels drop. Nothing in the
// game opens the task book yet.
//
// Data: "json/task.json" ({"task": id -> [consumed, needed, reward, next ids],
// "dailyQuest": group -> daily id -> [needed, ...]}) and
// "json/task_hatchling.json" (level -> hatchling kind -> count), read on first use.
// The player's side (top level, completed master tasks, first-login flag) is
// handed in (TaskPlayer); the requests go to the game's GameServer seam, and a
// reply after the book is gone does nothing.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/utils/AliveToken.h"
#include "engine/Value.h"

namespace app {

/// Kind -> count, in file order.
using TaskCounts = std::vector<std::pair<std::string, int>>;

struct TaskDef {
    std::string id;
    TaskCounts consumed;             // element 1: what completing the task consumes
    TaskCounts needed;               // element 2: what it needs
    engine::Value reward;            // element 3, as given (item id -> count)
    std::vector<std::string> next;   // element 4: "0" ends a chain, "daily" starts the daily tasks
    std::string group;               // daily tasks only
    bool operator==(const TaskDef& o) const { return id == o.id && group == o.group; }
};

struct TaskMark {
    std::string id;
    bool flag = false;  // set by sortTable when the id is among the open master tasks
};

struct DailyProgress {
    bool done = false;
    std::string text;        // "have/need", have capped at need
    double fraction = 0.0;   // have / need, capped at 1
};

/// What the book reads and writes of the player.
struct TaskPlayer {
    std::function<int()> topLevel;
    std::function<std::vector<std::string>()> getMasterCompleted;
    std::function<void(const std::vector<std::string>&)> setMasterCompleted;
    std::function<int()> firstLoginSign;  // 1 or 0
};

class TaskBook {
public:
    static constexpr const char* TASK_FILE = "json/task.json";
    static constexpr const char* HATCHLING_FILE = "json/task_hatchling.json";

    explicit TaskBook(TaskPlayer player, const std::string& taskFile = TASK_FILE,
                      const std::string& hatchlingFile = HATCHLING_FILE);

    [[nodiscard]] const std::map<std::string, TaskDef>& getTask() const { return m_tasks; }
    /// group -> daily id -> task
    [[nodiscard]] const std::map<std::string, std::map<std::string, TaskDef>>& getTaskDaily() const { return m_daily; }

    /// Reward frame of an item id (text key), "" when none.
    [[nodiscard]] static std::string getSpriteNameById(const std::string& id);
    /// Icon frame of a task kind, "" when none.
    [[nodiscard]] static std::string getIconByKind(const std::string& kind);

    /// Hatchlings dropped by levels 1 to the top level, by kind.
    [[nodiscard]] std::map<std::string, int> gettotalNum() const;
    /// Those totals less what every completed master task consumed.
    [[nodiscard]] std::map<std::string, int> getCurrentNum() const;

    void getMasterTaskList(std::function<void()> ok, std::function<void()> fail);
    /// Asks for `n` daily tasks (nothing is sent for n <= 0).
    void getServerDailyList(int n, std::function<void()> ok, std::function<void()> fail);

    /// The open master tasks (the first uncompleted task of every chain), the
    /// marked ones first in the marks' order, the rest ascending; then the open
    /// daily tasks. Sets the flag of every mark found.
    std::vector<TaskDef> sortTable(std::vector<TaskMark>& marks);
    /// The held daily tasks less the finished ones, ascending.
    [[nodiscard]] std::vector<TaskDef> getDailyTask() const;
    void addDailyFinished(const std::string& id, const std::string& group);

    struct Achievement {
        std::map<std::string, bool> done;
        std::vector<TaskDef> sorted;
    };
    Achievement Achieve();
    [[nodiscard]] std::map<std::string, DailyProgress> dailyAchieve() const;

    [[nodiscard]] bool isRedDot() const { return m_redDot; }
    void setRedDot(bool flag) { m_redDot = flag; }
    /// Moves the entries that are done (or whose daily record is done) to the front, keeping order.
    [[nodiscard]] static std::vector<TaskDef> finalSort(const std::vector<TaskDef>& list,
                                                        const std::map<std::string, bool>& done,
                                                        const std::map<std::string, DailyProgress>& daily);

    [[nodiscard]] bool isDailyStarted() const { return m_dailyStarted; }

private:
    [[nodiscard]] int have(const std::map<std::string, int>& current, const std::string& kind) const;

    TaskPlayer m_host;
    AliveToken m_alive;  // replies check it
    std::map<std::string, TaskDef> m_tasks;
    std::map<std::string, std::map<std::string, TaskDef>> m_daily;
    std::map<int, std::map<std::string, int>> m_hatchlings;  // level -> kind -> count
    bool m_dailyStarted = false;
    std::map<std::string, std::vector<std::string>> m_dailyList;      // group -> ids
    std::map<std::string, int> m_dailyEliminated;                     // kind -> count
    std::map<std::string, std::vector<std::string>> m_dailyFinished;  // group -> ids
    bool m_haveDailyList = false;
    bool m_redDot = false;
};

}  // namespace app
