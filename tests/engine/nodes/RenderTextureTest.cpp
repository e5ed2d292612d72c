// Render textures read back as pixels, keep or clear their contents, and save
// as PNG; the box blur spreads light symmetrically and keeps its total.
#include "engine/nodes/RenderTexture.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/render/ImageFilters.h"
#include "engine/nodes/Layer.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

namespace {

const Color4B kRed{255, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};

// The pixel at (x, y) with y up from the bottom, as the node was placed.
Color4B at(const RenderTexture& rt, int x, int yUp) { return rt.getTexture()->getPixel(x, rt.getPixelsHigh() - 1 - yUp); }

class RenderTextureTest : public testing_support::EngineTest {};

TEST_F(RenderTextureTest, ANodeDrawsWhereItStandsAndTheRestStaysClear) {
    auto rt = RenderTexture::create(100, 80);
    auto square = LayerColor::create(kRed, 30, 20);
    square->setPosition(10, 5);
    rt->renderNode(square);
    // The square covers columns 10 to 39 and rows 5 to 24, so (39, 24) is its last pixel, while
    // column 41 and row 26 lie outside.
    EXPECT_EQ(at(*rt, 12, 7), kRed);
    EXPECT_EQ(at(*rt, 39, 24), kRed);
    EXPECT_EQ(at(*rt, 41, 7).a, 0);
    EXPECT_EQ(at(*rt, 12, 26).a, 0);
    // The sprite shows the render texture itself and not a copy, so later drawing appears in it
    // too.
    EXPECT_EQ(rt->getSprite()->getTexture(), rt->getTexture());
    EXPECT_EQ(rt->getSprite()->getContentSize(), Size(100, 80));
}

TEST_F(RenderTextureTest, ANodeInsideAParentDrawsAtItsWorldPlace) {
    auto parent = Node::create();
    parent->setPosition(50, 40);
    auto square = LayerColor::create(kBlue, 10, 10);
    parent->addChild(square);
    scene->addChild(parent);
    auto rt = RenderTexture::create(100, 80);
    rt->renderNode(square);
    // Parent at (50, 40) plus a square at its origin covers 50..59 by 40..49. Had the node's own
    // position been used, (5, 5) below would be blue.
    EXPECT_EQ(at(*rt, 55, 45), kBlue);
    EXPECT_EQ(at(*rt, 5, 5).a, 0);
}

TEST_F(RenderTextureTest, BeginKeepsWhatWasDrawnAndBeginWithClearDoesNot) {
    auto rt = RenderTexture::create(64, 64);
    auto left = LayerColor::create(kRed, 10, 10);
    auto right = LayerColor::create(kBlue, 10, 10);
    right->setPosition(40, 0);
    rt->renderNode(left);
    // Begin hands out the renderer to draw with and keeps the earlier pixels; each begin is
    // matched by an end before the pixels are read.
    Renderer& r = rt->begin();
    right->visit(r, AffineTransform::IDENTITY);
    rt->end();
    EXPECT_EQ(at(*rt, 5, 5), kRed);
    EXPECT_EQ(at(*rt, 45, 5), kBlue);

    // The red square drawn earlier has to vanish under the green, and only what is drawn after the
    // clear remains.
    rt->beginWithClear(Color4B(0, 255, 0, 255));
    rt->visitNode(*right);
    rt->end();
    EXPECT_EQ(at(*rt, 5, 5), Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(*rt, 45, 5), kBlue);

    // Clear is called outside a begin and end pair and must work by itself.
    rt->clear(Color4B::TRANSPARENT);
    EXPECT_EQ(at(*rt, 45, 5).a, 0);
}

TEST_F(RenderTextureTest, SavesAPngWithAlphaThatReadsBack) {
    auto rt = RenderTexture::create(20, 10);
    auto square = LayerColor::create(kRed, 5, 10);
    rt->renderNode(square);
    ASSERT_TRUE(rt->saveToFile("shots/rt.png"));
    std::string path = writable("shots/rt.png");
    ASSERT_TRUE(std::filesystem::exists(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // The loader picks a pixel layout to suit the file. RGBA32 means the bytes lie in the order R,
    // G, B, A in memory, which the reader below depends on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the assertion, since a failed ASSERT returns from the test at once and would
    // skip a later call.
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 20);
    EXPECT_EQ(rgba->h, 10);
    auto pixel = [&](int x, int y) {
        // Rows are stepped by pitch because a surface may pad each row beyond width x 4 bytes.
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(pixel(2, 5), kRed);
    EXPECT_EQ(pixel(15, 5).a, 0);
    SDL_FreeSurface(rgba);

    // Both paths cannot be written: one is empty, the other needs a new folder inside the kernel's
    // own file system. Saving must answer false.
    EXPECT_FALSE(rt->saveToFile(""));
    EXPECT_FALSE(rt->saveToFile("/proc/no-such-folder/x.png"));
}

// A white dot in the middle of a black field.
std::vector<uint8_t> dotField(int size, uint8_t background_alpha = 255) {
    std::vector<uint8_t> px;
    for (int i = 0; i < size * size; ++i) px.insert(px.end(), {0, 0, 0, background_alpha});
    // Byte offset of the middle pixel; for size 21 it is (10 x 21 + 10) x 4 = 880. An odd size is
    // needed for a true middle, which the symmetry checks count from.
    size_t centre = (size_t(size / 2) * size + size / 2) * 4;
    px[centre] = px[centre + 1] = px[centre + 2] = 255;
    // Set separately because the background may be transparent while the dot stays opaque.
    px[centre + 3] = 255;
    return px;
}

TEST(BoxBlurTest, SpreadsAWhiteDotSymmetricallyAndKeepsItsTotal) {
    constexpr int n = 21, c = n / 2;
    auto source = Texture2D::create(n, n, dotField(n));
    // Radius 2 with 2 samples a side takes taps at -2, -1, 0, 1 and 2 on both axes, so the dot is
    // shared among 5 x 5 = 25 pixels.
    auto blurred = boxBlur(*source, 2.f, 2);
    long total = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) total += blurred->getPixel(x, y).r;
    EXPECT_NEAR(total, 255, 13);  // each of the 25 lit pixels rounds by at most a half
    for (int d = 0; d <= 3; ++d) {
        int v = blurred->getPixel(c + d, c).r;
        EXPECT_EQ(blurred->getPixel(c - d, c).r, v) << d;
        EXPECT_EQ(blurred->getPixel(c, c + d).r, v) << d;
        EXPECT_EQ(blurred->getPixel(c, c - d).r, v) << d;
    }
    // 255 / 25 = 10.2 in the middle and the same at the corner of the square: the blur is a flat
    // box that does not fade outwards. One pixel further out there is nothing.
    EXPECT_NEAR(blurred->getPixel(c, c).r, 255 / 25.0, 1);
    EXPECT_NEAR(blurred->getPixel(c + 2, c - 2).r, 255 / 25.0, 1);
    EXPECT_EQ(blurred->getPixel(c + 3, c).r, 0);
    EXPECT_EQ(source->getPixel(c, c).r, 255);  // the source is left alone
}

TEST(BoxBlurTest, FewerSamplesThanTheRadiusSpreadTapsAcrossIt) {
    constexpr int n = 21, c = n / 2;
    auto source = Texture2D::create(n, n, dotField(n));
    auto blurred = boxBlur(*source, 4.f, 1);  // taps at -4, 0, 4
    // Three taps on each axis make 9 shares of about 28.3. A pixel 2 away falls between the taps
    // and stays black.
    EXPECT_NEAR(blurred->getPixel(c + 4, c).r, 255 / 9.0, 1);
    EXPECT_NEAR(blurred->getPixel(c - 4, c + 4).r, 255 / 9.0, 1);
    EXPECT_EQ(blurred->getPixel(c + 2, c).r, 0);
}

TEST(BoxBlurTest, TransparentSurroundingsDoNotDarkenTheColour) {
    constexpr int n = 9, c = n / 2;
    auto source = Texture2D::create(n, n, dotField(n, 0));
    auto blurred = boxBlur(*source, 1.f, 1);
    // The dot is white and its surroundings are transparent black. Colours are weighted by their
    // alpha, so red stays 255 and only the alpha drops to about 28; a plain average would turn the
    // edge dark grey.
    Color4B edge = blurred->getPixel(c + 1, c);
    EXPECT_EQ(edge.r, 255);
    EXPECT_NEAR(edge.a, 255 / 9.0, 1);
    EXPECT_EQ(blurred->getPixel(c + 2, c).a, 0);
}

TEST(BoxBlurTest, NoRadiusOrNoSamplesIsACopy) {
    auto source = Texture2D::create(9, 9, dotField(9));
    // Either value being zero must give back every byte unchanged.
    EXPECT_EQ(boxBlur(*source, 0.f, 4)->getPixels(), source->getPixels());
    EXPECT_EQ(boxBlur(*source, 3.f, 0)->getPixels(), source->getPixels());
}

}  // namespace
