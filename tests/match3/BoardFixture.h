// Boards for the tests, written as text grids: colours "R Y B W K P G", "." a hole,
// "#" a terrain block, "r"/"v" rockets, "m" a bomb, "c" a red converter, "o" a pig.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "velk/match3/Board.h"

namespace match3test {

using velk::match3::Board;
using velk::match3::EventKind;
using velk::match3::Move;
using velk::match3::NullSink;
using velk::match3::RecordingSink;

/// The element text a grid character stands for.
std::string cellText(char c);
/// The grid character of a cell's occupant ("." hole, " " empty).
char cellChar(const Board& board, int cell);

/// A level record of the grid (one data layer, 20 moves unless `extra` says otherwise).
std::string record(const std::vector<std::string>& grid, const nlohmann::json& extra = nlohmann::json::object());

/// A loaded, started board; fails the test when the record does not load.
Board started(const std::vector<std::string>& grid, const nlohmann::json& extra = nlohmann::json::object(),
              uint64_t seed = 1, const velk::match3::TargetTable& targets = {});

/// The board's cells in view as grid rows.
std::vector<std::string> rows(const Board& board);

/// Plays a script: "tap x y", "arm id", "start", "continue n", "endDig", "bomb", "rocket", "three",
/// "item ids", "hairs" (showHairBallsAi), "coconuts" (showIronPigEffect).
void runScript(Board& board, const std::vector<std::string>& script, RecordingSink& sink);

/// Taps (x, y) with a recording sink; gives the sink.
RecordingSink tap(Board& board, int x, int y, bool* made = nullptr);

/// Kinds of the events, keeping only those named (or all when `only` is empty).
std::vector<std::string> kinds(const RecordingSink& sink, const std::vector<std::string>& only = {});

/// Index of the first event of `kind` (at or after `from`), or -1.
int find(const RecordingSink& sink, EventKind kind, size_t from = 0);

}  // namespace match3test
