// The game's string table and label offset table: one of each is in effect at
// a time, loaded by module name ("app.language.iosSourceFile.en.Localizable",
// "app.language.LanguagePosOffset_en"), each module a JSON file at the path of
// its name (dots become folders, ".json" added) found through the search paths.
//
// The tables and the current language code are the game's (Game::language());
// the static functions here work on the current game's.
//
// getLocalString() is the game's text lookup: it always asks the native string
// service first (which makes the key the current language key, read back by
// the labels for their offsets), then prefers the game's table.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Types.h"

namespace app {

class Language {
public:
    static constexpr const char* STRINGS_EN = "app.language.iosSourceFile.en.Localizable";
    static constexpr const char* STRINGS_ZH = "app.language.iosSourceFile.zh.Localizable";
    static constexpr const char* STRINGS_ZH_T = "app.language.iosSourceFile.zh-t.Localizable";
    static constexpr const char* OFFSETS_EN = "app.language.LanguagePosOffset_en";
    static constexpr const char* OFFSETS_ZH = "app.language.LanguagePosOffset_zh";

    /// One row of the label offset table: a font-size delta and a position offset, in points.
    struct PosOffset {
        float size = 0.f;
        engine::Vec2 pos;
    };

    /// The file of a module name: "app.language.X" -> "app/language/X.json".
    [[nodiscard]] static std::string modulePath(const std::string& moduleName);

    /// Replaces the string table as a whole with the module's; on failure (logged with the
    /// file and reason) the table is left empty, so every lookup falls through to the native side.
    static bool loadStringTable(const std::string& moduleName);
    /// Replaces the label offset table as a whole; empty on failure (logged).
    static bool loadPosOffsetTable(const std::string& moduleName);

    using StringTable = std::map<std::string, std::string>;
    using PosOffsetTable = std::map<std::string, PosOffset>;
    /// A string table as JSON text, checked whole: every value a text. nullopt with `why` otherwise.
    [[nodiscard]] static std::optional<StringTable> stringTableFromJson(const nlohmann::json& json, std::string& why);
    /// An offset table, checked whole: every key a list whose first row has a number `size`
    /// and a `pos` of two numbers. nullopt with `why` otherwise.
    [[nodiscard]] static std::optional<PosOffsetTable> posOffsetTableFromJson(const nlohmann::json& json,
                                                                              std::string& why);
    /// The module's file as a JSON object through the search paths; nullopt with `why`.
    [[nodiscard]] static std::optional<nlohmann::json> readModuleJson(const std::string& moduleName, std::string& why);
    /// Reads the module whole, then swaps it in; a module that does not read or check keeps the
    /// table in force (logged) and gives false.
    static bool reloadStringTable(const std::string& moduleName);
    static bool reloadPosOffsetTable(const std::string& moduleName);
    /// Puts checked tables in force (the console's live patch).
    static void replaceStringTable(const std::string& moduleName, StringTable table);
    static void replacePosOffsetTable(const std::string& moduleName, PosOffsetTable table);
    [[nodiscard]] static const std::string& loadedPosOffsetModule();
    [[nodiscard]] static const PosOffsetTable& posOffsetTable();

    /// The text of `key`: the native lookup runs first, always; the table's entry wins when
    /// there is one (an empty text too), else the native answer.
    static std::string getLocalString(const std::string& key);
    /// The wrapper the start installs around the native lookup (MyApp::setLanguage): the
    /// table's entry for `key` when there is one, else `nativeText`; `nativeText` while no
    /// game runs.
    static std::string wrapNativeText(const std::string& key, const std::string& nativeText);

    [[nodiscard]] static const std::map<std::string, std::string>& strings();
    [[nodiscard]] static const std::string& loadedStringModule();
    /// The offset row of `key`, if the offset table has one.
    [[nodiscard]] static std::optional<PosOffset> findPosOffset(const std::string& key);
    /// The offset row of the key of the latest lookup.
    [[nodiscard]] static std::optional<PosOffset> currentPosOffset();
};

/// The language state one game holds: the code, the two tables in effect, and the lookup
/// the configuration tables' texts go through (TextLookup.h).
struct LanguageState {
    std::string code = "zh";  // "zh" until LanguageInit
    std::map<std::string, std::string> strings;
    std::string stringModule;
    std::map<std::string, Language::PosOffset> offsets;
    std::string offsetModule;
    /// The label factory's font choice for labels made without a font (the console's language
    /// reload): nullopt the language's own, false the CJK font, true the language's own.
    std::optional<bool> forcedTtfLanguage;
    std::function<std::string(const std::string& key)> configTextLookup;  // empty: getLocalString
};

}  // namespace app
