#include "app/flyeffect/FlyingDiamond.h"

namespace app {

std::shared_ptr<FlyingDiamond> FlyingDiamond::create() {
    auto icon = std::make_shared<FlyingDiamond>();
    loadSheets();
    icon->playFrames(numberedFrames("diamond_", 8), FRAME_SEC);
    return icon;
}

}  // namespace app
