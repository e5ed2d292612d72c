/*
 * Reads the task definitions and the per-level counts from two JSON files and works out which
 * tasks are open, done or finished. The constructor loads the files; the server requests later
 * fill in the completed master tasks, through the host's hooks, and the daily lists, which the
 * book stores itself. sortTable() walks the task chains to find the open tasks and can itself
 * trigger the daily request, so Achieve(), which relies on it, is more than a plain query.
 * Balances are recomputed from levels and completed tasks on each call, not stored.
 */
#include "app/config/taskUtils.h"

#include <algorithm>
#include <deque>
#include <set>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/config/config.h"
#include "app/seams/GameServer.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"

namespace app {

namespace {

using Ordered = nlohmann::ordered_json;

std::optional<Ordered> readJson(const std::string& file) {
    auto text = engine::FileUtils::getInstance()->getStringFromFile(file);
    if (!text) {
        engine::logError("task book: '", file, "' not found");
        return std::nullopt;
    }
    // Text that does not parse becomes a null value, so it ends in the same error as valid JSON of
    // another type. The ordered type keeps the file's key order, which dailyAchieve() depends on
    // when it takes the first count.
    auto json = engine::parseJsonWithin<Ordered>(*text).value_or(Ordered());
    if (!json.is_object()) {
        engine::logError("task book: '", file, "' is not a JSON object");
        return std::nullopt;
    }
    return json;
}

// Brings ids to one spelling, so 20001 and "20001" both become "20001" and can be compared as
// text.
std::string idText(const Ordered& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    return value.dump();
}

// Server replies use the plain JSON type; converting them here makes their ids follow the same
// rule as those of the task file.
std::string idText(const nlohmann::json& value) { return idText(Ordered(value)); }

TaskCounts counts(const Ordered& value) {
    TaskCounts result;
    if (!value.is_object()) return result;
    // Keeps the order of the object and leaves out a kind whose count jsonInt() does not accept.
    for (const auto& [kind, count] : value.items())
        if (auto n = engine::jsonInt(count)) result.emplace_back(kind, *n);
    return result;
}

// The list is positional: consumed counts, needed counts, reward, next ids. A shorter list leaves
// the remaining fields at their defaults, and a value that is no list gives a task with nothing
// but its id.
TaskDef taskFrom(const std::string& id, const Ordered& list) {
    TaskDef task;
    task.id = id;
    if (!list.is_array()) return task;
    if (list.size() > 0) task.consumed = counts(list[0]);
    if (list.size() > 1) task.needed = counts(list[1]);
    if (list.size() > 2) task.reward = engine::Value::fromJson(list[2]);
    if (list.size() > 3 && list[3].is_array())
        for (const auto& next : list[3]) task.next.push_back(idText(next));
    return task;
}

// Ids are numbers written as text: compare them as numbers when they are.
bool idLess(const std::string& a, const std::string& b) {
    auto isNumber = [](const std::string& s) {
        // The unsigned char parameter matters: std::isdigit is undefined for the negative values a
        // plain char can have.
        return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    // Among numbers without leading zeros the shorter is the smaller, so "9" sorts before "10",
    // which plain text order would reverse. Comparing lengths also avoids overflow on long ids.
    if (isNumber(a) && isNumber(b) && a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// Anything but an array, including the null that memberOf() gives for a missing member, becomes an
// empty list.
std::vector<std::string> idList(const nlohmann::json& value) {
    std::vector<std::string> ids;
    if (value.is_array())
        for (const auto& id : value) ids.push_back(idText(id));
    return ids;
}

std::map<std::string, std::vector<std::string>> groupLists(const nlohmann::json& value) {
    std::map<std::string, std::vector<std::string>> groups;
    if (value.is_object())
        for (const auto& [group, ids] : value.items()) groups[group] = idList(ids);
    return groups;
}

// A member of a server reply, null when the reply is no object or lacks it
// (json::value() would throw on a reply of another shape).
nlohmann::json memberOf(const nlohmann::json& reply, const char* key) {
    // Returning null for a non-object allows nested lookups: a missing "taskList" gives null, and
    // asking that for "dailyList" gives null again.
    if (!reply.is_object()) return nullptr;
    auto it = reply.find(key);
    return it == reply.end() ? nullptr : *it;
}

// The book's callers only learn that a request failed.
ServerReply failureOnly(std::function<void()> fail) {
    // Drops the server's error value and tolerates an empty callback, so callers may pass nullptr.
    return [fail = std::move(fail)](const engine::Value&) {
        if (fail) fail();
    };
}

}  // namespace

TaskBook::TaskBook(TaskPlayer player, const std::string& taskFile, const std::string& hatchlingFile)
    : m_host(std::move(player)) {
    // A file that cannot be read has already been logged by readJson() and leaves its part of the
    // book empty; the other file is still loaded.
    if (auto json = readJson(taskFile)) {
        // contains() comes first because operator[] on a non-const object would insert a null
        // member under a missing key.
        if (json->contains("task") && (*json)["task"].is_object())
            for (const auto& [id, list] : (*json)["task"].items()) m_tasks[id] = taskFrom(id, list);
        if (json->contains("dailyQuest") && (*json)["dailyQuest"].is_object())
            for (const auto& [group, tasks] : (*json)["dailyQuest"].items())
                if (tasks.is_object())
                    for (const auto& [id, list] : tasks.items()) {
                        TaskDef task = taskFrom(id, list);
                        // The group tells daily tasks from master tasks later on: Achieve() skips
                        // tasks that have one.
                        task.group = group;
                        m_daily[group][id] = task;
                    }
    }
    if (auto json = readJson(hatchlingFile)) {
        for (const auto& [level, kinds] : json->items()) {
            try {
                // std::stoi throws for text that does not start with a number and for a value out
                // of range; the catch drops that row and lets the rest load.
                const int number = std::stoi(level);
                for (const auto& [kind, count] : counts(kinds)) m_hatchlings[number][kind] = count;
            } catch (const std::exception&) {
                engine::logError("task book: '", hatchlingFile, "' has the row '", level, "', not a level");
            }
        }
    }
}

std::string TaskBook::getSpriteNameById(const std::string& id) {
    const auto& images = REWARD_IMG_ARR();
    auto it = images.find(id);
    return it == images.end() ? "" : "#" + it->second.name + ".png";
}

std::string TaskBook::getIconByKind(const std::string& kind) {
    static const std::map<std::string, std::string> icons = {
        {"1", "#mission_3.png"},        {"2", "#mission_1.png"},         {"30001", "#mission_red_bird.png"},
        {"10011", "#mission_7.png"},    {"10012", "#mission_8.png"},     {"10013", "#mission_5.png"},
        {"10014", "#mission_bird.png"}, {"1001", "#mission_4.png"},      {"10016", "#mission_6.png"},
        {"10050", "#mission_pig.png"},  {"1281", "#item_4.png"},         {"1282", "#item_6.png"},
        {"1283", "#item_5.png"},        {"1284", "#item_2.png"},         {"1285", "#item_3.png"},
        {"gold", "#item_1.png"},        {"silver", "#item_7.png"},
    };
    auto it = icons.find(kind);
    return it == icons.end() ? "" : it->second;
}

// Adds up the counts of levels 1 to the player's top level. With 2 of a kind at level 1, 3 at
// level 3 and 4 at level 5, a top level of 3 gives 5. Without a topLevel hook the top is 0 and the
// result is empty.
std::map<std::string, int> TaskBook::gettotalNum() const {
    std::map<std::string, int> totals;
    const int top = m_host.topLevel ? m_host.topLevel() : 0;
    for (const auto& [level, kinds] : m_hatchlings) {
        if (level < 1 || level > top) continue;
        for (const auto& [kind, count] : kinds) totals[kind] += count;
    }
    return totals;
}

// What is left of the totals after the completed master tasks took their consumed counts: a total
// of 5 and a completed task consuming 2 leave 3. Completed ids that the task file does not know
// are passed over.
std::map<std::string, int> TaskBook::getCurrentNum() const {
    auto current = gettotalNum();
    const auto completed = m_host.getMasterCompleted ? m_host.getMasterCompleted() : std::vector<std::string>{};
    for (const auto& id : completed) {
        auto it = m_tasks.find(id);
        if (it == m_tasks.end()) continue;
        for (const auto& [kind, count] : it->second.consumed) current[kind] -= count;
    }
    return current;
}

// Returns without calling either callback when there is no server. On success the completed list
// is passed to the host before `ok` runs, so `ok` can already work with the new list.
void TaskBook::getMasterTaskList(std::function<void()> ok, std::function<void()> fail) {
    auto* server = Game::current().gameServer();
    if (!server) return;
    server->sendTaskCommand("task/masterList", engine::Value::table(),
                            [this, alive = m_alive.handle(), ok = std::move(ok)](const engine::Value& result) {
                                // The reply may arrive after the book is destroyed; the handle is
                                // tested before `this` is touched.
                                if (alive.expired()) return;
                                const nlohmann::json reply = result.toJson();
                                if (m_host.setMasterCompleted)
                                    m_host.setMasterCompleted(idList(memberOf(reply, "masterList")));
                                if (ok) ok();
                            },
                            failureOnly(std::move(fail)));
}

void TaskBook::getServerDailyList(int n, std::function<void()> ok, std::function<void()> fail) {
    auto* server = Game::current().gameServer();
    // A count of zero or less sends nothing and calls neither callback, which lets sortTable()
    // pass a difference without checking its sign.
    if (n <= 0 || !server) return;
    engine::Value args = engine::Value::table();
    args.set("n", n);
    server->sendTaskCommand("task/questList", args,
                   [this, alive = m_alive.handle(), ok = std::move(ok)](const engine::Value& result) {
                       if (alive.expired()) return;
                       const nlohmann::json reply = result.toJson();
                       const auto taskList = memberOf(reply, "taskList");
                       m_dailyList = groupLists(memberOf(taskList, "dailyList"));
                       m_dailyFinished = groupLists(memberOf(taskList, "dailyFinished"));
                       // The two lists above are replaced by assignment, but these counts are
                       // written kind by kind, so old kinds must be cleared first.
                       m_dailyEliminated.clear();
                       const auto eliminated = memberOf(reply, "dailyEliminatedList");
                       if (eliminated.is_object())
                           for (const auto& [kind, count] : eliminated.items())
                               if (auto n = engine::jsonInt(count)) m_dailyEliminated[kind] = *n;
                       // Set for any successful reply, even one whose lists came out empty, so
                       // sortTable() does not ask again.
                       m_haveDailyList = true;
                       if (ok) ok();
                   },
                   failureOnly(std::move(fail)));
}

std::vector<TaskDef> TaskBook::sortTable(std::vector<TaskMark>& marks) {
    const auto completedList = m_host.getMasterCompleted ? m_host.getMasterCompleted() : std::vector<std::string>{};
    const std::set<std::string> completed(completedList.begin(), completedList.end());

    // Starting points of the task chains. Branches met on the way are added at the back, so they
    // are walked after the heads already waiting.
    std::deque<std::string> heads = {"10000", "20001", "20002", "20003"};
    std::vector<std::string> open;
    std::set<std::string> seen;
    while (!heads.empty()) {
        std::string id = heads.front();
        heads.pop_front();
        while (true) {
            // "daily" is a marker within a next list, not a task: reaching it means that the chain
            // before it is complete and daily tasks may begin.
            if (id == "daily") {
                m_dailyStarted = true;
                break;
            }
            // "0" ends a chain. The `seen` set lists a task once when two chains lead to it and
            // stops a chain that loops back on itself.
            if (id == "0" || !seen.insert(id).second) break;
            auto it = m_tasks.find(id);
            if (it == m_tasks.end()) break;
            // The first task not yet completed is the open one of its chain; nothing behind it is
            // looked at.
            if (!completed.count(id)) {
                open.push_back(id);
                break;
            }
            const auto& next = it->second.next;
            if (next.empty()) break;  // an empty next list drops the chain
            // A completed task with next ids A, B and C continues with A here and queues B and C
            // as chains of their own.
            for (size_t i = 1; i < next.size(); ++i) heads.push_back(next[i]);
            id = next.front();
        }
    }

    std::vector<std::string> rest;
    for (const auto& id : open) {
        auto mark = std::find_if(marks.begin(), marks.end(), [&](const TaskMark& m) { return m.id == id; });
        // The flag is set in the caller's own list, so it outlives this call.
        if (mark != marks.end())
            mark->flag = true;
        else
            rest.push_back(id);
    }
    std::sort(rest.begin(), rest.end(), idLess);

    // Daily tasks fill up to five: with three master tasks open, two are requested, and with five
    // or more getServerDailyList() sends nothing. If the reply arrives after this call returns,
    // its tasks first appear in a later call.
    if (m_dailyStarted && !m_haveDailyList)
        getServerDailyList(5 - static_cast<int>(open.size()), nullptr, nullptr);

    std::vector<TaskDef> sorted;
    // A flag may remain from an earlier call although the task has been completed since, so
    // membership in `open` is tested again. Marked tasks keep the order of `marks` and come before
    // the rest. at() cannot throw, as `open` holds only ids found in m_tasks.
    for (const auto& mark : marks)
        if (mark.flag && std::find(open.begin(), open.end(), mark.id) != open.end()) sorted.push_back(m_tasks.at(mark.id));
    for (const auto& id : rest) sorted.push_back(m_tasks.at(id));
    for (auto& daily : getDailyTask()) sorted.push_back(std::move(daily));
    return sorted;
}

// Resolves the server's ids to definitions, leaving out those finished in the same group. An id
// the task file lacks is logged and skipped, so the result can be shorter than the server's list.
std::vector<TaskDef> TaskBook::getDailyTask() const {
    std::vector<TaskDef> tasks;
    for (const auto& [group, ids] : m_dailyList) {
        const auto finished = m_dailyFinished.find(group);
        for (const auto& id : ids) {
            if (finished != m_dailyFinished.end() &&
                std::find(finished->second.begin(), finished->second.end(), id) != finished->second.end())
                continue;
            auto groupTasks = m_daily.find(group);
            if (groupTasks == m_daily.end() || !groupTasks->second.count(id)) {
                engine::logWarning("task book: daily task ", id, " of group ", group, " is not in the task file");
                continue;
            }
            tasks.push_back(groupTasks->second.at(id));
        }
    }
    std::sort(tasks.begin(), tasks.end(), [](const TaskDef& a, const TaskDef& b) { return idLess(a.id, b.id); });
    return tasks;
}

// Looks through all groups first, so repeated calls leave a single entry. Once the id is listed
// under its group, getDailyTask() drops the task.
void TaskBook::addDailyFinished(const std::string& id, const std::string& group) {
    for (const auto& [g, ids] : m_dailyFinished)
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
    m_dailyFinished[group].push_back(id);
}

// Kinds "2" and "10000" are read from the host, so completed tasks never reduce them; the rest
// come from the balance of getCurrentNum(). A missing hook or kind counts as 0.
int TaskBook::have(const std::map<std::string, int>& current, const std::string& kind) const {
    if (kind == "2") return m_host.topLevel ? m_host.topLevel() : 0;
    if (kind == "10000") return m_host.firstLoginSign ? m_host.firstLoginSign() : 0;
    auto it = current.find(kind);
    return it == current.end() ? 0 : it->second;
}

TaskBook::Achievement TaskBook::Achieve() {
    // With no marks, sortTable() returns the master tasks in id order.
    std::vector<TaskMark> noMarks;
    Achievement result;
    const auto current = getCurrentNum();
    for (const auto& task : sortTable(noMarks)) {
        if (!task.group.empty()) continue;  // master tasks only
        bool done = true;
        // Each needed count must be reached, and a task that needs nothing counts as done. Kinds
        // are tested one by one against the same balance; nothing is deducted between tasks.
        for (const auto& [kind, count] : task.needed) done = done && have(current, kind) >= count;
        result.done[task.id] = done;
        result.sorted.push_back(task);
    }
    return result;
}

std::map<std::string, DailyProgress> TaskBook::dailyAchieve() const {
    std::map<std::string, DailyProgress> progress;
    for (const auto& task : getDailyTask()) {
        // Progress follows the first consumed kind alone; a task without one gets no entry in the
        // result.
        if (task.consumed.empty()) continue;
        const auto& [kind, need] = task.consumed.front();
        auto it = m_dailyEliminated.find(kind);
        const int had = it == m_dailyEliminated.end() ? 0 : it->second;
        // The text is capped at the goal: with 20 needed, 25 shows "20/20" and 5 shows "5/20" with
        // a fraction of 0.25.
        const int shown = std::min(had, need);
        DailyProgress p;
        p.done = had >= need;
        p.text = std::to_string(shown) + "/" + std::to_string(need);
        // A need of zero or less counts as full, which avoids dividing by zero.
        p.fraction = need > 0 ? std::min(1.0, static_cast<double>(had) / need) : 1.0;
        progress[task.id] = p;
    }
    return progress;
}

std::vector<TaskDef> TaskBook::finalSort(const std::vector<TaskDef>& list, const std::map<std::string, bool>& done,
                                         const std::map<std::string, DailyProgress>& daily) {
    std::vector<TaskDef> sorted = list;
    // Moves tasks done in either map to the front and keeps the order within both parts: A, B, C,
    // D with B and D done becomes B, D, A, C. A task in neither map counts as not done.
    std::stable_partition(sorted.begin(), sorted.end(), [&](const TaskDef& task) {
        auto d = done.find(task.id);
        if (d != done.end() && d->second) return true;
        auto p = daily.find(task.id);
        return p != daily.end() && p->second.done;
    });
    return sorted;
}

}  // namespace app
