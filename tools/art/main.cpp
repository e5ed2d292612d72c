// The art generator: draws every picture, sprite sheet, skeleton and particle
// texture of the manifest into the build tree.
//
//   art-generator --manifest tools/art/manifest.json --root . --out build/package/art [--jobs N]
//
// Each job's inputs (its manifest entry, the data it reads, this program's own
// bytes) make its key; a job whose key is unchanged and whose files are there is
// not run again. Files are only rewritten when their bytes change. The list of
// every file made goes to "<out>/art-files.txt".
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "tools/art/Canvas.h"
#include "tools/art/Manifest.h"
#include "tools/common/OutputFiles.h"
#include "tools/common/Workers.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;
using generated::hex;
using generated::readFile;
using generated::writeIfChanged;

namespace {

int usage() {
    std::cerr << "usage: art-generator --manifest FILE --root DIR --out DIR [--jobs N]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path manifest, root, out;
    unsigned jobsWanted = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--manifest")
            manifest = argv[i + 1];
        else if (a == "--root")
            root = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
        else if (a == "--jobs")
            jobsWanted = std::max(1, std::atoi(argv[i + 1]));
        else
            return usage();
    }
    if (manifest.empty() || root.empty() || out.empty()) return usage();
    const auto started = std::chrono::steady_clock::now();
    try {
        // A change to the generator's code changes every key.
        const std::string self = hex(generated::fnv1a(readFile("/proc/self/exe")));
        std::vector<art::Job> jobs = art::readManifest(manifest, root);

        const fs::path indexFile = out / ".art-index.json";
        Json index = fs::exists(indexFile) ? Json::parse(readFile(indexFile), nullptr, false) : Json::object();
        if (!index.is_object()) index = Json::object();

        std::vector<size_t> todo;
        std::vector<std::string> keys(jobs.size());
        for (size_t i = 0; i < jobs.size(); ++i) {
            keys[i] = hex(generated::fnv1a(jobs[i].description.dump(), generated::fnv1a(self)));
            const Json& entry = index.value(jobs[i].id, Json::object());
            bool fresh = entry.value("key", "") == keys[i] && entry.contains("files");
            if (fresh)
                for (const auto& f : entry["files"]) fresh = fresh && fs::exists(out / f.get<std::string>());
            if (!fresh) todo.push_back(i);
        }

        // Fonts are set up once before the workers draw.
        {
            art::Canvas warm(8, 8);
            art::glyph(warm.cr(), "🌼", 4, 4, 8);
            art::label(warm.cr(), "a", 4, 4, 8, {}, {}, 0);
        }
        std::vector<std::map<std::string, std::string>> results(jobs.size());
        std::atomic<size_t> next{0};
        std::mutex errorMutex;
        std::string error;
        auto worker = [&] {
            for (size_t k; (k = next++) < todo.size();) {
                try {
                    results[todo[k]] = jobs[todo[k]].run();
                } catch (const std::exception& e) {
                    std::lock_guard lock(errorMutex);
                    if (error.empty()) error = jobs[todo[k]].id + ": " + e.what();
                }
            }
        };
        generated::runOnThreads(static_cast<unsigned>(std::min<size_t>(jobsWanted, todo.size())), worker);
        if (!error.empty()) throw std::runtime_error(error);

        std::map<std::string, std::string> owner;  // file -> job
        Json newIndex = Json::object();
        size_t written = 0;
        for (size_t i = 0; i < jobs.size(); ++i) {
            Json files = Json::array();
            if (results[i].empty()) {
                files = index[jobs[i].id]["files"];
            } else {
                for (const auto& [path, bytes] : results[i]) {
                    files.push_back(path);
                    if (writeIfChanged(out / path, bytes)) ++written;
                }
            }
            for (const auto& f : files) {
                auto [it, fresh] = owner.emplace(f.get<std::string>(), jobs[i].id);
                if (!fresh)
                    throw std::runtime_error("'" + it->first + "' is made by both " + it->second + " and " +
                                             jobs[i].id);
            }
            newIndex[jobs[i].id] = {{"key", keys[i]}, {"files", files}};
        }
        // Files of jobs that are gone, or that a job no longer makes.
        for (auto it = index.begin(); it != index.end(); ++it)
            for (const auto& f : it->value("files", Json::array()))
                if (!owner.count(f.get<std::string>())) fs::remove(out / f.get<std::string>());

        std::ostringstream list;
        for (const auto& [path, job] : owner) list << path << "\n";
        writeIfChanged(out / "art-files.txt", list.str());
        writeIfChanged(indexFile, newIndex.dump(1) + "\n");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("art: %zu jobs, %zu run, %zu files written of %zu, %.2f s\n", jobs.size(), todo.size(), written,
                    owner.size(), seconds);
    } catch (const std::exception& e) {
        std::cerr << "art-generator: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
