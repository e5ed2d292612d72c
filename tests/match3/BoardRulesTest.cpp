// The board's rules, as one table of fixture boards: each plays a short script and
// compares the events it sends, in time order (only the kinds it names), with an
// optional check of the board afterwards.
#include <algorithm>
#include <functional>
#include <set>

#include "tests/match3/BoardFixture.h"

using namespace match3test;
using nlohmann::json;
using velk::match3::Layer;
using velk::match3::Status;

namespace {

// A marker and not an event name: lines() looks for it and then lets all contract events through.
const std::vector<std::string> CONTRACT = {"*contract"};

// One row of the table. The script runs on a board loaded from grid and extra, then the events
// filtered by only are compared with expected. An empty only keeps all events, so an empty
// expected beside it demands silence.
struct Case {
    const char* name;
    std::vector<std::string> grid;
    json extra = json::object();
    std::vector<std::string> script;
    std::vector<std::string> only;      // kinds compared; "*contract" for every contract event
    // In the UPDATE_TARGET payloads the second number is the amount collected: four cleared of
    // five asked reads "10010,4,0,0,". The fourth turns to 1 when the amount is reached, as in
    // "10010,2,0,1," for two of two.
    std::vector<std::string> expected;  // "kind" or "KIND payload"
    // Runs after the event comparison, even when that one failed.
    std::function<void(const Board&, const RecordingSink&)> check = nullptr;
    // False leaves the start to the script, for cases that act before it or that must see the
    // events it sends.
    bool start = true;
    // Passed to Board::load; the entry 10012 to 10013 makes a target written as 10012 report as
    // 10013.
    velk::match3::TargetTable table = {};
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

// Keeps an event when its kind is named, when only is empty, or when the marker is present and the
// kind is a contract one. Names and the marker can be mixed, as in {"shuffle", "*contract"}. Sink
// order and duplicates are kept, so expected must list repeats.
std::vector<std::string> lines(const RecordingSink& sink, const std::vector<std::string>& only) {
    const bool contract = std::find(only.begin(), only.end(), "*contract") != only.end();
    std::vector<std::string> out;
    for (size_t i = 0; i < sink.size(); ++i) {
        const std::string name(velk::match3::eventName(sink[i].kind));
        const bool wanted = only.empty() || (contract && velk::match3::isContract(sink[i].kind)) ||
                            std::find(only.begin(), only.end(), name) != only.end();
        if (!wanted) continue;
        const auto payload = sink.payload(i);
        // Events without a payload appear as the bare name, such as "clear"; others as name, space
        // and payload, such as "UPDATE_STEP 19".
        out.push_back(payload.empty() ? name : name + " " + std::string(payload));
    }
    return out;
}

/// Cells of Clear events of normal pieces.
std::set<int> clearedPieces(const RecordingSink& sink) {
    // A set, so a cell cleared twice counts once and order is lost. The range 10010 to 10016
    // covers the seven colours; cleared specials, pigs and blockers do not appear.
    std::set<int> out;
    for (size_t i = 0; i < sink.size(); ++i)
        if (sink[i].kind == EventKind::Clear && sink[i].element >= 10010 && sink[i].element <= 10016)
            out.insert(sink[i].cell);
    return out;
}

// An element of 0 matches any element. Each comparison adds 0 or 1 to the sum.
int countKind(const RecordingSink& sink, EventKind kind, int element = 0) {
    int n = 0;
    for (size_t i = 0; i < sink.size(); ++i) n += sink[i].kind == kind && (element == 0 || sink[i].element == element);
    return n;
}

// A 9 x 9 checkerboard (no group anywhere) with the given cells replaced.
std::vector<std::string> checker(std::initializer_list<std::tuple<int, int, char>> cells) {
    std::vector<std::string> grid;
    for (int y = 0; y < 9; ++y) {
        std::string row;
        // Cells that share a side differ in the parity of x + y, so no two touching cells hold the
        // same colour. Cell (0, 0) is 'B' and (1, 0) is 'Y'.
        for (int x = 0; x < 9; ++x) row += (x + y) % 2 ? 'Y' : 'B';
        grid.push_back(row);
    }
    // Replacements are given as column, row, character, while the grid is indexed by row first.
    for (const auto& [x, y, c] : cells) grid[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
    return grid;
}

// Builds the expected set with the board's own numbering, y * cols + x, over nine rows. For nine
// columns, cell (4, 4) is 4 * 9 + 4 = 40. Cells in minus are left out even when inside accepts
// them.
std::set<int> area(int cols, std::function<bool(int, int)> inside, std::set<int> minus = {}) {
    std::set<int> out;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < cols; ++x)
            if (inside(x, y) && !minus.count(y * cols + x)) out.insert(y * cols + x);
    return out;
}

// After 20561, the combination's clears are exactly its area.
std::function<void(const Board&, const RecordingSink&)> covers(std::function<bool(int, int)> inside) {
    // The predicate is captured by value because the returned function runs long after covers has
    // ended.
    return [inside](const Board&, const RecordingSink& sink) {
        const int combine = find(sink, EventKind::Combine);
        // ASSERT leaves only this function on failure. It must come before the loop, where an
        // index of -1 cast to size_t would run far past the sink.
        ASSERT_GE(combine, 0);
        for (size_t i = 0; i < static_cast<size_t>(combine); ++i)
            EXPECT_NE(sink[i].kind, EventKind::Beam) << "a beam before the combination";
        // Cells 40 and 41 held the two specials, which clearedPieces does not count, so they are
        // taken out of the area. For the row and column case that leaves 9 + 9 - 1 - 2 = 15 cells.
        // Equality also catches a clear outside the area.
        EXPECT_EQ(clearedPieces(sink), area(9, inside, {4 * 9 + 4, 4 * 9 + 5}));
    };
}

// Held in a function's static, so the table is built on the first call and stays alive for the
// reference returned. In the grids the first string is the top row, and "tap x y" gives the column
// first.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        // --- Taps and groups ---
        {"a lone piece shakes and costs nothing", {"RBR", "BRB", "RRB"}, {}, {"tap 0 0"}, {}, {"shake"},
         [](const Board& b, const RecordingSink&) { EXPECT_EQ(b.movesLeft(), 20); }},
        {"a group of two clears, falls and refills", {"RBY", "RYB", "BYR"}, {}, {"tap 0 0"}, {},
         {"UPDATE_STEP 19", "clear", "clear", "POWER_BOMB_PERCENT 5", "spawn", "fall", "spawn", "fall",
          "UPDATE_SCORE 20"},
         [](const Board& b, const RecordingSink& s) {
             // The tapped pair fills (0, 0) and (0, 1): one move goes, 20 to 19, and the score is
             // 2 * 10. The row below the pair has nothing to fall into, so it must read as before.
             EXPECT_EQ(b.movesLeft(), 19);
             // Two points mean a path with a start and an end and no bend.
             EXPECT_EQ(s[static_cast<size_t>(find(s, EventKind::Fall))].pointCount, 2);
             EXPECT_EQ(rows(b)[2], "BYR");
         }},
        {"five in a row leave a horizontal rocket", {"RRRRRB", "BYBYBY", "YBYBYB"}, {}, {"tap 0 0"},
         {"create", "GEN_MAGIC_ITEM"}, {"create", "GEN_MAGIC_ITEM 19000"},
         [](const Board& b, const RecordingSink&) { EXPECT_EQ(rows(b)[0][0], 'r'); }},
        {"five in a column leave a vertical rocket", {"RBY", "RYB", "RBY", "RYB", "RBY"}, {}, {"tap 0 4"},
         {"create", "GEN_MAGIC_ITEM"}, {"create", "GEN_MAGIC_ITEM 19010"},
         [](const Board& b, const RecordingSink&) { EXPECT_EQ(rows(b)[4][0], 'v'); }},
        {"seven leave a bomb", {"RRRRB", "RRRBY", "BYBYB"}, {}, {"tap 1 1"}, {"create", "GEN_MAGIC_ITEM"},
         {"create", "GEN_MAGIC_ITEM 19020"},
         [](const Board& b, const RecordingSink&) { EXPECT_EQ(rows(b)[1][1], 'm'); }},
        {"nine in an L leave the red converter", {"RRRRRB", "RBYBYB", "RYBYBY", "RBYBYB", "RYBYBY"}, {},
         {"tap 0 4"}, {"create", "GEN_MAGIC_ITEM"}, {"create", "GEN_MAGIC_ITEM 19031"},
         [](const Board& b, const RecordingSink&) { EXPECT_EQ(rows(b)[4][0], 'c'); }},
        {"a pre-booster's special sends no GEN_MAGIC_ITEM", {"RBY", "YRB", "BYR"}, {{"transToBombAmount", 1}},
         {"bomb"}, {"create", "GEN_MAGIC_ITEM"}, {"create"},
         [](const Board& b, const RecordingSink&) { EXPECT_EQ(b.countOf(19020), 1); }},
        {"transBlockToItem turns pieces into each id, silently", {"RBY", "YRB", "BYR"}, {},
         {"item 19000,19031,bad,"}, {"create", "GEN_MAGIC_ITEM"}, {"create", "create"},
         [](const Board& b, const RecordingSink&) {
             // The script's list also holds "bad" and an empty entry after the last comma. Neither
             // makes a special, which is why exactly two creates are expected.
             EXPECT_EQ(b.countOf(19000), 1);
             EXPECT_EQ(b.countOf(19031), 1);
         }},

