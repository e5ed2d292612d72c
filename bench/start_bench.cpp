// Headless start to first frame and exit of the game, held against its limit: a
// minimal SDL program that opens a software surface and one font, draws a frame
// and quits. Both run as child processes, in turn, so that each pays the same
// process start; the run prints the median ratios of wall and CPU time.
// Run from the build tree: build/bench/start_bench (the game is ../flower-garden,
// the minimal program minimal_sdl_start beside this one).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string g_profile;  // one line on where the game's start goes

std::string selfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

struct Run {
    double wallSec = 0, userSec = 0, systemSec = 0;
    bool ok = false;
};

// Runs a child to its end, with its wall time and CPU time; not ok when it could not start or failed.
Run run(const std::vector<std::string>& args) {
    Run result;
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return result;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return result;
    result.wallSec = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.userSec = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6;
    result.systemSec = double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

// Runs the game until it has unpacked its resources into `folder` (the preference the unpack
// records at its end); false when it cannot run or never gets there.
bool unpacked(const std::string& game, const std::string& folder) {
    const std::string prefs = folder + "/UserDefault.json";
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!run({game, "--headless", "--frames", "600", "--writable", folder}).ok) return false;
        std::ifstream in(prefs);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("\"unzip\"") != std::string::npos) return true;
    }
    return false;
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The game and the minimal program run in turn; the ratios are the medians of the
// pairs' ratios, so that load coming and going hits both alike. CPU time (user and
// system) is printed beside the wall time: on a busy machine waiting for a core
// stretches the wall time of both.
void BM_GameStartToFirstFrameVsMinimalSdl(benchmark::State& state) {
    const std::filesystem::path here = std::filesystem::path(selfPath()).parent_path();
    const std::vector<std::string> minimal = {(here / "minimal_sdl_start").string()};
    const std::string game = (here.parent_path() / "flower-garden").string();
    char folder[] = "/tmp/start_bench.XXXXXX";
    if (!mkdtemp(folder)) return state.SkipWithError("no temporary folder");
    const std::vector<std::string> gameArgs = {game, "--headless", "--frames", "1", "--writable", folder};
    // The first runs unpack the resource archive (on a worker, so a run of one frame never
    // finishes it); the ones measured start at the title as a player's later starts do.
    if (!unpacked(game, folder)) return state.SkipWithError(("cannot run " + game + " to its title").c_str());
    // Two more runs of the game take its start apart: "--help" loads and binds its libraries,
    // runs the static initialisers and quits; without the in-process stand-in server the rest
    // is the game's own start and first frame.
    const std::vector<std::string> loadOnly = {game, "--help"};
    std::vector<std::string> noStandIn = gameArgs;
    noStandIn.insert(noStandIn.end(), {"--config-override", "servers.standIn=false"});
    std::vector<double> wall, cpu, gameUser, gameSystem, minimalCpu, gameMs, minimalMs, loadMs, noStandInMs;
    for (auto _ : state) {
        const Run limit = run(minimal);
        const Run ours = run(gameArgs);
        const Run loading = run(loadOnly);
        const Run alone = run(noStandIn);
        if (!limit.ok || !ours.ok || !loading.ok || !alone.ok) return state.SkipWithError("a start failed");
        wall.push_back(ours.wallSec / limit.wallSec);
        cpu.push_back((ours.userSec + ours.systemSec) / (limit.userSec + limit.systemSec));
        gameUser.push_back(ours.userSec * 1e3);
        gameSystem.push_back(ours.systemSec * 1e3);
        minimalCpu.push_back((limit.userSec + limit.systemSec) * 1e3);
        gameMs.push_back(ours.wallSec * 1e3);
        minimalMs.push_back(limit.wallSec * 1e3);
        loadMs.push_back(loading.wallSec * 1e3);
        noStandInMs.push_back(alone.wallSec * 1e3);
    }
    std::filesystem::remove_all(folder);
    state.counters["x limit"] = median(wall);
    state.counters["x limit cpu"] = median(cpu);
    // Where the game's time goes: its user time (loading, binding, the title's work) and the
    // kernel's (mapping the libraries, faulting their pages in), beside the minimal program's CPU.
    state.counters["game user ms"] = median(gameUser);
    state.counters["game sys ms"] = median(gameSystem);
    state.counters["minimal cpu ms"] = median(minimalCpu);
    const double total = median(gameMs), loading = median(loadMs), alone = median(noStandInMs);
    char line[400];
    std::snprintf(line, sizeof line,
                  "start profile (wall, medians): game %.1f ms = libraries loaded, bound and initialised %.1f ms"
                  " + the stand-in server %.1f ms + the game's start to its first frame and exit %.1f ms;"
                  " minimal SDL program %.1f ms",
                  total, loading, total - alone, alone - loading, median(minimalMs));
    g_profile = line;  // the last run's, printed after the table
}

}  // namespace

BENCHMARK(BM_GameStartToFirstFrameVsMinimalSdl)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_profile.empty()) std::printf("%s\n", g_profile.c_str());
    return 0;
}
