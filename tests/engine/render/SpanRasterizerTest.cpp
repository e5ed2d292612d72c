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

}  // namespace

TEST(SpanRasterizer, TurnedAndScaledQuadsMatchSdlWithinOneLevel) {
    constexpr int texW = 24, texH = 16;
    const std::vector<uint8_t> image = testImage(texW, texH);
    const std::vector<Quad> quads = {
        {80, 60, 30, 2.f, 2.f, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND, SpanBlend::Blend},
        {80, 60, -47, 3.f, 1.5f, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND, SpanBlend::Blend},
        {70, 50, 12.5f, 1.f, 1.f, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND, SpanBlend::Blend},
        {80, 60, 100, 2.5f, 2.5f, {200, 120, 255, 180}, SDL_BLENDMODE_BLEND, SpanBlend::Blend},
        {80, 60, 30, 2.f, 2.f, {255, 255, 255, 255}, SDL_BLENDMODE_ADD, SpanBlend::Add},
        {80, 60, -75, 0.5f, 4.f, {90, 255, 30, 140}, SDL_BLENDMODE_ADD, SpanBlend::Add},
        {80, 60, 200, 2.f, 3.f, {255, 255, 255, 255}, SDL_BLENDMODE_NONE, SpanBlend::Copy},
        {5, 3, 30, 3.f, 3.f, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND, SpanBlend::Blend},  // cut by the edges
    };
    for (size_t n = 0; n < quads.size(); ++n) {
        const Quad& q = quads[n];
        SCOPED_TRACE("quad " + std::to_string(n));
        SDL_Surface* sdlOut = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(sdlOut, nullptr);
        ASSERT_NE(ours, nullptr);
        paintBackground(sdlOut);
        paintBackground(ours);

        SpanVertex v[4];
        corners(q, texW, texH, v);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdlOut);
        ASSERT_NE(renderer, nullptr);
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, texW, texH);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);  // as the renderer uploads them
        SDL_UpdateTexture(texture, nullptr, image.data(), texW * 4);
        SDL_SetTextureBlendMode(texture, q.sdlBlend);
        SDL_Vertex sv[4];
        for (int i = 0; i < 4; ++i)
            sv[i] = {{v[i].x, v[i].y}, {q.color.r, q.color.g, q.color.b, q.color.a}, {v[i].u, v[i].v}};
        const int indices[6] = {0, 1, 2, 1, 3, 2};
        ASSERT_EQ(SDL_RenderGeometry(renderer, texture, sv, 4, indices, 6), 0) << SDL_GetError();
        SDL_RenderPresent(renderer);

        SpanTarget target{static_cast<uint32_t*>(ours->pixels), ours->pitch / 4, 0, 0, 0, 0, kW, kH};
        for (int t = 0; t < 6; t += 3)
            drawTexturedTriangle(target, v[indices[t]], v[indices[t + 1]], v[indices[t + 2]], {image.data(), texW, texH},
                                 q.color, q.blend);

        int worst = 0, differing = 0;
        const auto* a = static_cast<const uint32_t*>(sdlOut->pixels);
        const auto* b = static_cast<const uint32_t*>(ours->pixels);
        for (int i = 0; i < kW * kH; ++i) {
            int diff = 0;
            for (int shift = 0; shift < 32; shift += 8)
                diff = std::max(diff, std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)));
            if (diff > 1) {
                if (differing < 5)
                    ADD_FAILURE() << "pixel " << i % kW << "," << i / kW << ": sdl " << std::hex << a[i] << " ours "
                                  << b[i];
                ++differing;
            }
            worst = std::max(worst, diff);
        }
        EXPECT_EQ(differing, 0) << "worst difference " << worst << " count " << differing;
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(sdlOut);
        SDL_FreeSurface(ours);
    }
}
