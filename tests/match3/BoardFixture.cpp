/*
 * Turns text grids into level records and boards, and reads boards and recorded events back as
 * text that tests can compare. A grid goes through record into JSON, which started loads and
 * starts; tap or runScript then plays on the caller's board and collects events in a
 * RecordingSink. The rows, kinds and find functions read the outcome without changing it. The
 * letters written by cellText and read by cellChar must agree for a grid to come back as it went
 * in.
 */
#include "tests/match3/BoardFixture.h"

#include <algorithm>
#include <sstream>

namespace match3test {

using velk::match3::Layer;

// The number in the text is 10000 below the id the board reports: 'Y' gives "11:", which cellChar
// meets again as 10011, and 'r' gives "9000:" for 19000. An unknown character fails the test but
// still yields a hole, so the grid keeps its shape.
std::string cellText(char c) {
    switch (c) {
        case 'R': return "10:";
        case 'Y': return "11:";
        case 'B': return "12:";
        case 'W': return "13:";
        case 'K': return "14:";
        case 'P': return "15:";
        case 'G': return "16:";
        case '.': return "0:";
        case '#': return "130:";
        case 'r': return "9000:";
        case 'v': return "9010:";
        case 'm': return "9020:";
        case 'c': return "9031:";
        case 'o': return "50:";
        case '_': return "140:";
        default: ADD_FAILURE() << "no grid character '" << c << "'"; return "0:";
    }
}

// The order matters: a hole is settled first, then the terrain block, and only then the piece. Ids
// without a letter read as '*'.
char cellChar(const Board& board, int cell) {
    if (!board.playable(cell)) return '.';
    const int piece = board.elementAt(cell, Layer::Piece);
    const int blocker = board.elementAt(cell, Layer::Blocker);
    if (blocker == 10130) return '#';
    // The letters stand in id order from 10010, so 10012 picks index 2, 'B'. Reordering them
    // breaks every comparison of rows.
    static const std::string colours = "RYBWKPG";
    if (piece >= 10010 && piece <= 10016) return colours[static_cast<size_t>(piece - 10010)];
    switch (piece) {
        case 19000: return 'r';
        case 19010: return 'v';
        case 19020: return 'm';
        case 19031: return 'c';
        case 10050: return 'o';
        case 0: return ' ';
        default: return '*';
    }
}

std::string record(const std::vector<std::string>& grid, const nlohmann::json& extra) {
    nlohmann::json layer = nlohmann::json::array();
    size_t cols = 0;
    for (const auto& line : grid) {
        nlohmann::json row = nlohmann::json::array();
        for (char c : line) row.push_back(cellText(c));
        layer.push_back(row);
        // The width is that of the longest line; shorter lines are not padded.
        cols = std::max(cols, line.size());
    }
    nlohmann::json out = {{"row", grid.size()}, {"col", cols}, {"step", 20}, {"data", {layer}}};
    // Copied last, so a key such as "step" or "row" in extra replaces the default above.
    for (const auto& [key, value] : extra.items()) out[key] = value;
    return out.dump();
}

Board started(const std::vector<std::string>& grid, const nlohmann::json& extra, uint64_t seed,
              const velk::match3::TargetTable& targets) {
    auto loaded = Board::load(record(grid, extra), targets, seed);
    for (const auto& e : loaded.errors) ADD_FAILURE() << e.text();
    // The failure is already reported, so a plain two-piece board is returned to let the caller
    // run on instead of reading an empty result.
    if (!loaded.ok()) return Board::load(record({"RR"}), {}, 1).board.value();
    // Events of the start are dropped; sinks used later hold only what the test itself causes.
    NullSink none;
    loaded.board->startGame(none);
    return *loaded.board;
}

std::vector<std::string> rows(const Board& board) {
    std::vector<std::string> out;
    // Counts from the top of the view, so after a dig has scrolled, index 0 is the first visible
    // row.
    for (int y = board.viewTop(); y < board.viewTop() + board.viewRows(); ++y) {
        std::string line;
        for (int x = 0; x < board.cols(); ++x) line += cellChar(board, board.cellAt(x, y));
        out.push_back(line);
    }
    return out;
}

RecordingSink tap(Board& board, int x, int y, bool* made) {
    RecordingSink sink;
    const bool ok = board.apply(Move{static_cast<int16_t>(board.cellAt(x, y))}, sink);
    if (made) *made = ok;
    return sink;
}

std::vector<std::string> kinds(const RecordingSink& sink, const std::vector<std::string>& only) {
    std::vector<std::string> out;
    for (const auto& k : sink.kinds())
        if (only.empty() || std::find(only.begin(), only.end(), k) != only.end()) out.push_back(k);
    return out;
}

int find(const RecordingSink& sink, EventKind kind, size_t from) {
    for (size_t i = from; i < sink.size(); ++i)
        if (sink[i].kind == kind) return static_cast<int>(i);
    return -1;
}

// All steps write into the one sink, so events pile up across the script. The result of a tap is
// not checked here; a refused tap shows only in the events.
void runScript(Board& board, const std::vector<std::string>& script, RecordingSink& sink) {
    for (const auto& step : script) {
        std::istringstream in(step);
        std::string verb;
        in >> verb;
        if (verb == "tap") {
            int x = 0, y = 0;
            in >> x >> y;
            board.apply(Move{static_cast<int16_t>(board.cellAt(x, y))}, sink);
        } else if (verb == "arm") {
            int id = 0;
            in >> id;
            board.armBooster(id, sink);
        } else if (verb == "start") {
            board.startGame(sink);
        } else if (verb == "continue") {
            int n = 0;
            in >> n;
            board.continueGame(n, sink);
        } else if (verb == "endDig") {
            board.endDig(sink);
        } else if (verb == "bomb") {
            board.transBlockToBomb(sink);
        } else if (verb == "rocket") {
            board.transBlockToRocket(sink);
        } else if (verb == "three") {
            board.addThreeSteps(sink);
        } else if (verb == "item") {
            // Read as one word, so the comma-separated ids must contain no spaces.
            std::string ids;
            in >> ids;
            board.transBlockToItem(ids, sink);
        } else if (verb == "hairs") {
            board.showHairBallsAi(sink);
        } else if (verb == "coconuts") {
            board.showIronPigEffect(sink);
        } else {
            ADD_FAILURE() << "no script verb " << verb;
        }
    }
}

}  // namespace match3test
