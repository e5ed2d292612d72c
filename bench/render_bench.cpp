// One frame of 2,000 quads of a 64x64 texture plus 200 of a second texture,
// drawn by the software-surface SDL renderer at the 1334 x 750 design size.
// Upright quads take the rect-copy path; turned ones the span rasteriser.
// Each frame is held against its limit, timed in turn with it: upright quads
// against SDL_BlitSurface of the same sprites, turned ones against the tightest
// plain affine span loop (16.16 texel steps, integer blending), nearest and
// bilinear; each prints the median ratio to its limit.
//
// The zone-repaired celebration's three confetti bursts (1,650 live particles,
// with their exit tween and mirroring) are held against 1,650 plain textured
// quads drawn one by one: at most 1.5 x.
//
// The garden tutorial overlay's full-screen dim cut by one hole (an inverted
// clip whose stencil is the hole image, the dim inside it) is held against the
// same dim without a hole: at most 2 x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"
#include "velk/VelkParticleSystemQuad.h"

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

inline uint32_t div255(uint32_t x) { return (x * 0x8081u) >> 23; }

// Blends one straight-alpha texel over *out; opaque texels are stored as they are.
inline void blendTexel(uint32_t* out, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 255) {
        *out = 0xff000000u | (r << 16) | (g << 8) | b;
        return;
    }
    const uint32_t ia = 255 - a, d = *out;
    *out = 0xff000000u | (div255(r * a + ((d >> 16) & 0xff) * ia) << 16) |
           (div255(g * a + ((d >> 8) & 0xff) * ia) << 8) | div255(b * a + (d & 0xff) * ia);
}

