// What the game needs of the garden tutorial engine (GardenGuideManager, built
// later); the board tutorials are GuideData's. Plugged in by the game
// (Game::plugSeams); none until then, and an unplugged seam answers "no
// tutorial": a garden tutorial that never starts.
#pragma once

#include <functional>
#include <string>

#include "engine/Value.h"

namespace app {

class Tutorials {
public:
    virtual ~Tutorials() = default;
    /// A garden tutorial runs.
    [[nodiscard]] virtual bool getGuideStatus() const = 0;
    /// Shows the garden-engine tutorial `guide` ({id}) when it is due, with per-step overrides
    /// (a list by step of records such as {hole_pos, finger_pos}); whether it started.
    virtual bool checkGuideShow(const engine::Value& guide, const engine::Value& stepOverrides) = 0;
    /// Runs `action` when that step of the running tutorial `id` is passed.
    virtual void setGuideStepCallBackById(const std::string& id, int step, std::function<void()> action) = 0;
};

}  // namespace app
