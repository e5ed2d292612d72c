// A banknote of a reward burst (the shop's business value): "money_1.png" to "money_8.png", 0.025 s each.
#pragma once

#include <memory>

#include "app/flyeffect/FlyingObj.h"

namespace app {

class FlyingCash : public FlyingObj {
public:
    static constexpr float FRAME_SEC = 0.025f;
    static std::shared_ptr<FlyingCash> create();
};

}  // namespace app
