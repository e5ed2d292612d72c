// What the notebook's pages share: a page is the screen's size, anchored at
// its centre on the notebook's centred node, so that its own coordinates are
// the screen's; its full-screen transparent layer takes every touch that
// begins on it while the page shows (a hidden page lets touches through).
#pragma once

#include <memory>

#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"

namespace app {

/// Sizes and anchors `page` and gives it its touch-taking layer (returned, already added).
std::shared_ptr<engine::LayerColor> setUpNotebookPage(engine::Node& page);

}  // namespace app
