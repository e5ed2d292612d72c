/*
 * Reads two kinds of reward table from JSON, the daily quests with their chests and plain tables
 * of item counts, and keeps them for the current game. Both go through parseObject() and share the
 * same item checks. A parse either accepts the whole text or gives nothing and a reason, so a
 * half-read table never reaches a caller. The get() methods cache whatever the first read gave, an
 * empty table after a failure included.
 */
#include "app/garden/data/DailyQuestTable.h"

#include <cmath>

#include "app/Game.h"
#include "app/GameTables.h"
#include "engine/Log.h"
#include "engine/io/FileUtils.h"

namespace app {

using engine::Value;

namespace {

// The optional tells "not read yet" from "read and empty", so a failed file is neither read nor
// logged again on later calls.
struct QuestTableSlot {
    std::optional<DailyQuestTable> table;
};

// Keyed by file path. A std::map keeps its elements in place when others are added, so references
// handed out earlier by ItemRewardTable::get() stay valid.
struct RewardTablesSlot {
    std::map<std::string, ItemRewardTable> tables;
};

// An item id is one to nine decimal digits; a sign, a space or a tenth digit rejects it.
bool isItemId(const std::string& key) {
    if (key.empty() || key.size() > 9) return false;
    for (char c : key)
        if (c < '0' || c > '9') return false;
    return true;
}

// Accepts whole numbers from `least` to 1e9, both included. With `least` 1, the values 1 and 20
// pass while 0, 2.5 and infinity fail.
bool isWholeCount(const Value& v, double least) {
    if (!v.isNumber()) return false;
    const double n = v.asNumber();
    return std::isfinite(n) && n >= least && n <= 1e9 && std::floor(n) == n;
}

/// {item id: count} with positive whole counts, at most MAX_ITEMS of them.
bool isItemTable(const Value& v, size_t maxItems) {
    if (!v.isTable() || !v.numberMembers().empty() || v.textMembers().size() > maxItems) return false;
    for (const auto& [item, count] : v.textMembers())
        if (!isItemId(item) || !isWholeCount(count, 1)) return false;
    return true;
}

// The size is checked before parsing, so an oversized text costs no parse. A table with number
// members is refused as well, because the callers walk the text members only.
std::optional<Value> parseObject(const std::string& text, size_t maxBytes, std::string& error) {
    if (text.size() > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    auto parsed = Value::parseJson(text);
    if (!parsed || !parsed.value.isTable() || !parsed.value.numberMembers().empty()) {
        error = parsed ? "not a JSON object" : parsed.error;
        return std::nullopt;
    }
    return std::move(parsed.value);
}

// A group that is absent is fine and leaves `out` empty. On a bad row `out` may already hold
// earlier rows; parse() then drops the whole table, so they are not seen.
bool readQuests(const Value& json, const char* name, std::map<std::string, DailyQuestTable::Quest>& out,
                std::string& error) {
    const Value& group = json.get(name);
    if (group.isNil()) return true;
    if (!group.isTable() || !group.numberMembers().empty() || group.textMembers().size() > DailyQuestTable::MAX_ROWS) {
        error = std::string(name) + " is not a table of quests";
        return false;
    }
    for (const auto& [id, row] : group.textMembers()) {
        // A goal below 1 is refused, so code that divides progress by `times` never meets zero in
        // a parsed quest.
        if (!isItemId(id) || !isItemTable(row.get("quest_rewards"), DailyQuestTable::MAX_ITEMS) ||
            !isWholeCount(row.get("times"), 1)) {
            error = std::string(name) + "." + id + " is not a quest {quest_rewards, times}";
            return false;
        }
        out[id] = DailyQuestTable::Quest{row.get("quest_rewards"), row.get("times").asNumber()};
    }
    return true;
}

}  // namespace

const DailyQuestTable& DailyQuestTable::get() {
    auto& slot = Game::current().tables().get<QuestTableSlot>();
    if (!slot.table) slot.table = load();
    return *slot.table;
}

std::optional<DailyQuestTable> DailyQuestTable::parse(const std::string& text, std::string* error) {
    std::string reason;
    auto fail = [&]() -> std::optional<DailyQuestTable> {
        if (error) *error = reason;
        return std::nullopt;
    };
    auto json = parseObject(text, MAX_FILE_BYTES, reason);
    if (!json) return fail();
    DailyQuestTable table;
    // The second group is read only if the first succeeded, so `reason` describes the first
    // failure.
    if (!readQuests(*json, "quest", table.m_fixed, reason) || !readQuests(*json, "quest_random", table.m_random, reason))
        return fail();
    const Value& boxes = json->get("quest_box");
    if (!boxes.isNil()) {
        if (!boxes.isTable() || !boxes.numberMembers().empty() || boxes.textMembers().size() > MAX_ROWS) {
            reason = "quest_box is not a table of chests";
            return fail();
        }
        for (const auto& [id, row] : boxes.textMembers()) {
            // Unlike a quest's goal, a chest's need may be 0, which asks for no activity at all.
            if (!isItemId(id) || !isItemTable(row.get("quest_box_rewards"), MAX_ITEMS) ||
                !isWholeCount(row.get("active_value_needs"), 0)) {
                reason = "quest_box." + id + " is not a chest {active_value_needs, quest_box_rewards}";
                return fail();
            }
            table.m_boxes[id] = Box{row.get("quest_box_rewards"), row.get("active_value_needs").asNumber()};
        }
    }
    return table;
}

DailyQuestTable DailyQuestTable::load() {
    auto text = engine::FileUtils::getInstance()->getStringFromFile(FILE);
    if (!text) {
        engine::logError("DailyQuestTable: ", FILE, " is missing; no daily quest is listed");
        return {};
    }
    std::string error;
    auto table = parse(*text, &error);
    if (!table) {
        engine::logError("DailyQuestTable: ", FILE, " is malformed (", error, "); no daily quest is listed");
        return {};
    }
    return *table;
}

// Calls parse() without an error target, so the reason for a failure is dropped and nothing is
// logged.
std::optional<DailyQuestTable> DailyQuestTable::readFile() {
    auto text = engine::FileUtils::getInstance()->getStringFromFile(FILE);
    return text ? parse(*text) : std::nullopt;
}

// Writes all three groups, empty ones too, under the member names that parse() reads. Rows come
// out in the text order of their ids, since the maps sort them so: "10" before "2".
Value DailyQuestTable::toValue() const {
    auto quests = [](const std::map<std::string, Quest>& rows) {
        Value v = Value::table();
        for (const auto& [id, q] : rows) {
            Value row = Value::table();
            row.set("quest_rewards", q.rewards);
            row.set("times", q.times);
            v.set(id, std::move(row));
        }
        return v;
    };
    Value boxes = Value::table();
    for (const auto& [id, b] : m_boxes) {
        Value row = Value::table();
        row.set("active_value_needs", b.need);
        row.set("quest_box_rewards", b.rewards);
        boxes.set(id, std::move(row));
    }
    Value v = Value::table();
    v.set("quest", quests(m_fixed));
    v.set("quest_random", quests(m_random));
    v.set("quest_box", std::move(boxes));
    return v;
}

// The fixed quests are searched first, so an id present in both groups gives the fixed one. The
// pointer leads into this table and is good only as long as the table lives.
const DailyQuestTable::Quest* DailyQuestTable::quest(const std::string& id) const {
    if (auto it = m_fixed.find(id); it != m_fixed.end()) return &it->second;
    if (auto it = m_random.find(id); it != m_random.end()) return &it->second;
    return nullptr;
}

// Each path is read at most once per game. An unusable file is stored as an empty table, so later
// calls find it and return without another read or log line.
const ItemRewardTable& ItemRewardTable::get(const std::string& file) {
    auto& tables = Game::current().tables().get<RewardTablesSlot>().tables;
    if (auto it = tables.find(file); it != tables.end()) return it->second;
    ItemRewardTable table;
    auto text = engine::FileUtils::getInstance()->getStringFromFile(file);
    // Stands as the reason when there is no text at all; a failed parse() replaces it.
    std::string error = "missing";
    auto parsed = text ? parse(*text, &error) : std::nullopt;
    if (parsed) table = std::move(*parsed);
    else engine::logError("ItemRewardTable: ", file, " is unusable (", error, "); read as empty");
    return tables.emplace(file, std::move(table)).first->second;
}

// `reason` doubles as the failure flag: each check that fails fills it, and only an empty one lets
// the table through.
std::optional<ItemRewardTable> ItemRewardTable::parse(const std::string& text, std::string* error) {
    std::string reason;
    auto json = parseObject(text, MAX_FILE_BYTES, reason);
    if (json && json->textMembers().size() > MAX_ROWS) reason = "more than " + std::to_string(MAX_ROWS) + " rows";
    ItemRewardTable table;
    if (json && reason.empty()) {
        for (const auto& [id, items] : json->textMembers()) {
            // Row ids are free text of 1 to 64 characters, while the item ids inside a row must be
            // digits.
            if (id.empty() || id.size() > 64 || !isItemTable(items, DailyQuestTable::MAX_ITEMS)) {
                reason = id + " is not a table of item counts";
                break;
            }
            table.m_rows[id] = items;
        }
    }
    if (!reason.empty()) {
        if (error) *error = reason;
        return std::nullopt;
    }
    return table;
}

}  // namespace app
