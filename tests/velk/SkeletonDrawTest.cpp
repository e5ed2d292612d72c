// Skeletons draw their region attachments from the atlas page, posed by the
// current animation, in the current skin; without an atlas they draw a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/engine/RecordingRenderer.h"
#include "tests/support/velk/VelkTest.h"
#include "velk/SkeletonAtlas.h"
#include "velk/SpineCache.h"

namespace {

using velk::SkeletonNode;
using velk::SpineCache;

// The page name comes first, then the page's own fields, then each region's name followed by its
// indented fields. The good text starts with a blank line, which must be skipped, and "foot"
// leaves out rotate, which is optional.
TEST(SkeletonAtlasTest, ReadsThePageAndEveryRegionAndRefusesBrokenOnes) {
    const auto ok = velk::parseSkeletonAtlas(
        "\npage.png\nsize: 64,32\nformat: RGBA8888\nhead\n  rotate: false\n"
        "  xy: 2, 4\n  size: 10, 12\nfoot\n  xy: 20, 0\n  size: 5, 6\n",
        "ok.atlas");
    ASSERT_TRUE(ok.atlas) << ok.error;
    EXPECT_EQ(ok.atlas->page, "page.png");
    EXPECT_EQ(ok.atlas->width, 64);
    EXPECT_EQ(ok.atlas->height, 32);
    ASSERT_TRUE(ok.atlas->find("head"));
    EXPECT_EQ(ok.atlas->find("head")->x, 2);
    EXPECT_EQ(ok.atlas->find("head")->height, 12);
    EXPECT_EQ(ok.atlas->find("foot")->width, 5);
    EXPECT_EQ(ok.atlas->find("hand"), nullptr);

    // Each text breaks one rule: no page, no page size, a coordinate that isn't a number, and a
    // region name used twice. The error must give both the reason and the atlas name, so a bad
    // file can be found from the message.
    const struct {
        const char* text;
        const char* why;
    } broken[] = {{"", "no page"},
                  {"page.png\nformat: RGBA8888\nhead\n  xy: 0, 0\n", "the page has no size"},
                  {"page.png\nsize: 8,8\nhead\n  xy: left, 0\n", "xy of 'head'"},
                  {"page.png\nsize: 8,8\nhead\n  xy: 0, 0\nhead\n  xy: 1, 1\n", "listed twice"}};
    for (const auto& c : broken) {
        SCOPED_TRACE(c.why);
        const auto result = velk::parseSkeletonAtlas(c.text, "bad.atlas");
        EXPECT_FALSE(result.atlas);
        EXPECT_NE(result.error.find(c.why), std::string::npos) << result.error;
        EXPECT_NE(result.error.find("bad.atlas"), std::string::npos) << result.error;
    }
}

// Draws a one-armed skeleton into a recording renderer and checks the quads that come out. The
// page texture is registered under PAGE before a test asks for a skeleton.
class SkeletonDrawTest : public testing_support::VelkTest {
protected:
    void SetUp() override {
        VelkTest::SetUp();
        // The cache is a singleton, so it is dropped before and after a test to keep skeletons
        // loaded elsewhere from being reused.
        SpineCache::resetInstance();
        // The page is made here, under the name the skeleton asks for, so no picture file is needed.
        std::vector<uint8_t> pixels(16 * 16 * 4, 255);
        engine::Director::getInstance()->getTextureCache()->addTexture(
            PAGE, engine::Texture2D::create(16, 16, std::move(pixels), PAGE));
    }
    void TearDown() override {
        SpineCache::resetInstance();
        VelkTest::TearDown();
    }
    // The node is also added to the scene. Passing another atlas name keeps the same skeleton and
    // page, so only the atlas differs.
    std::shared_ptr<SkeletonNode> arm(const std::string& atlas = "velk/drawn/arm.atlas") {
        auto node = SpineCache::getInstance()->getSpine("velk/drawn/arm.json", atlas, PAGE, 1.f);
        scene->addChild(node);
        return node;
    }
    /// The quads one draw makes, as their centre and texel corner.
    std::vector<testing_support::RecordingRenderer::Draw> draw(SkeletonNode& node) {
        // A new renderer for each call means only this draw's quads are returned. The identity
        // transform leaves the positions in the node's own space.
        testing_support::RecordingRenderer renderer;
        renderer.beginFrame({});
        node.draw(renderer, engine::AffineTransform::IDENTITY);
        renderer.endFrame();
        return renderer.draws;
    }
    static engine::Vec2 centre(const testing_support::RecordingRenderer::Draw& d) {
        engine::Vec2 c;
        // The mean of the corners is the centre of a quad however it is turned, so the animation
        // tests can use it too.
        for (const auto& v : d.vertices) c = c + v.position * (1.f / static_cast<float>(d.vertices.size()));
        return c;
    }
    static constexpr const char* PAGE = "velk/drawn/arm.png";
};

TEST_F(SkeletonDrawTest, TheSetupPoseDrawsTheRegionWhereTheBoneAndAttachmentPlaceIt) {
    auto node = arm();
    ASSERT_TRUE(node->hasPicture());
    const auto draws = draw(*node);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].placeholder.empty());
    EXPECT_NE(draws[0].texture, nullptr);
    // The arm bone at (10, 0), the region centred 5 above it; the node's origin is the
    // skeleton's bounds corner (-20, -10).
    EXPECT_NEAR(centre(draws[0]).x, 30.f, 1e-3);
    // Bone y 0 plus offset 5, measured from the corner at -10, gives 15. In the same way x is 10 -
    // (-20) = 30.
    EXPECT_NEAR(centre(draws[0]).y, 15.f, 1e-3);
    // The limits start at the wrong ends, 1 for the minimum and 0 for the maximum, so the first
    // vertex replaces them.
    float minU = 1, maxU = 0;
    for (const auto& v : draws[0].vertices) minU = std::min(minU, v.texCoord.x), maxU = std::max(maxU, v.texCoord.x);
    EXPECT_NEAR(minU, 0.f, 1e-6);
    EXPECT_NEAR(maxU, 0.5f, 1e-6);  // 8 of the page's 16 pixels
}

