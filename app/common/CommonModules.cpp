#include "app/common/CommonModules.h"

#include "app/ModuleRegistry.h"
#include "app/common/popupview/BadNetwork.h"
#include "app/common/popupview/DailyTipBox.h"
#include "app/common/popupview/DailyTipPanel.h"
#include "app/common/popupview/ExitGameTip.h"
#include "app/common/popupview/ForceUpdateBox.h"
#include "app/common/popupview/FriendsRequestBox.h"
#include "app/common/popupview/Gdrp_Terms.h"

namespace app {

void registerCommonModules(ModuleRegistry& registry) {
    const std::string folder = "app.common.popupview.";
    registry.registerPopup(folder + ExitGameTip::NAME, [](const engine::Value&) { return ExitGameTip::create(); });
    registry.registerPopup(folder + ForceUpdateBox::NAME,
                           [](const engine::Value&) { return ForceUpdateBox::create(); });
    registry.registerPopup(folder + FriendsRequestBox::NAME,
                           [](const engine::Value& params) { return FriendsRequestBox::create(params); });
    registry.registerPopup(folder + BadNetwork::NAME, [](const engine::Value& params) { return BadNetwork::create(params); });
    registry.registerPopup(folder + DailyTipBox::NAME, [](const engine::Value& level) { return DailyTipBox::create(level); });
    registry.registerPopup(folder + DailyTipPanel::NAME,
                           [](const engine::Value& countdown) { return DailyTipPanel::create(countdown); });
    registry.registerPopup(folder + Gdrp_Terms::NAME, [](const engine::Value&) { return Gdrp_Terms::create(); });
}

}  // namespace app
