// The big pig: eight balloons (three big), reward "1002".
#pragma once

#include "app/garden/event/banishpig/FlyingPig.h"

namespace app {

class BigFlyingPig : public FlyingPig {
public:
    static std::shared_ptr<BigFlyingPig> create(float x, float y, const std::shared_ptr<BanishPigLayer>& layer);
    void killPig() override { fall(BIG_REWARD); }
    [[nodiscard]] static std::vector<BalloonEntry> balloonList();
    BigFlyingPig() = default;  // make_shared only
};

}  // namespace app
