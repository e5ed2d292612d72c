/*
 * Fills the current game's string table and label offset table from JSON modules and answers
 * lookups from them. A table has two ways in: the load functions clear it first and then skip bad
 * entries, while the reload functions build and check a complete new table before a replace
 * function moves it in. The module name is set after the contents, so an empty name means that the
 * last load failed. Text lookups go through the native service, whose current key later picks the
 * offset row.
 */
#include "app/language/Language.h"

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "velk/VelkDevice.h"
#include "engine/io/JsonLimits.h"

namespace app {

namespace {

LanguageState& state() { return Game::current().language(); }

// A value of another type counts as 0, because get<float>() would throw on a string or a list.
float number(const nlohmann::json& value) { return value.is_number() ? value.get<float>() : 0.f; }

}  // namespace

// The extension is added after the loop, so its own dot is not turned into a slash: "a.b-c" gives
// "a/b-c.json".
std::string Language::modulePath(const std::string& moduleName) {
    std::string path = moduleName;
    for (char& c : path)
        if (c == '.') c = '/';
    return path + ".json";
}

std::optional<nlohmann::json> Language::readModuleJson(const std::string& moduleName, std::string& why) {
    const std::string path = modulePath(moduleName);
    auto text = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (!text) {
        why = "file " + path + " not found";
        return std::nullopt;
    }
    // Text that does not parse becomes a null value here, so broken syntax and a top-level list
    // both end at the same check with the same reason.
    auto json = engine::parseJsonWithin(*text).value_or(nlohmann::json());
    if (!json.is_object()) {
        why = path + " is not a JSON object";
        return std::nullopt;
    }
    return json;
}

bool Language::loadStringTable(const std::string& moduleName) {
    auto& tables = state();
    // Cleared before the read, so that keys the new module lacks cannot go on answering with the
    // former module's texts.
    tables.strings.clear();
    tables.stringModule.clear();
    std::string why;
    auto json = readModuleJson(moduleName, why);
    if (!json) {
        engine::logError("string table '", moduleName, "': ", why);
        return false;
    }
    for (const auto& [key, value] : json->items()) {
        if (value.is_string())
            tables.strings[key] = value.get<std::string>();
        else
            engine::logWarning("string table '", moduleName, "': text of '", key, "' is not a string; skipped");
    }
    tables.stringModule = moduleName;
    return true;
}

bool Language::loadPosOffsetTable(const std::string& moduleName) {
    auto& offsets = state().offsets;
    offsets.clear();
    state().offsetModule.clear();
    std::string why;
    auto json = readModuleJson(moduleName, why);
    if (!json) {
        engine::logError("label offset table '", moduleName, "': ", why);
        return false;
    }
    // key -> [ {"size": n, "pos": [x, y]}, ... ]; only the first row is read.
    for (const auto& [key, rows] : json->items()) {
        // The order of the tests matters: rows[0] may be read only once the value is known to be a
        // list with something in it.
        if (!rows.is_array() || rows.empty() || !rows[0].is_object()) {
            engine::logWarning("label offset table '", moduleName, "': '", key, "' has no row; skipped");
            continue;
        }
        const auto& row = rows[0];
        PosOffset offset;
        // Asked for as JSON and not as a float, so that number() can turn a wrong type into 0;
        // value() with a float default would throw on a string.
        offset.size = number(row.value("size", nlohmann::json(0)));
        // A list of any other length leaves the position at its default, while [3, "x"] gives (3,
        // 0).
        if (const auto pos = row.value("pos", nlohmann::json::array()); pos.is_array() && pos.size() == 2)
            offset.pos = engine::Vec2(number(pos[0]), number(pos[1]));
        offsets[key] = offset;
    }
    state().offsetModule = moduleName;
    return true;
}

std::optional<Language::StringTable> Language::stringTableFromJson(const nlohmann::json& json, std::string& why) {
    if (!json.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    StringTable table;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            why = "the text of '" + key + "' is not a string";
            return std::nullopt;
        }
        table[key] = value.get<std::string>();
    }
    return table;
}

