// The Bv (shop value) counter of the top bar: stage badge, progress bar and
// "bv/next" text. It credits the hourly Bv income every 60 s while it is in
// the scene (also when hidden), sets MAX_LIFE from the Bv stage and wobbles
// when the next stage is reached (online only).
#pragma once

#include <memory>

#include "app/common/ui/BvStageTable.h"
#include "app/common/ui/TopBarItem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

namespace app {

class VelkLabelTTF;

class BvBar : public TopBarItem {
public:
    static constexpr float INCOME_INTERVAL_SEC = 60.f;
    static constexpr const char* SHEET = "bvbtn.plist";
    static std::shared_ptr<BvBar> create();

    void onEnter() override;  // starts the income timer
    void onExit() override;   // stops it
    /// Display, MAX_LIFE and the offline next-stage wobble.
    void updateBv();
    /// The timer's work: credits the whole hours since the last income.
    void addBvWithTime();
    void checkUpgradeVipLevel();
    /// The wobble of the button's item (0.56 s), unless the item runs an action.
    void playAnimation();
    /// The tap: offline the network warning, online the Bv panel, on the HUD.
    void createBvPanel();

    std::shared_ptr<engine::ProgressTimer> progress;
    std::shared_ptr<engine::Sprite> badge;
    std::shared_ptr<VelkLabelTTF> stageLabel;
    std::shared_ptr<VelkLabelTTF> progressLabel;

protected:
    void onTap() override { createBvPanel(); }
};

}  // namespace app
