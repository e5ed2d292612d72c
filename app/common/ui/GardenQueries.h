// What the top bars and the coin box ask of the garden and its tutorials
// (through the game's seams), and how they reach the running scene's HUD.
// Without a garden model or tutorials they answer as a garden with no build
// selector and no running tutorial would, and stars come from the player record.
#pragma once

#include "engine/nodes/Node.h"

namespace app {

/// The garden's spendable stars (never below 0); the record's current stars without a garden.
[[nodiscard]] int spendableStars();
[[nodiscard]] bool isBuildSelectorOpen();
[[nodiscard]] bool isGardenGuideRunning();

/// The running scene's HUD (`mapUi`) as a node, or nullptr when the scene has none.
[[nodiscard]] engine::Node::Ptr runningMapUiNode();

}  // namespace app
