// What the garden keeps while garden scenes come and go: the main character
// of the garden built last (G_Dovaz), which the story engine, the HUD and the
// roof check reach. It is held weakly and set afresh by every garden build, so
// nobody reaches the character of a garden that is gone.
#pragma once

#include <memory>

namespace app {

class GardenCharacter;

struct GardenGlobals {
    std::weak_ptr<GardenCharacter> G_Dovaz;
};

/// The main character ("reza") of the running garden, or nullptr.
[[nodiscard]] std::shared_ptr<GardenCharacter> getDovaz();

}  // namespace app
