// A big balloon: the first hit only shakes it and scares its pig; the second
// pops it.
#pragma once

#include "app/garden/event/banishpig/Balloon.h"

namespace app {

class BigBalloon : public Balloon {
public:
    static std::shared_ptr<BigBalloon> create(const BalloonEntry& entry, const std::shared_ptr<FlyingPig>& pig);
    void clickBalloon() override;
    BigBalloon();  // make_shared only
};

}  // namespace app
