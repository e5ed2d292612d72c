/*
 * Drives the director through the things it decides for the whole engine: how a window maps to the
 * design canvas, when a scene change takes effect, how long a frame may count and how the program
 * ends. The window tests read sizes and converted points straight after a call, while the scene
 * tests need a step first, since replace, push and pop are carried out at the end of one. The last
 * test runs in a process of its own because it has to exit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Scene.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

namespace {
class DirectorTest : public testing_support::EngineTest {};
}  // namespace

TEST_F(DirectorTest, TheDesignKeepsItsWidthForAnyWindowShape) {
    struct Case {
        Size window;
        Size visible;
    };
    // The width stays 1334 and the height follows the window's shape: 1024 x 768 gives 768 * 1334
    // / 1024 = 1000.5, and 2000 x 1000 gives 667.
    for (const Case& c : {Case{{1334, 750}, {1334, 750}}, Case{{2668, 1500}, {1334, 750}},
                          Case{{2000, 1000}, {1334, 667}}, Case{{1024, 768}, {1334, 1000.5f}}}) {
        director->setFrameSize(c.window);
        EXPECT_FLOAT_EQ(director->getVisibleSize().width, c.visible.width);
        EXPECT_FLOAT_EQ(director->getVisibleSize().height, c.visible.height) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(director->getVisibleOrigin(), Vec2(0, 0));
    }
    // window pixels (origin top left) to design points (origin bottom left)
    director->setFrameSize({2000, 1000});
    EXPECT_TRUE(director->convertToGL({0, 1000}).fuzzyEquals({0, 0}));
    EXPECT_TRUE(director->convertToGL({1000, 0}).fuzzyEquals({667, 667}));
}

TEST_F(DirectorTest, AResizedWindowKeepsTheCanvasAndCentresItBetweenBars) {
    int relaidOut = 0;
    // The callback writes to a local variable, so the listener is taken off again before the test
    // returns.
    auto listener = director->getEventDispatcher()->addCustomEventListener(
        Director::CANVAS_RESIZED_EVENT, [&](EventCustom*) { ++relaidOut; });
    // This is the shape the canvas already has, so the call raises no event and the count below
    // starts from zero.
    director->setFrameSize({1334, 750});
    // Unlike setFrameSize, this keeps the canvas and fits it into the window at the smaller of the
    // two ratios. Here that is 1, so 950 - 750 leaves 200 pixels, 100 for each bar. A window y of
    // 850 is 950 - 850 - 100 = 0 in design points, and a y of 50 gives 800, which is 50 points
    // above the canvas.
    director->setWindowSize({1334, 950});  // taller: bars above and below
    EXPECT_EQ(director->getVisibleSize(), Size(1334, 750));
    EXPECT_EQ(relaidOut, 0) << "nothing is laid out again";
    EXPECT_EQ(director->getViewport(), Rect(0, 100, 1334, 750));
    EXPECT_TRUE(director->convertToGL({0, 850}).fuzzyEquals({0, 0})) << "the canvas's corner, above the lower bar";
    EXPECT_TRUE(director->convertToGL({667, 100}).fuzzyEquals({667, 750}));
    EXPECT_LT(director->convertToGL({667, 50}).y - 750.f, 60.f);
    EXPECT_GT(director->convertToGL({667, 50}).y, 750.f) << "a point on a bar is off the canvas";

    director->setWindowSize({2000, 750});  // wider: bars left and right, at the same scale
    EXPECT_EQ(director->getViewport(), Rect(333, 0, 1334, 750));
    EXPECT_FLOAT_EQ(director->getContentScale(), 1.f);
    EXPECT_TRUE(director->convertToGL({333, 750}).fuzzyEquals({0, 0}));

    // The ratios are 0.5 and 0.667, so the smaller wins: the picture is 667 x 375 and the bars are
    // (500 - 375) / 2 = 62.5 high. The middle of the window still maps to the middle of the
    // canvas.
    director->setWindowSize({667, 500});  // smaller: the picture shrinks with the window
    EXPECT_FLOAT_EQ(director->getContentScale(), 0.5f);
    EXPECT_EQ(director->getViewport(), Rect(0, 62.5f, 667, 375));
    EXPECT_TRUE(director->convertToGL({333.5f, 250}).fuzzyEquals({667, 375}));
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(DirectorTest, ReplacedSceneTakesOverAtTheEndOfTheStepAndTheOldOneStops) {
    auto old = director->getRunningScene();
    auto mover = Node::create();
    old->addChild(mover);
    mover->runAction(MoveBy::create(10.f, {100, 0}));
    auto next = Scene::create();
    director->replaceScene(next);
    // The swap waits for the end of the step, so code that asks for it can go on using the running
    // scene.
    EXPECT_EQ(director->getRunningScene(), old);
    step(0.5f);
    EXPECT_EQ(director->getRunningScene(), next);
    EXPECT_FALSE(old->isRunning());
    EXPECT_TRUE(next->isRunning());
    float x = mover->getPositionX();
    step(1.f);
    EXPECT_EQ(mover->getPositionX(), x);  // the old scene's actions were cleaned up
    EXPECT_EQ(mover->getNumberOfRunningActions(), 0u);
}

TEST_F(DirectorTest, PushedScenePausesTheOneBelowUntilPopped) {
    auto below = director->getRunningScene();
    int ticks = 0;
    below->schedule([&](float) { ++ticks; }, 0.f, "tick");
    auto top = Scene::create();
    director->pushScene(top);
    step(0.1f);  // the push happens at the end of this step
    EXPECT_EQ(director->getRunningScene(), top);
    // Read after the step that did the push, because the lower scene may still tick during that
    // step.
    int before = ticks;
    step(0.1f);
    EXPECT_EQ(ticks, before);
    director->popScene();
    // The pop also takes effect at the end of its step, so a further step is needed before the
    // lower scene's timer can be expected to tick again.
    step(0.1f);
    EXPECT_EQ(director->getRunningScene(), below);
    step(0.1f);
    EXPECT_GT(ticks, before);
}

TEST_F(DirectorTest, AFrameMovesAnimationsByItsRealTimeUpToTheCap) {
    struct Case {
        double elapsedSec;
        float delta;
    };
    // The result is held between 0 and 0.1 seconds. A clock that ran backwards or gave no number
    // counts as no time at all, so it cannot move an action back or spread NaN into positions.
    for (const Case& c : {Case{1.0 / 60.0, 1.f / 60.f}, Case{0.1, 0.1f}, Case{1.5, 0.1f}, Case{3 * 3600.0, 0.1f},
                          Case{0.0, 0.f}, Case{-2.0, 0.f}, Case{std::nan(""), 0.f}}) {
        EXPECT_FLOAT_EQ(Director::frameDeltaFor(c.elapsedSec), c.delta) << c.elapsedSec;
    }
    // A stalled frame moves an action only by the cap: it goes on from where it was.
    auto mover = Node::create();
    director->getRunningScene()->addChild(mover);
    mover->runAction(MoveBy::create(1.f, {100, 0}));
    step(Director::frameDeltaFor(1.5));
    EXPECT_NEAR(mover->getPositionX(), 10.f, 1e-3);
}

#include <cstdlib>

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"

// A program may end without resetting the director: the statics then go down in
// reverse order of their making, and the director's teardown must not reach a
// cache that is already gone.
TEST(DirectorTeardownTest, ProgramThatExitsWithoutResettingTheDirectorEndsCleanly) {
    // The child process first clears both singletons, so that the director is made before the
    // cache and the cache is destroyed first at exit. std::exit runs the destructors of statics
    // but does not unwind this block. A crash during that teardown would end the child by a signal
    // or another code and fail the check.
    EXPECT_EXIT(
        {
            engine::Director::resetInstance();
            engine::SpriteFrameCache::resetInstance();
            engine::Director::getInstance();
            auto texture = engine::Texture2D::create(2, 2, std::vector<uint8_t>(16, 255), "teardown");
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 2, 2)), "frame");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
