// The garden's event rewards ("json/garden/gardenEventReward.json"): per
// reward id the items it gives, {item id as text: amount}, in two groups,
// `banishPig` (the flying pigs) and `unlockChapter` (the new-zone
// celebration). Read once per game; a missing or malformed file is one logged
// error and reads as an empty table. The stand-in game server reads the same
// file through parse().
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/Value.h"

namespace app {

class GardenEventRewards {
public:
    static constexpr const char* FILE = "json/garden/gardenEventReward.json";
    static constexpr size_t MAX_FILE_BYTES = 64 * 1024;
    static constexpr size_t MAX_ROWS = 256;
    static constexpr size_t MAX_ITEMS = 32;

    /// reward id -> {item id: amount} (amounts whole numbers of 0 or more).
    using Group = std::map<std::string, engine::Value>;

    /// The current game's table, read on first use.
    static const GardenEventRewards& get();
    /// From the file's text; nothing (with the reason in `error`) when it is not such a table.
    static std::optional<GardenEventRewards> parse(const std::string& text, std::string* error = nullptr);
    /// The file found through the search paths; an empty table (logged) when missing or malformed.
    static GardenEventRewards load();
    /// As load, quietly: nothing when the file is missing or malformed.
    static std::optional<GardenEventRewards> readFile();
    /// {banishPig: {id: items}, unlockChapter: {id: items}}.
    [[nodiscard]] engine::Value toValue() const;

    /// The reward of a pig ("1001", "1002") or of a chapter ("unlock_01"); nil when absent.
    [[nodiscard]] engine::Value banishPig(const std::string& id) const { return find(m_banishPig, id); }
    [[nodiscard]] engine::Value unlockChapter(const std::string& id) const { return find(m_unlockChapter, id); }
    [[nodiscard]] bool hasBanishPig() const { return m_hasBanishPig; }

private:
    static engine::Value find(const Group& group, const std::string& id);

    Group m_banishPig;
    Group m_unlockChapter;
    bool m_hasBanishPig = false;
};

/// Adds every item of `reward` ({item id: amount}) to the player: 1279 diamonds, 1280 gold
/// coins, any other id the item's count.
void creditRewardItems(const engine::Value& reward);

}  // namespace app
