// A development start straight into a level: the switch "levelPreview" (a
// development build, "isDebugHotUpdate") makes the title's start button press
// itself and start normal level N of the shipped level sets in place of the
// garden, with no pre-level booster, through the same road as the level-start
// panel's. "FOLDER:N" reads the level sets of FOLDER instead (its
// "nameMap.csv" and the sets it names), put first on the search path.
#pragma once

#include <optional>
#include <string>

namespace app {

struct LevelPreviewChoice {
    std::string folder;  // "" for the shipped sets
    int level = 1;
    bool operator==(const LevelPreviewChoice&) const = default;
};

/// "N" or "FOLDER:N" with N a whole number from 1; nothing otherwise.
[[nodiscard]] std::optional<LevelPreviewChoice> parseLevelPreview(const std::string& text);
/// The switch's choice in a development build; nothing when it is not set (or, logged, when it
/// is malformed or the build is not a development one).
[[nodiscard]] std::optional<LevelPreviewChoice> levelPreviewChoice();
/// Starts the chosen level; false (logged) when its folder is missing, the level has no file or
/// the switcher refuses.
bool startLevelPreview(const LevelPreviewChoice& choice);

}  // namespace app
