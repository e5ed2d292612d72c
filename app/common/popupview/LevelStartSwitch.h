// A development start of the level-start panel: the switch "levelStart" (a
// development build, "isDebugHotUpdate") opens the panel over the garden for
// level N, with the parameter {N} that the garden's next-level button gives it,
// once a game, as soon as the garden shows. "FOLDER:N" reads the level sets of
// FOLDER instead of the shipped ones (as "levelPreview" does).
#pragma once

#include "engine/nodes/Node.h"

namespace app {

/// Opens the switched panel on `parent` (the garden's HUD, else the garden scene) the first
/// time it is asked in this game; false when the switch is not set (or, logged, malformed, in
/// a build that is not a development one, or the panel was refused).
bool openSwitchedLevelStart(const engine::Node::Ptr& parent);

}  // namespace app
