/*
 * Turns a level number into a decoded level record. init() picks the set and the mode,
 * getLevelFile() composes the path from them, and readLevelFile() decodes the file, with the
 * fallback set as second try. File reads go through readBounded() and readJson(), which return
 * nothing plus a reason, so that the caller decides whether a missing file is worth logging. Until
 * init() has run there is no set folder, and only the fallback set can supply a level. The default
 * set's descriptor is cached in this object, while the target table is cached in the game's
 * tables.
 */
#include "app/data/MapFactory.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "app/Game.h"
#include "app/GameTables.h"
#include "app/data/UserData.h"
#include "app/utils/utils.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"
#include "velk/RandomUtils.h"

namespace app {

using engine::Value;
using OrderedJson = nlohmann::ordered_json;

namespace {

// The optional tells "not read yet" from "read, but empty", so a bad target file is tried and
// logged a single time.
struct TargetTableSlot {
    std::optional<LevelData::TargetTable> table;  // read on first use
};

/// The file's text; nothing with the reason in `why`, which stays empty when the file is missing.
std::optional<std::string> readBounded(const std::string& name, std::string& why) {
    auto* files = engine::FileUtils::getInstance();
    why.clear();
    const long size = files->getFileSize(name);
    // A negative size means there is no such file. This must come before the cast below, which
    // would turn -1 into a huge size and report the wrong reason.
    if (size < 0) return std::nullopt;
    if (static_cast<size_t>(size) > MapFactory::MAX_FILE_BYTES) {
        why = "larger than 1 MiB";
        return std::nullopt;
    }
    auto text = files->getStringFromFile(name);
    // The size is tested again on the text itself, since that is what gets parsed, whatever size
    // was reported before the read.
    if (!text) {
        why = "it cannot be read";
    } else if (text->size() > MapFactory::MAX_FILE_BYTES) {
        why = "larger than 1 MiB";
    } else if (text->find_first_not_of(" \t\r\n") == std::string::npos) {
        why = "it is empty";
    } else {
        return text;
    }
    return std::nullopt;
}

/// The file decoded as JSON whose top value is of `kind`; nothing as readBounded.
std::optional<OrderedJson> readJson(const std::string& name, OrderedJson::value_t kind, std::string& why) {
    auto text = readBounded(name, why);
    if (!text) return std::nullopt;
    std::string error;
    // The depth limit matters as well as the size: a small file can still nest very deeply.
    auto json = engine::parseJsonWithin<OrderedJson>(*text, &error, {MapFactory::MAX_FILE_BYTES, MapFactory::MAX_FILE_DEPTH});
    if (!json) {
        why = "not JSON: " + error;
    } else if (json->type() != kind) {
        why = kind == OrderedJson::value_t::object ? "not an object" : "not an array";
    } else {
        return json;
    }
    return std::nullopt;
}

void logUnreadable(const std::string& name, const std::string& why) {
    engine::logError("MapFactory: ", name, " is unreadable (", why, ")");
}

/// A level count: a positive number or numeric text, else 1.
int countOf(const Value& value) {
    // Rejecting NaN and infinity and clamping at the top come before the cast, because converting
    // a double outside the range of int is undefined. So 12.7 gives 12, 0.5 gives 1 and 3e9 gives
    // 2147483647.
    const auto n = value.toNumber();
    if (!n || !std::isfinite(*n) || *n < 1) return 1;
    return *n >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(*n);
}

std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

MapFactory* MapFactory::getInstance() { return &Game::current().mapFactory(); }

MapFactory::MapFactory() {
    // The step through 64 bits keeps the low 32 bits of a time too large for uint32_t.
    velk::RandomUtils::getInstance()->setRandomSeedNum(static_cast<uint32_t>(static_cast<uint64_t>(utils::now())));
}

// Bytes are taken as unsigned so that those of non-ASCII UTF-8 letters count as 0x80 and above,
// not as negative values below 0x20. The leading-dot test also rules out "." and "..", so "../x"
// fails at once and "a/b" fails in the loop.
bool MapFactory::isPlainFolderName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name[0] == '.') return false;
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

std::optional<Value> MapFactory::readSet(const std::string& name) {
    const std::string file = name + "/" + SET_FILE;
    std::string why;
    auto json = readJson(file, OrderedJson::value_t::array, why);
    if (json) {
        // Only the first element of the array is used as the descriptor; later ones are ignored.
        if (json->empty() || !json->front().is_object()) {
            why = "its first element is not a set descriptor";
        } else {
            Value descriptor = Value::fromJson(json->front());
            // init() reads levels from the folder given by userName, not from `name`, so the
            // descriptor's own name needs the same check.
            const Value& userName = descriptor.get("userName");
            if (userName.isString() && isPlainFolderName(userName.asString())) return descriptor;
            why = "its userName is not a plain folder name";
        }
    } else if (why.empty()) {
        why = "it is missing";
    }
    logUnreadable(file, why);
    return std::nullopt;
}

std::optional<Value> MapFactory::getDefaultMap() {
    if (m_defaultMap) return m_defaultMap;
    std::string why;
    auto text = readBounded(NAME_MAP_FILE, why);
    if (!text) {
        logUnreadable(NAME_MAP_FILE, why.empty() ? "it is missing" : why);
        return std::nullopt;
    }
    if (text->size() <= NAME_MAP_HEADER) {
        engine::logError("MapFactory: ", NAME_MAP_FILE, " names no level set");
        return std::nullopt;
    }
    const std::string list = text->substr(NAME_MAP_HEADER);
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        const std::string name = trimmed(list.substr(start, end - start));
        // Advancing before the checks lets each `continue` below move on to the next name. For
        // "a,b" start goes 0, 2, 4, and 4 is past the size of 3, which ends the loop.
        start = end + 1;
        if (name.empty()) continue;
        if (!isPlainFolderName(name)) {
            engine::logError("MapFactory: ", NAME_MAP_FILE, " names \"", name, "\", not a plain folder name; skipped");
            continue;
        }
        auto descriptor = readSet(name);
        if (!descriptor) continue;
        const bool preferred = descriptor->get("userName").asString() == m_folderName;
        // Without a match for the preferred name the last readable set wins. With the list "a,b,c"
        // and the preference "b" the walk stops at b; with the preference "x" it ends with c.
        m_defaultMap = std::move(descriptor);
        if (preferred) break;
    }
    if (!m_defaultMap) engine::logError("MapFactory: no level set of ", NAME_MAP_FILE, " is readable");
    return m_defaultMap;
}

