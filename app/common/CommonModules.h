// The popups of the common folder, registered by module name: the shared
// notices, the shared message boxes and the shared panels.
#pragma once

namespace app {

class ModuleRegistry;

/// The notices ("app.common.popupview." + ExitGameTip, ForceUpdateBox, BadNetwork, DailyTipBox,
/// DailyTipPanel, Gdrp_Terms, FriendsRequestBox) and the message boxes (the network warning and
/// its retry box, TipBox, UnknownErrorBox, the trade results, the update and rating prompts), and
/// MixDailySignPanel, PocketPanel and UnlockPanel; the lives mailbox PageFrame, GdprTip and
/// GdprDelTip, SendGoldCoinBox, UnLimitLifePanel, RankShareBox and InviteFriendPanel; and the
/// garden's gift box GetGiftPanel, which they hand rewards to.
void registerCommonModules(ModuleRegistry& registry);

}  // namespace app
