// The tower's two data files, read once when the season model is made:
// "json/piggyTowerChecklist.json" (each season's entry requirement) and
// "json/piggyTowerTask.json" (the chests, the floor boxes, the season-end
// rank rewards). Both come from files a hot update may replace, so the reader
// takes nothing on trust: a text larger than MAX_BYTES or nested deeper than
// MAX_DEPTH is refused whole (logged; the file then counts as missing), and
// an entry that breaks its rule is skipped with a log line naming it.
//
// Rules: a checklist entry's `level` and `star` are whole numbers >= 0 when
// present. A chest is keyed "1000" followed by its number (1 and up) and
// holds [condition, rewards, description index]; the condition has exactly
// one of `level`, `star` or `rank`, a positive whole number. A `levelBox`
// floor lies within 1..floor count; a `rank` bound is a positive whole number.
// Reward members keep the file's order; one that is not an item id with a
// positive whole count is skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Value.h"

namespace app {

struct TowerRewardItem {
    std::string id;   // the item id, as the file writes it ("1279")
    double num = 0;
};
using TowerRewards = std::vector<TowerRewardItem>;

struct TowerChestDef {
    enum class Kind { Level, Star, Rank };
    int id = 0;          // 10001...
    Kind kind = Kind::Level;
    double value = 0;    // the floor, the star total or the rank
    TowerRewards rewards;
    std::string desc;    // completes the text key "CheckListPanelReward_0"
};

struct TowerChestGroup {
    std::string name;
    std::vector<TowerChestDef> chests;
};

struct TowerTaskTable {
    bool hasChest = false;  // the file had a `chest` object
    std::vector<TowerChestGroup> groups;
    std::vector<std::pair<int, TowerRewards>> levelBox;     // floor -> rewards, in file order
    std::vector<std::pair<double, TowerRewards>> rank;      // bound -> rewards, in file order
    TowerRewards allRewrad;
};

struct TowerRequirement {
    std::optional<double> level;  // the normal game's top level
    std::optional<double> star;   // the player's star count
};
using TowerChecklist = std::vector<std::pair<std::string, TowerRequirement>>;

class PiggyTowerTables {
public:
    static constexpr const char* CHECKLIST_FILE = "json/piggyTowerChecklist.json";
    static constexpr const char* TASK_FILE = "json/piggyTowerTask.json";
    static constexpr size_t MAX_BYTES = 256 * 1024;
    static constexpr size_t MAX_DEPTH = 8;

    /// The parsed text, or nothing (with the reason) when it is too large, too deep or no object.
    [[nodiscard]] static std::optional<TowerChecklist> parseChecklist(std::string_view text,
                                                                      std::string* error = nullptr);
    [[nodiscard]] static std::optional<TowerTaskTable> parseTaskTable(std::string_view text, int floorCount,
                                                                      std::string* error = nullptr);
    /// The file through the search path; nothing (logged) when it is missing or refused.
    [[nodiscard]] static std::optional<TowerChecklist> loadChecklist(const std::string& path = CHECKLIST_FILE);
    [[nodiscard]] static std::optional<TowerTaskTable> loadTaskTable(int floorCount,
                                                                     const std::string& path = TASK_FILE);

    /// A reward object as the file writes it (item id -> count), in order.
    [[nodiscard]] static engine::Value rewardsValue(const TowerRewards& rewards);
    /// The bounded JSON reader both files go through (also the task file's other readers).
    [[nodiscard]] static std::optional<engine::Value> readBounded(std::string_view text, std::string* error);
    /// A positive whole number below 2^31, read from a number or a numeric text.
    [[nodiscard]] static std::optional<double> wholeNumber(const engine::Value& v, double min);
};

}  // namespace app