// Draws one turned 64x64 quad span by span, the tightest plain way: each row's span
// from edge slopes solved once a quad, texture coordinates in 16.16 fixed point
// stepped along it, the texel index wrapped by a mask (no divide, clamp or branch
// a texel but the opaque test).
template <bool Bilinear>
void spanQuad(std::vector<uint32_t>& frame, int width, int height, const std::vector<uint8_t>& texture, float cx,
              float cy, float degrees) {
    const float rad = degrees * 3.14159265f / 180.f, c = std::cos(rad), s = std::sin(rad);
    Vec2 p[4] = {{cx - 32 * c - 32 * s, cy + 32 * s - 32 * c},
                 {cx + 32 * c - 32 * s, cy - 32 * s - 32 * c},
                 {cx + 32 * c + 32 * s, cy - 32 * s + 32 * c},
                 {cx - 32 * c + 32 * s, cy + 32 * s + 32 * c}};
    float minY = p[0].y, maxY = p[0].y, slope[4];
    for (int e = 0; e < 4; ++e) {
        const Vec2 &a = p[e], &b = p[(e + 1) & 3];
        minY = std::min(minY, a.y), maxY = std::max(maxY, a.y);
        slope[e] = a.y == b.y ? 0.f : (b.x - a.x) / (b.y - a.y);
    }
    // screen -> texel: the inverse turn about the centre
    const float dudx = c, dudy = -s, dvdx = s, dvdy = c;
    const int32_t du = int32_t(dudx * 65536.f), dv = int32_t(dvdx * 65536.f);
    const uint32_t* texels = reinterpret_cast<const uint32_t*>(texture.data());
    for (int row = std::max(0, int(std::ceil(minY - 0.5f))); row < std::min(height, int(std::ceil(maxY - 0.5f)));
         ++row) {
        float yc = row + 0.5f, left = 1e30f, right = -1e30f;
        for (int e = 0; e < 4; ++e) {
            const Vec2 &a = p[e], &b = p[(e + 1) & 3];
            if ((yc < a.y) == (yc < b.y)) continue;
            float x = a.x + (yc - a.y) * slope[e];
            left = std::min(left, x);
            right = std::max(right, x);
        }
        int col0 = std::max(0, int(std::ceil(left - 0.5f))), col1 = std::min(width, int(std::ceil(right - 0.5f)));
        float xc = col0 + 0.5f - cx, yr = yc - cy;
        int32_t u = int32_t((32 + dudx * xc + dudy * yr) * 65536.f), v = int32_t((32 + dvdx * xc + dvdy * yr) * 65536.f);
        uint32_t* out = frame.data() + size_t(row) * width + col0;
        for (int col = col0; col < col1; ++col, ++out, u += du, v += dv) {
            if constexpr (!Bilinear) {
                const uint32_t t = texels[((v >> 16) & 63) * 64 + ((u >> 16) & 63)];  // bytes R, G, B, A
                blendTexel(out, t & 0xff, (t >> 8) & 0xff, (t >> 16) & 0xff, t >> 24);
            } else {
                // texel centres at whole values + 0.5: sample about (u - 0.5, v - 0.5)
                const int32_t su = u - 32768, sv = v - 32768;
                const int x0 = (su >> 16) & 63, y0 = (sv >> 16) & 63, x1 = (x0 + 1) & 63, y1 = (y0 + 1) & 63;
                const uint32_t fx = (su >> 8) & 0xff, fy = (sv >> 8) & 0xff;
                const uint32_t w[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
                const uint32_t t[4] = {texels[y0 * 64 + x0], texels[y0 * 64 + x1], texels[y1 * 64 + x0],
                                       texels[y1 * 64 + x1]};
                uint32_t r = 0, g = 0, b = 0, a = 0;
                for (int k = 0; k < 4; ++k) {
                    const uint32_t wa = (w[k] * (t[k] >> 24)) >> 8;
                    r += wa * (t[k] & 0xff), g += wa * ((t[k] >> 8) & 0xff), b += wa * ((t[k] >> 16) & 0xff);
                    a += w[k] * (t[k] >> 24);
                }
                const uint32_t sa = a >> 16;
                if (sa == 0) continue;
                // premultiplied source over the destination
                const uint32_t ia = 255 - sa, d = *out;
                *out = 0xff000000u | ((div255(r >> 8) + div255(((d >> 16) & 0xff) * ia)) << 16) |
                       ((div255(g >> 8) + div255(((d >> 8) & 0xff) * ia)) << 8) |
                       (div255(b >> 8) + div255((d & 0xff) * ia));
            }
        }
    }
}

// The limit's frame: the same quads into a flat buffer.
template <bool Bilinear>
struct LimitFrame {
    static constexpr int kWidth = 1334, kHeight = 750;
    std::vector<uint32_t> frame = std::vector<uint32_t>(size_t(kWidth) * kHeight);
    std::vector<uint8_t> leaves = pattern(60, 170, 80)->getPixels();
    std::vector<uint8_t> flowers = pattern(230, 90, 140)->getPixels();
    std::vector<Placement> where = placements();
    void draw() {
        std::fill(frame.begin(), frame.end(), 0xff1e3c28u);
        // the design is y up; the frame rows run down
        for (const auto& q : where)
            spanQuad<Bilinear>(frame, kWidth, kHeight, q.flowers ? flowers : leaves, q.x, kHeight - q.y, 30.f);
        benchmark::DoNotOptimize(frame.data());
    }
};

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

// The engine's frame: the same quads through the software renderer.
struct EngineFrame {
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createSoftware(1334, 750);
    std::shared_ptr<Texture2D> leaves = pattern(60, 170, 80), flowers = pattern(230, 90, 140);
    std::vector<Placement> where = placements();
    float degrees = 0.f;
    EngineFrame(float turn, bool linear) : degrees(turn) {
        if (renderer) renderer->setDesignViewport({1334, 750}, 1.f);
        leaves->setLinearFilter(linear);
        flowers->setLinearFilter(linear);
    }
    void draw() {
        renderer->beginFrame({30, 60, 40, 255});
        for (const auto& q : where) quad(*renderer, (q.flowers ? flowers : leaves).get(), q.x, q.y, degrees);
        renderer->endFrame();
    }
};

// SDL_BlitSurface of the same upright sprites into a surface of the frame's size.
struct BlitFrame {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1334, 750, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* leaves = surfaceOf(*pattern(60, 170, 80));
    SDL_Surface* flowers = surfaceOf(*pattern(230, 90, 140));
    std::vector<Placement> where = placements();
    static SDL_Surface* surfaceOf(const Texture2D& t) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ABGR8888);
        std::memcpy(s->pixels, t.getPixels().data(), t.getPixels().size());  // 64 * 4 bytes a row, no padding
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        return s;
    }
    ~BlitFrame() {
        SDL_FreeSurface(target);
        SDL_FreeSurface(leaves);
        SDL_FreeSurface(flowers);
    }
    void draw() {
        SDL_FillRect(target, nullptr, 0xff1e3c28u);
        for (const auto& q : where) {
            SDL_Rect dst{int(q.x) - 32, 750 - int(q.y) - 32, 64, 64};
            SDL_BlitSurface(q.flowers ? flowers : leaves, nullptr, target, &dst);
        }
        benchmark::DoNotOptimize(target->pixels);
    }
};