        // --- Specials ---
        {"rocket and rocket clear the row and the column", checker({{4, 4, 'r'}, {5, 4, 'v'}}), {}, {"tap 4 4"},
         {"combine"}, {"combine"}, covers([](int x, int y) { return x == 4 || y == 4; })},
        {"a horizontal rocket and a bomb clear three rows", checker({{4, 4, 'r'}, {5, 4, 'm'}}), {}, {"tap 4 4"},
         {"combine"}, {"combine"}, covers([](int, int y) { return y >= 3 && y <= 5; })},
        {"a vertical rocket and a bomb clear three columns", checker({{4, 4, 'v'}, {5, 4, 'm'}}), {}, {"tap 4 4"},
         {"combine"}, {"combine"}, covers([](int x, int) { return x >= 3 && x <= 5; })},
        {"bomb and bomb clear the 9 x 9 square", checker({{4, 4, 'm'}, {5, 4, 'm'}}), {}, {"tap 4 4"},
         {"combine"}, {"combine"}, covers([](int, int) { return true; })},
        {"converter and converter clear every piece", checker({{4, 4, 'c'}, {5, 4, 'c'}}), {}, {"tap 4 4"},
         {"combine"}, {"combine"}, covers([](int, int) { return true; })},
        {"converter and rocket turn the colour into rockets that fire",
         checker({{4, 4, 'c'}, {5, 4, 'r'}, {0, 0, 'R'}, {8, 8, 'R'}, {2, 6, 'R'}}), {}, {"tap 4 4"}, {"combine"},
         {"combine"},
         [](const Board&, const RecordingSink& s) {
             // The three reds at cells 0, 56 and 80 each become a rocket. The test does not fix
             // which way each one points, so both ids are added up.
             EXPECT_EQ(countKind(s, EventKind::Create, 19000) + countKind(s, EventKind::Create, 19010), 3);
             const auto cleared = clearedPieces(s);
             // The cells of the turned reds must be among the clears of colour pieces too. Three
             // lines of nine cells give at most 27, and lines that cross share a cell that the set
             // counts once, so the bound below is the lower 3 + 21 = 24.
             for (int cell : {0, 80, 6 * 9 + 2}) EXPECT_TRUE(cleared.count(cell)) << cell;
             // each rocket clears at least its own line beyond itself
             EXPECT_GE(cleared.size(), 3u + 3 * 7);
         }},
        {"converter and bomb turn the colour into bombs that go off",
         checker({{4, 4, 'c'}, {5, 4, 'm'}, {0, 0, 'R'}, {8, 8, 'R'}}), {}, {"tap 4 4"}, {"combine"}, {"combine"},
         [](const Board&, const RecordingSink& s) {
             // Only the two reds at cells 0 and 80 count here. The bomb that took part in the
             // combination must add neither a create nor a blast of 19020.
             EXPECT_EQ(countKind(s, EventKind::Create, 19020), 2);
             EXPECT_EQ(countKind(s, EventKind::Blast, 19020), 2);
             const auto cleared = clearedPieces(s);
             // Cells 0 to 2, 9 to 11 and 18 to 20 are the 3 x 3 corner around cell 0, the part of
             // its blast that lies on the board. The rest are cells near the opposite corner,
             // where 62 is (8, 6) and 70 is (7, 7).
             for (int cell : {0, 1, 2, 9, 10, 11, 18, 19, 20, 80, 79, 78, 71, 70, 62}) EXPECT_TRUE(cleared.count(cell)) << cell;
         }},
        {"a rocket reaching a bomb sets it off later than nearer cells", {"rBYBYmYBY", "YBYBYBYBY", "BYBYBYBYB"}, {},
         {"tap 0 0"}, {"blast"}, {"blast"},
         [](const Board&, const RecordingSink& s) {
             const auto blast = s[static_cast<size_t>(find(s, EventKind::Blast))];
             // The bomb stands five cells from the rocket and the beam takes 40 per cell, so the
             // blast starts at 200.
             EXPECT_EQ(blast.start, 5 * 40);
             for (size_t i = 0; i < s.size(); ++i)
                 if (s[i].kind == EventKind::Clear && s[i].cell >= 1 && s[i].cell <= 4) {
                     // The rocket starts at cell 0 of the top row, so a cell's number there equals
                     // its distance: cell 3 clears at 120, before the blast.
                     EXPECT_EQ(s[i].start, s[i].cell * 40);
                 }
         }},
        {"a group hits a wall it touches twice only once", {"YBYB", "BRRY", "YRRB", "BYBY"},
         {{"wall", {{1, 1, 10171, 0}}}}, {"tap 1 1"}, {"hit"}, {"hit"},
         [](const Board& b, const RecordingSink&) {
             // The wall is still there under the same id after the one hit.
             EXPECT_EQ(b.wallAt(b.cellAt(1, 1), 0), 10171);
             // Four pieces at 10 each plus 50 for the wall make 90; the 50 enters once although
             // two pieces of the group touch the wall.
             EXPECT_EQ(b.score(), 4 * 10 + 50);
         }},
        {"a group frees a pig beside it", {"YBYB", "BRRo", "YBYB"}, {{"targets", {{10050, 1}}}}, {"tap 1 1"},
         {"collect", "UPDATE_TARGET", "WIN"}, {"collect", "UPDATE_TARGET 10050,1,0,1,", "WIN"}},

