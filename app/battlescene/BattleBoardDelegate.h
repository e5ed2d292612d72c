// What the board wrapper calls on its level scene as the board reports: the
// score, the moves, the targets and the gauges for the HUD, the ends of play,
// and the tutorials.
#pragma once

#include <string>
#include <vector>

#include "app/battlescene/TargetReport.h"
#include "engine/Value.h"

namespace app {

class BattleBoardDelegate {
public:
    virtual ~BattleBoardDelegate() = default;
    virtual void setScore(double score) = 0;
    /// Moves left, as the board's text.
    virtual void setStepNumber(const std::string& text) = 0;
    virtual void setTargets(const std::vector<TargetReport>& reports) = 0;
    virtual void setPowerBombPercent(const std::string& text) = 0;
    virtual void onStepColorKeep(double n) = 0;
    /// Stops the moves alarm (the board won or failed).
    virtual void stopStepAction() = 0;
    /// The settings bar's quit button.
    virtual void setExitButtonState(bool enabled) = 0;
    /// {score}: the win is shown.
    virtual void onGameWin(const engine::Value& params) = 0;
    /// {score}, or nil for a quit.
    virtual void onGameFail(const engine::Value& params) = 0;
    /// {score} or {checkPro = true, score}: no moves are left.
    virtual void onStepEmpty(const engine::Value& params) = 0;
    /// The item tip of a board tutorial: `config` {level, row, col, gridSize}, the cell, the item.
    virtual void showActionGuide(const engine::Value& config, int x, int y, int itemId) = 0;
    /// Play has started: the level's garden-engine tutorial, `config` {level, row, col, gridSize}.
    virtual void checkGuide(const engine::Value& config) = 0;
};

}  // namespace app
