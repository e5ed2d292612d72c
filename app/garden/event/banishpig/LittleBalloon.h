// A little balloon: it pops at the first hit.
#pragma once

#include "app/garden/event/banishpig/Balloon.h"

namespace app {

class LittleBalloon : public Balloon {
public:
    static std::shared_ptr<LittleBalloon> create(const BalloonEntry& entry, const std::shared_ptr<FlyingPig>& pig);
    void clickBalloon() override { pop(); }
    LittleBalloon();  // make_shared only
};

}  // namespace app
