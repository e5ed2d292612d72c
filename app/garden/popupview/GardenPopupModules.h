// The garden's popups, registered under their module names.
#pragma once

namespace app {

class ModuleRegistry;

void registerGardenPopupModules(ModuleRegistry& registry);

}  // namespace app
