// One frame of 2,000 quads of a 64x64 texture plus 200 of a second texture,
// drawn by the software-surface SDL renderer at the 1334 x 750 design size.
// Upright quads take the rect-copy path; turned ones the span rasteriser.
// The turned frame is held against its limit: a plain affine span loop (the
// nearest texel, integer blending) drawing the same quads into a flat buffer;
// the engine runs print their ratio to it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"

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

double& spanLoopSecondsPerFrame() {
    static double seconds = 0;
    return seconds;
}

// The quad's centre, in pixels of the 1334 x 750 frame (y down), for quad i of a frame.
struct Placement {
    float x, y;
    bool flowers;
};
std::vector<Placement> placements() {
    std::vector<Placement> out;
    for (int i = 0; i < 2000; ++i) out.push_back({float((i * 37) % 1300 + 17), float((i * 53) % 720 + 15), false});
    for (int i = 0; i < 200; ++i) out.push_back({float((i * 71) % 1300 + 17), float((i * 29) % 720 + 15), true});
    return out;
}

// Draws one turned 64x64 quad span by span: rows of its bounding box, the span
// between its edges, texture coordinates stepped along the span.
void spanQuad(std::vector<uint32_t>& frame, int width, int height, const std::vector<uint8_t>& texture, float cx,
              float cy, float degrees) {
    const float rad = degrees * 3.14159265f / 180.f, c = std::cos(rad), s = std::sin(rad);
    Vec2 p[4] = {{cx - 32 * c - 32 * s, cy + 32 * s - 32 * c},
                 {cx + 32 * c - 32 * s, cy - 32 * s - 32 * c},
                 {cx + 32 * c + 32 * s, cy - 32 * s + 32 * c},
                 {cx - 32 * c + 32 * s, cy + 32 * s + 32 * c}};
    float minY = p[0].y, maxY = p[0].y;
    for (auto& q : p) minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    // screen -> texel: the inverse turn about the centre
    const float dudx = c, dudy = -s, dvdx = s, dvdy = c;
    for (int row = std::max(0, int(std::ceil(minY - 0.5f))); row < std::min(height, int(std::ceil(maxY - 0.5f)));
         ++row) {
        float yc = row + 0.5f, left = 1e30f, right = -1e30f;
        for (int e = 0; e < 4; ++e) {
            const Vec2 &a = p[e], &b = p[(e + 1) & 3];
            if ((yc < a.y) == (yc < b.y)) continue;
            float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        int col0 = std::max(0, int(std::ceil(left - 0.5f))), col1 = std::min(width, int(std::ceil(right - 0.5f)));
        float xc = col0 + 0.5f - cx, yr = yc - cy;
        float u = 32 + dudx * xc + dudy * yr, v = 32 + dvdx * xc + dvdy * yr;
        uint32_t* out = frame.data() + size_t(row) * width + col0;
        for (int col = col0; col < col1; ++col, ++out, u += dudx, v += dvdx) {
            int tx = std::clamp(int(u), 0, 63), ty = std::clamp(int(v), 0, 63);
            const uint8_t* t = texture.data() + (ty * 64 + tx) * 4;
            uint32_t a = t[3], ia = 255 - a, d = *out;
            uint32_t r = (t[0] * a + ((d >> 16) & 0xff) * ia) / 255;
            uint32_t g = (t[1] * a + ((d >> 8) & 0xff) * ia) / 255;
            uint32_t b = (t[2] * a + (d & 0xff) * ia) / 255;
            *out = 0xff000000u | (r << 16) | (g << 8) | b;
        }
    }
}

void BM_SpanLoopLimit(benchmark::State& state) {
    constexpr int kWidth = 1334, kHeight = 750;
    std::vector<uint32_t> frame(size_t(kWidth) * kHeight);
    auto leaves = pattern(60, 170, 80)->getPixels();
    auto flowers = pattern(230, 90, 140)->getPixels();
    const auto where = placements();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::fill(frame.begin(), frame.end(), 0xff1e3c28u);
        // the design is y up; the frame rows run down
        for (const auto& q : where) spanQuad(frame, kWidth, kHeight, q.flowers ? flowers : leaves, q.x, kHeight - q.y, 30.f);
        benchmark::DoNotOptimize(frame.data());
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    spanLoopSecondsPerFrame() = elapsed.count() / double(state.iterations());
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
    const auto where = placements();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        renderer->beginFrame({30, 60, 40, 255});
        for (const auto& q : where) quad(*renderer, (q.flowers ? flowers : leaves).get(), q.x, q.y, degrees);
        renderer->endFrame();
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (degrees != 0.f && spanLoopSecondsPerFrame() > 0)
        state.counters["x limit"] = elapsed.count() / double(state.iterations()) / spanLoopSecondsPerFrame();
    state.counters["quads/frame"] = 2200;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = double(renderer->lastFrameStats().drawCalls);
}

void BM_FrameUprightQuads(benchmark::State& state) { drawFrames(state, 0.f); }
void BM_FrameTurnedQuads(benchmark::State& state) { drawFrames(state, 30.f); }

}  // namespace

BENCHMARK(BM_FrameUprightQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpanLoopLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameTurnedQuads)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