// Engine and limit frames taken in turn, each timed on its own; the ratio is the
// median of the per-pair ratios, so load that comes and goes hits both alike.
template <typename Engine, typename Limit>
void interleaved(benchmark::State& state, Engine& engine, Limit& limit) {
    std::vector<double> ratios;
    double engineSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        limit.draw();
        auto t1 = std::chrono::steady_clock::now();
        engine.draw();
        auto t2 = std::chrono::steady_clock::now();
        const std::chrono::duration<double> l = t1 - t0, e = t2 - t1;
        engineSeconds += e.count();
        ratios.push_back(e.count() / l.count());
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["x limit"] = ratios[ratios.size() / 2];
    state.counters["engine ms"] = engineSeconds * 1000.0 / double(state.iterations());
    state.counters["quads/frame"] = 2200;
}

void BM_UprightQuadsVsBlit(benchmark::State& state) {
    EngineFrame engine(0.f, false);
    BlitFrame limit;
    if (!engine.renderer || !limit.target) return state.SkipWithError("no software renderer");
    interleaved(state, engine, limit);
    state.counters["drawCalls"] = double(engine.renderer->lastFrameStats().drawCalls);
}

void BM_TurnedNearestVsSpanLoop(benchmark::State& state) {
    EngineFrame engine(30.f, false);
    LimitFrame<false> limit;
    if (!engine.renderer) return state.SkipWithError("no software renderer");
    interleaved(state, engine, limit);
    state.counters["drawCalls"] = double(engine.renderer->lastFrameStats().drawCalls);
}

void BM_TurnedBilinearVsSpanLoop(benchmark::State& state) {
    EngineFrame engine(30.f, true);
    LimitFrame<true> limit;
    if (!engine.renderer) return state.SkipWithError("no software renderer");
    interleaved(state, engine, limit);
    state.counters["drawCalls"] = double(engine.renderer->lastFrameStats().drawCalls);
}

constexpr int kConfettiBursts = 3;
constexpr int kConfettiParticles = 550;

// The three bursts as the celebration sets them up, run until every particle is out.
struct ConfettiFrame {
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createSoftware(1334, 750);
    std::shared_ptr<Texture2D> texture = pattern(230, 200, 90);
    std::vector<std::shared_ptr<velk::VelkParticleSystemQuad>> bursts;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    ConfettiFrame() {
        if (renderer) renderer->setDesignViewport({1334, 750}, 1.f);
        for (int i = 0; i < kConfettiBursts; ++i) {
            auto e = velk::VelkParticleSystemQuad::createWithTotalParticles(kConfettiParticles);
            e->setTexture(texture);
            e->setSeed(static_cast<uint32_t>(i + 1));
            e->setTweenExitDuration(0.8f);
            e->flipSize(true);
            e->setPosVar({10.f, 20.f});
            e->setDuration(0.2f);
            e->setEmissionRate(kConfettiParticles / 0.2f);
            e->setLife(2.5f);
            e->setLifeVar(1.f);
            e->setAngle(90.f);
            e->setAngleVar(25.f);
            e->setSpeed(2000.f);
            e->setSpeedVar(500.f);
            e->setGravity({0.f, -400.f});
            e->setResistForceFX(0.09f);
            e->setResistForceFXVar(0.05f);
            e->setEndSpinVar(2280.f);
            e->setStartSize(35.f);
            e->setStartSizeVar(20.f);
            e->setEndSize(25.f);
            e->setEndSizeVar(20.f);
            e->setStartColor({1.f, 1.f, 1.f, 1.f});
            e->setEndColor({1.f, 1.f, 1.f, 0.f});
            e->setAlphaTweenType(16);
            e->setPosition(667.f, 380.f);
            e->onEnter();
            for (int f = 0; f < 14; ++f) e->update(1.f / 60.f);  // all 550 out and slowing
            bursts.push_back(e);
        }
    }
    int live() const {
        int n = 0;
        for (const auto& e : bursts) n += e->getParticleCount();
        return n;
    }
    void draw() {
        renderer->beginFrame({30, 60, 40, 255});
        for (const auto& e : bursts) {
            vertices.clear();
            indices.clear();
            e->appendTweenedQuads(AffineTransform::IDENTITY, vertices, indices);
            renderer->drawTriangles(texture.get(), vertices, indices, BlendFunc::NORMAL);
        }
        renderer->endFrame();
    }
};

