// A touch's pressure on its way to listeners, and touch listeners of nodes
// that are hidden or whose scene is not the running one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/Input.h"

using namespace engine;
using testing_support::tapPoint;

namespace {

using Log = std::vector<std::string>;

class TouchExtrasTest : public testing_support::EngineTest {
protected:
    /// A 100 x 100 node at the origin of `parent` whose listener claims every touch and logs
    /// "<name> <phase> p<pressure in tenths>".
    std::shared_ptr<Node> listenedNode(const std::string& name, Node& parent) {
        auto node = Node::create();
        node->setContentSize({100, 100});
        parent.addChild(node);
        auto listener = EventListenerTouchOneByOne::create();
        auto record = [this, name](const char* phase, Touch* t) {
            log.push_back(name + " " + phase + " p" + std::to_string(static_cast<int>(t->getPressure() * 10 + 0.5f)));
        };
        listener->onTouchBegan = [record](Touch* t, Event*) { record("began", t); return true; };
        listener->onTouchMoved = [record](Touch* t, Event*) { record("moved", t); };
        listener->onTouchEnded = [record](Touch* t, Event*) { record("ended", t); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node.get());
        return node;
    }

    Log log;
};

}  // namespace

TEST_F(TouchExtrasTest, PressureFollowsTheTouchAndAMouseTapPressesWithOne) {
    listenedNode("n", *scene);
    auto* events = director->getEventDispatcher();
    events->handleTouchBegan(3, {50, 50}, 0.3f);
    events->handleTouchMoved(3, {60, 50}, 0.7f);
    events->handleTouchEnded(3, {60, 50}, 0.2f);
    tapPoint({50, 50});  // as the platform loop sends the mouse
    EXPECT_EQ(log, (Log{"n began p3", "n moved p7", "n ended p2", "n began p10", "n ended p10"}));

    // A touch event handed to dispatchEvent keeps its pressure too.
    log.clear();
    Touch touch(4, {50, 50}, 0.4f);
    EventTouch began(EventTouch::EventCode::Began, &touch);
    events->dispatchEvent(&began);
    EXPECT_EQ(log, (Log{"n began p4"}));
}

TEST_F(TouchExtrasTest, OnlyVisibleNodesOfTheRunningSceneHearTouches) {
    auto node = listenedNode("base", *scene);
    auto tapped = [&] {
        log.clear();
        tapPoint({50, 50});
        return log;
    };
    node->setVisible(false);
    EXPECT_TRUE(tapped().empty());
    node->setVisible(true);
    EXPECT_EQ(tapped(), (Log{"base began p10", "base ended p10"}));

    // A scene pushed over the running one takes the touches; the one under it hears again once popped.
    auto top = Scene::create();
    listenedNode("top", *top);
    director->pushScene(top);
    step(0);
    EXPECT_EQ(tapped(), (Log{"top began p10", "top ended p10"}));
    director->popScene();
    step(0);
    EXPECT_EQ(tapped(), (Log{"base began p10", "base ended p10"}));
}
