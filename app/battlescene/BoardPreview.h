// A development view of the match-3 board alone: a level file made into its
// record (with the shipped target table), given to the native board with the
// fields the level's wrapper would add, its start sequence run, then play.
// Every event the board sends is logged. It lets a board be played in a
// window, or looked at in a headless screenshot, before the level scene exists.
//
// Turned on in a development build (switch "isDebugHotUpdate") by the switch
// "boardPreview" (a level file, a path or a name on the search path); the
// switch "boardTaps" ("x:y,x:y", cells with y = 0 the top row) makes each tap
// in turn once the board is idle. The switch "boardSeed" fixes the board's seed. A level file
// may name its cells in "labels" ([x, y, text] each), which the preview writes under them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

/// Shows the preview when the switches ask for it; false (nothing done) otherwise.
bool showBoardPreviewIfSwitched();
/// Shows the board of the level file `file`, then makes the taps. False, logged, when the file
/// gives no record or the board does not load it.
bool showBoardPreview(const std::string& file, const std::vector<std::pair<int, int>>& taps);
/// "x:y,x:y" as cells; nothing when a part is not two whole numbers.
[[nodiscard]] std::optional<std::vector<std::pair<int, int>>> parseBoardTaps(const std::string& text);

}  // namespace app
