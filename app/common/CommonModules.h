// The popups of the common folder, registered by module name: the shared
// notices and the shared message boxes.
#pragma once

namespace app {

class ModuleRegistry;

/// The notices ("app.common.popupview." + ExitGameTip, ForceUpdateBox, BadNetwork, DailyTipBox,
/// DailyTipPanel, Gdrp_Terms, FriendsRequestBox) and the message boxes (the network warning and
/// its retry box, TipBox, UnknownErrorBox, the trade results, the update and rating prompts).
void registerCommonModules(ModuleRegistry& registry);

}  // namespace app