        // --- Gravity, refill, shuffles ---
        {"pieces slide past a terrain block into a column no feeder reaches", {"Y#Y", "BRB", "KRK"}, {},
         {"tap 1 1"}, {"UPDATE_STEP"}, {"UPDATE_STEP 19"},
         [](const Board& b, const RecordingSink& s) {
             // Counts the steps in all fall paths that change column. The block at (1, 0) shuts
             // the middle column off from above, so its two emptied cells can only be filled from
             // the sides, with at least one sideways step each.
             int diagonal = 0;
             for (size_t i = 0; i < s.size(); ++i)
                 if (s[i].kind == EventKind::Fall)
                     for (int p = 1; p < s[i].pointCount; ++p) diagonal += s[i].points[p].x != s[i].points[p - 1].x;
             EXPECT_GE(diagonal, 2);
             // Both cells of the cleared pair must be filled again, not only the upper one.
             EXPECT_NE(rows(b)[1][1], ' ');
             EXPECT_NE(rows(b)[2][1], ' ');
         }},
        {"a column with a feeder fills straight down", {"YWY", "BRB", "KRK"}, {}, {"tap 1 1"}, {"UPDATE_STEP"},
         {"UPDATE_STEP 19"},
         [](const Board& b, const RecordingSink& s) {
             for (size_t i = 0; i < s.size(); ++i) {
                 if (s[i].kind != EventKind::Fall) continue;
                 // With the column open at the top, no fall may leave the column it began in.
                 for (int p = 1; p < s[i].pointCount; ++p) EXPECT_EQ(s[i].points[p].x, s[i].points[0].x);
             }
             // The 'W' from the top row drops two cells into the lower of the two gaps.
             EXPECT_EQ(rows(b)[2][1], 'W');
         }},
        {"fillQueue entries come before random spawns", {"RB", "RY"}, {{"fillQueue", json::array({json::array({"16:", "15:"})})}}, {"tap 0 0"},
         {"spawn"}, {"spawn", "spawn"},
         [](const Board& b, const RecordingSink&) {
             // The queue is used from its front and the column fills from the bottom: the first
             // entry, "16:", lands in the lower cell as 'G' and the second, "15:", rests above it
             // as 'P'.
             EXPECT_EQ(rows(b)[1][0], 'G');
             EXPECT_EQ(rows(b)[0][0], 'P');
         }},
        {"a dead board shuffles", {"RB", "BR"}, {}, {"start"}, {"shuffle", "*contract"}, {"shuffle", "shuffle"},
         [](const Board& b, const RecordingSink&) {
             // Equal colours touch only at corners, so no group exists at the start. One shuffle
             // is counted although it sends two events, one for each "shuffle" in the expected
             // list.
             EXPECT_EQ(b.shuffles(), 1);
             EXPECT_EQ(b.untilShuffles(), 0);
             std::vector<Move> moves;
             b.legalMoves(moves);
             // The shuffle must end in a position that can be played.
             EXPECT_FALSE(moves.empty());
         },
         false},
        {"a board with one movable piece fails", {"R#", "##"}, {}, {"start"}, CONTRACT, {"FAIL 0"},
         [](const Board& b, const RecordingSink&) { EXPECT_EQ(b.status(), Status::Failed); }, false},

