#include "app/common/popupview/CommonPopupModules.h"

#include "app/ModuleRegistry.h"
#include "app/common/popupview/MixDailySignPanel.h"

namespace app {

void registerCommonPopupModules(ModuleRegistry& registry) {
    registry.registerPopup(MixDailySignPanel::NAME,
                           [](const engine::Value& params) { return MixDailySignPanel::create(params); });
}

}  // namespace app
