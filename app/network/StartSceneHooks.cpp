#include "app/network/StartSceneHooks.h"

#include "app/Game.h"
#include "app/GameScreen.h"

namespace app::network {

StartSceneHooks* runningStartScene() {
    // The game keeps the attached screen while its scene runs.
    auto screen = Game::current().runningScreen();
    return screen ? screen->startSceneHooks() : nullptr;
}

}  // namespace app::network
