// The star counter's tap: a one-shot animation about stars.
#pragma once

#include <memory>

#include "app/garden/popupview/AnimationTipPanel.h"

namespace app {

class GardenStarPanel : public AnimationTipPanel {
public:
    static constexpr const char* MODULE = "app.garden.popupview.GardenStarPanel";
    static std::shared_ptr<GardenStarPanel> create(const engine::Value& params);
};

}  // namespace app
