/*
 * Answers each query afresh from the current game or the guide singleton and caches nothing, so a
 * garden or screen that comes or goes shows in the next call.
 */
#include "app/common/ui/GardenQueries.h"

#include <algorithm>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/data/UserData.h"
#include "app/garden/GardenManager.h"
#include "app/guide/GardenGuideManager.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"

namespace app {

int spendableStars() {
    const GardenManager* garden = Game::current().gardenModel();
    // The floor of 0 applies to both sources.
    return std::max(0, garden ? garden->getStarNum() : UserData::getInstance().getCurrentStar());
}

bool isBuildSelectorOpen() {
    const GardenManager* garden = Game::current().gardenModel();
    return garden && garden->isOpenBuilSelectLayer();
}

bool isGardenGuideRunning() {
    // Any status present counts as running, whatever its value.
    return GardenGuideManager::getInstance().getGuideStatus().has_value();
}

engine::Node::Ptr runningMapUiNode() {
    auto screen = Game::current().runningScreen();
    return screen ? screen->getMapUiNode() : nullptr;
}

}  // namespace app
