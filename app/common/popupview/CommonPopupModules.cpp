#include "app/common/popupview/CommonPopupModules.h"

#include "app/ModuleRegistry.h"
#include "app/common/popupview/MixDailySignPanel.h"
#include "app/common/popupview/UnlockPanel.h"

namespace app {

void registerCommonPopupModules(ModuleRegistry& registry) {
    registry.registerPopup(MixDailySignPanel::NAME,
                           [](const engine::Value& params) { return MixDailySignPanel::create(params); });
    registry.registerPopup(UnlockPanel::NAME, [](const engine::Value& params) { return UnlockPanel::create(params); });
}

}  // namespace app
