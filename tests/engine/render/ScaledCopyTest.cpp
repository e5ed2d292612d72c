// Upright scaled sprites on the software output come from a kept stretch of their
// texels: each must come out as SDL's own scaled copy draws it, over the same
// background, within the clip, half off the target, tinted, faded or added.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// Draws each listed copy once with SDL's software renderer and again as a quad through
// SdlRenderer, then compares the frames pixel by pixel. drawnBySdl builds the reference from the
// same texels and background, drawThroughRenderer turns the y-down rectangles into y-up quads, and
// argbOf brings the frame read back to the reference's layout. One renderer draws several frames
// in a row, so whatever it keeps between frames is tested as well, including after the texture's
// pixels change.
constexpr int kW = 200, kH = 150;

// A sheet whose texels all differ, with soft and clear parts; the neighbours of a
// sub-rect must not bleed into its stretch.
std::vector<uint8_t> sheet(int w, int h, int salt) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The salt shifts the parity of the checker: texel (0, 0) has green 230 with salt 0
            // and 20 with salt 1. Every square flips, so a stretch left over from the old pixels
            // cannot pass for the new one.
            const bool checker = ((x / 3) + (y / 3) + salt) % 2 == 0;
            // For the 40 x 30 sheet, columns 0 to 7 are clear, the top ten rows beyond them run
            // from alpha 80 at x = 8 to 235 at x = 39, and the rest is opaque. The sum fits a byte
            // up to x = 43.
            const uint8_t a = x < w / 5 ? 0 : y < h / 3 ? uint8_t(40 + x * 5) : 255;
            // Dividing by w - 1 and h - 1 lets the last column and row reach 255, so the sheet
            // must be at least two texels each way.
            px.insert(px.end(), {uint8_t(x * 255 / (w - 1)), uint8_t(checker ? 230 : 20), uint8_t(y * 255 / (h - 1)), a});
        }
    return px;
}

std::vector<uint8_t> backgroundPixels() {
    // The colour changes with the position, so a soft copy blended over the wrong background pixel
    // gives a different result.
    std::vector<uint8_t> px;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) px.insert(px.end(), {uint8_t(x), uint8_t(y * 2), 90, 255});
    return px;
}

struct Copy {
    const char* name;
    // In texels with y down, unlike the quads, whose y grows upwards.
    SDL_Rect source;
    SDL_FRect target;  // pixels, y down
    Color4B color;
    SDL_BlendMode blend;
    SDL_Rect clip;  // w == 0: none
};
// GoogleTest finds this overload by its name and prints a failing parameter as the copy's name
// instead of its raw bytes.
void PrintTo(const Copy& copy, std::ostream* os) { *os << copy.name; }

// Each name becomes part of a test's name, so it must be unique and keep to letters, digits and
// underscores. An empty clip has w = 0, which both drawing functions take as no clip.
const Copy kCopies[] = {
    {"Half", {8, 6, 24, 20}, {40.25f, 30.5f, 12.f, 10.f}, Color4B::WHITE, SDL_BLENDMODE_BLEND, {}},
    {"ThreeQuarters", {0, 0, 40, 30}, {10.75f, 20.25f, 30.75f, 23.25f}, Color4B::WHITE, SDL_BLENDMODE_BLEND, {}},
    {"Double", {8, 6, 24, 20}, {60.f, 40.f, 55.2f, 46.f}, Color4B::WHITE, SDL_BLENDMODE_BLEND, {}},
    {"OffTheLeftAndTop", {0, 0, 40, 30}, {-30.5f, -20.25f, 92.f, 69.f}, Color4B::WHITE, SDL_BLENDMODE_BLEND, {}},
    {"OffTheRightAndBottom", {0, 0, 40, 30}, {170.5f, 120.75f, 92.f, 69.f}, Color4B::WHITE, SDL_BLENDMODE_BLEND, {}},
    {"TintedAndFaded", {4, 2, 30, 26}, {50.f, 50.f, 69.f, 59.8f}, {200, 120, 255, 150}, SDL_BLENDMODE_BLEND, {}},
    {"Added", {0, 0, 40, 30}, {20.f, 10.f, 100.f, 75.f}, {255, 255, 255, 200}, SDL_BLENDMODE_ADD, {}},
    {"CopiedWithoutBlend", {0, 0, 40, 30}, {20.f, 10.f, 70.f, 52.5f}, Color4B::WHITE, SDL_BLENDMODE_NONE, {}},
    {"WithinTheClip", {0, 0, 40, 30}, {30.f, 30.f, 80.f, 60.f}, Color4B::WHITE, SDL_BLENDMODE_BLEND, {20, 20, 150, 100}},
    {"CutByTheClip", {0, 0, 40, 30}, {30.f, 30.f, 80.f, 60.f}, Color4B::WHITE, SDL_BLENDMODE_BLEND, {50, 40, 40, 30}},
    {"CutByClipAndTarget", {0, 0, 40, 30}, {-20.f, 30.f, 80.f, 60.f}, Color4B::WHITE, SDL_BLENDMODE_BLEND, {0, 40, 40, 30}},
    {"OnePixel", {8, 6, 24, 20}, {99.f, 99.f, 1.f, 1.f}, Color4B::WHITE, SDL_BLENDMODE_BLEND, {}},
};

