// The wind's two presets on its one emitter, and the engine's defaults for
// any other kind.
#include <gtest/gtest.h>

#include "app/effect/Wind.h"
#include "engine/nodes/ParticleSystem.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/engine/SizedFrames.h"

namespace {

class WindTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The frame must be registered before a wind is created, since "#leaf.png" names a sprite
        // frame and not a file.
        testing_support::addSizedFrame("leaf.png", 4.f, 4.f);
    }
};

TEST_F(WindTest, EachKindBlowsFromItsPresetOnOneEmitter) {
    // Taken from a plain particle system, so the test follows the engine's default instead of
    // repeating its number.
    const float defaultRate = engine::ParticleSystem::createWithTotalParticles(10)->getEmissionRate();
    struct Case {
        int kind;
        float rate;
    };
    // Kind 7 has no preset and must keep the default rate, which shows that the two presets do not
    // leak into other kinds.
    for (const Case& c : {Case{app::Wind::LEAF, 3.f}, Case{app::Wind::FLOWER, 1.f}, Case{7, defaultRate}}) {
        SCOPED_TRACE(c.kind);
        auto wind = app::Wind::create("#leaf.png", 40, c.kind);
        ASSERT_EQ(wind->getChildrenCount(), 1u);
        EXPECT_EQ(wind->getChildren().front(), wind->getEmitter());
        EXPECT_FLOAT_EQ(wind->getEmitter()->getEmissionRate(), c.rate);
        EXPECT_TRUE(wind->getEmitter()->getTexture()) << "textured like the sprite";
    }
}

TEST_F(WindTest, LeavesKeepBlowingWithinTheRoomGiven) {
    auto wind = app::Wind::create("#leaf.png", 5, app::Wind::LEAF);
    scene->addChild(wind);
    // Ten seconds at three a second would emit 30 particles, enough to reach the limit of five and
    // show that it holds.
    advance(10.f, 0.1f);
    EXPECT_EQ(wind->getEmitter()->getParticleCount(), 5) << "three a second, capped at the room for five";
    EXPECT_TRUE(wind->getEmitter()->isActive());
}

}  // namespace
