// The speed-up box of a timed building task: the task's name, a live
// countdown and its price in diamonds (20 an hour left, rounded, plus 1).
// Confirm charges the speed-up once: through the opener's confirm step when
// one is given (which books it), else by the box's own "BuildingAccelerate"
// change; then the close step runs and the box closes. The close button runs
// only the close step; a countdown that runs out closes the box with neither.
// The countdown stops whenever the box leaves.
//
// Parameters {taskName, countdownSec, costId, callback_confirmAcce,
// callback_close} (the callbacks PopupCallbacks handles).
#pragma once

#include <memory>
#include <string>

#include "app/common/popupview/NewBox.h"

namespace app {

class GardenBuildingAccePanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.GardenBuildingAccePanel";
    static constexpr const char* REASON = "BuildingAccelerate";
    static constexpr const char* COUNTDOWN_TIMER = "countdownUpdate";

    static std::shared_ptr<GardenBuildingAccePanel> create(const engine::Value& params);

    /// floor(20 s / 3600 + 0.5) + 1 for s seconds left (whole seconds).
    [[nodiscard]] static int priceFor(int64_t seconds);

    void initUI();
    /// One second of the countdown.
    void updateCountdown();
    void onConfirmAcce();
    void onClose() override;
    void onExit() override;

    engine::Value params;
    std::string taskName;
    int64_t countdownSec = 0;
    std::string costId;
    engine::Value callback_confirmAcce;
    engine::Value callback_close;
    bool isTimeUp = false;
    int costValue = 0;
    std::shared_ptr<VelkLabelTTF> lbCountdown;
    std::shared_ptr<VelkLabelTTF> lbCostText;
    std::shared_ptr<UIButton> confirmBtn;

    GardenBuildingAccePanel() = default;  // make_shared only

private:
    void redraw();
};

}  // namespace app
