// The sound generator: renders every sound of the game's sound table through a
// General MIDI synthesizer with a packaged sound font and writes them as Ogg
// Vorbis files into the build tree.
//
//   sound-generator --recipes tools/sound/sounds.json --table res/audio/config.json --out DIR
//
// Every sound id of the table needs a recipe (the run fails naming the ones
// without). A sound is rendered again only when its recipe, the sound font or
// this program changed; files are rewritten only when their bytes change.
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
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

/// Synthesizers load their sound font one at a time: the samples are shared between the
/// synthesizers of a process, and a render must never read them while another load fills them.
std::mutex g_fontLoad;

/// Renders a score with its own synthesizer (each worker has one) into stereo samples.
void render(const sound::Score& score, const std::string& soundFont, std::vector<float>& left,
            std::vector<float>& right) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    std::unique_lock loading(g_fontLoad);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        throw std::runtime_error("cannot load the sound font " + soundFont);
    }
    for (int ch = 0; ch < 16; ++ch)
        if (ch != 9) fluid_synth_program_change(synth, ch, score.programs[ch]);
    loading.unlock();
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

}  // namespace

int main(int argc, char** argv) {
    fs::path recipesFile, tableFile, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--recipes")
            recipesFile = argv[i + 1];
        else if (a == "--table")
            tableFile = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
    }
    if (recipesFile.empty() || tableFile.empty() || out.empty()) {
        std::cerr << "usage: sound-generator --recipes FILE --table FILE --out DIR\n";
        return 2;
    }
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

        struct Job {
            std::string id, file, key;
            Json recipe;
        };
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

        std::atomic<size_t> next{0};
        std::mutex errorMutex;
        std::string error;
        auto worker = [&] {
            for (size_t k; (k = next++) < todo.size();) {
                const Job& job = jobs[todo[k]];
                try {
                    const sound::Score score = sound::buildScore(job.id, job.recipe);
                    std::vector<float> left, right;
                    render(score, soundFont, left, right);
                    const int serial = static_cast<int>(fnv1a(job.file) & 0x7fffffff);
                    writeIfChanged(out / job.file,
                                   sound::encodeOgg(left, right, kRate, job.recipe.value("quality", 0.3f), serial));
                } catch (const std::exception& e) {
                    std::lock_guard lock(errorMutex);
                    if (error.empty()) error = job.id + ": " + e.what();
                }
            }
        };
        std::vector<std::thread> threads;
        const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
        for (unsigned t = 0; t < std::min<size_t>(workers, todo.size()); ++t) threads.emplace_back(worker);
        for (auto& t : threads) t.join();
        if (!error.empty()) throw std::runtime_error(error);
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
