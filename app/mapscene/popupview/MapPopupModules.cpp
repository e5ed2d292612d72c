/*
 * Ties four popup module names to functions that build the popup on request; DailySignPanel and
 * smallBox are handed the opener's value, while Notification and CloseServerTipBox are created
 * without arguments, so a value passed for them is dropped.
 */
#include "app/mapscene/popupview/MapPopupModules.h"

#include "app/ModuleRegistry.h"
#include "app/mapscene/popupview/CloseServerTipBox.h"
#include "app/mapscene/popupview/DailySignPanel.h"
#include "app/mapscene/popupview/Notification.h"
#include "app/mapscene/popupview/smallBox.h"

namespace app::mapscene {

void registerMapPopupModules(ModuleRegistry& registry) {
    registry.registerPopup(DailySignPanel::MODULE, [](const engine::Value& params) { return DailySignPanel::create(params); });
    registry.registerPopup(Notification::MODULE, [](const engine::Value&) { return Notification::create(); });
    registry.registerPopup(CloseServerTipBox::MODULE, [](const engine::Value&) { return CloseServerTipBox::create(); });
    registry.registerPopup(smallBox::MODULE, [](const engine::Value& level) { return smallBox::create(level); });
}

}  // namespace app::mapscene
