#include "app/flyeffect/FlyingGold.h"

namespace app {

std::shared_ptr<FlyingGold> FlyingGold::create() {
    auto icon = std::make_shared<FlyingGold>();
    loadSheets();
    icon->playFrames(numberedFrames("gd_", 8), FRAME_SEC);
    return icon;
}

}  // namespace app
