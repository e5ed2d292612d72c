// The world map's two global tables in force, `layout` and `levelLayout`, held
// by the game (Game::tables()). The start loads both (MyApp) and registers them
// with LiveTables, so that the console can patch them: a table that fails its
// reader is refused and the one in force stays. A table whose file fails at the
// start is logged and stays absent: the game runs without a world map.
#pragma once

#include <string>

#include "app/mapscene/WorldLayout.h"
#include "app/mapscene/WorldLevelLayout.h"

namespace app::mapscene {

class WorldMapTables {
public:
    /// Reads both modules (each logged when it fails) and registers them with LiveTables.
    static void load();
    /// The tables in force, or nullptr when none loaded.
    [[nodiscard]] static const WorldLayout* layout();
    [[nodiscard]] static const WorldLevelLayout* levelLayout();
};

}  // namespace app::mapscene
