/*
 * Runs the garden's chapter shadow and its night effect on a live scene, moving time on with
 * advance() to look at fades midway and after their end. The shadow's level follows from how many
 * chapters are open, and each level has its own cut-out shape, given as a flat list of triangle
 * corners. The night is a separate layer that stays hidden until it is played.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/garden/base/NightLightLayer.h"
#include "app/garden/base/AreaMaskLayer.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "tests/support/app/AppTest.h"

namespace {

using app::AreaMaskLayer;

class AreaMaskLayerTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        mask = AreaMaskLayer::create();
        scene->addChild(mask);
    }
    std::shared_ptr<AreaMaskLayer> mask;
};

TEST_F(AreaMaskLayerTest, EveryShadowLevelOfTheTableIsOneSimpleRingCutWhole) {
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        auto corners = mask->shadowTriangles(level);
        ASSERT_FALSE(corners.empty());
        ASSERT_EQ(corners.size() % 6, 0u);
        double cut = 0;
        // Six floats make a triangle, as three x, y pairs. Half the absolute cross product of the
        // two sides meeting at the second corner is its area: (0, 0), (10, 0), (10, 10) gives
        // |-100| / 2 = 50. Taking the absolute value makes the winding irrelevant.
        for (size_t i = 0; i < corners.size(); i += 6)
            cut += std::abs((corners[i] - corners[i + 2]) * (corners[i + 5] - corners[i + 3]) -
                            (corners[i + 1] - corners[i + 3]) * (corners[i + 4] - corners[i + 2])) /
                   2;
        EXPECT_GT(cut, 0);
        for (float c : corners) EXPECT_LE(c, AreaMaskLayer::BLUR_SIZE);  // inside the blurred image
    }
    EXPECT_TRUE(mask->shadowTriangles(5).empty());
}

TEST_F(AreaMaskLayerTest, OpeningAChapterFadesTheOldShadowOutBehindTheNewOne) {
    // The level falls as chapters open: five ids give 0, which has no shadow, and a single id
    // gives 4.
    mask->loadShadowWithChpaterIds({1, 2, 3, 4, 5});
    EXPECT_FALSE(mask->getShadow());
    EXPECT_EQ(mask->getCurrentLevel(), 0);

    mask->loadShadowWithChpaterIds({1});
    auto levelFour = mask->getShadow();
    ASSERT_TRUE(levelFour);
    EXPECT_EQ(mask->getCurrentLevel(), 4);
    EXPECT_FLOAT_EQ(levelFour->getScale(), 4.f);
    EXPECT_EQ(levelFour->getPosition(), engine::Vec2(4000, 3846));

    mask->loadShadowWithChpaterIds({1, 2});
    auto levelThree = mask->getShadow();
    ASSERT_TRUE(levelThree);
    EXPECT_NE(levelThree, levelFour);
    EXPECT_EQ(levelFour->getParent(), mask.get());  // still fading
    // The new shadow is current at once, while the old one stays a child of the mask until its
    // fade ends, somewhere between 1 and 2.05 seconds.
    advance(1.f);
    EXPECT_GT(levelFour->getOpacity(), 60);
    EXPECT_LT(levelFour->getOpacity(), 255);
    advance(1.05f);
    EXPECT_FALSE(levelFour->getParent());
    EXPECT_EQ(levelThree->getParent(), mask.get());

    mask->loadShadowWithChpaterIds({3, 4});  // the same count builds nothing
    EXPECT_EQ(mask->getShadow(), levelThree);
}

TEST_F(AreaMaskLayerTest, TheNightFadesInOverASecondAndTheLightFollowsTheBird) {
    auto night = app::NightLightLayer::create();
    scene->addChild(night);
    EXPECT_FALSE(night->getClipping()->isVisible());
    night->playDarkEffect();
    EXPECT_TRUE(night->getClipping()->isVisible());
    EXPECT_EQ(night->getDarkLayer()->getOpacity(), 0);
    advance(0.5f);
    // Halfway through the second, 120 * 0.5 = 60. The tolerance of 2 allows for about 0.017
    // seconds of timing difference; the next check comes at 1.05 seconds, past the end, and can be
    // exact.
    EXPECT_NEAR(night->getDarkLayer()->getOpacity(), 60, 2);
    advance(0.55f);
    EXPECT_EQ(night->getDarkLayer()->getOpacity(), 120);
    EXPECT_EQ(night->getOuterDarkLayer()->getOpacity(), 120);
    EXPECT_EQ(night->getMask()->getOpacity(), 120);
    EXPECT_EQ(night->getLight()->getOpacity(), 255);
    EXPECT_EQ(night->getLight()->getBlendFunc(), engine::BlendFunc::ADDITIVE);

    // One call has to move both the light and the mask, or the two would drift apart as the bird
    // walks.
    night->setBirdPos({300, 400});
    EXPECT_EQ(night->getLight()->getPosition(), engine::Vec2(300, 400));
    EXPECT_EQ(night->getMask()->getPosition(), engine::Vec2(300, 400));
}

}  // namespace
