/*
 * Turns a decoded level file into a record the game can change, and writes that record back as
 * JSON. init keeps the file image in m_file and lays normalised goals, difficulty and flags over
 * the table in m_record. Later edits go to m_record alone, and toJson compares the two to choose
 * between the file's own spelling and the record's value. Whole-number checks go through wholeInt,
 * so a malformed id or count is passed over instead of being cast.
 */
#include "app/LevelData.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/io/JsonLimits.h"
#include "engine/Log.h"

namespace app {

using engine::Value;

namespace {

/// A whole number that an int holds, from a number or a numeric text.
std::optional<int> wholeInt(const Value& value) {
    // The finite and range tests come before the cast, because casting a double that an int cannot
    // hold is undefined. The text "12" gives 12; 2.5 gives nothing.
    const auto n = value.toNumber();
    if (!n || !std::isfinite(*n) || *n != std::floor(*n)) return std::nullopt;
    if (*n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*n);
}

/// The keys of a table's number members, in order: what to walk while changing them.
std::vector<double> numberKeys(const Value& table) {
    // The keys are copied out first, so the callers can change members without walking the table
    // they change.
    std::vector<double> keys;
    for (const auto& [key, member] : table.numberMembers()) keys.push_back(key);
    return keys;
}

}  // namespace

LevelData::TargetTable LevelData::parseTargetTable(const nlohmann::ordered_json& table) {
    TargetTable ids;
    if (!table.is_object()) return ids;
    for (const auto& [key, shown] : table.items()) {
        const auto from = wholeInt(Value(key));
        const auto to = wholeInt(Value::fromJson(shown));
        if (from && to) ids[*from] = *to;
        else engine::logWarning("LevelData: the target table's entry \"", key, "\" is not an id and an id; ignored");
    }
    return ids;
}

bool LevelData::isSet(const Value& flag) {
    if (flag.isBool()) return flag.asBool();
    const auto n = flag.toNumber();
    return n && *n != 0;
}

std::vector<LevelData::Target> LevelData::combineTargets(const Value& fileTargets, const TargetTable& targetTable) {
    std::vector<Target> goals;
    int64_t coconuts = 0;
    for (const auto& [index, entry] : fileTargets.numberMembers()) {
        // Both tests are needed: size counts the members and length the array part, so a pair with
        // an extra named member fails too.
        if (!entry.isTable() || entry.size() != 2 || entry.length() != 2) continue;  // not an id, count pair
        const auto id = wholeInt(entry.get(1.0));
        const auto count = wholeInt(entry.get(2.0));
        if (!id || !count) continue;
        if (*count < 0) {
            engine::logError("LevelData: the target ", *id, " has a negative count (", *count, "); ignored");
            continue;
        }
        // Mapping comes before the coconut test, so an id that the table maps into the coconut
        // range is summed as well. Counts of 3 for 10541 and 4 for 10546 end as the single goal
        // {10540, 7}, placed last whatever their place in the file.
        const auto mapped = targetTable.find(*id);
        const int shown = mapped != targetTable.end() ? mapped->second : *id;
        if (shown >= COCONUT_FIRST && shown <= COCONUT_LAST) coconuts += *count;
        else goals.push_back({shown, *count});
    }
    if (coconuts > 0) goals.push_back({COCONUT_FIRST, coconuts});
    return goals;
}

bool LevelData::init(const nlohmann::ordered_json& file, const TargetTable& targetTable) {
    // Cleared before the check, so a failed init leaves nothing of an earlier level behind.
    m_file.reset();
    m_record = Value::table();
    if (!file.is_object() || file.empty()) return false;

    auto image = std::make_shared<File>();
    image->json = file;
    image->value = Value::fromJson(file);
    m_record = image->value;
    m_file = std::move(image);

    // A copy, not a reference: "targets" is overwritten below, while "originTargets" must still
    // get the file's own list.
    const Value fileTargets = get("targets");
    Value goals = Value::array();
    for (const Target& goal : combineTargets(fileTargets, targetTable))
        goals.push(Value::list({goal.id, static_cast<double>(goal.count)}));
    m_record.set("targets", std::move(goals));
    m_record.set("originTargets", fileTargets);

    const auto difficulty = get("difficulty").toNumber();
    // Missing, non-numeric and non-finite values all become the default 1, so difficulty() reads a
    // finite number after init.
    m_record.set("difficulty", difficulty && std::isfinite(*difficulty) ? *difficulty : DEFAULT_DIFFICULTY);
    m_record.set("banBoom", isSet(get("banBoom")));
    m_record.set("mapMode", wholeInt(get("mapMode")).value_or(0));
    // Starts at 0 whatever the file holds under this key.
    m_record.set("levelDiff", 0);
    return true;
}

LevelData LevelData::fromRecord(const Value& record) {
    LevelData data;
    if (record.isTable()) data.m_record = record;
    return data;
}

std::string LevelData::toJson() const {
    std::string out = "{";
    auto add = [&out](const std::string& key, const auto& json) {
        if (out.size() > 1) out += ',';
        out += engine::dumpJson(nlohmann::ordered_json(key));
        out += ':';
        out += engine::dumpJson(json);
    };
    // The file's members go first to keep their order. With {"step": 20, "difficulty": null}, step
    // is written as it was read, while difficulty, which init set to 1, is written from the
    // record.
    if (m_file) {
        for (const auto& [key, json] : m_file->json.items()) {
            const Value& own = m_record.get(key);
            if (!own.isNil() && own != m_file->value.get(key)) add(key, own.toOrderedJson());
            else add(key, json);
        }
    }
    // Skips keys the loop above has written, so no key appears twice.
    for (const auto& [key, value] : m_record.textMembers())
        if (!m_file || !m_file->json.contains(key)) add(key, value.toOrderedJson());
    out += '}';
    return out;
}

void LevelData::set(std::string_view key, Value value) { m_record.set(key, std::move(value)); }

std::vector<LevelData::Target> LevelData::targets() const {
    std::vector<Target> goals;
    for (const auto& [index, entry] : get("targets").numberMembers()) {
        const auto id = wholeInt(entry.get(1.0));
        const auto count = entry.get(2.0).toNumber();
        // The count is cut toward zero by the cast: 2.9 reads as 2. Ids are neither mapped nor
        // summed again here.
        if (id && count && std::isfinite(*count)) goals.push_back({*id, static_cast<int64_t>(*count)});
    }
    return goals;
}

void LevelData::replaceElement(std::string_view from, std::string_view to) {
    Value* layers = m_record.find("data");
    if (!layers) return;
    for (double l : numberKeys(*layers)) {
        Value* layer = layers->find(l);
        for (double r : numberKeys(*layer)) {
            Value* row = layer->find(r);
            for (double c : numberKeys(*row)) {
                Value* cell = row->find(c);
                // A number cell is matched by its text, and a replaced cell holds text from then
                // on.
                if ((cell->isString() || cell->isNumber()) && cell->asString() == from) *cell = Value(to);
            }
        }
    }
}

// Changes "targets" only; "originTargets" keeps the file's ids. A goal renamed to a coconut id is
// not merged with the others, since the summing happens in init.
void LevelData::replaceTarget(int from, int to) {
    Value* goals = m_record.find("targets");
    if (!goals) return;
    for (double i : numberKeys(*goals)) {
        Value* goal = goals->find(i);
        if (goal->isTable() && goal->get(1.0).looselyEquals(Value(from))) goal->set(1.0, to);
    }
}

}  // namespace app
