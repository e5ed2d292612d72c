// The shared popups of app/common/popupview, registered under their names.
#pragma once

namespace app {

class ModuleRegistry;

void registerCommonPopupModules(ModuleRegistry& registry);

}  // namespace app
