// The roads between the garden and a level, shared by every screen that takes
// them: the current level of the level-file locator into the level scene, and
// back to the garden (or, under the house debug switch, to the developer's
// level browser).
//
// The level scene is built by name with the level record's table as its one
// argument; a table cannot keep the level file's own JSON (its nulls, its
// number forms), so the record itself is handed to the scene beside it and
// the scene takes it when the table it is given is that record's.
#pragma once

#include <string>

#include "app/LevelData.h"
#include "engine/Value.h"

namespace app {

/// The developer's level browser, the way back under the house debug switch.
inline constexpr const char* TEMP_WORLD_MAP_SCENE = "app.TempWorldMap";

/// Switches to the level scene with `record`; false when the switcher refuses (a curtain stands).
bool switchToLevel(const LevelData& record);
/// The record of the locator's current level into the level scene, then the level's difficulty
/// bookkeeping. False, changing nothing, when the level has no readable file (an error reported
/// for `caller`) or the switcher refuses.
bool switchToCurrentLevel(const std::string& caller);
/// The record the level scene was built with: the one handed over with `argument` when
/// `argument` is its table, else a record of the table alone.
[[nodiscard]] LevelData takeLevelRecord(const engine::Value& argument);

/// To the garden with `params` (nil for none): under the house debug switch to the level
/// browser instead, which hands them on; else the locator back on the default set in normal mode. False when the
/// switcher refuses.
bool switchToGarden(const engine::Value& params);

}  // namespace app
