// What the top bars and the coin box need of the garden and its tutorials,
// which are built elsewhere, and how they reach the running scene's HUD. The
// garden plugs its answers in; unset hooks answer as a garden with no build
// selector and no running tutorial would, and stars come from the player record.
#pragma once

#include <functional>
#include <memory>

#include "engine/Node.h"

namespace app {

struct CommonUiServices {
    /// GardenManager getStarNum: spendable stars (earned minus used, never below 0).
    std::function<int()> getStarNum;
    /// GardenManager isOpenBuilSelectLayer: the garden's building selector is open.
    std::function<bool()> isOpenBuilSelectLayer;
    /// GardenGuideManager getGuideStatus: a garden tutorial runs.
    std::function<bool()> isGuideRunning;
};

[[nodiscard]] CommonUiServices& commonUiServices();
/// Back to the unset hooks (tests).
void resetCommonUiServices();

[[nodiscard]] int spendableStars();
[[nodiscard]] bool isBuildSelectorOpen();
[[nodiscard]] bool isGardenGuideRunning();

/// The running scene's HUD (`mapUi`) as a node, or nullptr when the scene has none.
[[nodiscard]] engine::Node::Ptr runningMapUiNode();

}  // namespace app