        // --- Targets ---
        {"coconuts report as one 10540 target", {"RRB", "BYB", "YBY"},
         {{"targets", {{10541, 3}, {10010, 2}, {10544, 2}}}}, {"tap 0 0"}, {"UPDATE_TARGET"},
         {"UPDATE_TARGET 10010,2,0,1,10540,0,0,0,"}},
        {"a target-table entry is applied", {"BBR", "RYR", "YRY"}, {{"targets", {{10012, 3}}}}, {"tap 0 0"},
         {"UPDATE_TARGET"}, {"UPDATE_TARGET 10013,2,0,0,"}, nullptr, true, {{10012, 10013}}},

        // --- Ends ---
        {"the last target with three moves left plays the win bonus", {"RRBYB", "BYBYB", "YBYBY", "BYBYB", "YBYBY"},
         {{"step", 4}, {"targets", {{10010, 2}}}}, {"tap 0 0"},
         {"UPDATE_STEP", "WIN", "STEP_COLOR_KEEP", "SHOW_WIN_BOMB_GOLDICON_PANEL", "WIN_SKIP", "UPDATE_WIN_BOMB_GOLDICON",
          "REFRESH_WIN_BOMB_GOLDICON_UI", "WIN_SLOGAN", "STEP_EMPTY", "STEP_EMPTY_PROMOTION"},
         {"UPDATE_STEP 3", "WIN", "STEP_COLOR_KEEP 1", "SHOW_WIN_BOMB_GOLDICON_PANEL", "WIN_SKIP", "UPDATE_STEP 2",
          "UPDATE_WIN_BOMB_GOLDICON 1", "REFRESH_WIN_BOMB_GOLDICON_UI 1", "UPDATE_STEP 1", "UPDATE_WIN_BOMB_GOLDICON 1",
          "REFRESH_WIN_BOMB_GOLDICON_UI 1", "UPDATE_STEP 0", "UPDATE_WIN_BOMB_GOLDICON 1",
          "REFRESH_WIN_BOMB_GOLDICON_UI 1", "STEP_COLOR_KEEP 0", "WIN_SLOGAN"},
         [](const Board& b, const RecordingSink& s) {
             EXPECT_EQ(b.status(), Status::Won);
             // WIN_SHOW is absent from the kinds compared because its score and counts depend on
             // the bonus; its place and payload are checked here instead.
             const int show = find(s, EventKind::WinShow);
             ASSERT_EQ(show, static_cast<int>(s.size()) - 1) << "WIN_SHOW comes last";
             const auto payload = json::parse(s.payload(static_cast<size_t>(show)));
             EXPECT_EQ(payload["score"], b.score());
             // A lower bound: the two tapped reds count, and the bonus may clear more.
             EXPECT_GE(payload["elements"]["10010"].get<int>(), 2);
             // Two pieces at 10, 100 more for each as a target piece, and 500 for each of the
             // three moves left: at least 1720. The same 110 a piece gives the 440 for four reds
             // in the next case and the 220 for two in the one after.
             EXPECT_GE(b.score(), 2 * 10 + 2 * 100 + 3 * 500);
             // Start times may repeat but never go back, over the whole sink and not only the
             // kinds listed.
             for (size_t i = 1; i < s.size(); ++i) EXPECT_GE(s[i].start, s[i - 1].start) << "time order";
         }},
        {"out of moves near the targets offers the promotion", {"RRRRB", "BYBYB", "YBYBY"},
         {{"step", 1}, {"targets", {{10010, 5}}}}, {"tap 0 0"}, CONTRACT,
         {"UPDATE_STEP 0", "POWER_BOMB_PERCENT 10", "UPDATE_SCORE 440", "UPDATE_TARGET 10010,4,0,0,",
          "STEP_EMPTY_PROMOTION 440"},
         [](const Board& b, const RecordingSink&) { EXPECT_EQ(b.status(), Status::OutOfMoves); }},
        {"out of moves far from the targets, then five more", {"RRBYB", "BYBYB", "YBYBY"},
         {{"step", 1}, {"targets", {{10010, 5}}}}, {"tap 0 0", "tap 3 1", "continue 5", "tap 3 1"},
         {"UPDATE_STEP", "STEP_EMPTY", "STEP_EMPTY_PROMOTION"},
         {"UPDATE_STEP 0", "STEP_EMPTY 220", "UPDATE_STEP 5", "UPDATE_STEP 4"},
         [](const Board& b, const RecordingSink&) { EXPECT_EQ(b.status(), Status::Playing); }},

