// The sound generator: renders every sound of the game's sound table through a
// General MIDI synthesizer with a packaged sound font and writes them as Ogg
// Vorbis files into the build tree.
//
//   sound-generator --recipes tools/sound/sounds.json --table res/audio/config.json --out DIR [--jobs N]
//
// Every sound id of the table needs a recipe (the run fails naming the ones
// without). A sound is rendered again only when its recipe, the sound font or
// this program changed; files are rewritten only when their bytes change.
//
// Each sound is rendered in a process of its own, forked from this one before
// any synthesizer exists: the synthesizer library keeps process-wide state (its
// one-time set-up, the shared sample cache), so no render can see another's,
// and a sound's bytes depend on its recipe and the font alone, however many run
// at once and whatever else the machine does.
#include <fluidsynth.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "tools/common/OutputFiles.h"
#include "tools/sound/OggWriter.h"
#include "tools/sound/Score.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;
using generated::fnv1a;
using generated::hex;
using generated::readFile;
using generated::writeIfChanged;

namespace {

constexpr int kRate = 44100;

/// Renders a score with a synthesizer of its own into stereo samples; run once per process.
void render(const sound::Score& score, const std::string& soundFont, std::vector<float>& left,
            std::vector<float>& right) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        throw std::runtime_error("cannot load the sound font " + soundFont);
    }
    for (int ch = 0; ch < 16; ++ch)
        if (ch != 9) fluid_synth_program_change(synth, ch, score.programs[ch]);
    const size_t frames = static_cast<size_t>(std::ceil(score.length * kRate));
    left.assign(frames, 0.f);
    right.assign(frames, 0.f);
    size_t at = 0;
    auto renderTo = [&](size_t until) {
        until = std::min(until, frames);
        while (at < until) {
            const int n = static_cast<int>(std::min<size_t>(until - at, 1024));
            fluid_synth_write_float(synth, n, left.data() + at, 0, 1, right.data() + at, 0, 1);
            at += static_cast<size_t>(n);
        }
    };
    for (const auto& e : score.events) {
        renderTo(static_cast<size_t>(std::llround(e.time * kRate)));
        if (e.velocity > 0)
            fluid_synth_noteon(synth, e.channel, e.key, e.velocity);
        else
            fluid_synth_noteoff(synth, e.channel, e.key);
    }
    renderTo(frames);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    // Peak to 0.9 and a short fade at the end, so no file clips or clicks.
    float peak = 0.f;
    for (size_t i = 0; i < frames; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    const float gain = peak > 0.f ? 0.9f / peak : 1.f;
    const size_t fade = std::min<size_t>(frames, kRate / 50);
    for (size_t i = 0; i < frames; ++i) {
        float g = gain;
        if (i + fade >= frames) g *= static_cast<float>(frames - i) / static_cast<float>(fade);
        left[i] *= g;
        right[i] *= g;
    }
}

struct Job {
    std::string id, file, key;
    Json recipe;
};

/// The child's work: one sound rendered and written. Never returns.
[[noreturn]] void renderInChild(const Job& job, const std::string& soundFont, const fs::path& out) {
    int status = 0;
    try {
        const sound::Score score = sound::buildScore(job.id, job.recipe);
        std::vector<float> left, right;
        render(score, soundFont, left, right);
        const int serial = static_cast<int>(fnv1a(job.file) & 0x7fffffff);
        writeIfChanged(out / job.file, sound::encodeOgg(left, right, kRate, job.recipe.value("quality", 0.3f), serial));
    } catch (const std::exception& e) {
        std::cerr << "sound-generator: " << job.id << ": " << e.what() << std::endl;
        status = 1;
    }
    std::_Exit(status);  // the parent's buffers and exit handlers are the parent's
}

