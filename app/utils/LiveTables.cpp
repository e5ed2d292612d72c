/*
 * Registers the language tables as entries of closures over Language, and routes patches and
 * reloads through them. The constructor builds an entry for each string and offset module it
 * names; the closures hold the module name and ask Language at call time whether that module is in
 * force. A merge runs an entry's current, lays the patch over the result and hands it to take. A
 * refusal travels back as a non-empty reason, so "" means success along the whole path.
 */
#include "app/utils/LiveTables.h"

#include <algorithm>

#include "app/Game.h"
#include "app/GameTables.h"
#include "app/language/Language.h"

namespace app {

namespace {

using Json = nlohmann::json;

// The closures capture the module name by value because they outlive this call. They compare it
// with the loaded module on each use, so a change of language needs no new registration.
LiveTables::Entry stringTable(const std::string& module) {
    LiveTables::Entry entry;
    entry.module = module;
    entry.current = [module](std::string& why) -> std::optional<Json> {
        if (Language::loadedStringModule() != module) return Language::readModuleJson(module, why);
        Json table = Json::object();
        for (const auto& [key, text] : Language::strings()) table[key] = text;
        return table;
    };
    entry.take = [module](const Json& table) -> std::string {
        std::string why;
        // The check runs before the in-force test, so a malformed table is refused even when its
        // module is not loaded.
        auto checked = Language::stringTableFromJson(table, why);
        if (!checked) return why;
        // A table not in force has nothing in memory: its file is what the next load reads.
        if (Language::loadedStringModule() == module) Language::replaceStringTable(module, std::move(*checked));
        return "";
    };
    entry.reload = [module]() -> std::string {
        if (Language::loadedStringModule() != module) return "";
        return Language::reloadStringTable(module) ? "" : "the file does not read as a string table";
    };
    return entry;
}

LiveTables::Entry offsetTable(const std::string& module) {
    LiveTables::Entry entry;
    entry.module = module;
    entry.current = [module](std::string& why) -> std::optional<Json> {
        if (Language::loadedPosOffsetModule() != module) return Language::readModuleJson(module, why);
        // The table in force as its file would hold it, so that a merge keeps every row.
        auto file = Language::readModuleJson(module, why);
        // The file's rows go in first and the rows in memory replace those with the same key. Rows
        // found only in the file survive, and an unreadable file just means starting from an empty
        // object.
        Json table = Json::object();
        if (file) table = *file;
        // Each row is written as an array holding one object, for example [{"size": 20, "pos": [3,
        // -2]}].
        for (const auto& [key, row] : Language::posOffsetTable())
            table[key] = Json::array({{{"size", row.size}, {"pos", {row.pos.x, row.pos.y}}}});
        // A failed file read may have left a reason here, yet this path still returns a table.
        why.clear();
        return table;
    };
    entry.take = [module](const Json& table) -> std::string {
        std::string why;
        auto checked = Language::posOffsetTableFromJson(table, why);
        if (!checked) return why;
        if (Language::loadedPosOffsetModule() == module) Language::replacePosOffsetTable(module, std::move(*checked));
        return "";
    };
    entry.reload = [module]() -> std::string {
        if (Language::loadedPosOffsetModule() != module) return "";
        return Language::reloadPosOffsetTable(module) ? "" : "the file does not read as an offset table";
    };
    return entry;
}

}  // namespace

LiveTables& LiveTables::getInstance() { return Game::current().tables().get<LiveTables>(); }

LiveTables::LiveTables() {
    for (const char* module : {Language::STRINGS_EN, Language::STRINGS_ZH, Language::STRINGS_ZH_T})
        add(stringTable(module));
    for (const char* module : {Language::OFFSETS_EN, Language::OFFSETS_ZH}) add(offsetTable(module));
    addGlobal({"language", [] { return Language::loadedStringModule(); }});
    addGlobal({"LanguagePosOffset", [] { return Language::loadedPosOffsetModule(); }});
}

// Module names stay unique: a second entry takes over the slot of the first, so the order of
// moduleNames does not change.
void LiveTables::add(Entry entry) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.module == entry.module; });
    if (it != m_entries.end())
        *it = std::move(entry);
    else
        m_entries.push_back(std::move(entry));
}

void LiveTables::addGlobal(Global global) {
    auto it = std::find_if(m_globals.begin(), m_globals.end(), [&](const Global& g) { return g.name == global.name; });
    if (it != m_globals.end())
        *it = std::move(global);
    else
        m_globals.push_back(std::move(global));
}

// The pointer goes into m_entries, so a later add may invalidate it.
const LiveTables::Entry* LiveTables::find(const std::string& module) const {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.module == module; });
    return it == m_entries.end() ? nullptr : &*it;
}

const LiveTables::Entry* LiveTables::findGlobal(const std::string& name) const {
    auto it = std::find_if(m_globals.begin(), m_globals.end(), [&](const Global& g) { return g.name == name; });
    if (it == m_globals.end()) return nullptr;
    return find(it->module());
}

std::vector<std::string> LiveTables::moduleNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_entries) names.push_back(entry.module);
    return names;
}

std::vector<std::string> LiveTables::globalNames() const {
    std::vector<std::string> names;
    for (const auto& global : m_globals) names.push_back(global.name);
    return names;
}

std::string LiveTables::merge(const std::string& module, const Json& patch) const {
    const Entry* entry = find(module);
    if (!entry) return "no table " + module;
    if (!patch.is_object()) return "the patch is not a table";
    std::string why;
    auto table = entry->current(why);
    if (!table) return why;
    // The merge is one level deep: a patch value replaces the whole value under its key, nested
    // objects included.
    for (const auto& [key, value] : patch.items()) (*table)[key] = value;
    return entry->take(*table);
}

std::string LiveTables::reload(const std::string& module) const {
    const Entry* entry = find(module);
    if (!entry) return "no table " + module;
    return entry->reload();
}

}  // namespace app
