// Two whole-scene workloads:
// - a frame of 2,000 sprites and 200 labels drawn through the director with the
//   software-surface SDL renderer (scene visit, sprite quads, label textures);
// - a particle system of 1,000 particles stepped for 1,000 frames.
#include <benchmark/benchmark.h>

#include "engine/Director.h"
#include "engine/ui/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// Builds a side by side square of one RGBA colour, four bytes a pixel: side 48 gives 48 * 48 * 4 =
// 9216 bytes, reserved up front.
std::shared_ptr<Texture2D> solidTexture(int side, const Color4B& c) {
    std::vector<uint8_t> px;
    px.reserve(static_cast<size_t>(side) * side * 4);
    for (int i = 0; i < side * side; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return Texture2D::create(side, side, std::move(px), "bench");
}

void BM_FrameOfSpritesAndLabels(benchmark::State& state) {
    // The director is a singleton shared by both benchmarks, so each resets it on entry and again
    // at its end.
    Director::resetInstance();
    auto* director = Director::getInstance();
    auto renderer = SdlRenderer::createSoftware(1334, 750);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    director->setRenderer(std::move(renderer));
    auto scene = Scene::create();
    auto leaves = solidTexture(48, {60, 170, 80, 255});
    for (int i = 0; i < 2000; ++i) {
        auto sprite = Sprite::createWithTexture(leaves);
        // The remainders scatter the sprites yet keep their positions inside the 1334 x 750
        // surface: x stays in 17..1316 and y in 15..734.
        sprite->setPosition(float((i * 37) % 1300 + 17), float((i * 53) % 720 + 15));
        // 13 * i divides by 4 only when i does, so every fourth sprite, 500 of the 2,000, is
        // turned by 15 degrees.
        sprite->setRotation(float((i * 13) % 4 == 0 ? 15 : 0));
        scene->addChild(sprite);
    }
    for (int i = 0; i < 200; ++i) {
        auto label = Label::createWithTTF("Quest " + std::to_string(i), "fonts/Latinotype-Boldlt.ttf", 20);
        label->setPosition(float((i * 71) % 1300 + 17), float((i * 29) % 720 + 15));
        scene->addChild(label);
    }
    director->runWithScene(scene);
    director->step(0.f);  // first frame renders the label textures
    for (auto _ : state) director->step(1.f / 60.f);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    Director::resetInstance();
}

void BM_ThousandParticlesForAThousandFrames(benchmark::State& state) {
    Director::resetInstance();
    auto* director = Director::getInstance();
    director->setRenderingEnabled(false);
    for (auto _ : state) {
        // Building the scene and its first zero-length step stay outside the timing; only the
        // 1,000 frames below count.
        state.PauseTiming();
        auto scene = Scene::create();
        auto system = ParticleSystem::createWithTotalParticles(1000);
        // At 1,000 particles a second living 1.5 to 2.5 s, emission alone would pass the total of
        // 1,000, so the system fills up after about one of the 16.7 simulated seconds.
        system->setEmissionRate(1000.f);
        system->setLife(2.f);
        system->setLifeVar(0.5f);
        system->setSpeed(120.f);
        system->setSpeedVar(40.f);
        system->setAngleVar(180.f);
        system->setGravity({0, -60});
        system->setRadialAccel(10.f);
        system->setTangentialAccel(5.f);
        system->setStartSize(8.f);
        system->setEndSize(2.f);
        // A fixed seed gives each iteration the same starting point for its random values, which
        // keeps runs comparable.
        system->setSeed(42);
        scene->addChild(system);
        director->replaceScene(scene);
        director->step(0.f);
        state.ResumeTiming();
        for (int frame = 0; frame < 1000; ++frame) director->step(1.f / 60.f);
        benchmark::DoNotOptimize(system->getParticleCount());
    }
    Director::resetInstance();
}

}  // namespace

BENCHMARK(BM_FrameOfSpritesAndLabels)->Unit(benchmark::kMillisecond);
// One iteration is 1,000 frames, so a reported 50 ms means 50 microseconds a frame.
BENCHMARK(BM_ThousandParticlesForAThousandFrames)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
