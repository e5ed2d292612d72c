/*
 * Sends made-up touches and key presses into the event dispatcher of the current director, so a
 * test needs a running director before it calls these helpers. A gesture is a whole sequence: a
 * begin, moves in the case of a drag, then an end under the same touch id. The result of the begin
 * is what the touch helpers hand back.
 */
#include "tests/support/engine/Input.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"

namespace testing_support {
namespace {
constexpr int TOUCH_ID = 0;
engine::EventDispatcher& dispatcher() { return *engine::Director::getInstance()->getEventDispatcher(); }
}  // namespace

bool tapPoint(const engine::Vec2& point) {
    bool claimed = dispatcher().handleTouchBegan(TOUCH_ID, point);
    dispatcher().handleTouchEnded(TOUCH_ID, point);
    return claimed;
}

bool tapNode(const engine::Node& node) {
    const engine::Size& size = node.getContentSize();
    // The centre is given in the node's own space; the conversion brings in the transforms of its
    // ancestors.
    return tapPoint(node.convertToWorldSpace({size.width / 2, size.height / 2}));
}

bool drag(const engine::Vec2& from, const engine::Vec2& to, int steps) {
    // Zero or negative counts become one move, which also keeps the division below valid.
    steps = std::max(steps, 1);
    bool claimed = dispatcher().handleTouchBegan(TOUCH_ID, from);
    for (int i = 1; i <= steps; ++i) {
        // With 5 steps t is 0.2, 0.4, 0.6, 0.8 and 1, so the last move already lands on `to`
        // before the touch ends there.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        dispatcher().handleTouchMoved(TOUCH_ID, from + (to - from) * t);
    }
    dispatcher().handleTouchEnded(TOUCH_ID, to);
    return claimed;
}

void pressBack() {
    dispatcher().handleKey(engine::KeyCode::Back, true);
    dispatcher().handleKey(engine::KeyCode::Back, false);
}

engine::Node::Ptr addTouchCounter(engine::Node& parent, int& count, int z) {
    auto counter = engine::Node::create();
    counter->setContentSize(engine::Director::getInstance()->getVisibleSize());
    parent.addChild(counter, z);
    auto listener = engine::EventListenerTouchOneByOne::create();
    // Holds `count` by reference: the caller's variable must outlive the listener.
    listener->onTouchBegan = [&count](engine::Touch*, engine::Event*) {
        ++count;
        return true;
    };
    // Scene graph priority ties the listener to the counter node, so `z` decides which layers get
    // the touch first.
    dispatcher().addEventListenerWithSceneGraphPriority(listener, counter.get());
    return counter;
}

}  // namespace testing_support
