// Finds and loads the level file of a level: the set (a folder of level files
// named by "nameMap.csv" and described by its "map.json"), the mode (its
// folder in the set) and the level number pick "<set>/<mode>/map-<n>.json",
// and a level the set lacks is read from the set "flower". One object per game
// (Game::mapFactory()): the set, mode and level are shared by every caller,
// who set them before a level is built.
//
// Every file here is outside data a hot update can replace: each is read
// within bounds, and one that is too large, not JSON or of the wrong shape is
// logged with its reason and changes nothing. Names that become folders are
// checked to be plain names first.
#pragma once

#include <optional>
#include <string>

#include "app/LevelData.h"
#include "engine/Value.h"

namespace app {

class MapFactory {
public:
    static constexpr const char* DEFAULT_FOLDER_NAME = "flower3";
    /// The set a level missing in the chosen set is read from.
    static constexpr const char* FALLBACK_FOLDER = "flower";
    static constexpr const char* NAME_MAP_FILE = "nameMap.csv";
    static constexpr const char* SET_FILE = "map.json";
    static constexpr const char* TARGET_TABLE_FILE = "json/target.json";
    static constexpr const char* DIFFICULTY_FILE = "json/difficulty.json";
    /// The characters of "nameMap.csv" before its list ("begin,").
    static constexpr size_t NAME_MAP_HEADER = 6;
    static constexpr int MAX_CELL = 18;
    // Outside files are read only within these bounds.
    static constexpr size_t MAX_FILE_BYTES = size_t{1} << 20;
    static constexpr size_t MAX_FILE_DEPTH = 32;

    static MapFactory* getInstance();

    MapFactory(const MapFactory&) = delete;
    MapFactory& operator=(const MapFactory&) = delete;

    /// Selects the set (the descriptor, else the default set) and the mode, and goes back to
    /// level 1. A set whose `userName` is not a plain folder name gives no folder.
    void init(const std::optional<engine::Value>& descriptor = std::nullopt, const std::string& mode = "normal");
    /// The default set's descriptor: walks "nameMap.csv" on first use (and again while it found
    /// none); each readable set becomes the default, and the one named getFolderName() ends the walk.
    [[nodiscard]] std::optional<engine::Value> getDefaultMap();

    /// The preferred set (a hot update may choose it); an empty name is ignored.
    void setFolderName(const std::string& name);
    /// Forgets the set read from "nameMap.csv", so that the next lookup reads the files again.
    void forgetSets() { m_defaultMap.reset(); }
    [[nodiscard]] const std::string& getFolderName() const { return m_folderName; }
    [[nodiscard]] const std::string& getEditorName() const { return m_editorName; }
    /// The chosen set's folder; empty when there is none.
    [[nodiscard]] const std::string& getMapFolder() const { return m_mapFolder; }

    void setLevel(int level) { m_level = level; }
    [[nodiscard]] int getLevel() const { return m_level; }
    /// "normal", "dig", "tower" or "album"; an empty mode is "normal".
    void setMapMode(const std::string& mode);
    [[nodiscard]] const std::string& getMode() const { return m_mode; }
    /// The level count of the current mode (tower and album share one).
    [[nodiscard]] int getMaxLevel() const;

    /// "map-<n>.json", or with a difficulty variant "map-<n>+<d>.json" / "map-<n>-<|d|>.json".
    [[nodiscard]] static std::string levelFileName(int level, int diff);
    /// The folder of a mode in a set; nothing for a mode that has none.
    [[nodiscard]] static std::optional<std::string> modeFolder(const std::string& mode);
    /// The level file of the level (the current one by default) in the chosen set, or in the
    /// set "flower" with `fallback`; "" when there is no such set or the mode has no folder.
    [[nodiscard]] std::string getLevelFile(std::optional<int> level = std::nullopt, bool fallback = false) const;
    /// The level's record, from the chosen set, else from "flower"; nothing (logged once)
    /// when neither holds a readable file.
    [[nodiscard]] std::optional<LevelData> getLevelData(std::optional<int> level = std::nullopt);
    /// The record of one level file (a name on the search path), with the shipped target table;
    /// nothing with the reason in `why`, which stays empty when the file is missing.
    [[nodiscard]] static std::optional<LevelData> readLevelFile(const std::string& file, std::string& why);
    /// The player's difficulty variant of the level in normal mode; 0 in the other modes.
    [[nodiscard]] int getLevelDiff(int level) const;
    /// The level's `difficulty` (the file is read each call); 0 when it has no record.
    [[nodiscard]] double isDifficulty(int level);

    /// One level on, not past getMaxLevel(); the new current level.
    int nextLevel();
    /// nextLevel(), then that level's record.
    [[nodiscard]] std::optional<LevelData> getNextLevelData();
    /// "json/difficulty.json"; an empty table when it is missing or bad.
    [[nodiscard]] engine::Value getAllDifficulty() const;
    [[nodiscard]] static int getMaxcell() { return MAX_CELL; }
    [[nodiscard]] const engine::Value& getWinFormat() const { return m_winFormat; }
    void setWinFormat(engine::Value format) { m_winFormat = std::move(format); }

    /// "json/target.json", read once per game; an empty table (logged) when missing or bad.
    [[nodiscard]] static const LevelData::TargetTable& targetTable();
    /// Whether a name from a file may become a folder: not empty, no leading dot, no "/", "\",
    /// ":" or control characters.
    [[nodiscard]] static bool isPlainFolderName(const std::string& name);
    /// The set descriptor of "<name>/map.json", or nothing (logged) when it is unreadable.
    [[nodiscard]] static std::optional<engine::Value> readSet(const std::string& name);

private:
    friend class Game;  // makes the one instance
    /// Seeds the shared random generator from the game clock.
    MapFactory();


    std::string m_folderName = DEFAULT_FOLDER_NAME;
    std::optional<engine::Value> m_defaultMap;
    std::string m_editorName;
    std::string m_mapFolder;
    std::string m_mode = "normal";
    int m_level = 1;
    int m_normalMaxLevel = 1;
    int m_digMaxLevel = 1;
    int m_towerMaxLevel = 1;
    engine::Value m_winFormat;
};

}  // namespace app
