/*
 * Plays the guide animation and calls the given handle on closing.
 */
#include "app/garden/popupview/EarnTipsPanel.h"

#include "app/common/popupview/PopupCallbacks.h"

namespace app {

std::shared_ptr<EarnTipsPanel> EarnTipsPanel::create(const engine::Value& onClosed) {
    auto panel = std::make_shared<EarnTipsPanel>();
    panel->m_onClosed = onClosed;
    panel->initAnimationTip({.background = "transparent.png", .json = "manual/guide_02.json", .animation = "run"});
    return panel;
}

void EarnTipsPanel::onClose() {
    // A repeated close stops here, so the handle is not called a second time for one closing.
    if (isClose) return;
    NewBox::onClose();
    PopupCallbacks::call(m_onClosed);
}

}  // namespace app
