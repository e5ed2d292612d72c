// Writes the level set from the plan: each level built (from its plan entry or
// its hand-made skeleton), its tutorial taps checked, then played 50 times by
// the greedy bot while its moves are tuned into its band. Each level depends on
// the plan and its number only, so any subset comes out byte for byte the same.
//
// A hand-made skeleton (handmade/level-N.json) draws its board as rows of tokens:
// "R Y B W K P G" a piece of that colour, "?" a colour the generator picks (never the
// colour of a drawn piece beside it, so drawn groups stay as drawn), "." a hole, "_" a
// cell a wide element takes, or a cell text as the file writes it ("20:", "341:").
// "covers" and "floors" draw those layers the same way ("." for none); "queue" gives
// each column's fill queue in tokens, and "queueExtra" free entries under it, of which
// the generator keeps those the tutorials' taps draw on. "fields" are written as they
// stand, "targets" as the plan gives them, and "boardTutorial" records the cell each M
// step of the level's board tutorial taps.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/Plan.h"
#include "velk/match3/Board.h"

namespace levelgen {

/// One row of report.csv.
struct ReportRow {
    std::string mode;
    int level = 0;
    int step = 0;
    int difficulty = 1;
    Band band;
    double winRate = 0;   // seeds 1-50
    double checkRate = 0; // seeds 1-8
    int winningSeed = 0;  // the first seed of 1-50 the bot wins (the dig level: collects pigs)
    int medianMovesLeft = 0;
    double shuffles = 0;  // per play
    int longestChain = 0;
    int attempt = 0;      // the layout that passed
    double pigs = 0;      // the dig level: pigs per play
};

struct LevelResult {
    LevelPlan plan;
    std::string file;  // the level file's text
    ReportRow row;
    std::string error;  // why no layout passed; the level is not written
};

struct GeneratorSettings {
    std::filesystem::path handmade;  // the skeletons' folder
    velk::match3::TargetTable targets;
    int threads = 1;
    int attempts = 40;  // layouts tried for a planned level
    int skeletonAttempts = 4000;  // fills tried for a skeleton
};

/// Generates the levels of `which` (every planned level when empty), in the plan's order.
std::vector<LevelResult> generate(const Plan& plan, const GeneratorSettings& settings,
                                  const std::vector<std::string>& which = {});

/// The set's other files, from the plan: "nameMap.csv", "Default/map.json",
/// "json/difficulty.json" and "json/album.json", by their paths under the package root.
std::vector<std::pair<std::string, std::string>> setFiles(const Plan& plan);

/// report.csv, with the rolling mean of the normal levels' win rates.
std::string reportText(const std::vector<LevelResult>& results);

/// Where a level's file goes under the package root: "Default/common/map-12.json".
std::string levelPath(const std::string& mode, int level);

/// The target table file (an object of target id to the id shown instead).
std::optional<velk::match3::TargetTable> readTargetTable(const std::string& text);

}  // namespace levelgen
