// A gold coin of a reward burst: "gd_1.png" to "gd_8.png" at 2 s a frame, so a flight shows the first.
#pragma once

#include <memory>

#include "app/flyeffect/FlyingObj.h"

namespace app {

class FlyingGold : public FlyingObj {
public:
    static constexpr float FRAME_SEC = 2.f;
    static std::shared_ptr<FlyingGold> create();
};

}  // namespace app
