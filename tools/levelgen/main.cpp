// The level generator: writes the shipped level set from the plan.
//   levelgen [--plan tools/levelgen/plan.json] [--handmade tools/levelgen/handmade]
//            [--targets res/json/target.json] [--out res] [--report tools/levelgen/report.csv]
//            [--levels common:1-10,dig:1,...] [--threads 4]
// With --levels it writes only those levels' files and prints their report rows; without,
// it writes every level, the set's files and the report. Exits 1 when a level finds no
// layout that passes, or the curve falls too fast.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levelgen/Generator.h"

namespace {

namespace fs = std::filesystem;

// Returns 2, the exit status for a bad command line or an unreadable input file; faults in the
// plan and levels that fail end in 1 instead.
int usage(const std::string& why) {
    std::fprintf(stderr,
                 "levelgen: %s\nusage: levelgen [--plan FILE] [--handmade DIR] [--targets FILE] [--out DIR] "
                 "[--report FILE] [--levels MODE:A-B,...] [--threads N]\n",
                 why.c_str());
    return 2;
}

std::string readText(const fs::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    // Taken right after opening, so an empty file still counts as read and gives an empty string.
    ok = static_cast<bool>(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

/// "common:1-10,dig:1" as level ids "common:1", ...; a mode may be left out for "common".
bool parseLevels(const std::string& text, std::vector<std::string>& out) {
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        const size_t colon = part.find(':');
        const std::string mode = colon == std::string::npos ? "common" : part.substr(0, colon);
        const std::string range = colon == std::string::npos ? part : part.substr(colon + 1);
        const size_t dash = range.find('-');
        try {
            // With no dash, substr(0, npos) takes the whole text, so 7 reads as 7 to 7; common:3-5
            // gives common:3, common:4 and common:5.
            const int a = std::stoi(range.substr(0, dash));
            const int b = dash == std::string::npos ? a : std::stoi(range.substr(dash + 1));
            for (int n = a; n <= b; ++n) out.push_back(mode + ":" + std::to_string(n));
        } catch (const std::exception&) {
            // stoi throws on text without a leading number and on a number too large for int. Ids
            // of earlier parts are already in `out`, so the caller must drop the list on false.
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Relative paths resolve against the working directory, so the defaults fit a run from the top
    // of the source tree.
    fs::path planPath = "tools/levelgen/plan.json", handmade = "tools/levelgen/handmade", targets = "res/json/target.json",
             out = "res", report = "tools/levelgen/report.csv";
    std::vector<std::string> which;
    int threads = 4;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so this check comes before the name is looked at: a lone
        // --help ends as a missing value.
        if (i + 1 >= argc) return usage("no value for " + arg);
        const std::string value = argv[++i];
        if (arg == "--plan") {
            planPath = value;
        } else if (arg == "--handmade") {
            handmade = value;
        } else if (arg == "--targets") {
            targets = value;
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--report") {
            report = value;
        } else if (arg == "--levels") {
            if (!parseLevels(value, which)) return usage("a bad level list " + value);
        } else if (arg == "--threads") {
            try {
                threads = std::stoi(value);
            } catch (const std::exception&) {
                return usage("a bad thread count");
            }
        } else {
            return usage("unknown option " + arg);
        }
    }
    bool ok = false;
    const std::string planText = readText(planPath, ok);
    if (!ok) return usage("cannot read " + planPath.string());
    // The false turns off exceptions: malformed text gives a discarded value, which readPlan
    // reports as not being a JSON object.
    const auto planJson = nlohmann::ordered_json::parse(planText, nullptr, false);
    std::vector<std::string> errors;
    const levelgen::Plan plan = levelgen::readPlan(planJson, errors);
    for (const auto& e : errors) std::fprintf(stderr, "plan: %s\n", e.c_str());
    if (!errors.empty()) return 1;
    const std::string targetText = readText(targets, ok);
    // An unreadable file and a table that does not parse both end up as nullopt and share one
    // message.
    const auto table = ok ? levelgen::readTargetTable(targetText) : std::nullopt;
    if (!table) return usage("cannot read the target table " + targets.string());

    levelgen::GeneratorSettings settings;
    settings.handmade = handmade;
    settings.targets = *table;
    settings.threads = threads;
    const auto results = levelgen::generate(plan, settings, which);
    int failed = 0;
    for (const auto& r : results) {
        // A level with an error writes nothing, so a file from an earlier run stays in place; the
        // other levels still get theirs.
        if (!r.error.empty()) {
            std::fprintf(stderr, "%s: %s\n", r.plan.id().c_str(), r.error.c_str());
            ++failed;
            continue;
        }
        if (!writeText(out / levelgen::levelPath(r.plan.mode, r.plan.level), r.file)) {
            std::fprintf(stderr, "%s: cannot write\n", r.plan.id().c_str());
            ++failed;
        }
    }
    const std::string rows = levelgen::reportText(results);
    // The set's files, the report and the curve cover the whole set, so a run limited by --levels
    // skips them and leaves the report on disk as it was.
    if (which.empty()) {
        for (const auto& [path, text] : levelgen::setFiles(plan))
            if (!writeText(out / path, text)) ++failed;
        if (!writeText(report, rows)) ++failed;
        std::vector<std::pair<int, double>> rates;
        for (const auto& r : results)
            if (r.plan.mode == "common") rates.emplace_back(r.plan.level, r.row.winRate);
        const auto curve = levelgen::curveOf(rates);
        for (const auto& [level, mean] : curve.chapterMeans) std::printf("chapter to level %d: rolling mean %.1f %%\n", level, mean);
        // A curve fault is found after the files are written: they stay on disk, and the run still
        // exits with 1.
        if (curve.fault) {
            std::fprintf(stderr, "curve: %s\n", curve.fault->c_str());
            ++failed;
        }
    } else {
        std::cout << rows;
    }
    // The failed count covers level, set and report files and the curve, so it can be higher than
    // the number of levels that failed.
    std::printf("%zu levels, %d failed\n", results.size(), failed);
    return failed ? 1 : 0;
}
