// The span rasteriser against SDL's own software triangle path: the same turned
// and scaled quads over the same background must come out alike, pixel by pixel,
// within one level per channel.
#include "engine/render/SpanRasterizer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr int kW = 160, kH = 120;

// A test image with every channel varying, half-transparent rows and a hard edge.
std::vector<uint8_t> testImage(int w, int h) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool checker = ((x / 4) + (y / 4)) % 2 == 0;
            uint8_t a = y < h / 4 ? 0 : y < h / 2 ? static_cast<uint8_t>(60 + x * 3) : 255;
            px.insert(px.end(), {static_cast<uint8_t>(x * 255 / (w - 1)), static_cast<uint8_t>(y * 255 / (h - 1)),
                                 static_cast<uint8_t>(checker ? 220 : 30), a});
        }
    return px;
}

void paintBackground(SDL_Surface* s) {
    auto* p = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            p[y * (s->pitch / 4) + x] = 0xff000000u | (uint32_t(x * 255 / kW) << 16) | (uint32_t(y * 2) << 8) | 90u;
}

struct Quad {
    float cx, cy, degrees, scaleX, scaleY;
    Color4B color;
    SDL_BlendMode sdlBlend;
    SpanBlend blend;
};

void corners(const Quad& q, int texW, int texH, SpanVertex (&out)[4]) {
    const float r = q.degrees * 3.14159265f / 180.f, c = std::cos(r), s = std::sin(r);
    const float hw = texW * q.scaleX / 2, hh = texH * q.scaleY / 2;
    const float local[4][4] = {{-hw, -hh, 0, 0}, {hw, -hh, 1, 0}, {-hw, hh, 0, 1}, {hw, hh, 1, 1}};
    auto snap = [](float v) { return std::round(v * 64.f) / 64.f; };  // as the renderer sends them
    for (int i = 0; i < 4; ++i)
        out[i] = {snap(q.cx + local[i][0] * c - local[i][1] * s), snap(q.cy + local[i][0] * s + local[i][1] * c),
                  local[i][2], local[i][3]};
}

// Worst channel difference and the count of pixels off by more than one level.
struct Difference {
    int worst = 0, count = 0;
};
Difference compare(const SDL_Surface* expected, const SDL_Surface* actual) {
    Difference d;
    const auto* a = static_cast<const uint32_t*>(expected->pixels);
    const auto* b = static_cast<const uint32_t*>(actual->pixels);
    for (int i = 0; i < kW * kH; ++i) {
        int diff = 0;
        for (int shift = 0; shift < 32; shift += 8)
            diff = std::max(diff, std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)));
        if (diff > 1) {
            if (d.count < 3)
                ADD_FAILURE() << "pixel " << i % kW << "," << i / kW << ": expected " << std::hex << a[i] << " got "
                              << b[i];
            ++d.count;
        }
        d.worst = std::max(d.worst, diff);
    }
    return d;
}

SDL_Surface* backgroundSurface() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) paintBackground(s);
    return s;
}

SpanTarget targetOf(SDL_Surface* s) { return {static_cast<uint32_t*>(s->pixels), s->pitch / 4, 0, 0, 0, 0, kW, kH}; }

constexpr int kIndices[6] = {0, 1, 2, 1, 3, 2};

// The reference: SDL's own software renderer drawing the quads as geometry.
void drawWithSdl(SDL_Surface* out, const std::vector<Quad>& quads, const std::vector<uint8_t>& image, int texW,
                 int texH) {
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(out);
    ASSERT_NE(renderer, nullptr);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, texW, texH);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);  // as the renderer uploads them
    SDL_UpdateTexture(texture, nullptr, image.data(), texW * 4);
    for (const Quad& q : quads) {
        SpanVertex v[4];
        corners(q, texW, texH, v);
        SDL_SetTextureBlendMode(texture, q.sdlBlend);
        SDL_Vertex sv[4];
        for (int i = 0; i < 4; ++i)
            sv[i] = {{v[i].x, v[i].y}, {q.color.r, q.color.g, q.color.b, q.color.a}, {v[i].u, v[i].v}};
        // A triangle a call: SDL would turn a whole quad at a right angle into a rotated copy.
        for (int t = 0; t < 6; t += 3)
            ASSERT_EQ(SDL_RenderGeometry(renderer, texture, sv, 4, kIndices + t, 3), 0) << SDL_GetError();
    }
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
}

}  // namespace

