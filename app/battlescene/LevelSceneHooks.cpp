/*
 * Asks the running screen for its level hooks, and gives nullptr without a screen.
 */
#include "app/battlescene/LevelSceneHooks.h"

#include "app/Game.h"
#include "app/GameScreen.h"

namespace app {

LevelSceneHooks* runningLevelScene() {
    auto screen = Game::current().runningScreen();
    return screen ? screen->levelSceneHooks() : nullptr;
}

}  // namespace app
