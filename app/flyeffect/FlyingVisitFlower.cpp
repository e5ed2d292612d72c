#include "app/flyeffect/FlyingVisitFlower.h"

namespace app {

std::shared_ptr<FlyingVisitFlower> FlyingVisitFlower::create(int flowerId) {
    auto icon = std::make_shared<FlyingVisitFlower>();
    loadSheets();
    icon->playFrames({"visit_flower_" + std::to_string(flowerId) + ".png"}, FRAME_SEC);
    return icon;
}

}  // namespace app
