// "json/unlockLevel.json": at which level each booster (and each feature that
// the table names) unlocks. A list of {id, level, unLockType}, "real" for the
// in-level boosters, "preview" for the pre-level ones; a feature's row names it
// by a text id ("dailyMission") and is no booster's. The garden's entry chain
// shows the notice of the next level's row. Read once per game
// (Game::tables()) within small bounds; a file that is missing, too large, not
// JSON or has a malformed entry is a logged error and gives an empty table, so
// every booster stays locked rather than some unlocking by accident.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace app {

struct UnlockRow {
    int id = 0;              // a booster's item id; 0 for a feature's row
    int level = 0;
    std::string unLockType;  // "" when the entry has none
    std::string textId;      // a feature's id ("dailyMission"); "" for a booster's row
    bool operator==(const UnlockRow&) const = default;

    /// The id as the unlock flags and the notice take it: the text, or the number.
    [[nodiscard]] engine::Value key() const { return textId.empty() ? engine::Value(id) : engine::Value(textId); }
};

class UnlockLevels {
public:
    static constexpr const char* FILE_NAME = "json/unlockLevel.json";
    static constexpr size_t MAX_BYTES = size_t{64} << 10;
    static constexpr size_t MAX_DEPTH = 4;

    /// This game's table, read on first use.
    [[nodiscard]] static const std::vector<UnlockRow>& rows();
    /// Whether booster `id` has an entry whose level is at most `topLevel` + 1 (the level to play next).
    [[nodiscard]] static bool isUnlocked(int id, int topLevel);
    /// The level of the first entry of `id`; nothing when it has none.
    [[nodiscard]] static std::optional<int> levelOf(int id);

    /// The rows of a file's text; nothing, with the reason in `why`, when it is malformed.
    [[nodiscard]] static std::optional<std::vector<UnlockRow>> parse(const std::string& text, std::string& why);
};

}  // namespace app
