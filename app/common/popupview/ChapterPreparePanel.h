// The level-start panel's booster choices: the pre-level boosters ticked on
// the panel opened last, module-wide flags that outlive the panel. The next
// level's board reads them as the level scene is built and spends what is
// ticked and owned.
#pragma once

namespace app {

class ChapterPreparePanel {
public:
    /// 1 when +3 moves was ticked on the panel opened last, else 0.
    [[nodiscard]] static int isSelectMoves();
    /// 1 when the bomb was ticked, else 0.
    [[nodiscard]] static int isSelectBomb();
    /// 1 when the water cannon was ticked, else 0.
    [[nodiscard]] static int isSelectWaterCannon();
    /// Ticks (1) or clears (0) the bomb for the next level; any other number counts as 1.
    static void setIsSelectBomb(int n);
};

}  // namespace app
