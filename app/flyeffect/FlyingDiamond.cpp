/*
 * Passes eight diamond frames to make, which loads and loops them.
 */
#include "app/flyeffect/FlyingDiamond.h"

namespace app {

std::shared_ptr<FlyingDiamond> FlyingDiamond::create() { return make<FlyingDiamond>(numberedFrames("diamond_", 8), FRAME_SEC); }

}  // namespace app
