// What the garden's quest flow and story ask of neighbours not in the game
// yet: the garden tutorials and the HUD's side of the story
// letter. Each answers as a garden without them does (no tutorial starts); the
// letter opens and the story goes on once the player has tapped it away. One
// per garden world; the tutorial and letters work replaces these where
// they stand.
#pragma once

#include <functional>
#include <string>

#include "engine/Value.h"

namespace app {

class GardenStandIns {
public:
    using Completion = std::function<void()>;

    // The tutorials
    bool checkGuideShow(const std::string& /*id*/, const engine::Value& /*stepOverrides*/) { return false; }
    void setGuideStepCallBack(const std::string& /*id*/, int /*step*/, std::function<void()> /*action*/) {}

    // Story commands
    /// "ShowLetterInStory": the letter on the running scene; `done` once it is tapped away (at
    /// once, logged, when the popup manager refuses it).
    void showLetter(const Completion& done);
};

}  // namespace app
