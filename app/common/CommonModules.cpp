/*
 * Fills the module registry with a factory for each shared popup, so that code opening a popup
 * needs its name and a value but not its class. Registering builds no popup; a factory calls the
 * class's create when it is run. The names come in three forms: the folder path plus NAME, a
 * class's own MODULE, and a bare NAME. An opener has to use the form registered here.
 */
#include "app/common/CommonModules.h"

#include "app/ModuleRegistry.h"
#include "app/common/popupview/BadNetwork.h"
#include "app/common/popupview/ChapterPreparePanel.h"
#include "app/common/popupview/DailyTipBox.h"
#include "app/common/popupview/DailyTipPanel.h"
#include "app/common/popupview/ExitGameTip.h"
#include "app/common/popupview/ForceUpdateBox.h"
#include "app/common/popupview/FriendsRequestBox.h"
#include "app/common/popupview/GdprDelTip.h"
#include "app/common/popupview/GdprTip.h"
#include "app/common/popupview/Gdrp_Terms.h"
#include "app/common/popupview/InviteFriendPanel.h"
#include "app/common/popupview/GoldTradeBox.h"
#include "app/common/popupview/MixDailySignPanel.h"
#include "app/common/popupview/NetworkConfirmBox.h"
#include "app/common/popupview/NetworkWarnning.h"
#include "app/common/popupview/PageFrame.h"
#include "app/common/popupview/PocketPanel.h"
#include "app/common/popupview/RankShareBox.h"
#include "app/common/popupview/SendGoldCoinBox.h"
#include "app/common/popupview/TipComment.h"
#include "app/common/popupview/TipUpdateBox.h"
#include "app/common/popupview/TradeBox.h"
#include "app/common/popupview/UnLimitLifePanel.h"
#include "app/common/popupview/UnknownErrorBox.h"
#include "app/common/popupview/UnlockPanel.h"
#include "app/garden/popupview/GetGiftPanel.h"
#include "app/mapscene/popupview/TipBox.h"

namespace app {

// The factories capture nothing, so they stay valid after this function and its local folder
// string are gone. Each calls its class's create, which is why the full header of every popup is
// included above rather than a forward declaration.
void registerCommonModules(ModuleRegistry& registry) {
    // The closing dot is part of the prefix, since NAME is appended directly: ExitGameTip becomes
    // "app.common.popupview.ExitGameTip". Changing a class's NAME therefore changes the key its
    // openers must use.
    const std::string folder = "app.common.popupview.";
    registry.registerPopup(folder + ExitGameTip::NAME, [](const engine::Value&) { return ExitGameTip::create(); });
    // An unnamed parameter marks a popup that takes no input: whatever value the opener passes is
    // dropped here.
    registry.registerPopup(folder + ForceUpdateBox::NAME,
                           [](const engine::Value&) { return ForceUpdateBox::create(); });
    registry.registerPopup(folder + FriendsRequestBox::NAME,
                           [](const engine::Value& params) { return FriendsRequestBox::create(params); });
    registry.registerPopup(folder + BadNetwork::NAME, [](const engine::Value& params) { return BadNetwork::create(params); });
    // The opening value is handed over whole as the level, and for DailyTipPanel below as the
    // countdown; this function neither unpacks nor checks it.
    registry.registerPopup(folder + DailyTipBox::NAME, [](const engine::Value& level) { return DailyTipBox::create(level); });
    registry.registerPopup(folder + DailyTipPanel::NAME,
                           [](const engine::Value& countdown) { return DailyTipPanel::create(countdown); });
    registry.registerPopup(folder + Gdrp_Terms::NAME, [](const engine::Value&) { return Gdrp_Terms::create(); });

    // The message boxes name their own module.
    registry.registerPopup(NetworkWarnning::MODULE,
                           [](const engine::Value& params) { return NetworkWarnning::create(params); });
    registry.registerPopup(NetworkConfirmBox::MODULE,
                           [](const engine::Value& params) { return NetworkConfirmBox::create(params); });
    // Unlike the other factories, this one converts the value into a typed TipBoxParams first, so
    // a new option for the box has to be read in fromValue to arrive through the registry.
    registry.registerPopup(TipBox::MODULE,
                           [](const engine::Value& params) { return TipBox::create(TipBoxParams::fromValue(params)); });
    registry.registerPopup(UnknownErrorBox::MODULE,
                           [](const engine::Value& params) { return UnknownErrorBox::create(params); });
    registry.registerPopup(TradeBox::MODULE, [](const engine::Value& params) { return TradeBox::create(params); });
    registry.registerPopup(GoldTradeBox::MODULE,
                           [](const engine::Value& params) { return GoldTradeBox::create(params); });
    // The value is passed on as the action for the prompt, while TipComment below takes none.
    registry.registerPopup(TipUpdateBox::MODULE,
                           [](const engine::Value& action) { return TipUpdateBox::create(action); });
    registry.registerPopup(TipComment::MODULE, [](const engine::Value&) { return TipComment::create(); });

    // The daily reward popup, the pocket and the unlock notice.
    registry.registerPopup(MixDailySignPanel::NAME,
                           [](const engine::Value& params) { return MixDailySignPanel::create(params); });
    // Registered under the bare name only. The folder path plus this name is not a key made here,
    // unlike for UnlockPanel, which gets both.
    registry.registerPopup(PocketPanel::NAME, [](const engine::Value& params) { return PocketPanel::create(params); });
    // The first of two entries for the same class. They hold separate factories, so a change to
    // how the panel is created has to be made in both to keep the two names alike.
    registry.registerPopup(UnlockPanel::NAME, [](const engine::Value& params) { return UnlockPanel::create(params); });
    // Also by its module path, as the test-popup launcher names it.
    registry.registerPopup(folder + UnlockPanel::NAME, [](const engine::Value& params) { return UnlockPanel::create(params); });

    // The level-start panel, under its module name so that a test's stand-in of the bare name wins.
    registry.registerPopup(ChapterPreparePanel::MODULE,
                           [](const engine::Value& params) { return ChapterPreparePanel::create(params); });

    // The social popups: the lives mailbox, the consent boxes, the gift and unlimited-lives notices.
    registry.registerPopup(PageFrame::MODULE, [](const engine::Value&) { return PageFrame::create(); });
    // The consent boxes go back to the folder prefix, whereas PageFrame just above uses its
    // MODULE, so neighbouring entries do not share one form of name.
    registry.registerPopup(folder + GdprTip::NAME, [](const engine::Value& params) { return GdprTip::create(params); });
    registry.registerPopup(folder + GdprDelTip::NAME,
                           [](const engine::Value& params) { return GdprDelTip::create(params); });
    registry.registerPopup(folder + SendGoldCoinBox::NAME,
                           [](const engine::Value& params) { return SendGoldCoinBox::create(params); });
    // This notice and InviteFriendPanel ignore the opening value; SendGoldCoinBox and RankShareBox
    // between them pass it to create.
    registry.registerPopup(folder + UnLimitLifePanel::NAME, [](const engine::Value&) { return UnLimitLifePanel::create(); });
    registry.registerPopup(folder + RankShareBox::NAME,
                           [](const engine::Value& params) { return RankShareBox::create(params); });
    registry.registerPopup(folder + InviteFriendPanel::NAME,
                           [](const engine::Value&) { return InviteFriendPanel::create(); });

    // The gift box the shared popups hand their rewards to (a garden popup by its module).
    registry.registerPopup(GetGiftPanel::MODULE, [](const engine::Value& params) { return GetGiftPanel::create(params); });
}

}  // namespace app
