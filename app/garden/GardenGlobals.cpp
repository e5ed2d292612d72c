/*
 * Locks the game's weak G_Dovaz, so the caller briefly shares ownership.
 */
#include "app/garden/GardenGlobals.h"

#include "app/Game.h"
#include "app/seams/GardenCharacter.h"

namespace app {

std::shared_ptr<GardenCharacter> getDovaz() { return Game::current().gardenGlobals().G_Dovaz.lock(); }

}  // namespace app
