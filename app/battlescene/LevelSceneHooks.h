// Members of the level scene that popups call on the running screen: the
// booster shop refreshes the bar, the out-of-moves offer continues or ends the
// level, the dig result ends a dig board, a board tutorial hands on to the
// level's tutorial check. The level scene's screen implements
// them; every other screen answers nullptr (GameScreen::levelSceneHooks), and a
// caller then does nothing.
#pragma once

#include "engine/Types.h"
#include "engine/Value.h"

namespace app {

class LevelSceneHooks {
public:
    virtual ~LevelSceneHooks() = default;
    /// The booster bar shows the player's counts again.
    virtual void updateBottom() = 0;
    /// `moves` more moves (a purchase on the out-of-moves offer).
    virtual void continueGame(int moves) = 0;
    /// The level is lost or left; `params` as the board's FAIL gives them, or nil.
    virtual void onGameFail(const engine::Value& params) = 0;
    /// A dig board ends where it stands.
    virtual void showDigEndEffect() = 0;
    /// The level's tutorial check, as when play starts (`config` {level, row, col, gridSize}).
    virtual void checkGuide(const engine::Value& config) = 0;

    // The board as the garden tutorials place their cells on it
    /// The board's bottom-left corner on screen.
    [[nodiscard]] virtual engine::Vec2 boardOrigin() const = 0;
    /// A cell's side in board units.
    [[nodiscard]] virtual float boardGridSize() const = 0;
    [[nodiscard]] virtual float boardScale() const = 0;
    [[nodiscard]] virtual int boardRows() const = 0;
    /// Tells the board whether a tutorial overlay stands over it.
    virtual void setGuideLayerTouched(bool touched) = 0;
};

/// The running screen's level hooks, or nullptr when the running scene is no level.
[[nodiscard]] LevelSceneHooks* runningLevelScene();

}  // namespace app
