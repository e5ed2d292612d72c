/*
 * Holds one set of hooks for the whole process and answers each query through its hook, or with a
 * default when the hook is unset. The HUD lookup uses no hook and asks the running scene.
 */
#include "app/common/ui/CommonUiServices.h"

#include <algorithm>

#include "app/AdministrateFrame.h"
#include "app/data/UserData.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace app {

CommonUiServices& commonUiServices() {
    static CommonUiServices services;
    return services;
}

// Assigns into the same object, so references taken earlier stay valid and see the unset hooks.
void resetCommonUiServices() { commonUiServices() = CommonUiServices{}; }

int spendableStars() {
    const auto& hook = commonUiServices().getStarNum;
    return std::max(0, hook ? hook() : UserData::getInstance().getCurrentStar());
}

bool isBuildSelectorOpen() {
    const auto& hook = commonUiServices().isOpenBuilSelectLayer;
    return hook && hook();
}

bool isGardenGuideRunning() {
    const auto& hook = commonUiServices().isGuideRunning;
    return hook && hook();
}

engine::Node::Ptr runningMapUiNode() {
    auto* director = engine::Director::instanceIfAlive();
    auto scene = director ? director->getRunningScene() : nullptr;
    // Casting a null or unrelated scene gives null, so both cases end in the next check.
    auto owner = std::dynamic_pointer_cast<MapUiOwner>(scene);
    if (!owner) return nullptr;
    auto* hud = dynamic_cast<engine::Node*>(owner->getMapUi());
    return hud ? hud->getSharedPtr() : nullptr;
}

}  // namespace app
