/*
 * Finds the title scene's hooks on the running scene and holds the plugged-in cloud account in one
 * process-wide slot.
 */
#include "app/network/OnlineSeams.h"

#include "engine/Director.h"
#include "engine/Scene.h"

namespace app::network {

namespace {
std::shared_ptr<CloudAccount>& cloudSlot() {
    static std::shared_ptr<CloudAccount> account;
    return account;
}
}  // namespace

// The pointer does not own the scene: use it at once, don't store it.
StartSceneHooks* runningStartScene() {
    auto scene = engine::Director::getInstance()->getRunningScene();
    return dynamic_cast<StartSceneHooks*>(scene.get());
}

std::shared_ptr<CloudAccount> cloudAccount() { return cloudSlot(); }
void setCloudAccount(std::shared_ptr<CloudAccount> account) { cloudSlot() = std::move(account); }

}  // namespace app::network
