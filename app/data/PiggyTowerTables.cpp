/*
 * Turns the tower's two JSON texts into typed tables, refusing a bad text whole but dropping bad
 * entries one at a time. A load method gets the text through readFile and hands it to its parser,
 * which has readBounded check the limits and the root before it walks the members. Numbers,
 * whether JSON numbers or text keys, pass through wholeNumber, so one range rule covers both
 * files. Nothing is kept between calls; the reason for a refusal travels back in the error string,
 * which the load methods log.
 */
#include "app/data/PiggyTowerTables.h"

#include <cmath>

#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"

namespace app {

using engine::Value;

namespace {

// 2^31 - 1, the largest 32-bit int, so the casts of chest ids and floors to int cannot overflow.
constexpr double MAX_WHOLE = 2147483647.0;
constexpr const char* CHEST_PREFIX = "1000";

// Checks the size before reading, so an oversized file is never loaded into memory. The error
// pointer may be null; the result is then the only sign of failure.
std::optional<std::string> readFile(const std::string& path, std::string* error) {
    auto* files = engine::FileUtils::getInstance();
    const long size = files->getFileSize(path);
    // Must come before the cast below: a negative size turned into size_t would be huge and be
    // reported as too large instead of missing.
    if (size < 0) {
        if (error) *error = "missing";
        return std::nullopt;
    }
    if (static_cast<size_t>(size) > PiggyTowerTables::MAX_BYTES) {
        if (error) *error = "larger than " + std::to_string(PiggyTowerTables::MAX_BYTES) + " bytes";
        return std::nullopt;
    }
    auto text = files->getStringFromFile(path);
    if (!text && error) *error = "unreadable";
    return text;
}

// Keeps the good rewards and drops the bad ones, so the result may be empty without the entry that
// owns it being refused.
TowerRewards readRewards(const Value& v, const std::string& where) {
    TowerRewards out;
    if (!v.isTable()) {
        engine::logWarning("tower task file: ", where, ": rewards are not an object");
        return out;
    }
    for (const auto& [key, count] : v.textMembers()) {
        // The id is only checked here; the text itself is stored, so "1279" stays "1279".
        auto id = PiggyTowerTables::wholeNumber(Value(key), 1);
        auto n = PiggyTowerTables::wholeNumber(count, 1);
        if (!id || !n) {
            engine::logWarning("tower task file: ", where, ": reward ", key, " skipped");
            continue;
        }
        out.push_back({key, *n});
    }
    // A JSON list arrives as number-keyed members, which the loop above does not see. One warning
    // is enough for the whole list, hence the break.
    for (const auto& member : v.numberMembers()) {
        (void)member;
        engine::logWarning("tower task file: ", where, ": a reward list in place of an object is skipped");
        break;
    }
    return out;
}

// Builds one chest, or logs the first broken rule and returns nothing. Key "10003" has the prefix
// "1000" and the number 3, and the id kept is the whole 10003.
std::optional<TowerChestDef> readChest(const std::string& key, const Value& v, const std::string& group) {
    const std::string where = "chest " + group + "/" + key;
    auto bad = [&](const char* why) {
        engine::logWarning("tower task file: ", where, " skipped: ", why);
        return std::nullopt;
    };
    if (key.size() <= 4 || key.compare(0, 4, CHEST_PREFIX) != 0) return bad("its id is not 1000 + a number");
    auto number = PiggyTowerTables::wholeNumber(Value(key.substr(4)), 1);
    auto id = PiggyTowerTables::wholeNumber(Value(key), 1);
    // A leading zero is refused as well: "100001" would otherwise pass as number 1 with id 100001,
    // a second spelling of chest 1.
    if (!number || !id || key[4] == '0') return bad("its id is not 1000 + a number");
    // Both counts must be 3, so a list that carries a further named member is refused too.
    // Positions start at 1.
    if (!v.isTable() || v.length() != 3 || v.size() != 3) return bad("not a list of three");
    const Value& condition = v.get(1.0);
    if (!condition.isTable() || condition.size() != 1 || !condition.numberMembers().empty())
        return bad("the condition has not exactly one member");
    TowerChestDef chest;
    chest.id = static_cast<int>(*id);
    // front() has an element because the check above left exactly one member and ruled out number
    // keys.
    const auto& [kind, value] = condition.textMembers().front();
    if (kind == "level") chest.kind = TowerChestDef::Kind::Level;
    else if (kind == "star") chest.kind = TowerChestDef::Kind::Star;
    else if (kind == "rank") chest.kind = TowerChestDef::Kind::Rank;
    else return bad("the condition is none of level, star, rank");
    auto n = PiggyTowerTables::wholeNumber(value, 1);
    if (!n) return bad("the condition's value is no positive whole number");
    chest.value = *n;
    // Bad rewards do not reject the chest; it then simply holds fewer or none.
    chest.rewards = readRewards(v.get(2.0), where);
    const Value& desc = v.get(3.0);
    // A text is taken as it is; a number must be whole and may be 0, and is stored as its text.
    if (desc.isString()) chest.desc = desc.asString();
    else if (auto d = PiggyTowerTables::wholeNumber(desc, 0)) chest.desc = Value::numberToText(*d);
    else return bad("no description index");
    return chest;
}

}  // namespace

// Accepts numbers and numeric texts from min up to MAX_WHOLE, both included; other kinds of value
// give nothing. With min 1, "3" gives 3, while 0, 2.5 and 2147483648 are refused.
std::optional<double> PiggyTowerTables::wholeNumber(const Value& v, double min) {
    if (!v.isNumber() && !v.isString()) return std::nullopt;
    auto n = v.toNumber();
    if (!n || !std::isfinite(*n) || std::floor(*n) != *n || *n < min || *n > MAX_WHOLE) return std::nullopt;
    return n;
}

std::optional<Value> PiggyTowerTables::readBounded(std::string_view text, std::string* error) {
    engine::JsonLimits limits;
    limits.maxBytes = MAX_BYTES;
    limits.maxDepth = MAX_DEPTH;
    // The ordered JSON type keeps members as the file lists them; the plain one would sort the
    // keys, and the file order of rewards, floor boxes and rank bounds would be lost.
    auto json = engine::parseJsonWithin<nlohmann::ordered_json>(text, error, limits);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        if (error) *error = "not an object";
        return std::nullopt;
    }
    return Value::fromJson(*json);
}

