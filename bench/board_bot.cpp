// Plays the levels of a level set with the board model's bot and writes one CSV row
// per level: the win rate, the median moves left, the mean automatic shuffles, the
// longest chain of specials in one move and the mean stars of a win (the score against
// the level's three `scores` thresholds, at least one).
//   board_bot --set tests/fixtures/levels/set --targets tests/fixtures/levels/set/target.json
//             --levels 1-30 --seeds 20 --policy greedy [--continues N] [--mode common|dig|tower|album]
// Each level is "<set>/<mode>/map-<n>.json", a level file as the level record reads it; the
// target table maps target ids as the HUD shows them. Exits 1 when a level does not load.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "velk/match3/Bot.h"

namespace {

using namespace velk::match3;

struct Options {
    std::string set;
    std::string targets;
    std::string mode = "common";
    int first = 1;
    int last = 1;
    int seeds = 20;
    int continues = 0;
    bool greedy = true;
};

int usage(const char* why) {
    std::fprintf(stderr,
                 "board_bot: %s\nusage: board_bot --set DIR [--targets FILE] [--levels A-B] [--seeds N] "
                 "[--policy greedy|random] [--continues N] [--mode common|dig|tower|album]\n",
                 why);
    return 2;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().size() > MAX_RECORD_BYTES) return std::nullopt;
    return text.str();
}

std::optional<int> number(const nlohmann::json& v) {
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_string()) {
        try {
            size_t end = 0;
            const int n = std::stoi(v.get<std::string>(), &end);
            if (end == v.get<std::string>().size()) return n;
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

/// The target table file: an object of target id (text) to the id shown and counted instead.
std::optional<TargetTable> readTargets(const std::string& path) {
    const auto text = readFile(path);
    if (!text) return std::nullopt;
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    TargetTable table;
    for (const auto& [key, value] : json.items()) {
        const auto from = number(nlohmann::json(key));
        const auto to = number(value);
        if (from && to) table[*from] = *to;
    }
    return table;
}

/// The stars a won play's score earns: one, and one more for each further threshold reached.
int winStars(int score, const nlohmann::json& thresholds) {
    int stars = 1;
    if (!thresholds.is_array()) return stars;
    for (size_t i = 1; i < thresholds.size() && i < 3; ++i)
        if (thresholds[i].is_number() && score >= thresholds[i].get<double>()) ++stars;
    return stars;
}

template <typename T>
T median(std::vector<T> values) {
    if (values.empty()) return T{};
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage(("no value for " + arg).c_str());
        const std::string value = argv[++i];
        try {
            if (arg == "--set") {
                o.set = value;
            } else if (arg == "--targets") {
                o.targets = value;
            } else if (arg == "--mode") {
                o.mode = value;
            } else if (arg == "--levels") {
                const size_t dash = value.find('-');
                o.first = std::stoi(value.substr(0, dash));
                o.last = dash == std::string::npos ? o.first : std::stoi(value.substr(dash + 1));
            } else if (arg == "--seeds") {
                o.seeds = std::stoi(value);
            } else if (arg == "--continues") {
                o.continues = std::stoi(value);
            } else if (arg == "--policy") {
                if (value != "greedy" && value != "random") return usage("the policy is greedy or random");
                o.greedy = value == "greedy";
            } else {
                return usage(("unknown option " + arg).c_str());
            }
        } catch (const std::exception&) {
            return usage(("a bad number for " + arg).c_str());
        }
    }
    if (o.set.empty()) return usage("no --set");
    if (o.seeds < 1 || o.first < 1 || o.last < o.first) return usage("no levels or seeds to play");
    if (o.mode != "common" && o.mode != "dig" && o.mode != "tower" && o.mode != "album")
        return usage("the mode is common, dig, tower or album");
    TargetTable targets;
    if (!o.targets.empty()) {
        const auto table = readTargets(o.targets);
        if (!table) return usage(("the target table " + o.targets + " is not a JSON object").c_str());
        targets = *table;
    }

    int failures = 0;
    std::printf("level,plays,win_rate,median_moves_left,shuffles,longest_chain,win_stars\n");
    for (int level = o.first; level <= o.last; ++level) {
        const std::string path = o.set + "/" + o.mode + "/map-" + std::to_string(level) + ".json";
        const auto text = readFile(path);
        if (!text) {
            std::fprintf(stderr, "%s: cannot read\n", path.c_str());
            ++failures;
            continue;
        }
        const auto file = nlohmann::json::parse(*text, nullptr, false);
        const nlohmann::json thresholds = file.is_object() ? file.value("scores", nlohmann::json()) : nlohmann::json();
        int wins = 0, shuffles = 0, longest = 0, stars = 0;
        std::vector<int> movesLeft;
        bool loaded = true;
        for (int s = 0; s < o.seeds && loaded; ++s) {
            const uint64_t seed = static_cast<uint64_t>(level) * 1000003u + static_cast<uint64_t>(s);
            LoadResult board = Board::load(*text, targets, seed);
            if (!board.ok()) {
                for (const auto& e : board.errors) std::fprintf(stderr, "%s: %s\n", path.c_str(), e.text().c_str());
                loaded = false;
                break;
            }
            RandomPolicy random(seed);
            GreedyPolicy greedy;
            Policy& policy = o.greedy ? static_cast<Policy&>(greedy) : static_cast<Policy&>(random);
            const PlayResult result = Bot::play(std::move(*board.board), policy, {.continues = o.continues});
            wins += result.outcome == Outcome::Won;
            if (result.outcome == Outcome::Won) stars += winStars(result.score, thresholds);
            shuffles += result.shuffles;
            longest = std::max(longest, result.comboMax);
            movesLeft.push_back(result.outcome == Outcome::Won ? result.movesLeft : 0);
        }
        if (!loaded) {
            ++failures;
            continue;
        }
        std::printf("%d,%d,%.2f,%d,%.2f,%d,%.2f\n", level, o.seeds, static_cast<double>(wins) / o.seeds,
                    median(movesLeft), static_cast<double>(shuffles) / o.seeds, longest,
                    wins ? static_cast<double>(stars) / wins : 0.0);
    }
    return failures ? 1 : 0;
}
