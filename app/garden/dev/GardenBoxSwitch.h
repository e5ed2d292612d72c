// A development start of the garden's boxes and overlays: the switch
// "gardenBox" (a development build, "isDebugHotUpdate") opens the named box
// (its module name or its last part) over the entered garden as its opener
// would, once a game, with "gardenBoxParams" (JSON) as its parameters: the
// popups on the HUD, the celebration and the furniture overlay where the HUD
// puts them, the banish-pig game through the scene's own start.
#pragma once

namespace app {

class GardenScene;

/// Opens the switched box over `scene` the first time it is asked in this game; false when the
/// switch is not set (or, logged, in a build that is not a development one, or unknown).
bool openSwitchedGardenBox(GardenScene& scene);

}  // namespace app
