// A diamond of a reward burst: "diamond_1.png" to "diamond_8.png", 0.025 s each.
#pragma once

#include <memory>

#include "app/flyeffect/FlyingObj.h"

namespace app {

class FlyingDiamond : public FlyingObj {
public:
    static constexpr float FRAME_SEC = 0.025f;
    static std::shared_ptr<FlyingDiamond> create();
};

}  // namespace app
