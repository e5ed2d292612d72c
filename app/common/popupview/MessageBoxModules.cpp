/*
 * Ties the module name of each shared message box to a function that creates it, so that a caller
 * can open a box by name without knowing its class. The functions capture nothing and depend only
 * on the parameter record they are given. A further box needs its own entry here.
 */
#include "app/common/popupview/MessageBoxModules.h"

#include "app/ModuleRegistry.h"
#include "app/common/popupview/GoldTradeBox.h"
#include "app/common/popupview/NetworkConfirmBox.h"
#include "app/common/popupview/NetworkWarnning.h"
#include "app/common/popupview/TipComment.h"
#include "app/common/popupview/TipUpdateBox.h"
#include "app/common/popupview/TradeBox.h"
#include "app/common/popupview/UnknownErrorBox.h"
#include "app/mapscene/popupview/TipBox.h"

namespace app {

void registerMessageBoxModules(ModuleRegistry& registry) {
    registry.registerPopup(NetworkWarnning::MODULE,
                           [](const engine::Value& params) { return NetworkWarnning::create(params); });
    registry.registerPopup(NetworkConfirmBox::MODULE,
                           [](const engine::Value& params) { return NetworkConfirmBox::create(params); });
    // TipBox takes a typed TipBoxParams, so the loose record is converted first; most of the
    // others read the record themselves.
    registry.registerPopup(TipBox::MODULE,
                           [](const engine::Value& params) { return TipBox::create(TipBoxParams::fromValue(params)); });
    registry.registerPopup(UnknownErrorBox::MODULE,
                           [](const engine::Value& params) { return UnknownErrorBox::create(params); });
    registry.registerPopup(TradeBox::MODULE, [](const engine::Value& params) { return TradeBox::create(params); });
    registry.registerPopup(GoldTradeBox::MODULE,
                           [](const engine::Value& params) { return GoldTradeBox::create(params); });
    // The whole record is the action handed to the box, not a set of named options around it.
    registry.registerPopup(TipUpdateBox::MODULE,
                           [](const engine::Value& action) { return TipUpdateBox::create(action); });
    // TipComment takes no parameters, so whatever the caller passes is dropped.
    registry.registerPopup(TipComment::MODULE, [](const engine::Value&) { return TipComment::create(); });
}

}  // namespace app
