// The two unused experiments: the textured ribbon and the isometric object.
#include <cmath>

#include <gtest/gtest.h>

#include "app/IsometricMap/StaggedIso/StgIsoObject.h"
#include "app/IsometricMap/iso/IsoUtil.h"
#include "app/common/Opengltest.h"
#include "engine/Director.h"
#include "engine/nodes/CustomDrawNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/app/AppTest.h"

namespace {

using app::Opengltest;

// Needs nothing beyond AppTest; each test builds its own ribbon or object.
class OrphansTest : public testing_support::AppTest {};

TEST_F(OrphansTest, TheRibbonHasOneStepALevelAndPositionsOnlyForItsSteps) {
    auto ribbon = Opengltest::create("#no_such_image.png", 40);
    // Each of the 40 steps adds four entries to both arrays.
    EXPECT_EQ(ribbon->vectors().size(), 160u);
    EXPECT_EQ(ribbon->uvs().size(), 160u);
    const engine::Vec2 last = ribbon->getPosByLevel(40);
    EXPECT_NEAR(last.x, 65.f * std::cos(0.05f * 40), 1e-4);
    EXPECT_NEAR(last.y, 6.5f * 40, 1e-4);
    // Past the last step the ribbon answers with the origin instead of reading beyond its array.
    EXPECT_EQ(ribbon->getPosByLevel(41), engine::Vec2(0.f, 0.f));
    // Step 40 starts at index 4 * 39 = 156 and its second number is v, here 0.13 * 40 = 5.2.
    // Values above 1 are why the texture has to repeat vertically.
    EXPECT_NEAR(ribbon->uvs()[4 * 39 + 1], 0.13f * 40, 1e-4);
    EXPECT_EQ(ribbon->texture()->getWrapT(), engine::Texture2D::Wrap::Repeat);
    EXPECT_TRUE(ribbon->texture()->isLinearFilter());
}

TEST_F(OrphansTest, TheRibbonsTextureRepeatsEveryFewSteps) {
    // Top half red, bottom half blue: along the ribbon red and blue alternate, each about
    // 3.85 steps long, over every whole turn of the texture.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool top = y < 4;
            pixels.insert(pixels.end(), {static_cast<uint8_t>(top ? 255 : 0), 0, static_cast<uint8_t>(top ? 0 : 255), 255});
        }
    // Put into the cache under its name, so that create finds it without an image file.
    director->getTextureCache()->addTexture("stripes.png", engine::Texture2D::create(8, 8, pixels));
    auto ribbon = Opengltest::create("stripes.png", 40);
    auto target = engine::RenderTexture::create(512, 300);
    target->beginWithClear({0, 0, 0, 0});
    ribbon->drawNode()->visit(target->begin(), engine::AffineTransform());
    target->end();
    const auto& image = *target->getTexture();
    // The draw node stands at (300, 0) by its centre: the ribbon starts 64 points left of and below it.
    int checked = 0;
    // Lower steps fall off the target: step 12.5 lies at y = -64 + 81.25, about 17, while step 9.5
    // would lie at about -2.
    for (int i = 12; i < 40; ++i) {
        // Samples halfway between two steps, away from the corners of the ribbon's pieces.
        const float step = static_cast<float>(i) + 0.5f;
        const float v = 0.13f * step;
        // The fraction of v picks the stripe. For i = 12, v is 0.13 * 12.5 = 1.625 and the
        // fraction 0.625, which lies in the lower, blue half.
        const float turn = v - std::floor(v);
        if (std::fabs(turn - 0.5f) < 0.1f || turn < 0.1f || turn > 0.9f) continue;  // near a stripe's edge
        const int x = static_cast<int>(236.f + 65.f * std::cos(0.05f * step) + 25.f);
        const int y = static_cast<int>(-64.f + 6.5f * step);
        // Image rows count from the top while y counts from the bottom, hence the flip.
        const engine::Color4B c = image.getPixel(x, image.getPixelsHigh() - 1 - y);
        SCOPED_TRACE(i);
        EXPECT_EQ(c.r > c.b, turn < 0.5f);
        ++checked;
    }
    // Samples near an edge are skipped, so this makes sure that enough of them were really
    // compared.
    EXPECT_GT(checked, 10);
}

TEST_F(OrphansTest, AnIsometricObjectStandsWhereItsPointProjectsAndSortsByDepth) {
    auto object = app::StgIsoObject::create(2.f);
    EXPECT_EQ(object->size(), 2.f);
    struct Case {
        app::Point3D point;
        // Depth is (x + z) * 0.866 - y * 0.707, with a left-out z counting as 0. The second point
        // gives 3.464 - 1.414 = 2.05.
        float depth;
    } const cases[] = {{{1.f, 2.f}, 1.f * 0.866f - 2.f * 0.707f},  // no height
                       {{1.f, 2.f, 3.f}, 4.f * 0.866f - 2.f * 0.707f}};
    for (const auto& c : cases) {
        object->set3DPosition(c.point);
        EXPECT_NEAR(object->getDepth(), c.depth, 1e-5);
        const engine::Vec2 screen = app::IsoUtil::isoToScreen(c.point);
        EXPECT_EQ(object->getPosition(), screen);
        EXPECT_NEAR(screen.x, c.point.x - c.point.z, 1e-5);
        EXPECT_NEAR(screen.y, c.point.y * 1.2247f + (c.point.x + c.point.z) * 0.5f, 1e-5);
    }
    object->get3DPosition().x = 10.f;  // the position itself, not a copy
    // Writing through the reference does not move the node; this call projects the point again. z
    // is still 3 from the last case, so the screen x becomes 7.
    object->updateScreenPosition();
    EXPECT_NEAR(object->getPosition().x, 10.f - 3.f, 1e-5);
}

}  // namespace