        // --- Boosters ---
        {"1281 hits the tapped cell", {"RBY", "YRB", "BYR", "GGK"}, {}, {"arm 1281", "tap 1 1"},
         {"booster_armed", "clear", "PROP_CONSUME_SUCCESS", "UPDATE_STEP"},
         {"booster_armed", "clear", "PROP_CONSUME_SUCCESS 1281"},
         [](const Board& b, const RecordingSink& s) {
             // A booster tap costs no move. UPDATE_STEP is among the kinds compared and absent
             // from the expected list, which checks the same thing from the event side.
             EXPECT_EQ(b.movesLeft(), 20);
             // On this board of three columns, (1, 1) is cell 1 * 3 + 1 = 4.
             EXPECT_EQ(clearedPieces(s), std::set<int>{4});
         }},
        {"1282 clears the tapped row", {"RBYB", "YRBY", "BYRB", "GGKK"}, {}, {"arm 1282", "tap 1 1"}, {"PROP_CONSUME_SUCCESS"},
         {"PROP_CONSUME_SUCCESS 1282"},
         [](const Board& b, const RecordingSink& s) {
             EXPECT_EQ(b.movesLeft(), 20);
             // Four columns wide, row 1 runs from cell 4 to cell 7.
             EXPECT_EQ(clearedPieces(s), (std::set<int>{4, 5, 6, 7}));
         }},
        {"1283 clears the tapped column", {"RBYB", "YRBY", "BYRB", "GGKK"}, {}, {"arm 1283", "tap 1 1"},
         {"PROP_CONSUME_SUCCESS"}, {"PROP_CONSUME_SUCCESS 1283"},
         [](const Board&, const RecordingSink& s) { EXPECT_EQ(clearedPieces(s), (std::set<int>{1, 5, 9, 13})); }},
        {"1284 clears the tapped piece's colour", {"RBYB", "YRBY", "BYRB", "GGKK"}, {}, {"arm 1284", "tap 0 0"},
         {"PROP_CONSUME_SUCCESS"}, {"PROP_CONSUME_SUCCESS 1284"},
         [](const Board&, const RecordingSink& s) { EXPECT_EQ(clearedPieces(s), (std::set<int>{0, 5, 10})); }},
        {"1285 shuffles without counting", {"RBYB", "YRBY", "BYRB", "RRYY"}, {}, {"arm 1285", "tap 0 0"},
         {"PROP_CONSUME_SUCCESS"}, {"PROP_CONSUME_SUCCESS 1285"},
         [](const Board& b, const RecordingSink& s) {
             // The pieces do move, as the ShuffleMove events show, but the counter that the
             // dead-board case raises to 1 stays at 0.
             EXPECT_EQ(b.shuffles(), 0);
             EXPECT_GT(countKind(s, EventKind::ShuffleMove), 0);
         }},
        {"1286 swaps two neighbouring pieces and nothing else", {"RBYB", "YRBY", "BYRB", "GGKK"}, {},
         {"arm 1286", "tap 0 0", "tap 2 2", "tap 1 2"}, {"swap", "clear", "PROP_CONSUME_SUCCESS"},
         {"swap", "PROP_CONSUME_SUCCESS 1286"},
         [](const Board& b, const RecordingSink&) {
             // The second tap, (2, 2), is no neighbour of (0, 0), so it becomes the new first
             // choice and the third tap swaps it with (1, 2): "BYRB" turns into "BRYB". The red
             // now stands under another red, yet no clear follows.
             EXPECT_EQ(rows(b)[2], "BRYB");
             // The swap uses the booster up, so none is armed afterwards.
             EXPECT_EQ(b.armedBooster(), 0);
         }},
        {"1541 blasts the 5 x 5 square", checker({}), {}, {"arm 1541", "tap 4 4"}, {"blast", "PROP_CONSUME_SUCCESS"},
         {"blast", "PROP_CONSUME_SUCCESS 1541"},
         [](const Board&, const RecordingSink& s) {
             // Columns and rows 2 to 6, 25 cells. The plain checkerboard has no special to leave
             // out.
             EXPECT_EQ(clearedPieces(s), area(9, [](int x, int y) { return std::abs(x - 4) <= 2 && std::abs(y - 4) <= 2; }));
         }},
        {"a booster tap where it does not apply leaves it armed", {"R#Y", "YRB", "BYR"}, {},
         {"arm 1281", "tap 1 0", "arm 1284", "tap 1 0"}, CONTRACT, {"PROP_CONSUME_CANCEL 1281"},
         [](const Board& b, const RecordingSink&) { EXPECT_EQ(b.armedBooster(), 1284); }},
        {"arming twice, an unknown id and arming before the start cancel", {"RRY", "YBB", "BYR"}, {},
         {"arm 1281", "start", "arm 1283", "arm 1283", "arm 9999"}, {"booster_armed", "PROP_CONSUME_CANCEL"},
         {"PROP_CONSUME_CANCEL 1281", "booster_armed", "PROP_CONSUME_CANCEL 1283", "PROP_CONSUME_CANCEL 9999"},
         [](const Board& b, const RecordingSink&) {
             // Arming before the start is refused, the second 1283 disarms the first, and 9999 is
             // refused as unknown. Each sends its own cancel, nothing stays armed and no move is
             // spent.
             EXPECT_EQ(b.armedBooster(), 0);
             EXPECT_EQ(b.movesLeft(), 20);
         },
         false},
        {"the pre-boosters run with their flags", {"RBY", "YRB", "BYR", "RYB"},
         {{"addThreeStep", 1}, {"transToBombAmount", 1}, {"transToWaterAmount", 1}},
         {"bomb", "rocket", "three", "three", "start"}, {"create", "*contract"},
         {"create", "create", "create", "UPDATE_STEP 23"},
         [](const Board& b, const RecordingSink&) {
             // The "bomb" step accounts for one of the three creates.
             EXPECT_EQ(b.countOf(19020), 1);
             // One "rocket" step with its flag at 1 makes two vertical rockets, the other two
             // creates.
             EXPECT_EQ(b.countOf(19010), 2);
             // The script asks for the three moves twice but gets them once: 20 + 3 = 23, with a
             // single UPDATE_STEP.
             EXPECT_EQ(b.movesLeft(), 23);
         },
         false},
        {"the pre-boosters are silent without their flags", {"RBY", "YRB", "BYR"}, {}, {"bomb", "rocket", "three"},
         {}, {}, [](const Board& b, const RecordingSink&) { EXPECT_EQ(b.movesLeft(), 20); }, false},