void MapFactory::init(const std::optional<Value>& descriptor, const std::string& mode) {
    const std::optional<Value> set = descriptor ? descriptor : getDefaultMap();
    // Without a set the lookups run on an empty table, which leaves both names empty and the three
    // counts at 1.
    const Value& info = set ? *set : Value::table();
    const Value& userName = info.get("userName");
    m_editorName = userName.isString() ? userName.asString() : "";
    // m_editorName keeps the name as given, while m_mapFolder stays empty for a name that cannot
    // be a folder. getLevelFile() takes an empty folder as "no chosen set".
    m_mapFolder = isPlainFolderName(m_editorName) ? m_editorName : "";
    if (set && m_mapFolder.empty())
        engine::logError("MapFactory: the level set's userName is not a plain folder name; only \"", FALLBACK_FOLDER,
                         "\" is read");
    m_normalMaxLevel = countOf(info.get("maps_num").get("common"));
    m_digMaxLevel = countOf(info.get("maps_num").get("dig"));
    m_towerMaxLevel = countOf(info.get("5"));
    m_level = 1;
    setMapMode(mode);
}

// This affects only the choice of the default set: the folder in use stays the same until init()
// runs again without a descriptor.
void MapFactory::setFolderName(const std::string& name) {
    if (name.empty() || name == m_folderName) return;
    m_folderName = name;
    m_defaultMap.reset();  // the walk looks for the new name
}

// Any other text is stored as it is. It then has no folder, so no level file is found, and
// getMaxLevel() gives 1.
void MapFactory::setMapMode(const std::string& mode) { m_mode = mode.empty() ? "normal" : mode; }

int MapFactory::getMaxLevel() const {
    if (m_mode == "normal") return m_normalMaxLevel;
    if (m_mode == "dig") return m_digMaxLevel;
    if (m_mode == "tower" || m_mode == "album") return m_towerMaxLevel;
    return 1;
}

