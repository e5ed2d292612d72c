/*
 * Ties the names of three popups to small factories in the registry given by the caller; each
 * factory passes its opening parameter straight to that panel's create() and returns the result.
 */
#include "app/common/popupview/CommonPopupModules.h"

#include "app/ModuleRegistry.h"
#include "app/common/popupview/MixDailySignPanel.h"
#include "app/common/popupview/PocketPanel.h"
#include "app/common/popupview/UnlockPanel.h"

namespace app {

void registerCommonPopupModules(ModuleRegistry& registry) {
    registry.registerPopup(MixDailySignPanel::NAME,
                           [](const engine::Value& params) { return MixDailySignPanel::create(params); });
    registry.registerPopup(PocketPanel::NAME, [](const engine::Value& params) { return PocketPanel::create(params); });
    registry.registerPopup(UnlockPanel::NAME, [](const engine::Value& params) { return UnlockPanel::create(params); });
}

}  // namespace app
