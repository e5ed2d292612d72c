// The world map's two global tables in force, `layout` and `levelLayout`, held
// by the game (Game::tables()). The start registers both (MyApp) with LiveTables,
// so that the console can patch them, and their files are read at the first use
// (the title needs neither): a table that fails its reader is refused and the one
// in force stays. A table whose file fails is logged and stays absent: the game
// runs without a world map.
#pragma once

#include <string>

#include "app/mapscene/WorldLayout.h"
#include "app/mapscene/WorldLevelLayout.h"

namespace app::mapscene {

class WorldMapTables {
public:
    /// Registers both modules with LiveTables; they are read (each logged when it fails) at the
    /// first use of a table, or of its LiveTables entry. Called again, reads them again.
    static void load();
    /// The tables in force, or nullptr when none loaded.
    [[nodiscard]] static const WorldLayout* layout();
    [[nodiscard]] static const WorldLevelLayout* levelLayout();
};

}  // namespace app::mapscene