// An empty object gives an empty list, which differs from the nothing returned for a refused text.
std::optional<TowerChecklist> PiggyTowerTables::parseChecklist(std::string_view text, std::string* error) {
    auto root = readBounded(text, error);
    if (!root) return std::nullopt;
    TowerChecklist list;
    for (const auto& [season, entry] : root->textMembers()) {
        if (!entry.isTable()) {
            engine::logWarning("tower checklist: season ", season, " skipped: not an object");
            continue;
        }
        TowerRequirement requirement;
        bool ok = true;
        for (const char* member : {"level", "star"}) {
            const Value& v = entry.get(member);
            // An absent member stays unset, meaning no such requirement.
            if (v.isNil()) continue;
            auto n = wholeNumber(v, 0);
            if (!n) ok = false;
            (std::string(member) == "level" ? requirement.level : requirement.star) = n;
        }
        // The whole season goes, since a bad value leaves its member unset and the season would
        // otherwise look as if it had no such requirement.
        if (!ok) {
            engine::logWarning("tower checklist: season ", season, " skipped: level and star must be whole and >= 0");
            continue;
        }
        list.emplace_back(season, requirement);
    }
    return list;
}

// Only a refused root gives nothing; a broken section or entry is logged and the rest of the table
// still returns. floorCount limits the levelBox keys.
std::optional<TowerTaskTable> PiggyTowerTables::parseTaskTable(std::string_view text, int floorCount,
                                                               std::string* error) {
    auto root = readBounded(text, error);
    if (!root) return std::nullopt;
    TowerTaskTable table;
    const Value& chest = root->get("chest");
    if (chest.isTable()) {
        // Set before the groups are read, so it stays true even when each of them is skipped.
        table.hasChest = true;
        for (const auto& [group, chests] : chest.textMembers()) {
            TowerChestGroup g{group, {}};
            if (!chests.isTable()) {
                engine::logWarning("tower task file: chest group ", group, " skipped: not an object");
                continue;
            }
            for (const auto& [key, v] : chests.textMembers())
                if (auto def = readChest(key, v, group)) g.chests.push_back(std::move(*def));
            // A group is kept even if none of its chests passed, so its list may be empty.
            table.groups.push_back(std::move(g));
        }
    } else if (!chest.isNil()) {
        engine::logWarning("tower task file: chest is not an object");
    }
    for (const auto& [key, rewards] : root->get("levelBox").textMembers()) {
        auto floor = wholeNumber(Value(key), 1);
        // With a floorCount of 30, keys "1" to "30" pass and "31" is skipped.
        if (!floor || *floor > floorCount) {
            engine::logWarning("tower task file: levelBox ", key, " skipped: no floor of the tower");
            continue;
        }
        table.levelBox.emplace_back(static_cast<int>(*floor), readRewards(rewards, "levelBox " + key));
    }
    for (const auto& [key, rewards] : root->get("rank").textMembers()) {
        auto bound = wholeNumber(Value(key), 1);
        if (!bound) {
            engine::logWarning("tower task file: rank ", key, " skipped: no positive whole bound");
            continue;
        }
        table.rank.emplace_back(*bound, readRewards(rewards, "rank " + key));
    }
    if (!root->get("allRewrad").isNil()) table.allRewrad = readRewards(root->get("allRewrad"), "allRewrad");
    bool normal = false;
    for (const auto& g : table.groups) normal = normal || g.name == "normal";
    // Only a warning: the table is returned without that group, so a lookup by name must allow for
    // its absence.
    if (table.hasChest && !normal) engine::logWarning("tower task file: no chest group \"normal\"");
    return table;
}

std::optional<TowerChecklist> PiggyTowerTables::loadChecklist(const std::string& path) {
    std::string error;
    auto text = readFile(path, &error);
    // The parser runs only when there is a text, so error still holds the reading failure when
    // there is none.
    std::optional<TowerChecklist> list = text ? parseChecklist(*text, &error) : std::nullopt;
    if (!list) engine::logWarning("tower checklist ", path, ": ", error, "; no season meets the entry requirement");
    return list;
}

std::optional<TowerTaskTable> PiggyTowerTables::loadTaskTable(int floorCount, const std::string& path) {
    std::string error;
    auto text = readFile(path, &error);
    std::optional<TowerTaskTable> table = text ? parseTaskTable(*text, floorCount, &error) : std::nullopt;
    if (!table) engine::logWarning("tower task file ", path, ": ", error, "; no chests, boxes or rank rewards");
    return table;
}

// The inverse of readRewards for the entries it kept; ids go in as text keys, not as numbers.
Value PiggyTowerTables::rewardsValue(const TowerRewards& rewards) {
    Value v = Value::table();
    for (const auto& item : rewards) v.set(item.id, item.num);
    return v;
}

}  // namespace app
