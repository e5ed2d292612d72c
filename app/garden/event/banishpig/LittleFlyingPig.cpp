#include "app/garden/event/banishpig/LittleFlyingPig.h"

namespace app {

std::vector<BalloonEntry> LittleFlyingPig::balloonList() {
    return {{0, 0, 0, 25, "loop", "blue"},
            {0, 10, -30, -20, "loop", "orange"},
            {1, 0, -20, 0, "2loop", "2red"},
            {0, -10, -30, 15, "loop", "white"}};
}

std::shared_ptr<LittleFlyingPig> LittleFlyingPig::create(float x, float y, const std::shared_ptr<BanishPigLayer>& layer) {
    PigPicture picture;
    picture.pigSpineJson = "effect/pig_balloon/pig/pig_balloon.json";
    picture.pigSpineAtlas = "effect/pig_balloon/pig/pig_balloon.atlas";
    picture.pigSpinePic = "effect/pig_balloon/pig/pig_balloon.png";
    picture.pigSpineAnim = "smilestop_animation";
    picture.pigSpineScareAnim = "scareloop_rightup";
    picture.pigPosX = 5;
    picture.pigPosY = -30;
    auto pig = std::make_shared<LittleFlyingPig>();
    pig->setName("LittleFlyingPig");
    pig->init(x, y, layer, balloonList(), picture);
    return pig;
}

}  // namespace app
