/*
 * Passes eight banknote frames to make, which loads and loops them.
 */
#include "app/flyeffect/FlyingCash.h"

namespace app {

std::shared_ptr<FlyingCash> FlyingCash::create() { return make<FlyingCash>(numberedFrames("money_", 8), FRAME_SEC); }

}  // namespace app
