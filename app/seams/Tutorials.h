// What the game reads of the garden tutorial engine (GardenGuideManager, built
// later); the board tutorials are GuideData's. Plugged in by the game
// (Game::plugSeams); none until then.
#pragma once

#include "engine/Value.h"

namespace app {

class Tutorials {
public:
    virtual ~Tutorials() = default;
    /// A garden tutorial runs.
    [[nodiscard]] virtual bool getGuideStatus() const = 0;
};

}  // namespace app
