// What kind of level a level scene plays: the locator's mode and level when
// the scene was built, and the board kind the record gives (a dig board is
// `mapMode` 5, whatever the mode).
#pragma once

#include <string>

#include "app/LevelData.h"

namespace app {

struct LevelMode {
    std::string mode = "normal";  // the locator's: "normal", "dig", "tower" or "album"
    int level = 1;
    std::string editorName;       // the level set's name
    int mapMode = 0;
    bool towerMode = false;
    bool digMode = false;
    bool albumMode = false;

    /// The level-file locator's mode and level, with `record`'s board kind.
    [[nodiscard]] static LevelMode current(const LevelData& record);
};

}  // namespace app
