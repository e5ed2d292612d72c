// What the game hands to and reads of the pig-tower model (built later).
// Plugged in by the game (Game::plugSeams); none until then, and its callers
// then read the tower's clicked floor as floor 1 and record none.
#pragma once

#include "engine/Value.h"

namespace app {

class PigTower {
public:
    virtual ~PigTower() = default;
    /// The season set-up from the login reply (setPiggyTowerCfg).
    virtual void setPiggyTowerCfg(const engine::Value& cfg) = 0;
    /// The floor the player last chose in the tower.
    [[nodiscard]] virtual int getClickLevel() const = 0;
    virtual void setClickLevel(int floor) = 0;
};

}  // namespace app
