/*
 * Builds the panel by handing the base class one fixed background, json file and animation name,
 * ignoring its parameters.
 */
#include "app/garden/popupview/GardenStarPanel.h"

namespace app {

std::shared_ptr<GardenStarPanel> GardenStarPanel::create(const engine::Value&) {
    auto panel = std::make_shared<GardenStarPanel>();
    panel->initAnimationTip({.background = "coin_bgbar.png", .json = "manual/guide.json", .animation = "guide01"});
    return panel;
}

}  // namespace app