std::optional<Language::PosOffsetTable> Language::posOffsetTableFromJson(const nlohmann::json& json,
                                                                         std::string& why) {
    if (!json.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    PosOffsetTable table;
    for (const auto& [key, rows] : json.items()) {
        const bool hasRow = rows.is_array() && !rows.empty() && rows[0].is_object();
        // The reference has to bind to something, so without a row it falls back to the whole
        // value; size and pos are then end iterators, and !hasRow below stops the test before
        // either is read.
        const auto& row = hasRow ? rows[0] : rows;
        const auto size = hasRow ? row.find("size") : row.end();
        const auto pos = hasRow ? row.find("pos") : row.end();
        // Each test guards the next: an iterator is compared with end() before it is followed, and
        // the length is checked before the elements. [{"size": 2, "pos": [1]}] fails at the
        // length.
        if (!hasRow || size == row.end() || !size->is_number() || pos == row.end() || !pos->is_array() ||
            pos->size() != 2 || !(*pos)[0].is_number() || !(*pos)[1].is_number()) {
            why = "'" + key + "' has no row of a size and a position";
            return std::nullopt;
        }
        table[key] = PosOffset{size->get<float>(), engine::Vec2((*pos)[0].get<float>(), (*pos)[1].get<float>())};
    }
    return table;
}

bool Language::reloadStringTable(const std::string& moduleName) {
    std::string why;
    auto json = readModuleJson(moduleName, why);
    std::optional<StringTable> table;
    // The reader and the checker write to the same `why`, so the one log line below covers a
    // missing file as well as a bad entry.
    if (json) table = stringTableFromJson(*json, why);
    if (!table) {
        engine::logError("string table '", moduleName, "': ", why, "; the table in force stays");
        return false;
    }
    replaceStringTable(moduleName, std::move(*table));
    return true;
}

bool Language::reloadPosOffsetTable(const std::string& moduleName) {
    std::string why;
    auto json = readModuleJson(moduleName, why);
    std::optional<PosOffsetTable> table;
    if (json) table = posOffsetTableFromJson(*json, why);
    if (!table) {
        engine::logError("label offset table '", moduleName, "': ", why, "; the table in force stays");
        return false;
    }
    replacePosOffsetTable(moduleName, std::move(*table));
    return true;
}

// The table comes by value and is moved in, so a caller that is done with its own should pass it
// with std::move. Contents and name change together.
void Language::replaceStringTable(const std::string& moduleName, StringTable table) {
    state().strings = std::move(table);
    state().stringModule = moduleName;
}

void Language::replacePosOffsetTable(const std::string& moduleName, PosOffsetTable table) {
    state().offsets = std::move(table);
    state().offsetModule = moduleName;
}

const std::string& Language::loadedPosOffsetModule() { return state().offsetModule; }

const Language::PosOffsetTable& Language::posOffsetTable() { return state().offsets; }

std::string Language::getLocalString(const std::string& key) {
    // Always ask the native side: it records the key that labels read their offset row by.
    return wrapNativeText(key, velk::VelkDevice::getNativeLocalString(key, true));
}

std::string Language::wrapNativeText(const std::string& key, const std::string& nativeText) {
    // currentIfAlive() and not state(), which needs a current game: this wrapper can be called
    // when there is none.
    Game* game = Game::currentIfAlive();
    if (!game) return nativeText;
    const auto& strings = game->language().strings;
    if (auto it = strings.find(key); it != strings.end()) return it->second;
    return nativeText;
}

// This refers to the live table, not a copy: a load or replace changes it under the caller and
// invalidates iterators into it. The same holds for posOffsetTable().
const std::map<std::string, std::string>& Language::strings() { return state().strings; }

const std::string& Language::loadedStringModule() { return state().stringModule; }

std::optional<Language::PosOffset> Language::findPosOffset(const std::string& key) {
    const auto& offsets = state().offsets;
    if (auto it = offsets.find(key); it != offsets.end()) return it->second;
    return std::nullopt;
}

// Call this straight after the lookup it belongs to: after looking up "a" and then "b", it gives
// the row of "b".
std::optional<Language::PosOffset> Language::currentPosOffset() {
    return findPosOffset(velk::VelkDevice::getCurLanguageKey());
}

}  // namespace app
