#include "app/network/StartSceneHooks.h"

#include "app/Game.h"
#include "app/GameScreen.h"

namespace app::network {

StartSceneHooks* runningStartScene() {
    // The game keeps the attached screen while its scene runs.
    return dynamic_cast<StartSceneHooks*>(Game::current().runningScreen().get());
}

}  // namespace app::network
