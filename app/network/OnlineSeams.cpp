#include "app/network/OnlineSeams.h"

#include "engine/Director.h"
#include "engine/Scene.h"

namespace app::network {

StartSceneHooks* runningStartScene() {
    auto scene = engine::Director::getInstance()->getRunningScene();
    return dynamic_cast<StartSceneHooks*>(scene.get());
}


}  // namespace app::network