// A table of turns, scales, blends and clip cases, each quad drawn alone.
TEST(SpanRasterizer, TurnedAndScaledQuadsMatchSdlWithinOneLevel) {
    constexpr int texW = 24, texH = 16;
    const std::vector<uint8_t> image = testImage(texW, texH);
    const Color4B white{255, 255, 255, 255};
    std::vector<Quad> quads;
    for (float degrees : {0.f, 30.f, 45.f, 90.f, 179.f, -30.f})
        for (float scale : {0.5f, 1.f, 2.3f})
            quads.push_back({80, 60, degrees, scale, scale, white, SDL_BLENDMODE_BLEND, SpanBlend::Blend});
    const std::vector<Quad> more = {
        {80, 60, -47, 3.f, 1.5f, white, SDL_BLENDMODE_BLEND, SpanBlend::Blend},
        {70, 50, 12.5f, 1.f, 1.f, white, SDL_BLENDMODE_BLEND, SpanBlend::Blend},
        {80, 60, 100, 2.5f, 2.5f, {200, 120, 255, 180}, SDL_BLENDMODE_BLEND, SpanBlend::Blend},
        {80, 60, 30, 2.f, 2.f, white, SDL_BLENDMODE_ADD, SpanBlend::Add},
        {80, 60, -75, 0.5f, 4.f, {90, 255, 30, 140}, SDL_BLENDMODE_ADD, SpanBlend::Add},
        {80, 60, 200, 2.f, 3.f, white, SDL_BLENDMODE_NONE, SpanBlend::Copy},
        // half off each side of the target
        {0, 60, 30, 2.3f, 2.3f, white, SDL_BLENDMODE_BLEND, SpanBlend::Blend},
        {kW, 60, -30, 2.3f, 2.3f, white, SDL_BLENDMODE_BLEND, SpanBlend::Blend},
        {80, 0, 45, 2.3f, 2.3f, white, SDL_BLENDMODE_BLEND, SpanBlend::Blend},
        {80, kH, 179, 2.3f, 2.3f, white, SDL_BLENDMODE_BLEND, SpanBlend::Blend},
        {5, 3, 30, 3.f, 3.f, white, SDL_BLENDMODE_BLEND, SpanBlend::Blend},  // cut by two edges
        // quads of about one pixel
        {40.5f, 30.5f, 30, 1.f / texW, 1.f / texH, white, SDL_BLENDMODE_BLEND, SpanBlend::Blend},
        {41.f, 31.f, 0, 1.f / texW, 1.f / texH, white, SDL_BLENDMODE_BLEND, SpanBlend::Blend},
        {42.3f, 32.7f, 45, 1.5f / texW, 1.5f / texH, white, SDL_BLENDMODE_NONE, SpanBlend::Copy},
    };
    quads.insert(quads.end(), more.begin(), more.end());
    for (size_t n = 0; n < quads.size(); ++n) {
        const Quad& q = quads[n];
        SCOPED_TRACE("quad " + std::to_string(n) + " turned " + std::to_string(q.degrees) + " scaled " +
                     std::to_string(q.scaleX) + " at " + std::to_string(q.cx) + "," + std::to_string(q.cy));
        SDL_Surface* sdlOut = backgroundSurface();
        SDL_Surface* ours = backgroundSurface();
        ASSERT_NE(sdlOut, nullptr);
        ASSERT_NE(ours, nullptr);
        drawWithSdl(sdlOut, {q}, image, texW, texH);
        SpanVertex v[4];
        corners(q, texW, texH, v);
        for (int t = 0; t < 6; t += 3)
            drawTexturedTriangle(targetOf(ours), v[kIndices[t]], v[kIndices[t + 1]], v[kIndices[t + 2]],
                                 {image.data(), texW, texH}, q.color, q.blend);
        const Difference d = compare(sdlOut, ours);
        EXPECT_EQ(d.count, 0) << "worst difference " << d.worst;
        SDL_FreeSurface(sdlOut);
        SDL_FreeSurface(ours);
    }
}