// As many plain textured quads, drawn one by one through the same renderer.
struct PlainConfettiFrame {
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createSoftware(1334, 750);
    std::shared_ptr<Texture2D> texture = pattern(230, 200, 90);
    PlainConfettiFrame() {
        if (renderer) renderer->setDesignViewport({1334, 750}, 1.f);
    }
    void draw() {
        renderer->beginFrame({30, 60, 40, 255});
        for (int i = 0; i < kConfettiBursts * kConfettiParticles; ++i)
            quad(*renderer, texture.get(), float((i * 37) % 1334), float((i * 53) % 750), 0.f);
        renderer->endFrame();
    }
};

void BM_ConfettiVsPlainQuads(benchmark::State& state) {
    ConfettiFrame engine;
    PlainConfettiFrame limit;
    if (!engine.renderer || !limit.renderer) return state.SkipWithError("no software renderer");
    interleaved(state, engine, limit);
    state.counters["quads/frame"] = kConfettiBursts * kConfettiParticles;
    state.counters["particles"] = engine.live();
}

// The tutorial dim (alpha 117, as 180 at 0.65), with or without a 150 x 150 hole at the notebook button.
struct DimFrame {
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createSoftware(1334, 750);
    Node::Ptr root = Node::create();
    explicit DimFrame(bool withHole) {
        if (renderer) renderer->setDesignViewport({1334, 750}, 1.f);
        auto dim = LayerColor::create({0, 0, 0, 117}, 1334, 750);
        if (!withHole) {
            root->addChild(dim);
            return;
        }
        auto stencil = Sprite::createWithTexture(pattern(255, 255, 255));
        auto clip = ClippingNode::create(stencil);
        clip->setInverted(true);
        clip->setAlphaThreshold(1.f);
        const float sx = 150.f / 64.f, sy = 150.f / 64.f;
        clip->setScale(sx, sy);
        clip->setPosition(80.f, 88.f);
        dim->setScale(1.f / sx, 1.f / sy);
        dim->setPosition(-80.f / sx, -88.f / sy);
        clip->addChild(dim);
        root->addChild(clip);
        auto image = Sprite::createWithTexture(pattern(255, 255, 255));
        image->setScale(sx, sy);
        image->setPosition(80.f, 88.f);
        image->setOpacity(165);
        root->addChild(image);
    }
    void draw() {
        renderer->beginFrame({30, 60, 40, 255});
        root->visit(*renderer, AffineTransform::IDENTITY);
        renderer->endFrame();
    }
};

void BM_GuideDimWithHoleVsPlainDim(benchmark::State& state) {
    DimFrame engine(true);
    DimFrame limit(false);
    if (!engine.renderer || !limit.renderer) return state.SkipWithError("no software renderer");
    interleaved(state, engine, limit);
    state.counters.erase("quads/frame");
}

}  // namespace

BENCHMARK(BM_UprightQuadsVsBlit)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TurnedNearestVsSpanLoop)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TurnedBilinearVsSpanLoop)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ConfettiVsPlainQuads)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GuideDimWithHoleVsPlainDim)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_MAIN();
