// The level plan (tools/levelgen/plan.json): for each level of each mode its
// board, families, targets, colours, difficulty and win-rate band, or the
// hand-made skeleton it is built from.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/levelgen/LevelRules.h"

namespace levelgen {

struct TargetPlan {
    std::string name;  // a kind ("box"), a colour ("red") or "piece" (a colour of the level's)
    int count = -1;    // -1: every one the board holds
};

struct LevelPlan {
    std::string mode = "common";  // "common", "dig", "tower" or "album"
    int level = 0;
    int cols = 0;
    int rows = 0;
    int colours = 4;
    int difficulty = 1;
    Band band;
    int aim = 0;    // the win rate the step is tuned toward, in percent
    int spare = 0;  // moves added over the tuned step, as long as the rate stays in its band
    int minStep = MIN_MOVES;  // the moves the tuned step keeps within
    int maxStep = 60;
    std::string shape = "full";
    std::vector<std::pair<std::string, int>> place;  // kind, count
    std::vector<std::pair<std::string, int>> spawn;  // kind, birdsPer weight
    std::vector<TargetPlan> targets;
    std::vector<std::pair<std::string, int>> digModel;  // kind, count (the dig level)
    bool banBoom = false;
    std::string skeleton;  // a file of handmade/, for the tutorial levels
    std::string intro;     // the kind the level brings in, if any

    [[nodiscard]] std::string id() const { return mode + ":" + std::to_string(level); }
};

struct Plan {
    std::vector<LevelPlan> levels;  // every mode's, in the plan's order
    /// The album's photos: for each, the four top levels at which its pieces show.
    std::vector<std::vector<int>> album;
    /// The level at which each booster comes in (the level scene's unlock table).
    std::map<int, int> boosters;
};

/// Reads the plan; the faults found (an unknown kind, a band outside 0-100, ...) go to `errors`.
Plan readPlan(const nlohmann::ordered_json& json, std::vector<std::string>& errors);

}  // namespace levelgen
