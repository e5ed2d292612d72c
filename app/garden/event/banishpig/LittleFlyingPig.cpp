/*
 * Sets up the little pig by passing its own balloon list and picture settings to the init it
 * shares with the big one.
 */
#include "app/garden/event/banishpig/LittleFlyingPig.h"

namespace app {

// Tags run 1 to 4 in this order; tag 3 is big, so 3 + 2 = 5 hits clear them.
std::vector<BalloonEntry> LittleFlyingPig::balloonList() {
    return {{0, 0, 0, 25, "loop", "blue"},
            {0, 10, -30, -20, "loop", "orange"},
            {1, 0, -20, 0, "2loop", "2red"},
            {0, -10, -30, 15, "loop", "white"}};
}

std::shared_ptr<LittleFlyingPig> LittleFlyingPig::create(float x, float y, const std::shared_ptr<BanishPigLayer>& layer) {
    const PigPicture picture = PigPicture::of("effect/pig_balloon/pig/pig_balloon", "smilestop_animation", "scareloop_rightup", 5.f, -30.f);
    auto pig = std::make_shared<LittleFlyingPig>();
    pig->setName("LittleFlyingPig");
    pig->init(x, y, layer, balloonList(), picture);
    return pig;
}

}  // namespace app
