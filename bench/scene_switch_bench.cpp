// The switches between the garden and a level, as a player makes them, held
// against the 300 ms a switch may take: the game runs as ./play runs it (the
// generated art, the stand-in server, a fresh writable folder, headless), into
// chapter 1's garden with its dialogues skipped, and the level bot (levelBot=N)
// plays levels from it through the real screens, each won level's panel tapped
// back to the garden. A switch is the wall time from the last frame of the scene
// left to the frame the next one stands (a level, or a garden built); the
// loading curtain's own fade runs on the game's clock, frames flat out.
// Prints the median level -> garden switch as a ratio to the limit ("x limit"),
// both medians in milliseconds and where the level -> garden switch goes: the
// wait for the loads and the build of the garden scene.
// Run from the build tree: build/bench/scene_switch_bench [--levels N]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/LoadingScene.h"
#include "app/battlescene/BattleScene.h"
#include "app/garden/GardenScene.h"
#include "bench/PlayedGame.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"

using namespace engine;

namespace {

constexpr double kLimitMs = 300.0;
using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// Times every switch the run makes, frame by frame: 1 a level stands, 2 a built garden, 0 between.
class SwitchWatch {
public:
    explicit SwitchWatch(int levels) : m_levels(levels) {}
    std::vector<double> toLevelMs, toGardenMs, loadsMs, buildMs;

    void frame() {
        const auto now = Clock::now();
        const int kind = sceneKind();
        auto* switcher = app::LoadingScene::getInstance().get();
        if (m_kind && kind != m_kind && !m_from) {
            m_from = m_kind;
            m_began = m_lastFrame;
            m_loadsDone = {};
        }
        // Left the loads this frame: the rest of the switch builds the next scene.
        if (m_from && m_wasLoading && !switcher->isLoading()) m_loadsDone = m_lastFrame;
        m_wasLoading = switcher->isLoading();
        if (m_from == 2 && kind == 1) {
            toLevelMs.push_back(msBetween(m_began, now));
            std::fprintf(stderr, "switch garden -> level at %.0f s of game time: %.0f ms\n",
                         Director::getInstance()->getTotalTime(), toLevelMs.back());
            m_from = 0;
        } else if (m_from == 1 && kind == 2) {
            toGardenMs.push_back(msBetween(m_began, now));
            const auto loadsDone = m_loadsDone == Clock::time_point{} ? m_began : m_loadsDone;
            loadsMs.push_back(msBetween(m_began, loadsDone));
            buildMs.push_back(msBetween(loadsDone, now));
            std::fprintf(stderr, "switch level -> garden at %.0f s of game time: %.0f ms (loads %.0f ms)\n",
                         Director::getInstance()->getTotalTime(), toGardenMs.back(), loadsMs.back());
            m_from = 0;
        } else if (kind) {
            m_from = 0;  // a level again (a retry), or back where it was: not a switch between the two
        }
        if (kind) m_kind = kind;
        // Each frame gives the workers a millisecond, as a frame's wait for the display would, so
        // that the game's clock does not run ahead of what it waits for off the frame (the loads,
        // the stand-in server, the unpacking).
        usleep(1000);
        m_lastFrame = Clock::now();
        if (int(toGardenMs.size()) >= m_levels) Application::current()->requestQuit();
    }

private:
    static int sceneKind() {
        auto running = Director::getInstance()->getRunningScene();
        if (std::dynamic_pointer_cast<app::BattleScene>(running)) return 1;
        auto garden = std::dynamic_pointer_cast<app::GardenScene>(running);
        return garden && garden->isBuilt() ? 2 : 0;
    }

    int m_levels;
    int m_kind = 0;
    int m_from = 0;
    bool m_wasLoading = false;
    Clock::time_point m_began, m_lastFrame, m_loadsDone;
};

int g_levels = 10;
std::string g_failure;

// One run of the game from a fresh folder; false (with g_failure) when it cannot get there.
bool runGame(SwitchWatch& watch) {
    // The bot leaves its last win panel on screen: one level more than the switches measured.
    const std::string wins = "levelBot=" + std::to_string(g_levels + 1);
    bench::PlayedGame game;
    game.name = "scene_switch_bench";
    game.switches = {"isDebugHotUpdate=true", "gardenScene=true", "gardenSkipDialogue=true", wins};
    game.frames = 60L * 60 * 60;  // an hour of game time at most
    game.started = [&watch] {
        Director::getInstance()->getScheduler()->scheduleUpdate([&watch](float) { watch.frame(); }, &watch, 0, false);
    };
    long frames = 0;
    game.ended = [&watch, &frames](Application& application, int status) {
        Director::getInstance()->getScheduler()->unscheduleUpdate(&watch);
        frames = application.getFrameCount();
        return status;
    };
    const int status = game.run();
    if (status != 0) g_failure = "the game ended with status " + std::to_string(status);
    else if (int(watch.toGardenMs.size()) < g_levels)
        g_failure = "only " + std::to_string(watch.toGardenMs.size()) + " of " + std::to_string(g_levels) +
                    " levels came back to the garden in " + std::to_string(frames) + " frames";
    return g_failure.empty();
}

void BM_LevelToGardenSwitchVsLimit(benchmark::State& state) {
    SwitchWatch watch(g_levels);
    for (auto _ : state) {
        if (!runGame(watch)) return state.SkipWithError(g_failure.c_str());
        state.SetIterationTime(median(watch.toGardenMs) / 1e3);
    }
    state.counters["x limit"] = median(watch.toGardenMs) / kLimitMs;
    state.counters["to garden ms"] = median(watch.toGardenMs);
    state.counters["loads ms"] = median(watch.loadsMs);
    state.counters["build ms"] = median(watch.buildMs);
    state.counters["to level ms"] = median(watch.toLevelMs);
    state.counters["to level x limit"] = median(watch.toLevelMs) / kLimitMs;
    state.counters["switches"] = double(watch.toGardenMs.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--levels") == 0 && i + 1 < argc) g_levels = std::max(1, std::atoi(argv[++i]));
        else rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 1;
    // One game a run: its switches are the samples.
    benchmark::RegisterBenchmark("BM_LevelToGardenSwitchVsLimit", BM_LevelToGardenSwitchVsLimit)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failure.empty() ? 0 : 1;
}
