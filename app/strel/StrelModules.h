// The popups of the publisher-SDK account folder, registered by module name.
#pragma once

namespace app {

class ModuleRegistry;

/// "app.strel.StrelNotice".
void registerStrelModules(ModuleRegistry& registry);

}  // namespace app
