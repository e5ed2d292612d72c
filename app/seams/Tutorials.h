// What the game reads of the tutorials (GuideData and GardenGuideManager, built
// later). Plugged in by the game (Game::plugSeams); none until then.
#pragma once

#include "engine/Value.h"

namespace app {

class Tutorials {
public:
    virtual ~Tutorials() = default;
    [[nodiscard]] virtual bool checkIsGuideLevel(int level) const = 0;
    [[nodiscard]] virtual bool checkIsFinish(int guideId) const = 0;
    /// The tutorial record of a level's step: {action = {{text = ...}, {itemActions = ...}, ...}}.
    [[nodiscard]] virtual engine::Value getGuideData(int level, int step) const = 0;
    /// A garden tutorial runs.
    [[nodiscard]] virtual bool getGuideStatus() const = 0;
};

}  // namespace app
