// The hourly-income box: the Bv earned while away (already added when it
// opens); OK flies the cash to the Bv counter and closes 2 s later.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"
#include "app/common/ui/TopBarBox.h"

namespace app {

class ResourceFlying;

class EarnBvPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.EarnBvPanel";
    static constexpr int FLIGHT_ICONS = 8;
    static constexpr float FLIGHT_SCALE = 2.4f;
    static constexpr int FLIGHT_Z = 60000;
    static constexpr float CLOSE_DELAY_SEC = 2.f;

    /// `amount`: the Bv earned (a number).
    static std::shared_ptr<EarnBvPanel> create(const engine::Value& amount);

    void initUI();
    std::shared_ptr<TopBarBox> createTopBarBox();
    /// The cash flight from OK to the top bar's Bv item; OK disabled; the close 2 s later.
    void playItemAnimation();

    [[nodiscard]] const std::shared_ptr<UIButton>& okButton() const { return m_ok; }
    [[nodiscard]] const std::shared_ptr<ResourceFlying>& flight() const { return m_flight; }

private:
    double m_amount = 0;
    std::shared_ptr<TopBarBox> m_topBar;
    std::shared_ptr<UIButton> m_ok;
    std::shared_ptr<ResourceFlying> m_flight;
};

}  // namespace app
