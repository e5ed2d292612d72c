// One setter of the player record (setGoldCoin: serialise, encrypt, sign and
// write "pop_data" atomically) on a record grown by a year of play: 365 days of
// daily quest counters, 300 passed levels, a queue of 30 commands.
// Run a RelWithDebInfo build: build/bench/userdata_save_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

#include "app/Game.h"
#include "app/data/DataClock.h"
#include "app/data/UserData.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"

namespace {

constexpr int DAILY_QUEST_IDS[] = {100002, 100003, 100005, 100006, 100007, 100008, 100009, 200001, 200004};

void growByAYear(app::UserData& data, double& now) {
    for (int day = 0; day < 365; ++day) {
        for (int id : DAILY_QUEST_IDS) data.getDailyQuestData(id);
        data.updateDailyQuestData(100002);
        now += 86400;
    }
    for (int level = 1; level <= 300; ++level) {
        data.updateLevelScore(level, 1000 + level * 37, true);
        data.updateLevelStar(level, 1 + level % 3, true);
    }
    for (int i = 0; i < 30; ++i) data.addSyncCommand(app::SyncCommand::changeItemsCommand({{1283, i}}, "bench"));
}

void BM_UserDataSetterSave(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "flower-garden-bench-userdata";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    double now = 1798632000.0;
    std::optional<app::Game> game;
    game.emplace();
    app::data::clock::setSourceForTests([&now] { return now; });

    app::UserData& data = app::UserData::getInstance();
    data.init();
    growByAYear(data, now);

    double gold = 0;
    for (auto _ : state) data.setGoldCoin(++gold);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(dir / "pop_data"));

    game.reset();
    engine::setLogSink(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UserDataSetterSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
