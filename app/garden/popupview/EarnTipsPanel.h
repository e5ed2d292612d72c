// How Bv is earned, as a one-shot animation opened by the Bv panel's Earn
// button; whenever it closes (a touch or Back) the function it was given runs,
// which shows the Bv panel again.
#pragma once

#include <memory>

#include "app/garden/popupview/AnimationTipPanel.h"

namespace app {

class EarnTipsPanel : public AnimationTipPanel {
public:
    static constexpr const char* MODULE = "app.garden.popupview.EarnBvTipsPanel";

    /// `onClosed`: a PopupCallbacks handle.
    static std::shared_ptr<EarnTipsPanel> create(const engine::Value& onClosed);
    void onClose() override;

private:
    engine::Value m_onClosed;
};

}  // namespace app