// The reference: SDL's software renderer copying the same uploaded texture itself.
std::vector<uint32_t> drawnBySdl(const Copy& copy, const std::vector<uint8_t>& image, int texW, int texH) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    // The renderer draws straight into this surface, so the surface has to outlive it.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(out);
    auto upload = [&](const std::vector<uint8_t>& px, int w, int h) {
        std::vector<uint32_t> argb(size_t(w) * h);
        // RGBA32 means bytes in the order r, g, b, a, while ARGB8888 is a packed 32-bit value;
        // without the conversion red and blue would trade places on a little-endian machine.
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4);
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
        return t;
    };
    SDL_Texture* background = upload(backgroundPixels(), kW, kH);
    // Without blending the background replaces whatever the new surface held.
    SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, background, nullptr, nullptr);
    SDL_Texture* texture = upload(image, texW, texH);
    // The clip is set only after the background is drawn, so the pixels around the clip show the
    // background on both sides of the comparison.
    if (copy.clip.w > 0) SDL_RenderSetClipRect(renderer, &copy.clip);
    SDL_SetTextureBlendMode(texture, copy.blend);
    SDL_SetTextureColorMod(texture, copy.color.r, copy.color.g, copy.color.b);
    SDL_SetTextureAlphaMod(texture, copy.color.a);
    SDL_RenderCopyF(renderer, texture, &copy.source, &copy.target);
    // SDL may queue draw commands; presenting carries them out before the surface's pixels are
    // read.
    SDL_RenderPresent(renderer);
    // The pixels are copied out before the surface is freed. Reading them as one run needs rows
    // without padding, which holds for 200 pixels of 4 bytes.
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(out->pixels),
                                 static_cast<const uint32_t*>(out->pixels) + kW * kH);
    // The textures go before the renderer, because destroying a renderer also destroys the
    // textures that belong to it.
    SDL_DestroyTexture(texture);
    SDL_DestroyTexture(background);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(out);
    return pixels;
}

BlendFunc blendOf(SDL_BlendMode mode) {
    if (mode == SDL_BLENDMODE_ADD) return BlendFunc::ADDITIVE;
    if (mode == SDL_BLENDMODE_NONE) return BlendFunc::DISABLE;
    return BlendFunc::NORMAL;
}

