/*
 * Sets up the cake scene on the cut-in's background and starts its motions all at once, each as an
 * action on its own sprite. The backdrop and the cake settle within the first second, while the
 * lights and the decoration go on for several more. Since everything hangs on the background,
 * scaling or shifting that one node adjusts the whole picture.
 */
#include "app/common/CakeAnimation.h"

#include "app/utils/utils.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/actions/Spawn.h"
#include "engine/nodes/Sprite.h"

namespace app {

namespace {

constexpr float DESIGN_HEIGHT = 750.f;
constexpr float LIGHTS_SEC = 4.5f;
// Puts the lights, cake and decoration above the backdrop, which stays at the default order. Among
// themselves they draw in the order they are added.
constexpr int SPRITE_Z = 10;

}  // namespace

void CakeAnimation::build() {
    using namespace engine;
    const Size size = Director::getInstance()->getVisibleSize();
    const float w = size.width, h = size.height, cx = w / 2.f, cy = h / 2.f;
    // A short screen shows the cake smaller and higher.
    if (utils::isFullScreen()) {
        // A height of 750 gives a scale of 0.9, and 600 gives 0.72.
        m_bg->setScale(h / DESIGN_HEIGHT * 0.9f);
        m_bg->setPositionY(m_bg->getPositionY() + 80.f);
    }

    auto backdrop = Sprite::create("#cake_bg.png");
    backdrop->setName("backdrop");
    backdrop->setScale(0.7f);
    backdrop->setPosition(cx + 100.f, cy);
    m_bg->addChild(backdrop);
    // Drifts from 100 right of the centre to 100 left of it, in the same second in which the cake
    // rises.
    backdrop->runAction(MoveBy::create(1.f, {-200.f, 0.f}));

    struct Light {
        Vec2 at;
        float scale;
        unsigned blinks;
    };
    const Light lights[] = {{{w / 2.f - 450.f, h - 100.f}, 1.f, 8},
                            {{cx - 150.f, cy + 20.f}, 0.7f, 8},
                            {{w / 2.f + 350.f, cy - 100.f}, 0.7f, 8},
                            {{cx - 390.f, cy - 180.f}, 0.9f, 6},
                            {{cx + 390.f, h - 150.f}, 1.1f, 4}};
    int index = 1;
    for (const Light& light : lights) {
        auto sprite = Sprite::create("#cake_light.png");
        sprite->setName("light" + std::to_string(index++));
        sprite->setPosition(light.at);
        sprite->setScale(light.scale);
        m_bg->addChild(sprite, SPRITE_Z);
        // The blinks share the 4.5 s evenly: 8 of them take about 0.56 s each, 4 take about 1.13
        // s.
        sprite->runAction(Blink::create(LIGHTS_SEC, light.blinks));
    }

    auto cake = Sprite::create("#cake.png");
    cake->setName("cake");
    cake->setScale(0.7f);
    cake->setPosition(w / 2.f - 30.f, -300.f);
    m_bg->addChild(cake, SPRITE_Z);
    // Starts at y = -300, below the screen's lower edge, and stops at y = 325 whatever the screen
    // height.
    cake->runAction(MoveBy::create(1.f, {0.f, 625.f}));

    auto decoration = Sprite::create("#cake_decorate.png");
    decoration->setName("decoration");
    decoration->setPosition(w + 200.f, cy - 70.f);
    m_bg->addChild(decoration, SPRITE_Z);
    // Both run together: the slide ends at w - 650 after 3 s, and the last half second of the fade
    // plays with the sprite standing still.
    decoration->runAction(Spawn::create(EaseSineOut::create(MoveBy::create(3.f, {-850.f, 0.f})), FadeOut::create(3.5f)));
}

}  // namespace app
