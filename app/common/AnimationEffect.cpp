/*
 * Lays three picture strips in a row on the cut-in's background and slides them left at different
 * speeds. The moves run independently, and the base class's endAfter closes the cut-in when the
 * two longer ones finish.
 */
#include "app/common/AnimationEffect.h"

#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/nodes/Sprite.h"

namespace app {

void AnimationEffect::build() {
    using namespace engine;
    const Size size = Director::getInstance()->getVisibleSize();
    const float cx = size.width / 2.f, cy = size.height / 2.f;
    std::shared_ptr<Sprite> strips[3];
    for (int i = 0; i < 3; ++i) {
        strips[i] = Sprite::create("#wedding" + std::to_string(i + 1) + ".png");
        strips[i]->setName("strip" + std::to_string(i + 1));
        m_bg->addChild(strips[i], 10);
    }
    const float w1 = strips[0]->getContentSize().width;
    const float w2 = strips[1]->getContentSize().width;
    const float w3 = strips[2]->getContentSize().width;
    strips[0]->setPosition(cx - 80.f, cy);
    // Each strip is offset by the widths before it. With all widths 1000, the strips start at cx -
    // 80, cx + 920 and cx + 1920, and the last two each travel 1850 to the left.
    strips[1]->setPosition(cx + w1 - 80.f, cy);
    strips[2]->setPosition(cx + w1 + w2 - 80.f, cy);
    strips[0]->runAction(MoveBy::create(1.4f, {-w1, 0.f}));
    strips[1]->runAction(MoveBy::create(DURATION_SEC, {-(w2 + w1 / 2.f + 350.f), 0.f}));
    strips[2]->runAction(MoveBy::create(DURATION_SEC, {-(w3 + w2 / 2.f + 350.f), 0.f}));
    endAfter(DURATION_SEC);
}

}  // namespace app
