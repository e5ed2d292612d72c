// One engine frame (Director::step with the null renderer: timers, actions and
// the transform walk) over scenes of growing size, one running action per five
// nodes, held against the limit: a plain loop over flat structs that does the
// same arithmetic (the same four kinds of motion, local transforms rebuilt only
// for the nodes that moved, one world transform a node). Each engine run prints
// its ns a node and its ratio to the plain loop of the same size; the plain loop
// runs first at each size, so that interleaved runs share the machine's load.
// Run a Release or RelWithDebInfo build: build/bench/engine_frame_bench
// To see what each part of the engine frame costs: NOACT=1 starts no actions, NORENDER=1 skips
// the draw walk.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.f / 60.f;
constexpr float kPi = 3.14159265358979f;

// Seconds a frame of the plain loop took, by node count (the last measured).
std::map<int, double>& plainSecondsPerFrame() {
    static std::map<int, double> seconds;
    return seconds;
}

// A game-like mix: looping moves, eased pulses, turns, and fades with a call.
std::shared_ptr<Action> makeAction(int i) {
    switch (i % 4) {
        case 0: {
            auto move = MoveBy::create(0.8f, {30, 10});
            return RepeatForever::create(
                Sequence::create(move, std::static_pointer_cast<FiniteTimeAction>(move->reverse())));
        }
        case 1:
            return RepeatForever::create(Sequence::create(EaseSineOut::create(ScaleTo::create(0.3f, 1.2f)),
                                                          EaseSineIn::create(ScaleTo::create(0.3f, 1.f))));
        case 2: return RepeatForever::create(RotateBy::create(1.f, 360.f));
        default:
            return RepeatForever::create(
                Sequence::create(FadeTo::create(0.5f, 80), FadeTo::create(0.5f, 255), CallFunc::create([] {})));
    }
}

// ---- the limit: the same frame over flat arrays

struct PlainNode {
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, anchorX = 0, anchorY = 0;
    float width = 0, height = 0;
    uint8_t opacity = 255;
    bool dirty = true;
    AffineTransform local;
    AffineTransform world;
};

struct PlainAction {
    int node = 0;
    int kind = 0;
    double elapsed = 0;
    Vec2 start;      // move: where the run began
    float from = 0;  // scale, turn: the value at the start of the run
};

void rebuildLocal(PlainNode& n) {
    float cs = 1.f, sn = 0.f;
    if (n.rotation != 0.f) {
        float r = n.rotation * kPi / 180.f;
        cs = std::cos(r);
        sn = std::sin(r);
    }
    float a = cs * n.scaleX, b = -sn * n.scaleX, c = sn * n.scaleY, d = cs * n.scaleY;
    float ax = n.anchorX * n.width, ay = n.anchorY * n.height;
    n.local = {a, b, c, d, n.x - (a * ax + c * ay), n.y - (b * ax + d * ay)};
    n.dirty = false;
}

void stepPlainAction(PlainAction& action, std::vector<PlainNode>& nodes) {
    PlainNode& n = nodes[static_cast<size_t>(action.node)];
    action.elapsed += kFrame;
    switch (action.kind) {
        case 0: {  // there and back, 0.8 s each way
            double t = std::fmod(action.elapsed, 1.6);
            float f = static_cast<float>(t < 0.8 ? t / 0.8 : 2.0 - t / 0.8);
            n.x = action.start.x + 30 * f;
            n.y = action.start.y + 10 * f;
            break;
        }
        case 1: {  // eased pulse, 0.3 s up and 0.3 s down
            double t = std::fmod(action.elapsed, 0.6);
            float s = t < 0.3 ? 1.f + 0.2f * std::sin(static_cast<float>(t / 0.3) * kPi / 2)
                              : 1.2f - 0.2f * (1.f - std::cos(static_cast<float>((t - 0.3) / 0.3) * kPi / 2));
            n.scaleX = n.scaleY = s;
            break;
        }
        case 2: n.rotation = action.from + 360.f * static_cast<float>(std::fmod(action.elapsed, 1.0)); break;
        default: {
            double t = std::fmod(action.elapsed, 1.0);
            float f = static_cast<float>(t < 0.5 ? t / 0.5 : (t - 0.5) / 0.5);
            n.opacity = static_cast<uint8_t>(std::lround(t < 0.5 ? 255 - 175 * f : 80 + 175 * f));
            return;  // opacity leaves the transform alone
        }
    }
    n.dirty = true;
}

