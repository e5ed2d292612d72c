// The shop's roof on a running garden: the check reads the mask picture under
// the main character, fades the roof and the shade when she goes in and out,
// moves the linked elements' depth, and rebuilds the shade when it is gone.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "app/config/config.h"
#include "app/garden/base/BuildBase.h"
#include "engine/nodes/Layer.h"
#include "tests/app/garden/GardenSceneTestSupport.h"

namespace {

using app::GardenRoof;

// Runs the whole garden scene with a tiny mask picture written to the writable folder, which is
// searched first. A test stands the main character on one pixel of that mask, steps the frames and
// reads the decision, the opacities, the depths and the resting zoom. The mask file and its search
// path have to be in place before the garden is entered and the mask shown.
class GardenRoofTest : public garden_test::GardenSceneTest {
protected:
    void SetUp() override {
        GardenSceneTest::SetUp();
        // 201 and 200 lie on either side of the alpha limit, so pixel 0 is inside, while pixels 1
        // and 2 are outside.
        writeMask({201, 200, 0});
        engine::FileUtils::getInstance()->addSearchPath(writableDir, true);
        garden = enterDirectly();
        garden->roof().showRooftopMask("test_roof.png");
        dovaz = character("reza");
        ASSERT_TRUE(dovaz);
    }
    void TearDown() override {
        dovaz.reset();
        garden.reset();
        GardenSceneTest::TearDown();
    }

    /// A mask one pixel high with these alphas, left to right.
    void writeMask(const std::vector<uint8_t>& alphas) const {
        std::filesystem::create_directories(writable("gfx/garden/buildMask"));
        SDL_Surface* image =
            SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(alphas.size()), 1, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(image, nullptr);
        auto* pixels = static_cast<uint8_t*>(image->pixels);
        for (size_t x = 0; x < alphas.size(); ++x) {
            // RGBA32 keeps four bytes a pixel with alpha last. The picture has a single row, so no
            // row pitch is needed.
            uint8_t* p = pixels + x * 4;
            p[0] = p[1] = p[2] = 0;
            p[3] = alphas[x];
        }
        ASSERT_EQ(IMG_SavePNG(image, writable("gfx/garden/buildMask/test_roof.png").c_str()), 0);
        SDL_FreeSurface(image);
    }
    /// Puts the main character where her tested point falls on the mask's pixel `x`.
    void standOnPixel(int x) {
        auto reference = garden->roof().getReferenceNode();
        ASSERT_TRUE(reference);
        // The half aims at the pixel's middle, away from rounding at its edges: pixel 1 lies at
        // 1.5 x MASK_SCALE.
        const engine::Vec2 onMask{(x + 0.5f) * GardenRoof::MASK_SCALE, 0.5f * GardenRoof::MASK_SCALE};
        // Goes from the mask through world space into the character's own space. The shift is
        // taken off because the check tests curPoint plus PROBE_SHIFT.
        dovaz->curPoint = dovaz->convertToNodeSpace(reference->convertToWorldSpace(onMask)) - GardenRoof::PROBE_SHIFT;
    }
    [[nodiscard]] int roofOpacity() const { return garden->roof().getRoofTopPic()->getOpacity(); }
    [[nodiscard]] int shadeOpacity() const { return garden->roof().getShade()->getOpacity(); }
    [[nodiscard]] static int zOf(const char* id) { return elements()->getElement(id)->getLocalZOrder(); }
    [[nodiscard]] static int opacityOf(const char* id) {
        return std::dynamic_pointer_cast<app::BuildBase>(elements()->getElement(id))->getObject()->getOpacity();
    }

