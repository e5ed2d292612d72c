// One engine frame (Director::step with the null renderer: timers, actions and
// the transform walk) over scenes of growing size, one running action per five
// nodes. Run a RelWithDebInfo build: build/bench/engine_frame_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

using namespace engine;

namespace {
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

void BM_EngineFrame(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const int actions = nodes / 5;
    Director::resetInstance();
    Director* director = Director::getInstance();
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
    director->step(1.f / 60.f);
    if (director->getActionManager()->getNumberOfRunningActions() != static_cast<size_t>(actions))
        state.SkipWithError("actions did not start");

    for (auto _ : state) director->step(1.f / 60.f);

    state.counters["nodes"] = nodes;
    state.counters["actions"] = actions;
    state.SetComplexityN(nodes);
    scene.reset();
    Director::resetInstance();
}
}  // namespace

BENCHMARK(BM_EngineFrame)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond)->Complexity();

BENCHMARK_MAIN();