// A batch of overlapping quads in one call draws them in order, as one by one would.
TEST(SpanRasterizer, ABatchDrawsItsQuadsInOrderInOneColourOrOneEach) {
    constexpr int texW = 24, texH = 16;
    const std::vector<uint8_t> image = testImage(texW, texH);
    const Color4B tint{255, 200, 160, 230};
    for (bool eachItsOwn : {false, true}) {
        SCOPED_TRACE(eachItsOwn ? "a colour a quad, as fading particles" : "one colour");
        std::vector<Quad> quads;
        std::vector<Color4B> colors;  // one a triangle
        for (int i = 0; i < 6; ++i) {
            const Color4B color = eachItsOwn ? Color4B{255, 255, 255, static_cast<uint8_t>(90 + 30 * i)} : tint;
            quads.push_back({40.f + i * 15.f, 50.f + i * 5.f, 20.f * i - 40.f, 2.f, 2.f, color, SDL_BLENDMODE_BLEND,
                             SpanBlend::Blend});
            colors.insert(colors.end(), {color, color});
        }
        std::vector<SpanVertex> batch;
        for (const Quad& q : quads) {
            SpanVertex v[4];
            corners(q, texW, texH, v);
            for (int i : kIndices) batch.push_back(v[i]);
        }
        SDL_Surface* sdlOut = backgroundSurface();
        SDL_Surface* ours = backgroundSurface();
        ASSERT_NE(sdlOut, nullptr);
        ASSERT_NE(ours, nullptr);
        drawWithSdl(sdlOut, quads, image, texW, texH);
        if (eachItsOwn)
            drawTexturedTriangles(targetOf(ours), batch.data(), batch.size(), {image.data(), texW, texH}, colors.data(),
                                  SpanBlend::Blend);
        else
            drawTexturedTriangles(targetOf(ours), batch.data(), batch.size(), {image.data(), texW, texH}, tint,
                                  SpanBlend::Blend);
        EXPECT_EQ(compare(sdlOut, ours).count, 0);
        SDL_FreeSurface(sdlOut);
        SDL_FreeSurface(ours);
    }
}

namespace {

// One quad of `image` drawn bilinearly into a cleared 160 x 120 ARGB buffer.
std::vector<uint32_t> drawBilinear(const std::vector<uint8_t>& image, int texW, int texH, const Quad& q,
                                   uint32_t background) {
    std::vector<uint32_t> out(size_t(kW) * kH, background);
    SpanVertex v[4];
    corners(q, texW, texH, v);
    SpanTarget target{out.data(), kW, 0, 0, 0, 0, kW, kH};
    for (int t = 0; t < 6; t += 3)
        drawTexturedTriangle(target, v[kIndices[t]], v[kIndices[t + 1]], v[kIndices[t + 2]],
                             {image.data(), texW, texH, true}, q.color, q.blend);
    return out;
}

}  // namespace

TEST(SpanRasterizer, BilinearBlendsNeighbouringTexelsAndLendsNoColourFromClearOnes) {
    const Color4B white{255, 255, 255, 255};
    // Two texels, black and white, stretched 40 times across: a smooth ramp between their centres.
    const std::vector<uint8_t> ramp = {0, 0, 0, 255, 255, 255, 255, 255};
    std::vector<uint32_t> out = drawBilinear(ramp, 2, 1, {80, 60, 0, 40.f, 20.f, white, SDL_BLENDMODE_NONE,
                                                          SpanBlend::Copy},
                                             0);
    // The texel centres sit at the quad's edges (as SDL maps 0..1 to texels 0..size-1).
    const int left = 40, right = 119, row = 60;
    for (int x = left; x <= right; x += 7) {
        const int expected = (x - left) * 255 / (right - left);
        const int got = int(out[size_t(row) * kW + x] & 0xff);
        EXPECT_NEAR(got, expected, 4) << "column " << x;
    }
    for (int x = left + 1; x <= right; ++x)
        EXPECT_GE(out[size_t(row) * kW + x] & 0xff, out[size_t(row) * kW + x - 1] & 0xff) << "column " << x;

    // A red texel beside a clear green one: the blend toward the clear one fades the red,
    // it never turns it green.
    const std::vector<uint8_t> edge = {255, 0, 0, 255, 0, 255, 0, 0};
    out = drawBilinear(edge, 2, 1, {80, 60, 30, 40.f, 20.f, white, SDL_BLENDMODE_BLEND, SpanBlend::Blend},
                       0xff000000u);
    int drawn = 0;
    for (uint32_t p : out) {
        EXPECT_EQ((p >> 8) & 0xff, 0u) << "green bled from a clear texel";
        drawn += (p >> 16) & 0xff ? 1 : 0;
    }
    EXPECT_GT(drawn, 200);
}
