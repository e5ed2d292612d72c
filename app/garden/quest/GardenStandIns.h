// What the garden's quest flow and story ask of neighbours not in the game
// yet: the quest cards and the HUD's side of the story letter. Each answers as
// a garden without them does; the letter opens and the story goes on once the
// player has tapped it away. One per garden world; the cards and letters work
// replaces these where they stand.
#pragma once

#include <functional>
#include <string>

#include "engine/Value.h"

namespace app {

class GardenStandIns {
public:
    using Completion = std::function<void()>;

    // The quest cards
    void showQuestCard(const engine::Value& /*cards*/) {}

    // Story commands
    /// "ShowLetterInStory": the letter on the running scene; `done` once it is tapped away (at
    /// once, logged, when the popup manager refuses it).
    void showLetter(const Completion& done);
};

}  // namespace app
