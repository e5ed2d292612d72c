/*
 * Runs the wipe that closes a round hole to black and opens it again, and checks when its
 * callbacks come, where the hole stands and who gets the touches. The fixture's start puts
 * callbacks that note the time into the parameters, adds the layer to the scene and sets it going;
 * run then moves the frames and the test's own clock together. A clock reset and an emptied list
 * of moments let one test time several wipes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/garden/HouseMontageLayer.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/engine/Input.h"

namespace {

using app::HouseMontageLayer;
using app::HouseMontageParams;

class HouseMontageLayerTest : public testing_support::AppTest {
protected:
    /// Starts a wipe whose callbacks record the moment they came (seconds since the start).
    std::shared_ptr<HouseMontageLayer> start(HouseMontageParams params) {
        // These replace any callbacks the caller passed. The clock moves on after the step, so a
        // callback in the frame that ends at 0.70 s is noted as 0.65 s.
        params.callback1 = [this] { moments.emplace_back("1", elapsed); };
        params.callback2 = [this] { moments.emplace_back("2", elapsed); };
        params.callback3 = [this] { moments.emplace_back("3", elapsed); };
        auto layer = HouseMontageLayer::create(std::move(params));
        scene->addChild(layer, HouseMontageLayer::STORY_Z_ORDER);
        layer->showMaskAnimation();
        return layer;
    }
    void run(float seconds) {
        const float frame = 0.05f;
        // The small margin keeps rounding in the summed floats from adding a frame: 0.3 s is meant
        // to be six steps of 0.05 s.
        for (float t = 0; t < seconds - 1e-4f; t += frame) {
            step(frame);
            elapsed += frame;
        }
    }
    float elapsed = 0;
    std::vector<std::pair<std::string, float>> moments;
};

TEST_F(HouseMontageLayerTest, TheCallbacksComeAtBlackBeforeTheLiftAndAtTheEnd) {
    struct Case {
        float stayTime;
        float first, second, third;
    };
    // Closing and opening take 0.7 s each with the stay between them: 0.7, then 0.7 + 1 = 1.7,
    // then 1.7 + 0.7 = 2.4. With no stay the first two callbacks share the moment 0.7.
    for (const Case& c : {Case{1.f, 0.7f, 1.7f, 2.4f}, Case{0.f, 0.7f, 0.7f, 1.4f}}) {
        SCOPED_TRACE(c.stayTime);
        moments.clear();
        elapsed = 0;
        // Held weakly, so that only the scene keeps the layer alive and the check for expiry below
        // can succeed.
        std::weak_ptr<HouseMontageLayer> layer = start({.stayTime = c.stayTime});
        run(c.third + 0.1f);
        ASSERT_EQ(moments.size(), 3u);
        // The tolerance is one frame of 0.05 s plus a little for rounding, because a moment is
        // noted with the time at which its frame began.
        EXPECT_NEAR(moments[0].second, c.first, 0.051f);
        EXPECT_NEAR(moments[1].second, c.second, 0.051f);
        EXPECT_NEAR(moments[2].second, c.third, 0.051f);
        EXPECT_TRUE(layer.expired());  // it removed itself
    }
}

TEST_F(HouseMontageLayerTest, TheHoleClosesOnItsPointAndReopensAtTheEndPoint) {
    auto layer = start({.starPos = engine::Vec2(100, 200), .endPos = engine::Vec2(900, 300), .desc = "Later"});
    EXPECT_EQ(layer->getMask()->getPosition(), engine::Vec2(100, 200));
    EXPECT_FLOAT_EQ(layer->getMask()->getScale(), 5.f);
    EXPECT_TRUE(layer->getClipping()->isInverted());
    run(0.75f);
    EXPECT_FLOAT_EQ(layer->getMask()->getScale(), 0.f);
    // The mask has already moved to the end point while its scale is 0, so the jump is not seen.
    EXPECT_EQ(layer->getMask()->getPosition(), engine::Vec2(900, 300));
    ASSERT_TRUE(layer->getDescLabel());
    run(1.f);
    EXPECT_FALSE(layer->getDescLabel());  // gone before the hole opens
    // 2.45 s in all, just past the end of the wipe.
    run(0.7f);
    EXPECT_EQ(moments.size(), 3u);
}

TEST_F(HouseMontageLayerTest, ItSwallowsEveryTouchFromItsConstructionOn) {
    int below = 0;
    auto button = engine::LayerColor::create({255, 0, 0, 255}, 1334, 750);
    scene->addChild(button);
    auto listener = engine::EventListenerTouchOneByOne::create();
    // Counts the touch and claims it, since the raised count is above 0.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++below > 0; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button.get());

    auto idle = HouseMontageLayer::create();  // added, never started
    scene->addChild(idle, 10);
    // The tap is claimed although the button's count stays 0, so the idle layer took it.
    EXPECT_TRUE(testing_support::tapPoint({600, 300}));
    EXPECT_EQ(below, 0);
    idle->removeFromParent();

    start({});
    run(0.3f);
    testing_support::tapPoint({600, 300});
    EXPECT_EQ(below, 0);
    // 2.5 s after the start the wipe has removed itself, and the button gets its first touch.
    run(2.2f);
    testing_support::tapPoint({600, 300});
    EXPECT_EQ(below, 1);
}

}  // namespace
