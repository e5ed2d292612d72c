/*
 * Plays a fixed table of speech bubbles, each made of a sprite and a text label that are siblings
 * on the cut-in's background. Both get the same wait, fade-in, hold and fly-off, so they move as
 * one without being parent and child. The base class's endAfter runs on its own clock, so the
 * table's timings must fit within DURATION_SEC.
 */
#include "app/common/BubbleEffect.h"

#include "app/config/config.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"

namespace app {

namespace {

constexpr float FLY_OFF_SEC = 0.2f;
// Distance past the side edge where a bubble ends up: x = -900 on the left, the screen width plus
// 900 on the right.
constexpr float OFF_SCREEN = 900.f;

struct Bubble {
    // Factors of the half size, so 1, 1 is the middle. On a 1000 by 600 screen, 0.5 and 1.5 give
    // the point 250, 450.
    float x, y;  // in units of the screen centre (cx, cy)
    float dx;    // points added to x
    float scale;
    const char* text;
    // Waits count from the start of the cut-in, not from the bubble before. The last entry takes
    // 4.5 + 0.1 + 4 + 0.2 = 8.8 s, the longest in the table, which leaves 2.7 s before the end.
    float waitSec, fadeInSec, holdSec;
    bool leavesLeft;
};

// Fixed English texts: the cut-in's own, not looked up.
const Bubble BUBBLES[] = {
    {1.f, 1.f, 0.f, 0.8f, "It's the end of the world!", 0.2f, 1.f, 4.5f, true},
    {0.5f, 0.5f, 0.f, 1.f, "The storm of the century!", 2.f, 0.9f, 4.5f, true},
    {0.5f, 1.5f, 0.f, 1.2f, "The apocalypse!", 2.f, 0.6f, 4.5f, true},
    {1.5f, 0.5f, 0.f, 1.5f, "The Mayans predicted it!", 2.f, 0.9f, 4.5f, false},
    {1.4f, 1.6f, 0.f, 1.7f, "We're all gonna die!", 2.f, 0.8f, 4.5f, false},
    {1.f, 1.f, 0.f, 2.f, "It's the end of the world!", 3.5f, 0.3f, 4.f, true},
    {1.f / 1.4f, 1.f / 3.f, 0.f, 2.2f, "The storm of the century!", 3.5f, 0.3f, 4.f, true},
    {1.f / 1.2f, 1.7f, 0.f, 2.5f, "The apocalypse!", 4.5f, 0.1f, 4.f, true},
    {1.f, 1.f / 2.7f, 90.f, 2.7f, "The Mayans predicted it!", 3.5f, 0.3f, 4.f, false},
    {1.f, 1.f, 0.f, 3.f, "The Mayans predicted it!", 4.5f, 0.1f, 4.f, false},
};

}  // namespace

void BubbleEffect::build() {
    using namespace engine;
    const Size size = Director::getInstance()->getVisibleSize();
    const float w = size.width, cx = w / 2.f, cy = size.height / 2.f;
    int index = 1;
    for (const Bubble& bubble : BUBBLES) {
        const Vec2 at{bubble.x * cx + bubble.dx, bubble.y * cy};
        const Vec2 away{bubble.leavesLeft ? -OFF_SCREEN : w + OFF_SCREEN, cy};
        auto sprite = Sprite::create("#input_name_bg2.png");
        sprite->setName("bubble" + std::to_string(index));
        sprite->setPosition(at);
        sprite->setScale(bubble.scale);
        m_bg->addChild(sprite);

        utils::LabelParams params;
        params.text = bubble.text;
        params.size = 30.f;
        params.color = Color4B{COLOR_COFFEE.r, COLOR_COFFEE.g, COLOR_COFFEE.b, 255};
        params.additionalKerning = 1.f;
        params.x = at.x;
        params.y = at.y;
        params.self = m_bg;
        // Above the bubble sprites, which keep the default order 0, so a later and larger bubble
        // does not cover an earlier text.
        params.z = 1;
        auto label = utils::createLabel(params);
        label->setName("bubbleText" + std::to_string(index));
        label->setScale(bubble.scale);
        ++index;

        for (const std::shared_ptr<Node>& node : {std::static_pointer_cast<Node>(sprite), std::static_pointer_cast<Node>(label)}) {
            // Hidden from the start, since the fade-in begins only after the wait and the bubble
            // would otherwise show during it.
            node->setOpacity(0);
            // Built anew for each node, because a running action drives a single target.
            node->runAction(Sequence::create(DelayTime::create(bubble.waitSec), FadeIn::create(bubble.fadeInSec),
                                             DelayTime::create(bubble.holdSec), MoveTo::create(FLY_OFF_SEC, away)));
        }
    }
    endAfter(DURATION_SEC);
}

}  // namespace app
