// The board's input: a level record's JSON text with the fields the level's
// wrapper adds for the native board (the file's targets with their HUD points,
// the moves, the cell size and the editor configuration).
#pragma once

#include <string>
#include <vector>

#include "app/LevelData.h"

namespace app {

struct BoardInputOptions {
    int level = 1;
    bool nativeGuide = false;      // the native tutorial flag
    std::vector<int> guideItems;   // the items its GUIDE_ACTION watches for; none: null
    int stars = 0;
    int topLevel = 1;
};

/// The record's JSON with the board's fields; every target and the moves stand at (0, 0),
/// as the HUD's points are the level scene's.
[[nodiscard]] std::string boardInputJson(const LevelData& record, const BoardInputOptions& options = {});

}  // namespace app
