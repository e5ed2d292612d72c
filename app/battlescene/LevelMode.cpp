/*
 * Takes a snapshot of the locator's mode, level and level set name, and joins to it the board kind
 * read from the level record.
 */
#include "app/battlescene/LevelMode.h"

#include "app/data/MapFactory.h"

namespace app {

LevelMode LevelMode::current(const LevelData& record) {
    const auto* levels = MapFactory::getInstance();
    LevelMode mode;
    mode.mode = levels->getMode();
    mode.level = levels->getLevel();
    mode.editorName = levels->getEditorName();
    mode.mapMode = record.mapMode();
    mode.towerMode = mode.mode == "tower";
    mode.digMode = record.isDigBoard();
    mode.albumMode = mode.mode == "album";
    return mode;
}

}  // namespace app