TEST_F(SkeletonDrawTest, AnimationTurnsTheBoneBetweenKeysAndHoldsTheLastPose) {
    auto node = arm();
    node->setAnimation(0, "swing", false);
    node->update(0.5f);
    // Half way: 45 degrees, the region's centre (0, 5) of the bone turned about (10, 0).
    const float half = 5.f * 0.70710678f;
    // Turned by 45 degrees, the offset (0, 5) becomes about (-3.54, 3.54). The bone sits at (30,
    // 10) in node space, so the centre is near (26.46, 13.54).
    EXPECT_NEAR(centre(draw(*node)[0]).x, 30.f - half, 1e-3);
    EXPECT_NEAR(centre(draw(*node)[0]).y, 10.f + half, 1e-3);
    // This brings the time to 2.5 seconds, past the last key. The animation doesn't loop, so the
    // final 90 degrees hold: the offset becomes (-5, 0) and the centre (25, 10).
    node->update(2.f);
    EXPECT_NEAR(centre(draw(*node)[0]).x, 25.f, 1e-3);
    EXPECT_NEAR(centre(draw(*node)[0]).y, 10.f, 1e-3);
}

TEST_F(SkeletonDrawTest, SkinsChangeTheRegionAndAttachmentKeysHideTheSlot) {
    auto node = arm();
    ASSERT_TRUE(node->setSkin("alt"));
    const auto alt = draw(*node);
    ASSERT_EQ(alt.size(), 1u);
    float minV = 1;
    for (const auto& v : alt[0].vertices) minV = std::min(minV, v.texCoord.y);
    // 8 of the page's 16 rows give 0.5, which shows that the skin changed the region and not just
    // the node's state.
    EXPECT_NEAR(minV, 0.5f, 1e-6);  // arm_alt lies 8 pixels down the page

    node->setAnimation(0, "hide", false);
    // At 0.25 seconds the slot still has its attachment. The next update brings the time to 0.75,
    // after the key that clears it.
    node->update(0.25f);
    EXPECT_EQ(draw(*node).size(), 1u);
    node->update(0.5f);
    EXPECT_TRUE(draw(*node).empty());
}

TEST_F(SkeletonDrawTest, WithoutItsAtlasTheSkeletonDrawsABox) {
    auto node = arm("velk/drawn/missing.atlas");
    EXPECT_FALSE(node->hasPicture());
    const auto draws = draw(*node);
    ASSERT_EQ(draws.size(), 1u);
    // The placeholder text tells a box from a region quad, for which it is empty.
    EXPECT_EQ(draws[0].placeholder, "arm");
}

}  // namespace