// The same copy through the renderer, as a sprite's quad (world points are pixels here, y up).
void drawThroughRenderer(SdlRenderer& renderer, const Copy& copy, const Texture2D& texture,
                         const Texture2D& background) {
    // For "Half" the source {8, 6, 24, 20} gives u from 0.2 to 0.8 and v from 0.2 to 0.867, and
    // the target's y of 30.5 with height 10 becomes 109.5 to 119.5 from the bottom. The larger v
    // belongs to the bottom corners, since texture rows run downwards.
    auto quad = [&](const Texture2D& t, const SDL_FRect& r, const SDL_Rect& s, const Color4B& c,
                    const BlendFunc& blend) {
        const float u0 = float(s.x) / t.getPixelsWide(), u1 = float(s.x + s.w) / t.getPixelsWide();
        const float v0 = float(s.y) / t.getPixelsHigh(), v1 = float(s.y + s.h) / t.getPixelsHigh();
        const float bottom = float(kH) - (r.y + r.h), top = float(kH) - r.y;
        Vertex corners[4] = {{{r.x, bottom}, {u0, v1}, c},
                             {{r.x + r.w, bottom}, {u1, v1}, c},
                             {{r.x, top}, {u0, v0}, c},
                             {{r.x + r.w, top}, {u1, v0}, c}};
        renderer.drawQuad(&t, corners, blend);
    };
    renderer.beginFrame(Color4B::BLACK);
    quad(background, {0, 0, float(kW), float(kH)}, {0, 0, kW, kH}, Color4B::WHITE, BlendFunc::DISABLE);
    // The clip's origin moves to its bottom edge: y 40 with height 30 becomes 150 - 40 - 30 = 80.
    // It is pushed after the background, as in the reference.
    if (copy.clip.w > 0)
        renderer.pushClipRect(Rect(float(copy.clip.x), float(kH - copy.clip.y - copy.clip.h), float(copy.clip.w),
                                   float(copy.clip.h)));
    quad(texture, copy.target, copy.source, copy.color, blendOf(copy.blend));
    // The pop has the same condition as the push, so no clip is left over for the next frame.
    if (copy.clip.w > 0) renderer.popClipRect();
    renderer.endFrame();
}

std::vector<uint32_t> argbOf(const Texture2D& frame) {
    std::vector<uint32_t> out(size_t(frame.getPixelsWide()) * frame.getPixelsHigh());
    SDL_ConvertPixels(frame.getPixelsWide(), frame.getPixelsHigh(), SDL_PIXELFORMAT_RGBA32, frame.getPixels().data(),
                      frame.getPixelsWide() * 4, SDL_PIXELFORMAT_ARGB8888, out.data(), frame.getPixelsWide() * 4);
    return out;
}

// Pixels off by more than one level a channel, the first few reported.
int differing(const std::vector<uint32_t>& expected, const std::vector<uint32_t>& actual) {
    // Both frames must be kW x kH: the loop runs over the expected pixels and the reported
    // coordinates come from dividing by kW.
    int count = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        int diff = 0;
        for (int shift = 0; shift < 32; shift += 8)
            diff = std::max(diff, std::abs(int((expected[i] >> shift) & 0xff) - int((actual[i] >> shift) & 0xff)));
        // The order within the condition matters: count rises for each pixel that is off, while
        // only the first three add a failure, because count++ yields the value before the
        // increment.
        if (diff > 1 && count++ < 3)
            ADD_FAILURE() << "pixel " << i % kW << "," << i / kW << ": expected " << std::hex << expected[i] << " got "
                          << actual[i];
    }
    return count;
}

class ScaledCopyTest : public ::testing::TestWithParam<Copy> {};

TEST_P(ScaledCopyTest, MatchesSdlsOwnScaledCopyFrameAfterFrame) {
    const Copy& copy = GetParam();
    constexpr int texW = 40, texH = 30;
    auto texture = Texture2D::create(texW, texH, sheet(texW, texH, 0), "sheet");
    auto background = Texture2D::create(kW, kH, backgroundPixels(), "background");
    auto renderer = SdlRenderer::createSoftware(kW, kH);
    ASSERT_NE(renderer, nullptr);
    // With the design size equal to the pixel size and a scale of 1, the quads can use pixel
    // coordinates directly.
    renderer->setDesignViewport({float(kW), float(kH)}, 1.f);
    const std::vector<uint32_t> expected = drawnBySdl(copy, texture->getPixels(), texW, texH);
    // The second frame draws from the kept stretch.
    for (int frame = 0; frame < 2; ++frame) {
        drawThroughRenderer(*renderer, copy, *texture, *background);
        EXPECT_EQ(differing(expected, argbOf(*renderer->readLastFrame())), 0) << "frame " << frame;
    }
    // New pixels in the texture are stretched anew.
    texture->setPixels(texW, texH, sheet(texW, texH, 1));
    // The same renderer and texture object are used again, so only the changed pixels can tell the
    // renderer that its stretch is out of date.
    drawThroughRenderer(*renderer, copy, *texture, *background);
    EXPECT_EQ(differing(drawnBySdl(copy, texture->getPixels(), texW, texH), argbOf(*renderer->readLastFrame())), 0)
        << "after the texture changed";
}

INSTANTIATE_TEST_SUITE_P(Copies, ScaledCopyTest, ::testing::ValuesIn(kCopies),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
