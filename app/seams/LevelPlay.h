// What the garden asks of level play (MapFactory, built later) to start a
// level: the level record the level-start panel chose and its number, or a
// level of its own choosing.
// Plugged in by the game (Game::plugSeams); without one no level starts.
#pragma once

#include "engine/Value.h"

namespace app {

class LevelPlay {
public:
    virtual ~LevelPlay() = default;
    /// The current level's record (getLevelData of MapFactory).
    [[nodiscard]] virtual engine::Value getLevelData() const = 0;
    /// The current level's number (getLevel of MapFactory).
    [[nodiscard]] virtual int getLevel() const = 0;
    /// Makes `level` the current level (setLevel of MapFactory).
    virtual void setLevel(int level) = 0;
};

}  // namespace app
