// What the garden's quest flow and story ask of neighbours not in the game
// yet: the HUD's side of the story letter. The letter opens and the story
// goes on once the player has tapped it away. One per garden world; the
// letters work replaces this where it stands.
#pragma once

#include <functional>
#include <string>

#include "engine/Value.h"

namespace app {

class GardenStandIns {
public:
    using Completion = std::function<void()>;

    // Story commands
    /// "ShowLetterInStory": the letter on the running scene; `done` once it is tapped away (at
    /// once, logged, when the popup manager refuses it).
    void showLetter(const Completion& done);
};

}  // namespace app
