// The data tables of this game that the development console may patch and the
// garden's hot reload may reload while the game runs, by module name
// ("app.language.iosSourceFile.en.Localizable"), each module a JSON file at
// Language::modulePath of its name. A table in force also answers to its
// global name ("language" for the string table in force, "LanguagePosOffset"
// for the label offsets).
//
// Each entry's owner checks a whole table before it takes it: a table that
// fails keeps the data in force, and the reason is given back. Nothing here
// runs code; a patch is data merged field by field.
//
// One registry per game (Game::tables()); the language tables register when
// it is first used.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

class LiveTables {
public:
    struct Entry {
        std::string module;
        /// The table as data now (in force, else as its file reads); nullopt with the reason.
        std::function<std::optional<nlohmann::json>(std::string& why)> current;
        /// Checks `table` whole and takes it: "" when taken, else why it was refused.
        std::function<std::string(const nlohmann::json& table)> take;
        /// Reads the module's file again through the search paths and takes it: "" or why not.
        std::function<std::string()> reload;
    };
    /// A global name and the module it stands for now ("" when none is in force).
    struct Global {
        std::string name;
        std::function<std::string()> module;
    };

    /// The current game's registry.
    static LiveTables& getInstance();
    LiveTables();

    /// Adds or replaces the entry of `entry.module`.
    void add(Entry entry);
    void addGlobal(Global global);
    [[nodiscard]] const Entry* find(const std::string& module) const;
    /// The entry a global stands for now, or nullptr.
    [[nodiscard]] const Entry* findGlobal(const std::string& name) const;
    [[nodiscard]] std::vector<std::string> moduleNames() const;
    [[nodiscard]] std::vector<std::string> globalNames() const;

    /// The table of `module` with every field of `patch` put in (fields it lacks stay), checked
    /// and taken by its owner: "" when taken, else why not (the data in force stays).
    [[nodiscard]] std::string merge(const std::string& module, const nlohmann::json& patch) const;
    /// The module's table read again from its file; "" or why not (the data in force stays).
    [[nodiscard]] std::string reload(const std::string& module) const;

private:
    std::vector<Entry> m_entries;
    std::vector<Global> m_globals;
};

}  // namespace app
