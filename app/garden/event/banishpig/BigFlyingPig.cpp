/*
 * Sets up the big pig: create joins its picture settings and balloon list and passes both to the
 * shared init, which needs the pig to be owned by a shared_ptr already.
 */
#include "app/garden/event/banishpig/BigFlyingPig.h"

namespace app {

// The order fixes the tags 1 to 8; a leading 1 makes a big balloon, so five little and three big
// ones take 5 + 3 * 2 = 11 hits.
std::vector<BalloonEntry> BigFlyingPig::balloonList() {
    return {{0, 20, -60, -10, "loop", "green"},  {0, 10, 10, 45, "loop", "orange"},
            {0, -10, -20, 50, "loop", "white"},  {1, 30, -50, -35, "2loop", "2yellow"},
            {1, 0, 0, -5, "2loop", "2blue"},     {0, 0, -30, 20, "loop", "purple"},
            {0, 0, -30, -20, "loop", "blue"},    {1, 0, -35, 15, "2loop", "2red"}};
}

std::shared_ptr<BigFlyingPig> BigFlyingPig::create(float x, float y, const std::shared_ptr<BanishPigLayer>& layer) {
    const PigPicture picture = PigPicture::of("effect/pig_balloon/bigpig/balloon_bigpig", "lv2loop", "lv1loop", 0.f, -80.f);
    auto pig = std::make_shared<BigFlyingPig>();
    pig->setName("BigFlyingPig");
    pig->init(x, y, layer, balloonList(), picture);
    return pig;
}

}  // namespace app
