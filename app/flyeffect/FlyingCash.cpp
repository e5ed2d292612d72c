#include "app/flyeffect/FlyingCash.h"

namespace app {

std::shared_ptr<FlyingCash> FlyingCash::create() {
    auto icon = std::make_shared<FlyingCash>();
    loadSheets();
    icon->playFrames(numberedFrames("money_", 8), FRAME_SEC);
    return icon;
}

}  // namespace app