    std::shared_ptr<app::GardenScene> garden;
    std::shared_ptr<testing_support::FakeCharacter> dovaz;
};

TEST_F(GardenRoofTest, TheRoofFadesOutWhileSheIsInsideAndComesBackWhenSheLeaves) {
    step(1.f / 60.f);  // the first reading always decides: outside the default mask
    EXPECT_EQ(garden->roof().getDecision(), GardenRoof::Decision::RoofShown);
    // Outside, the linked element stands 1500 above its own depth of 20100; inside it drops back
    // to 20100.
    EXPECT_EQ(zOf("1_075_1"), 20100 + 1500);

    standOnPixel(0);  // alpha 201: inside the shop
    step(1.f / 60.f);
    EXPECT_EQ(garden->roof().getDecision(), GardenRoof::Decision::RoofHidden);
    EXPECT_FLOAT_EQ(app::gameState().INIT_SCALE, 0.5f);
    advance(1.1f);
    EXPECT_EQ(roofOpacity(), 0);
    EXPECT_EQ(opacityOf("1_075"), 0);  // fades with the roof
    EXPECT_EQ(shadeOpacity(), GardenRoof::SHADE_OPACITY);
    EXPECT_EQ(zOf("1_075_1"), 20100);

    standOnPixel(1);  // alpha 200 is not above the limit: outside
    step(1.f / 60.f);
    EXPECT_EQ(garden->roof().getDecision(), GardenRoof::Decision::RoofShown);
    EXPECT_FLOAT_EQ(app::gameState().INIT_SCALE, 0.35f);
    // The roof is back after 0.6 s while the shade is still fading; the further 1.5 s lets the
    // shade finish.
    advance(0.6f);
    EXPECT_EQ(roofOpacity(), 255);
    EXPECT_GT(shadeOpacity(), 0);
    advance(1.5f);
    EXPECT_EQ(shadeOpacity(), 0);
    EXPECT_EQ(zOf("1_075_1"), 20100 + 1500);
}

TEST_F(GardenRoofTest, ACharacterStandingStillIsNotReadAgain) {
    standOnPixel(0);
    step(1.f / 60.f);
    const int readings = garden->roof().getReadings();
    advance(1.f);
    EXPECT_EQ(garden->roof().getReadings(), readings);
    dovaz->curPoint = dovaz->curPoint + engine::Vec2(0.5f, 0.5f);  // less than a point
    advance(0.1f);
    EXPECT_EQ(garden->roof().getReadings(), readings);
    // Pixel 2 is a real move, and one frame there adds exactly one reading.
    standOnPixel(2);
    step(1.f / 60.f);
    EXPECT_EQ(garden->roof().getReadings(), readings + 1);
}

TEST_F(GardenRoofTest, TheRoofButtonsSwitchStopsTheCheck) {
    // With the switch off, standing on an inside pixel decides nothing. The button still works,
    // and passing false hides the roof and sets the same resting zoom of 0.5 as walking in.
    app::gameState().AutoChangeArea = false;
    standOnPixel(0);
    advance(0.5f);
    EXPECT_NE(garden->roof().getDecision(), GardenRoof::Decision::RoofHidden);
    garden->roof().setByRoofButton(false);
    EXPECT_EQ(garden->roof().getDecision(), GardenRoof::Decision::RoofHidden);
    EXPECT_FLOAT_EQ(app::gameState().INIT_SCALE, 0.5f);
}

TEST_F(GardenRoofTest, AShadeGoneWithTheElementsIsBuiltAgain) {
    elements()->removeAllElement();
    // The mask counts as gone whether the pointer is empty or the node has merely lost its parent.
    EXPECT_FALSE(garden->roof().getMaskNode() && garden->roof().getMaskNode()->getParent());
    // A single frame builds everything again: the mask with its default picture instead of the
    // test's, both roof elements, and the shade at its full strength without a fade.
    step(1.f / 60.f);
    auto mask = garden->roof().getMaskNode();
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->getParent());
    EXPECT_EQ(mask->getLocalZOrder(), GardenRoof::MASK_Z_ORDER);
    EXPECT_EQ(garden->roof().getMaskPicture(), "gfx/garden/buildMask/c1_top_roof_01.png");
    EXPECT_TRUE(elements()->getElement(GardenRoof::ROOF_ELEMENT));
    EXPECT_TRUE(elements()->getElement(GardenRoof::ROOF_PARTNER_ELEMENT));
    EXPECT_EQ(garden->roof().getShade()->getOpacity(), GardenRoof::SHADE_OPACITY);
}

}  // namespace
