// A window that changes shape while a scene runs: the canvas, the scenes and
// their full-canvas layers take the new size, and nodes hear of it once.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Layer.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

namespace {

// Changes the window while scenes exist and checks which sizes follow it. The fixture listens for
// the resize event, counts it and stores the canvas size the director reports from before the
// change, so a test can tell a new layout from a mere change of pixels. Each resize goes in
// through setFrameSize and is then read back from the director, the scene and its layers,
// including one nested under a plain node.
class CanvasResizeTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resized = director->getEventDispatcher()->addCustomEventListener(Director::CANVAS_RESIZED_EVENT, [this](EventCustom*) {
            ++events;
            sizeBefore = director->getCanvasSizeBeforeResize();
        });
    }
    std::shared_ptr<EventListenerCustom> resized;
    int events = 0;
    Size sizeBefore;
};

TEST_F(CanvasResizeTest, ANewShapeGivesScenesAndFullCanvasLayersTheNewCanvas) {
    auto background = LayerColor::create({10, 20, 30, 255});
    auto card = LayerColor::create({1, 2, 3, 255}, 200, 100);
    auto holder = Node::create();
    auto nestedFull = Layer::create();
    scene->addChild(background);
    scene->addChild(card);
    scene->addChild(holder);
    holder->addChild(nestedFull);

    director->setFrameSize({1000, 1000});  // square: the canvas becomes 1334 x 1334
    const Size square(Director::DESIGN_WIDTH, Director::DESIGN_WIDTH);
    EXPECT_EQ(director->getVisibleSize(), square);
    EXPECT_EQ(scene->getContentSize(), square);
    EXPECT_EQ(background->getContentSize(), square);
    EXPECT_EQ(nestedFull->getContentSize(), square);
    EXPECT_EQ(card->getContentSize(), Size(200, 100)) << "a layer given its own size keeps it";
    EXPECT_EQ(events, 1);
    EXPECT_EQ(sizeBefore, Size(1334, 750));

    // The same shape at another pixel size changes no layout.
    director->setFrameSize({2000, 2000});
    EXPECT_EQ(events, 1);
    // At 1334 pixels wide one pixel is one point, so the canvas is 375 high. The size before is
    // still the square one, because the 2000 x 2000 call left the canvas unchanged.
    director->setFrameSize({1334, 375});
    EXPECT_EQ(background->getContentSize(), Size(1334, 375));
    EXPECT_EQ(events, 2);
    EXPECT_EQ(sizeBefore, square);
}

TEST_F(CanvasResizeTest, ASceneWaitingToRunIsResizedToo) {
    auto next = Scene::create();
    auto nextBackground = LayerColor::create({0, 0, 0, 255});
    next->addChild(nextBackground);
    // The new scene is only queued here and was built for the old canvas, so the resize has to
    // reach it before it runs. The zero-length step then swaps it in without moving the clock.
    director->replaceScene(next);
    director->setFrameSize({1334, 1000});
    step(0.f);
    EXPECT_EQ(director->getRunningScene(), next);
    EXPECT_EQ(next->getContentSize(), director->getVisibleSize());
    EXPECT_EQ(nextBackground->getContentSize(), director->getVisibleSize());
}

}  // namespace
