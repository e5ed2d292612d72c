// A visit flower of a reward burst: the one frame "visit_flower_<id>.png" (the garden's resources must hold it).
#pragma once

#include <memory>

#include "app/flyeffect/FlyingObj.h"

namespace app {

class FlyingVisitFlower : public FlyingObj {
public:
    static constexpr float FRAME_SEC = 0.025f;
    static std::shared_ptr<FlyingVisitFlower> create(int flowerId);
};

}  // namespace app
