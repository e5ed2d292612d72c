// Headless start to first frame and exit of the game, held against its limit: a
// minimal SDL program that opens a software surface and one font, draws a frame
// and quits. Both run as child processes, interleaved, so that each pays the same
// process start; the game's run prints its ratio to the minimal one.
// Run from the build tree: build/bench/start_bench (the game is ../flower-garden,
// the minimal program minimal_sdl_start beside this one).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

double g_minimalSeconds = 0;

std::string selfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// Runs a child to its end; false when it could not start or failed.
bool run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_MinimalSdlStartLimit(benchmark::State& state) {
    const std::vector<std::string> args = {
        (std::filesystem::path(selfPath()).parent_path() / "minimal_sdl_start").string()};
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        if (!run(args)) state.SkipWithError("the minimal start failed");
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    g_minimalSeconds = elapsed.count() / double(state.iterations());
}

void BM_GameHeadlessStartToFirstFrameAndExit(benchmark::State& state) {
    const std::string game = (std::filesystem::path(selfPath()).parent_path().parent_path() / "flower-garden").string();
    char folder[] = "/tmp/start_bench.XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::vector<std::string> args = {game, "--headless", "--frames", "1", "--writable", folder};
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        if (!run(args)) state.SkipWithError(("cannot run " + game).c_str());
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (g_minimalSeconds > 0) state.counters["x limit"] = elapsed.count() / double(state.iterations()) / g_minimalSeconds;
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_MinimalSdlStartLimit)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_GameHeadlessStartToFirstFrameAndExit)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

BENCHMARK_MAIN();
