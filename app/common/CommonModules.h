// The shared notices of the common folder, registered by module name.
#pragma once

namespace app {

class ModuleRegistry;

/// "app.common.popupview." + ExitGameTip, ForceUpdateBox, BadNetwork, DailyTipBox, DailyTipPanel,
/// Gdrp_Terms and FriendsRequestBox.
void registerCommonModules(ModuleRegistry& registry);

}  // namespace app
