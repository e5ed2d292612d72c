/*
 * Passes eight coin frames to make, which loads and loops them.
 */
#include "app/flyeffect/FlyingGold.h"

namespace app {

std::shared_ptr<FlyingGold> FlyingGold::create() { return make<FlyingGold>(numberedFrames("gd_", 8), FRAME_SEC); }

}  // namespace app
