// Input helpers for tests: taps, drags and the back key, sent straight to the
// director's event dispatcher as the platform loop would (touch id 0, pressure 1).
#pragma once

#include "engine/nodes/Node.h"
#include "engine/Types.h"

namespace testing_support {

/// Began and ended at `point` (design points). Returns true when a listener claimed the touch.
bool tapPoint(const engine::Vec2& point);
/// Taps the centre of the node's content rect, in world space.
bool tapNode(const engine::Node& node);
/// Began at `from`, `steps` moves evenly to `to` (at least one), ended at `to`.
bool drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 5);
/// Presses and releases the back key.
void pressBack();
/// Adds to `parent`, at `z`, a node as large as the screen that claims every touch reaching it
/// and counts them in `count`: what a layer above it lets through.
engine::Node::Ptr addTouchCounter(engine::Node& parent, int& count, int z = 0);

}  // namespace testing_support