/// Renders `todo`, at most `workers` processes at a time; the ids whose render failed.
std::vector<std::string> renderAll(const std::vector<Job>& jobs, const std::vector<size_t>& todo, unsigned workers,
                                   const std::string& soundFont, const fs::path& out) {
    std::fflush(nullptr);
    std::map<pid_t, std::string> running;
    std::vector<std::string> failed;
    auto reapOne = [&] {
        int status = 0;
        pid_t pid;
        while ((pid = waitpid(-1, &status, 0)) < 0 && errno == EINTR) {
        }
        if (pid < 0) throw std::runtime_error("waitpid failed");
        auto it = running.find(pid);
        if (it == running.end()) return;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed.push_back(it->second);
        running.erase(it);
    };
    for (size_t k : todo) {
        while (running.size() >= workers) reapOne();
        pid_t pid;
        // A loaded machine may refuse a process: wait for one of ours to end and go on with
        // fewer at once; refused with none of ours running, the build fails.
        while ((pid = fork()) < 0 && (errno == EAGAIN || errno == ENOMEM) && !running.empty()) reapOne();
        if (pid < 0) {
            const std::string why = std::strerror(errno);
            while (!running.empty()) reapOne();
            throw std::runtime_error("cannot start a renderer: " + why);
        }
        if (pid == 0) renderInChild(jobs[k], soundFont, out);
        running[pid] = jobs[k].id;
    }
    while (!running.empty()) reapOne();
    std::sort(failed.begin(), failed.end());
    return failed;
}

int usage() {
    std::cerr << "usage: sound-generator --recipes FILE --table FILE --out DIR [--jobs N]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path recipesFile, tableFile, out;
    unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--recipes")
            recipesFile = argv[i + 1];
        else if (a == "--table")
            tableFile = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
        else if (a == "--jobs")
            workers = static_cast<unsigned>(std::max(1, std::atoi(argv[i + 1])));
        else
            return usage();
    }
    if (recipesFile.empty() || tableFile.empty() || out.empty()) return usage();
    const auto started = std::chrono::steady_clock::now();
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    try {
        const Json recipes = Json::parse(readFile(recipesFile));
        const Json table = Json::parse(readFile(tableFile));
        std::string soundFont;
        for (const auto& candidate : recipes.at("soundFonts"))
            if (fs::exists(candidate.get<std::string>())) {
                soundFont = candidate.get<std::string>();
                break;
            }
        if (soundFont.empty())
            throw std::runtime_error("no General MIDI sound font installed (tools/install-deps installs one)");
        const std::string self = hex(fnv1a(readFile("/proc/self/exe")));
        const std::string fontKey = hex(fnv1a(soundFont + std::to_string(fs::file_size(soundFont))));

        std::vector<Job> jobs;
        std::vector<std::string> missing;
        for (auto it = table.at("audio").begin(); it != table.at("audio").end(); ++it) {
            const Json& files = it->at(7);
            for (const auto& f : files) {
                const std::string file = f.get<std::string>();
                if (file.size() <= 4) continue;  // the table's short names are not files
                auto recipe = recipes.at("sounds").find(it.key());
                if (recipe == recipes.at("sounds").end()) {
                    missing.push_back(it.key());
                    continue;
                }
                jobs.push_back({it.key(), file, hex(fnv1a(recipe->dump() + self + fontKey)), *recipe});
            }
        }
        if (!missing.empty()) {
            std::string names;
            for (const auto& m : missing) names += " " + m;
            throw std::runtime_error("no recipe in " + recipesFile.string() + " for:" + names);
        }
        const fs::path indexFile = out / ".sound-index.json";
        Json index = fs::exists(indexFile) ? Json::parse(readFile(indexFile), nullptr, false) : Json::object();
        if (!index.is_object()) index = Json::object();
        std::vector<size_t> todo;
        for (size_t i = 0; i < jobs.size(); ++i)
            if (index.value(jobs[i].file, "") != jobs[i].key || !fs::exists(out / jobs[i].file)) todo.push_back(i);

        const std::vector<std::string> failed = renderAll(jobs, todo, workers, soundFont, out);
        if (!failed.empty()) {
            std::string names;
            for (const auto& f : failed) names += " " + f;
            throw std::runtime_error("rendering failed for:" + names);
        }
        Json newIndex = Json::object();
        std::ostringstream list;
        for (const auto& job : jobs) {
            newIndex[job.file] = job.key;
            list << job.file << "\n";
        }
        for (auto it = index.begin(); it != index.end(); ++it)
            if (!newIndex.contains(it.key())) fs::remove(out / it.key());
        writeIfChanged(out / "sound-files.txt", list.str());
        writeIfChanged(indexFile, newIndex.dump(1) + "\n");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("sound: %zu files, %zu rendered, %.2f s (%s)\n", jobs.size(), todo.size(), seconds,
                    soundFont.c_str());
    } catch (const std::exception& e) {
        std::cerr << "sound-generator: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
