// What a durable save costs, and what batching buys: one setter saving at once
// (serialise, encrypt, sign, write, fsync, rename, fsync the folder), a frame of
// ten setters sharing one deferred write, and a plain write + fsync + rename of
// the same bytes as the floor. The record is the size a year of play makes.
// Run a RelWithDebInfo build: build/bench/save_batch_bench
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "app/data/GameState2.h"
#include "engine/io/Crypto.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"

namespace {

using engine::Value;

constexpr const char* SIGNING_KEY = "5f0c8a2e91b47d36a1e2c9f04b8d7a63";

// Daily counters for a year, 300 levels with score and stars, 30 queued commands.
Value yearOfPlay() {
    Value record = Value::table();
    Value daily = Value::table();
    for (int day = 0; day < 365; ++day) {
        Value counters = Value::table();
        for (int quest = 0; quest < 9; ++quest) counters.set(std::to_string(100000 + quest), day % 5);
        daily.set("2026-" + std::to_string(day), std::move(counters));
    }
    record.set("dailyQuestData", std::move(daily));
    Value levels = Value::table();
    for (int level = 1; level <= 300; ++level) {
        Value entry = Value::table();
        entry.set("score", 1000 + level * 37);
        entry.set("star", 1 + level % 3);
        levels.set(level, std::move(entry));
    }
    record.set("passedLevels", std::move(levels));
    Value queue = Value::array();
    for (int i = 0; i < 30; ++i) queue.push(Value::list({"changeItems", 1283, i, "bench"}));
    record.set("commandQueue", std::move(queue));
    record.set("goldCoin", 0);
    return record;
}

// A temporary writable folder and a store like the player record's.
struct Fixture {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("flower-garden-bench-save-" + std::to_string(::getpid()));
    app::GameState2 store;
    Value record = yearOfPlay();

    Fixture() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        store.init(app::GameState2::encryptedTableListener(engine::crypto::toBytes("QUIBANT"), "bench"), "pop_data",
                   SIGNING_KEY);
    }
    ~Fixture() {
        engine::setLogSink(nullptr);
        std::filesystem::remove_all(dir);
    }
};

void BM_OneSetterSave(benchmark::State& state) {
    Fixture f;
    double gold = 0;
    for (auto _ : state) {
        f.record.set("goldCoin", ++gold);
        if (!f.store.save(f.record)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_OneSetterSave)->Unit(benchmark::kMicrosecond);

void BM_FrameOfTenSetters(benchmark::State& state) {
    Fixture f;
    double gold = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            f.record.set("goldCoin", ++gold);
            f.store.saveDeferred(f.record);
        }
        if (!app::GameState2::flushPendingSaves()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_FrameOfTenSetters)->Unit(benchmark::kMicrosecond);

void BM_PlainWriteFsyncRename(benchmark::State& state) {
    Fixture f;
    f.store.save(f.record);
    const std::string path = (f.dir / "pop_data").string();
    const std::string bytes = engine::FileUtils::getInstance()->getStringFromFile(path).value_or("");
    const std::string temporary = path + ".plain";
    for (auto _ : state) {
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                  ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) state.SkipWithError("write failed");
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PlainWriteFsyncRename)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
