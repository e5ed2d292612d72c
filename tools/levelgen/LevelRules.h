// The rules every shipped level meets, shared by the level generator (which
// applies them before it writes a level) and the content test (which checks
// the shipped files against them): the win-rate bands, the bot's seeds, the
// tutorials' taps and how a tap script is replayed on a board.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "velk/match3/Board.h"
#include "velk/match3/Bot.h"

namespace levelgen {

using Cell = std::pair<int, int>;  // (column, row), rows from the top

// --- Sizes and counts ------------------------------------------------------------------
inline constexpr int MAX_NORMAL_ROWS = 11;
inline constexpr int MAX_NORMAL_COLS = 10;
inline constexpr int MAX_TARGETS = 4;
inline constexpr int MIN_MOVES = 6;  // every level has more than 5
inline constexpr int DIG_COLS = 9;
inline constexpr int DIG_ROWS = 30;
inline constexpr int PIG = 10050;
inline constexpr int CHAPTER_LEVELS = 45;
inline constexpr int ROLLING_WINDOW = 15;
inline constexpr int MAX_CHAPTER_DROP = 10;  // points of the rolling mean from one chapter to the next

// --- The bot's plays -------------------------------------------------------------------
inline constexpr int TUNING_SEEDS = 50;  // the generator's plays: seeds 1-50
inline constexpr int CHECK_SEEDS = 8;    // the content test's plays: seeds 1-8
inline constexpr int CHECK_WIDENING = 10;  // points the bands widen by for the small sample

/// A win-rate band in whole percent, edges included.
struct Band {
    int lo = 0;
    int hi = 100;
    [[nodiscard]] bool holds(double rate) const;
    [[nodiscard]] Band widened(int points) const;
    [[nodiscard]] std::string text() const;  // "55-95"
};

/// The band of a level of a mode ("common", "tower", "album"), by its number and difficulty.
Band bandOf(const std::string& mode, int level, int difficulty);

/// Plays a board to its end with the greedy bot, without boosters or bought moves; the board
/// is left as the play ended it.
velk::match3::PlayResult playGreedy(velk::match3::Board& board);

/// The rolling means of the normal levels' win rates (over ROLLING_WINDOW levels) at each
/// chapter's last level, and the first chapter that falls by more than MAX_CHAPTER_DROP points.
struct Curve {
    std::vector<std::pair<int, double>> chapterMeans;  // a chapter's last level, the mean in percent
    std::vector<double> rolling;                       // per level (in the order given)
    std::optional<std::string> fault;
};
/// `rates`: (level, win rate 0-1) of levels 1, 2, ... in order.
Curve curveOf(const std::vector<std::pair<int, double>>& rates);

// --- Tutorial scripts ------------------------------------------------------------------

/// One forced tap of a tutorial: a hole over board cells and the cell the tap reaches.
struct ScriptStep {
    std::vector<Cell> cells;  // every cell under the hole, all in one group when there are several
    Cell tap{-1, -1};         // the cell the tap reaches
    bool booster = false;     // the single booster (1281) is armed first; every cell under the hole takes it
    // Checks of the moment (0 or empty: none).
    std::vector<Cell> exactGroup;  // the tapped group is exactly these cells
    std::vector<int> tapsOn;       // the tapped cell holds one of these elements
    int leaves = 0;                // the element the tap leaves on its cell (19030: a converter of any colour)
    int makes = 0;                 // an element some Create event of the tap makes (a combination)
    int groupRow = -1;             // the tapped group lies in this row only
    std::string label;             // "level_2 step 5", for messages
};

struct Script {
    std::string name;  // "level_7", "100040", "100021"
    int level = 0;
    std::vector<ScriptStep> steps;
    /// Before a step (by index), a group that must stand exactly as given.
    std::vector<std::pair<size_t, std::vector<Cell>>> groupsBefore;
    /// After the last step, the element on a cell (for the rocket that falls into (5, 7)).
    std::vector<std::pair<Cell, int>> elementsAfter;
};

/// The levels of the board tutorial table's 32 level entries, each with its steps' ends
/// ("MAAMMM": M a tap on a cell, A anywhere, T a target, B an info board, I the item list).
const std::vector<std::pair<int, std::string>>& boardTutorialSteps();
/// The levels of the garden engine's "level_N" tutorials, with a tap or not.
const std::vector<int>& gardenTutorialLevels();
/// Every level some tutorial names: where a family may first appear.
bool isTutorialLevel(int level);

/// The garden engine's level tutorials ("level_1" to "level_151"), as taps on the board: each
/// C(x, y) step's hole with the board cells it touches at board scales from 0.7 to 1.
const std::vector<Script>& gardenScripts();

/// The cells a hole of w x h screen points centred on board cell (x, y) touches, at the
/// smallest board scale the levels are shown at (0.7; larger scales touch fewer).
std::vector<Cell> cellsUnderHole(double x, double y, double w, double h, int cols, int rows);

/// Level 2: the garden engine's six taps, then the item tip 100021 with its fixed cells.
Script levelTwoScript();

/// The recorded M steps of a board tutorial (a hand-made skeleton's "boardTutorial"):
/// { "id": 100040, "steps": "MMB", "cells": [[4, 4], [4, 4]] }. Nothing when absent.
std::optional<Script> boardTutorialScript(const nlohmann::json& skeleton, int level, std::string& why);

/// The most refills each column takes while the script plays, over seeds 1 to `seeds`.
std::vector<int> scriptQueueUse(const std::string& recordJson, const velk::match3::TargetTable& targets,
                                const Script& script, int seeds);

/// Replays a script from the board's start over several seeds: each tap is legal at its
/// moment, makes what the step says, and sees the same board whatever the seed; the fill
/// queues hold every refill of the script. The first fault, or nothing.
std::optional<std::string> checkScript(const std::string& recordJson, const velk::match3::TargetTable& targets,
                                       const Script& script, int seeds);

}  // namespace levelgen
