// The reward burst, frame by frame on the virtual clock: every icon lands on
// its target on its last frame, the counter is set once and animated at every
// arrival, and the burst is gone after the last one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/flyeffect/FlyingGold.h"
#include "app/flyeffect/FlyingObj.h"
#include "app/flyeffect/ResourceFlying.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "tests/support/app/AppTest.h"
#include "velk/RandomUtils.h"

using app::FlyingObj;
using app::ResourceFlying;

namespace {

// At this frame length the 200-frame cap in runUntilGone is a little over three seconds.
constexpr float FRAME = 1.f / 60.f;

// Counts the two callbacks of a burst and notes where and when its icons land. The callbacks write
// to the fixture, so a test that runs several bursts must clear these fields between them.
class ResourceFlyingTest : public testing_support::AppTest {
protected:
    std::shared_ptr<ResourceFlying> burst(const engine::Vec2& from, const engine::Vec2& to, const std::string& type,
                                          int amount) {
        // The first callback sets the counter and is expected once per burst; the second animates
        // it and is expected once per icon.
        auto b = ResourceFlying::create(to, type, amount, [this] { ++sets; }, [this] { ++animations; });
        scene->addChild(b, 60000);
        b->setPosition(from);
        return b;
    }
    /// Runs frames until the burst leaves the scene; records where each icon was on the
    /// frame it arrived.
    int runUntilGone(const std::shared_ptr<ResourceFlying>& b) {
        // Sized once from the icons present now, so start() has to run before this method.
        std::vector<bool> seen(b->flyCoinTabs.size(), false);
        int frames = 0;
        // The cap keeps a burst that never finishes from hanging the test. The caller's pointer
        // keeps the burst alive after it leaves the scene, so the icons of the last frame can
        // still be read.
        while (b->getParent() && frames < 200) {
            step(FRAME);
            ++frames;
            for (size_t i = 0; i < b->flyCoinTabs.size(); ++i) {
                const auto& icon = b->flyCoinTabs[i];
                // An icon still reports its arrival on later frames; seen makes sure that only the
                // first one is recorded.
                if (icon->hasArrived() && !seen[i]) {
                    seen[i] = true;
                    landed.push_back(icon->getPosition());
                    lastFrames.push_back(icon->frameCounter());
                    lengths.push_back(icon->burstLength());
                }
            }
        }
        return frames;
    }
    int sets = 0;
    int animations = 0;
    std::vector<engine::Vec2> landed;
    std::vector<int> lastFrames, lengths;
};

TEST_F(ResourceFlyingTest, TwentyEightIconsAllLandOnTheTargetWithOneCounterUpdate) {
    // The paths are drawn at random, so a fixed seed makes each run repeat the same ones.
    velk::RandomUtils::getInstance()->setSeed(20261231);
    struct Case {
        engine::Vec2 from, to;
    };
    // Up and right as the garden's coins go, and down and left.
    const Case cases[] = {{{600, 300}, {0, 700}}, {{900, 600}, {100, 50}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.x);
        sets = animations = 0;
        landed.clear();
        lastFrames.clear();
        lengths.clear();
        auto b = burst(c.from, c.to, "cash", 28);
        b->start();
        ASSERT_EQ(b->flyCoinTabs.size(), 28u);
        for (const auto& icon : b->flyCoinTabs) EXPECT_FALSE(icon->isVisible()) << "hidden until the next tick";
        const int frames = runUntilGone(b);
        // Room for the longest burst out and back plus two frames. If an icon never arrived, the
        // loop would stop at its cap with the burst still in the scene, and the next check would
        // fail.
        EXPECT_LE(frames, 2 * FlyingObj::BURST_FRAMES + 2);
        EXPECT_FALSE(b->getParent());
        EXPECT_EQ(sets, 1);
        EXPECT_EQ(animations, 28);
        EXPECT_EQ(b->coinCount, 28);
        ASSERT_EQ(landed.size(), 28u);
        // The icons are children of the burst, so their positions are relative to it: {0, 700} -
        // {600, 300} gives {-600, 400}.
        const engine::Vec2 target = c.to - c.from;  // in the burst's own space
        for (size_t i = 0; i < landed.size(); ++i) {
            EXPECT_NEAR(landed[i].x, target.x, 1e-3) << i;
            EXPECT_NEAR(landed[i].y, target.y, 1e-3) << i;
            // Each icon has its own burst length, so the last frame is worked out per icon; a
            // length of 10 gives 21.
            EXPECT_EQ(lastFrames[i], 2 * lengths[i] + 1) << "lands on its last frame";
        }
    }
}

// An amount of 0 must still produce one icon; with none, no arrival would update the counter or
// end the burst.
TEST_F(ResourceFlyingTest, NoAmountStillFliesOneIcon) {
    auto b = burst({300, 300}, {0, 0}, "diamond", 0);
    b->start();
    ASSERT_EQ(b->flyCoinTabs.size(), 1u);
    runUntilGone(b);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(animations, 1);
    EXPECT_FALSE(b->getParent());
}

TEST_F(ResourceFlyingTest, AnAlmostVerticalFirstStepEndsTheBurstAtOnceAndLandsOnFrameTwo) {
    auto icon = app::FlyingGold::create();
    scene->addChild(icon);
    bool arrived = false;
    icon->initDate({100, 200}, [&] { arrived = true; });
    // angle 0: straight up, dx = 0.
    auto draws = std::vector<float>{0.f, 5.f, 0.9f, 0.05f};
    size_t next = 0;
    // Replaces the random source with the fixed draws, handed out in the order the icon asks and
    // whatever range it asks for, so the order of the list matters.
    icon->addEnterFrame([&](float, float) { return draws[next++]; });
    // Called by hand, one call per frame, so the state between the first and second frame can be
    // checked.
    icon->movePath2();
    EXPECT_EQ(icon->burstLength(), 1);
    EXPECT_FALSE(arrived);
    EXPECT_LT(icon->getOpacity(), 255) << "already fading";
    icon->movePath2();
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(icon->isVisible());
    // Compared exactly, without a tolerance: the last frame has to put the icon on the target
    // itself.
    EXPECT_EQ(icon->getPosition(), (engine::Vec2{100, 200}));
}

TEST_F(ResourceFlyingTest, EveryTypeHasAnIconAndUnknownTypesFlyGoldCoins) {
    // "silver" and the empty text are not known types; they must still give an icon rather than a
    // null pointer.
    for (const char* type : {"diamond", "gold", "cash", "flower", "silver", ""}) {
        SCOPED_TRACE(type);
        auto icon = ResourceFlying::makeIcon(type, 13002);
        ASSERT_TRUE(icon);
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<app::FlyingGold>(ResourceFlying::makeIcon("silver", 0)));
    EXPECT_TRUE(std::dynamic_pointer_cast<app::FlyingGold>(ResourceFlying::makeIcon("gold", 0)));
    // Shows that the gold icon is a fallback and not simply what each type gets.
    EXPECT_FALSE(std::dynamic_pointer_cast<app::FlyingGold>(ResourceFlying::makeIcon("cash", 0)));
}

TEST_F(ResourceFlyingTest, TheMoveOffsetEventShiftsABurstInTheScene) {
    // The burst is not started, so only the event can move it.
    auto b = burst({300, 300}, {0, 0}, "cash", 3);
    step(0.f);
    director->getEventDispatcher()->dispatchCustomEvent(ResourceFlying::MOVE_OFFSET_EVENT, R"({"x":10,"y":-5})");
    // The offset is added to the position: 300 + 10 = 310 and 300 - 5 = 295.
    EXPECT_EQ(b->getPosition(), (engine::Vec2{310, 295}));
    // Text that does not parse must leave the burst where the first event put it.
    director->getEventDispatcher()->dispatchCustomEvent(ResourceFlying::MOVE_OFFSET_EVENT, "not json");
    EXPECT_EQ(b->getPosition(), (engine::Vec2{310, 295}));
}

}  // namespace