void BM_PlainLoopLimit(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<PlainNode> panels;
    std::vector<PlainNode> nodes(static_cast<size_t>(count));
    std::vector<PlainAction> actions;
    for (int i = 0; i < count; ++i) {
        if (i % 50 == 0) {
            PlainNode panel;
            panel.x = static_cast<float>(i % 1334);
            panel.y = static_cast<float>(i % 750);
            panels.push_back(panel);
        }
        PlainNode& n = nodes[static_cast<size_t>(i)];
        n.width = n.height = 40;
        n.anchorX = n.anchorY = 0.5f;
        n.x = static_cast<float>(i % 97);
        n.y = static_cast<float>(i % 89);
        if (i % 5 == 0) actions.push_back({i, (i / 5) % 4, 0, {n.x, n.y}, 0});
    }
    double sink = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (auto& action : actions) stepPlainAction(action, nodes);
        for (size_t p = 0; p < panels.size(); ++p) {
            PlainNode& panel = panels[p];
            if (panel.dirty) rebuildLocal(panel);
            panel.world = panel.local;
            size_t end = std::min(nodes.size(), (p + 1) * 50);
            for (size_t i = p * 50; i < end; ++i) {
                PlainNode& n = nodes[i];
                if (n.dirty) rebuildLocal(n);
                n.world = panel.world.concat(n.local);
                sink += n.world.tx;
            }
        }
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(sink);
    double perFrame = elapsed.count() / static_cast<double>(state.iterations());
    plainSecondsPerFrame()[count] = perFrame;
    state.counters["ns/node"] = perFrame * 1e9 / count;
}

// ---- the engine

void BM_EngineFrame(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const int actions = getenv("NOACT") ? 0 : nodes / 5;
    Director::resetInstance();
    Director* director = Director::getInstance();
    if (getenv("NORENDER")) director->setRenderingEnabled(false);
    auto scene = Scene::create();
    director->runWithScene(scene);
    director->step(0.f);

    // Panels of 50 nodes each, two levels deep, as popups and boards are built.
    std::shared_ptr<Node> panel;
    for (int i = 0; i < nodes; ++i) {
        if (i % 50 == 0) {
            panel = Node::create();
            panel->setPosition(static_cast<float>(i % 1334), static_cast<float>(i % 750));
            scene->addChild(panel);
        }
        auto node = Node::create();
        node->setContentSize({40, 40});
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(static_cast<float>(i % 97), static_cast<float>(i % 89));
        node->setLocalZOrder(i % 7);
        panel->addChild(node);
        if (i % 5 == 0 && i / 5 < actions) node->runAction(makeAction(i / 5));
    }
    director->step(kFrame);
    if (director->getActionManager()->getNumberOfRunningActions() != static_cast<size_t>(actions))
        state.SkipWithError("actions did not start");

    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) director->step(kFrame);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    double perFrame = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["nodes"] = nodes;
    state.counters["actions"] = actions;
    state.counters["ns/node"] = perFrame * 1e9 / nodes;
    if (auto plain = plainSecondsPerFrame().find(nodes); plain != plainSecondsPerFrame().end())
        state.counters["x limit"] = perFrame / plain->second;
    state.SetComplexityN(nodes);
    scene.reset();
    Director::resetInstance();
}

}  // namespace

// Interleaved by size: the limit, then the engine.
BENCHMARK(BM_PlainLoopLimit)->Arg(2500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame)->Arg(2500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoopLimit)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoopLimit)->Arg(40000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame)->Arg(40000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
