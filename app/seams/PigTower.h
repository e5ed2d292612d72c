// What the player record hands to the pig-tower model (built later). Plugged in
// by the game (Game::plugSeams); none until then.
#pragma once

#include "engine/Value.h"

namespace app {

class PigTower {
public:
    virtual ~PigTower() = default;
    /// The season set-up from the login reply (setPiggyTowerCfg).
    virtual void setPiggyTowerCfg(const engine::Value& cfg) = 0;
};

}  // namespace app