std::string MapFactory::levelFileName(int level, int diff) {
    std::string name = "map-" + std::to_string(level);
    if (diff > 0) name += "+" + std::to_string(diff);
    else if (diff < 0) name += "-" + std::to_string(-static_cast<int64_t>(diff));
    return name + ".json";
}

std::optional<std::string> MapFactory::modeFolder(const std::string& mode) {
    if (mode == "normal") return "common";
    if (mode == "dig" || mode == "tower" || mode == "album") return mode;
    return std::nullopt;
}

std::string MapFactory::getLevelFile(std::optional<int> level, bool fallback) const {
    const int n = level.value_or(m_level);
    // The conditional makes a temporary string in both cases, and the const reference keeps it
    // alive to the end of the function.
    const std::string& set = fallback ? std::string(FALLBACK_FOLDER) : m_mapFolder;
    const auto folder = modeFolder(m_mode);
    if (set.empty() || !folder) return "";
    return set + "/" + *folder + "/" + levelFileName(n, getLevelDiff(n));
}

// The difficulty variant is part of the name in both tries. In normal mode with set "flower3",
// level 7 and variant 1, it tries "flower3/common/map-7+1.json", then
// "flower/common/map-7+1.json"; the plain "map-7.json" is not tried.
std::optional<LevelData> MapFactory::getLevelData(std::optional<int> level) {
    const int n = level.value_or(m_level);
    std::vector<std::string> tried;
    for (const bool fallback : {false, true}) {
        const std::string file = getLevelFile(n, fallback);
        // When the chosen set is the fallback set itself, both paths are equal and the second read
        // is skipped.
        if (file.empty() || (!tried.empty() && tried.front() == file)) continue;
        tried.push_back(file);
        std::string why;
        if (auto record = readLevelFile(file, why)) {
            record->set("levelDiff", getLevelDiff(n));
            return record;
        }
        // An empty reason means the file is just missing, which is normal for a set that relies on
        // the fallback, so only the final failure is logged.
        if (!why.empty()) logUnreadable(file, why);
    }
    std::string where;
    for (const auto& file : tried) where += (where.empty() ? "" : ", ") + file;
    engine::logError("MapFactory: no level file for level ", n, " in mode \"", m_mode, "\" (",
                     where.empty() ? "no level set" : "tried " + where, ")");
    return std::nullopt;
}

std::optional<LevelData> MapFactory::readLevelFile(const std::string& file, std::string& why) {
    auto json = readJson(file, OrderedJson::value_t::object, why);
    LevelData record;
    if (json && record.init(*json, targetTable())) return record;
    if (json) why = "it holds no fields";
    return std::nullopt;
}

int MapFactory::getLevelDiff(int level) const { return m_mode == "normal" ? UserData::getLevelDiff(level) : 0; }

// This takes the full route of getLevelData(), so a level from the fallback set counts too and a
// failed lookup is logged.
double MapFactory::isDifficulty(int level) {
    const auto record = getLevelData(level);
    return record ? record->difficulty() : 0;
}

int MapFactory::nextLevel() {
    if (m_level < getMaxLevel()) ++m_level;
    return m_level;
}

// At the last level nextLevel() stays put, so this returns the last level's record again.
std::optional<LevelData> MapFactory::getNextLevelData() {
    nextLevel();
    return getLevelData();
}

Value MapFactory::getAllDifficulty() const {
    std::string why;
    auto json = readJson(DIFFICULTY_FILE, OrderedJson::value_t::object, why);
    if (json) return Value::fromJson(*json);
    logUnreadable(DIFFICULTY_FILE, why.empty() ? "it is missing" : why);
    return Value::table();
}

const LevelData::TargetTable& MapFactory::targetTable() {
    auto& slot = Game::current().tables().get<TargetTableSlot>().table;
    if (!slot) {
        std::string why;
        auto json = readJson(TARGET_TABLE_FILE, OrderedJson::value_t::object, why);
        if (json) slot = LevelData::parseTargetTable(*json);
        else logUnreadable(TARGET_TABLE_FILE, (why.empty() ? "it is missing" : why) + "; targets keep their ids");
        // Filling the slot even after a failure stops later calls from reading the file again.
        if (!slot) slot.emplace();
    }
    return *slot;
}

}  // namespace app