        // --- The native tutorial ---
        {"GUIDE_ACTION names the rocket's cell once", {"YBYBYBYBY", "BYBYBYBYB", "YBYBYBYBY", "BYBYBYBYB", "YBYBYBYBY",
                                                       "BYBYBYBYB", "YBYRRRRRY", "BYBYBYBYB", "RRRRRYBYB"},
         {{"editorConfig", json::array({2, "Default", true, {19000}, 0, 0})}}, {"tap 3 6", "tap 0 8"},
         {"GUIDE_ACTION", "GEN_MAGIC_ITEM"}, {"GEN_MAGIC_ITEM 19000", "GUIDE_ACTION 3,6,19000", "GEN_MAGIC_ITEM 19000"}},
        {"no GUIDE_ACTION without the flag", {"RRRRRB", "BYBYBY", "YBYBYB"},
         {{"editorConfig", json::array({2, "Default", false, {19000}, 0, 0})}}, {"tap 0 0"},
         {"GUIDE_ACTION", "GEN_MAGIC_ITEM"}, {"GEN_MAGIC_ITEM 19000"}},

        // --- Dig ---
        {"a dig board scrolls while its top rows hold no blocker; endDig reports the pigs",
         {"RRBYBY", "BYBYBY", "YBYBYB", "BYBYBY", "YBYBYB", "BYBYBY", "YBYBYB", "BYBYBY", "YBYBYB", "BYBYBY",
          "YBYBYB", "BYBYBY", "YBRRoB", "BYBY#Y"},
         {{"mapMode", 5}, {"targets", {{10050, 0}}}}, {"tap 0 0", "tap 2 12", "endDig"},
         {"dig_scroll", "UPDATE_TARGET", "WIN", "WIN_SHOW"},
         {"dig_scroll", "dig_scroll", "dig_scroll", "UPDATE_TARGET 10050,1,0,0,",
          R"(WIN_SHOW {"elements":{"10010":4,"10050":1},"score":90})"},
         [](const Board& b, const RecordingSink& s) {
             // Three dig_scroll events, one row each, bring the view from row 0 to row 3.
             EXPECT_EQ(b.viewTop(), 3);
             // A dig closed through endDig is Ended and not Won, and no WIN is sent.
             EXPECT_EQ(b.status(), Status::Ended);
             const auto payload = json::parse(s.payload(static_cast<size_t>(find(s, EventKind::WinShow))));
             // The one pig freed beside the second pair is counted. With four reds at 10 and the
             // pig at 50, the score in the expected payload is 90.
             EXPECT_EQ(payload["elements"]["10050"], 1);
         }},
        {"a dig without blockers left is won", {"RRBY", "BYBY", "YBYB"}, {{"mapMode", 5}, {"row", 5}}, {"tap 0 0"},
         {"WIN", "WIN_SHOW", "STEP_COLOR_KEEP"}, {"WIN", R"(WIN_SHOW {"elements":{"10010":2,"10050":0},"score":20})"}},
    };
    return all;
}

class Rules : public ::testing::TestWithParam<Case> {};

// The board is loaded with seed 1, so random spawns repeat from run to run. A level that does not
// load stops the test before the optional board is read.
TEST_P(Rules, PlaysAsExpected) {
    const Case& c = GetParam();
    auto loaded = Board::load(record(c.grid, c.extra), c.table, 1);
    for (const auto& e : loaded.errors) ADD_FAILURE() << e.text();
    ASSERT_TRUE(loaded.ok());
    Board board = *loaded.board;
    NullSink none;
    // Start events go to the null sink, so the list of a case begins with its first script step.
    if (c.start) board.startGame(none);
    RecordingSink sink;
    runScript(board, c.script, sink);
    EXPECT_EQ(lines(sink, c.only), c.expected);
    if (c.check) c.check(board, sink);
}

INSTANTIATE_TEST_SUITE_P(Board, Rules, ::testing::ValuesIn(cases()), [](const auto& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores, so other characters become '_'.
    // Two cases must still differ after that, since GoogleTest refuses duplicates. The cast is
    // needed because isalnum is undefined for negative values.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

}  // namespace
