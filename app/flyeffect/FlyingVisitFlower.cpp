/*
 * Builds the one frame name from the id; make loops it like longer lists.
 */
#include "app/flyeffect/FlyingVisitFlower.h"

namespace app {

std::shared_ptr<FlyingVisitFlower> FlyingVisitFlower::create(int flowerId) {
    return make<FlyingVisitFlower>({"visit_flower_" + std::to_string(flowerId) + ".png"}, FRAME_SEC);
}

}  // namespace app
