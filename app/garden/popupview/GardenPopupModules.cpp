#include "app/garden/popupview/GardenPopupModules.h"

#include "app/ModuleRegistry.h"
#include "app/garden/popupview/EditProfilePanel.h"
#include "app/garden/popupview/InputBirdNamePanel.h"
#include "app/garden/popupview/InputNamePanel.h"

namespace app {

void registerGardenPopupModules(ModuleRegistry& registry) {
    registry.registerPopup(InputNamePanel::MODULE, [](const engine::Value& params) { return InputNamePanel::create(params); });
    registry.registerPopup(EditProfilePanel::MODULE,
                           [](const engine::Value& params) { return EditProfilePanel::create(params); });
    registry.registerPopup(InputBirdNamePanel::MODULE,
                           [](const engine::Value& params) { return InputBirdNamePanel::create(params); });
}

}  // namespace app
