// The little pig: four balloons (one big), reward "1001".
#pragma once

#include "app/garden/event/banishpig/FlyingPig.h"

namespace app {

class LittleFlyingPig : public FlyingPig {
public:
    static std::shared_ptr<LittleFlyingPig> create(float x, float y, const std::shared_ptr<BanishPigLayer>& layer);
    void killPig() override { fall(LITTLE_REWARD); }
    [[nodiscard]] static std::vector<BalloonEntry> balloonList();
    LittleFlyingPig() = default;  // make_shared only
};

}  // namespace app
