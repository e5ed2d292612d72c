// What the game hands to and reads of the pig-tower model (built later).
// Plugged in by the game (Game::plugSeams); none until then, and its callers
// then read the tower's clicked floor as floor 1 and record none.
#pragma once

#include <functional>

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
    /// The highest floor passed.
    [[nodiscard]] virtual int getTopLevel() const = 0;
    /// The score bonus of a floor's first pass, and of `star` stars (within 0..3).
    [[nodiscard]] virtual double getFirstPassScoreByLevel(int floor) const = 0;
    [[nodiscard]] virtual double getStarScoreByLevel(int floor, int star) const = 0;
    /// Reports a floor's result ("piggytower/levelUpdate"); a win is kept at once and rolled
    /// back when the report fails. `done` gets (ok, reply).
    virtual void levelUpdate(double state, int floor, double score, double star, const engine::Value& useProp,
                             const engine::Value& del, const engine::Value& passData,
                             std::function<void(bool ok, const engine::Value& reply)> done) = 0;
};

}  // namespace app
