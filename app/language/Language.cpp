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

std::optional<nlohmann::json> readModule(const std::string& moduleName, const char* what) {
    const std::string path = Language::modulePath(moduleName);
    auto text = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (!text) {
        engine::logError(what, " '", moduleName, "': file ", path, " not found");
        return std::nullopt;
    }
    auto json = engine::parseJsonWithin(*text).value_or(nlohmann::json());
    if (!json.is_object()) {
        engine::logError(what, " '", moduleName, "': ", path, " is not a JSON object");
        return std::nullopt;
    }
    return json;
}

float number(const nlohmann::json& value) { return value.is_number() ? value.get<float>() : 0.f; }

}  // namespace

std::string Language::modulePath(const std::string& moduleName) {
    std::string path = moduleName;
    for (char& c : path)
        if (c == '.') c = '/';
    return path + ".json";
}

bool Language::loadStringTable(const std::string& moduleName) {
    auto& tables = state();
    tables.strings.clear();
    tables.stringModule.clear();
    auto json = readModule(moduleName, "string table");
    if (!json) return false;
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
    auto json = readModule(moduleName, "label offset table");
    if (!json) return false;
    // key -> [ {"size": n, "pos": [x, y]}, ... ]; only the first row is read.
    for (const auto& [key, rows] : json->items()) {
        if (!rows.is_array() || rows.empty() || !rows[0].is_object()) {
            engine::logWarning("label offset table '", moduleName, "': '", key, "' has no row; skipped");
            continue;
        }
        const auto& row = rows[0];
        PosOffset offset;
        offset.size = number(row.value("size", nlohmann::json(0)));
        if (const auto pos = row.value("pos", nlohmann::json::array()); pos.is_array() && pos.size() == 2)
            offset.pos = engine::Vec2(number(pos[0]), number(pos[1]));
        offsets[key] = offset;
    }
    return true;
}

std::string Language::getLocalString(const std::string& key) {
    // Always ask the native side: it records the key that labels read their offset row by.
    return wrapNativeText(key, velk::VelkDevice::getNativeLocalString(key, true));
}

std::string Language::wrapNativeText(const std::string& key, const std::string& nativeText) {
    Game* game = Game::currentIfAlive();
    if (!game) return nativeText;
    const auto& strings = game->language().strings;
    if (auto it = strings.find(key); it != strings.end()) return it->second;
    return nativeText;
}

const std::map<std::string, std::string>& Language::strings() { return state().strings; }

const std::string& Language::loadedStringModule() { return state().stringModule; }

std::optional<Language::PosOffset> Language::findPosOffset(const std::string& key) {
    const auto& offsets = state().offsets;
    if (auto it = offsets.find(key); it != offsets.end()) return it->second;
    return std::nullopt;
}

std::optional<Language::PosOffset> Language::currentPosOffset() {
    return findPosOffset(velk::VelkDevice::getCurLanguageKey());
}

}  // namespace app
