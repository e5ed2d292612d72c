// The world map's popups, registered by their module names (a bare class name
// finds them through the popup folders). Nothing in the game opens them; the
// development switch "demoPopup" shows them.
#pragma once

namespace app {
class ModuleRegistry;
}

namespace app::mapscene {

void registerMapPopupModules(ModuleRegistry& registry);

}  // namespace app::mapscene
