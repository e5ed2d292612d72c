#include "app/common/CommonModules.h"

#include "app/ModuleRegistry.h"
#include "app/common/popupview/BadNetwork.h"
#include "app/common/popupview/ExitGameTip.h"
#include "app/common/popupview/ForceUpdateBox.h"
#include "app/common/popupview/FriendsRequestBox.h"

namespace app {

void registerCommonModules(ModuleRegistry& registry) {
    const std::string folder = "app.common.popupview.";
    registry.registerPopup(folder + ExitGameTip::NAME, [](const engine::Value&) { return ExitGameTip::create(); });
    registry.registerPopup(folder + ForceUpdateBox::NAME,
                           [](const engine::Value&) { return ForceUpdateBox::create(); });
    registry.registerPopup(folder + FriendsRequestBox::NAME,
                           [](const engine::Value& params) { return FriendsRequestBox::create(params); });
    registry.registerPopup(folder + BadNetwork::NAME, [](const engine::Value& params) { return BadNetwork::create(params); });
}

}  // namespace app
