// One frame of 2,000 quads of a 64x64 texture plus 200 of a second texture,
// drawn by the software-surface SDL renderer at the 1334 x 750 design size.
// Upright quads take the rect-copy path; turned ones go through triangles.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/SdlRenderer.h"
#include "engine/Texture2D.h"

using namespace engine;

namespace {

std::shared_ptr<Texture2D> pattern(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px;
    px.reserve(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool edge = x < 4 || y < 4 || x > 59 || y > 59;
            px.insert(px.end(), {r, g, b, static_cast<uint8_t>(edge ? 128 : 255)});
        }
    return Texture2D::create(64, 64, std::move(px), "bench");
}

void quad(Renderer& renderer, const Texture2D* texture, float x, float y, float degrees) {
    const float rad = degrees * 3.14159265f / 180.f, c = std::cos(rad), s = std::sin(rad);
    auto corner = [&](float dx, float dy) { return Vec2{x + dx * c + dy * s, y - dx * s + dy * c}; };
    const Color4B white = Color4B::WHITE;
    Vertex corners[4] = {{corner(-32, -32), {0, 1}, white},
                         {corner(32, -32), {1, 1}, white},
                         {corner(-32, 32), {0, 0}, white},
                         {corner(32, 32), {1, 0}, white}};
    renderer.drawQuad(texture, corners, BlendFunc::NORMAL);
}

void drawFrames(benchmark::State& state, float degrees) {
    auto renderer = SdlRenderer::createSoftware(1334, 750);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    renderer->setDesignViewport({1334, 750}, 1.f);
    auto leaves = pattern(60, 170, 80);
    auto flowers = pattern(230, 90, 140);
    for (auto _ : state) {
        renderer->beginFrame({30, 60, 40, 255});
        for (int i = 0; i < 2000; ++i)
            quad(*renderer, leaves.get(), float((i * 37) % 1300 + 17), float((i * 53) % 720 + 15), degrees);
        for (int i = 0; i < 200; ++i)
            quad(*renderer, flowers.get(), float((i * 71) % 1300 + 17), float((i * 29) % 720 + 15), degrees);
        renderer->endFrame();
    }
    state.counters["quads/frame"] = 2200;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = double(renderer->lastFrameStats().drawCalls);
}

void BM_FrameUprightQuads(benchmark::State& state) { drawFrames(state, 0.f); }
void BM_FrameTurnedQuads(benchmark::State& state) { drawFrames(state, 30.f); }

}  // namespace

BENCHMARK(BM_FrameUprightQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameTurnedQuads)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
