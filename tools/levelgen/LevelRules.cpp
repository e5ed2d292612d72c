/*
 * Holds the win-rate bands levels are judged by and the machinery that replays tutorial taps on a
 * real board. The first half turns a level's mode, number and difficulty into a band, plays a
 * board with the greedy bot, and folds win rates into a rolling curve. The second half builds tap
 * scripts from fixed tables or from a skeleton's JSON, then replays them: scriptQueueUse measures
 * the refills a script draws, and checkScript loads the level once per seed, runs checkStep for
 * each tap and returns the first fault as text. Scripts describe taps by column and row, and the
 * replay turns these into the board's flat cell indices.
 */
#include "tools/levelgen/LevelRules.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace levelgen {

using namespace velk::match3;

// The rate is a fraction from 0 to 1 while the edges are whole percents. For the band 35-70 over
// 50 plays, 18 wins (36%) hold and 17 wins (34%) do not.
bool Band::holds(double rate) const {
    const double percent = rate * 100.0;
    // Rates of 50 or 8 plays are whole or half percents; a hair of slack absorbs rounding.
    return percent >= lo - 1e-9 && percent <= hi + 1e-9;
}

// The result is clamped to 0-100, so 95-100 widened by 10 becomes 85-100, while 35-70 becomes
// 25-80.
Band Band::widened(int points) const { return {std::max(0, lo - points), std::min(100, hi + points)}; }

std::string Band::text() const { return std::to_string(lo) + "-" + std::to_string(hi); }

// The order of the tests decides the band. Tower and album levels ignore number and difficulty,
// and difficulty is looked at before the number, so a level 8 of difficulty 2 gets 35-70 and not
// 95-100. Any other mode string is treated as a normal level.
Band bandOf(const std::string& mode, int level, int difficulty) {
    if (mode == "tower" || mode == "album") return {50, 90};
    if (difficulty >= 2) return {35, 70};
    if (level <= 10) return {95, 100};
    if (level <= 45) return {80, 100};
    return {55, 95};
}

// A new policy is built for each call, so nothing the policy might hold carries over from one play
// to the next. The board is played in place, so a caller that still needs the starting position
// has to keep a copy.
PlayResult playGreedy(Board& board) {
    GreedyPolicy greedy;
    return Bot::playInPlace(board, greedy, {});
}

// Keeps a running sum of the last ROLLING_WINDOW rates, so each level costs one addition and at
// most one subtraction. The input order is trusted as the level order; nothing is sorted here.
Curve curveOf(const std::vector<std::pair<int, double>>& rates) {
    Curve curve;
    double sum = 0;
    for (size_t i = 0; i < rates.size(); ++i) {
        sum += rates[i].second * 100.0;
        // Drops the rate that has just left the window. At i = 15 this takes out rates[0], leaving
        // indices 1 to 15.
        if (i >= static_cast<size_t>(ROLLING_WINDOW)) sum -= rates[i - ROLLING_WINDOW].second * 100.0;
        // Until the window is full the mean is taken over the levels seen so far, so the fourth
        // level divides by 4, not 15.
        const double mean = sum / static_cast<double>(std::min(i + 1, static_cast<size_t>(ROLLING_WINDOW)));
        curve.rolling.push_back(mean);
        const int level = rates[i].first;
        // The last level given closes a chapter even when it is not a multiple of 45. With 100
        // levels the means are taken at 45, 90 and 100, and with exactly 90 the last level is
        // still added once.
        if (level % CHAPTER_LEVELS == 0 || i + 1 == rates.size()) curve.chapterMeans.emplace_back(level, mean);
    }
    // Starts at the second mean, so an empty or single-chapter curve has no fault, and stops at
    // the first drop that is too large.
    for (size_t c = 1; c < curve.chapterMeans.size() && !curve.fault; ++c) {
        const double drop = curve.chapterMeans[c - 1].second - curve.chapterMeans[c].second;
        // A fall of exactly MAX_CHAPTER_DROP points still passes.
        if (drop > MAX_CHAPTER_DROP) {
            std::ostringstream out;
            out << "the rolling mean falls by " << drop << " points from level " << curve.chapterMeans[c - 1].first
                << " to level " << curve.chapterMeans[c].first;
            curve.fault = out.str();
        }
    }
    return curve;
}

// --- The garden engine's level tutorials -------------------------------------------------

namespace {

// A cell's side in screen points at board scale 1. At MIN_SCALE it is 65.1 points, so a default
// hole of 60 stays inside one cell when centred on it and touches two when centred on a border.
constexpr double CELL = 93.0;
constexpr double MIN_SCALE = 0.7;
constexpr double HOLE = 60.0;

// The position is in cells and may be fractional, while the size is in screen points. The scripts
// below fill this by position in braces, so the order of the fields matters.
struct Hole {
    double x, y;
    double w = HOLE, h = HOLE;
    bool booster = false;
    // Only handX is tested for "not set"; handY is read when handX is zero or more.
    double handX = -1, handY = -1;  // when the hand stands apart from the hole's centre
};

// Turns holes into steps in the order given. Each hole must cover at least one cell, because the
// default tap is the first cell of its list.
Script garden(int level, std::initializer_list<Hole> holes) {
    Script script;
    script.name = "level_" + std::to_string(level);
    script.level = level;
    int n = 0;
    for (const Hole& h : holes) {
        ScriptStep step;
        // Cells are checked against the level's size when the script is replayed.
        step.cells = cellsUnderHole(h.x, h.y, h.w, h.h, 99, 99);
        // Without a hand position the tap goes to the topmost, then leftmost cell under the hole.
        // A hole at (3, 1.5) covers (3, 1) and (3, 2), and the tap lands on (3, 1).
        step.tap = h.handX >= 0 ? Cell{static_cast<int>(h.handX), static_cast<int>(h.handY)} : step.cells.front();
        step.booster = h.booster;
        step.label = script.name + " tap " + std::to_string(++n);
        script.steps.push_back(step);
    }
    return script;
}

}  // namespace

// The hole's size is fixed on the screen, so the smallest scale makes it cover the most cells.
// Cells outside cols x rows are dropped.
std::vector<Cell> cellsUnderHole(double x, double y, double w, double h, int cols, int rows) {
    // In cell units: the centre of cell (x, y) lies at (x + 0.5, y + 0.5).
    const double halfW = w / 2 / (CELL * MIN_SCALE), halfH = h / 2 / (CELL * MIN_SCALE);
    const double cx = x + 0.5, cy = y + 0.5;
    std::vector<Cell> out;
    // A cell is touched when the hole overlaps its square with some area.
    const int x0 = static_cast<int>(std::floor(cx - halfW)), x1 = static_cast<int>(std::ceil(cx + halfW)) - 1;
    // Taking ceil minus one keeps an edge that lies exactly on a cell border from counting the
    // next cell: a lower edge at 5.0 ends in row 4.
    const int y0 = static_cast<int>(std::floor(cy - halfH)), y1 = static_cast<int>(std::ceil(cy + halfH)) - 1;
    // Cells come out row by row from the top, which garden() relies on when it taps the first one.
    for (int cy2 = std::max(0, y0); cy2 <= std::min(rows - 1, y1); ++cy2)
        for (int cx2 = std::max(0, x0); cx2 <= std::min(cols - 1, x1); ++cx2) out.emplace_back(cx2, cy2);
    return out;
}

// boardTutorialScript compares a skeleton's steps with these strings letter for letter, and the
// number of M letters sets how many cells the skeleton must record.
const std::vector<std::pair<int, std::string>>& boardTutorialSteps() {
    static const std::vector<std::pair<int, std::string>> table = {
        {1, "MAAMMM"}, {2, "MI"},    {3, "AM"},     {4, "MMB"},  {5, "AAMB"}, {7, "AMMMM"}, {9, "AMM"},   {11, "TMB"},
        {13, "AAMB"},  {14, "TMB"},  {16, "AMB"},   {18, "AM"},  {21, "AM"},  {23, "TMB"},  {26, "AM"},   {28, "AM"},
        {38, "A"},     {44, "TM"},   {48, "AMMM"},  {61, "AMM"}, {71, "MMM"}, {86, "A"},    {101, "AM"},  {126, "AM"},
        {151, "AMM"},  {176, "AA"},  {201, "AM"},   {226, "AM"}, {256, "AMAM"}, {286, "AM"}, {316, "AAAAAM"}, {346, "AMAM"},
    };
    return table;
}

// A level listed here need not have taps: 51 has no entry in gardenScripts.
const std::vector<int>& gardenTutorialLevels() {
    static const std::vector<int> levels = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 15, 18, 21, 26, 31, 36, 41, 46, 51, 91, 106, 121, 136, 151};
    return levels;
}

// True when either table names the level. Level 10 is found only in the garden list and level 9
// only in the board table.
bool isTutorialLevel(int level) {
    const auto& garden = gardenTutorialLevels();
    if (std::find(garden.begin(), garden.end(), level) != garden.end()) return true;
    const auto& board = boardTutorialSteps();
    return std::any_of(board.begin(), board.end(), [&](const auto& e) { return e.first == level; });
}

// Built once on first use and shared by later callers. The cells are not yet clipped to a real
// board, so a script that does not fit its level shows up when it is replayed.
const std::vector<Script>& gardenScripts() {
    static const std::vector<Script> scripts = [] {
        std::vector<Script> s;
        s.push_back(garden(1, {{4, 3}}));
        s.push_back(garden(2, {{2, 2}, {2, 4}, {6, 1, 30, 30}, {6, 2}, {5, 6}, {5, 7}}));
        s.push_back(garden(3, {{3, 1.5}}));
        // Two taps on the same cell: the second acts on whatever the first one left or let fall
        // there.
        s.push_back(garden(4, {{4, 4}, {4, 4}}));
        s.push_back(garden(5, {{4, 2}}));
        s.push_back(garden(6, {{4, 2}}));
        // At the smallest scale this wide booster hole covers columns 1 to 7 and rows 0 to 6, and
        // the tap goes to (1, 0). Being a booster step, its cells need not form one group.
        s.push_back(garden(7, {{4, 2, 330, 480, true}}));
        s.push_back(garden(8, {{3, 5}}));
        s.push_back(garden(10, {{1, 4}, {3, 4}}));
        s.push_back(garden(12, {{5, 4}}));
        s.push_back(garden(15, {{2.5, 1, HOLE, HOLE, false, 2, 1}}));
        s.push_back(garden(18, {{4, 6}}));
        s.push_back(garden(21, {{2, 2}}));
        s.push_back(garden(26, {{3.5, 2}}));
        s.push_back(garden(31, {{3, 1.5}}));
        // The first hole sits on a corner and covers four cells, (2, 1), (3, 1), (2, 2) and (3,
        // 2), which must all belong to one group when the step is reached.
        s.push_back(garden(36, {{2.5, 1.5}, {2.5, 2}, {5.5, 1.5}}));
        s.push_back(garden(41, {{3, 2}}));
        s.push_back(garden(46, {{3, 6}, {5, 6.5}, {4, 8}}));
        s.push_back(garden(91, {{3.5, 1}}));
        s.push_back(garden(106, {{4, 2}}));
        s.push_back(garden(121, {{1.5, 2}, {1.5, 2}, {1.5, 2}}));
        s.push_back(garden(136, {{2, 2.5}}));
        s.push_back(garden(151, {{1, 2}}));
        return s;
    }();
    return scripts;
}

Script levelTwoScript() {
    // The same six holes as level 2's entry in gardenScripts, so a change to one list has to be
    // made in the other as well.
    Script script = garden(2, {{2, 2}, {2, 4}, {6, 1, 30, 30}, {6, 2}, {5, 6}, {5, 7}});
    script.name = "level_2 with the item tip 100021";
    // Both ends are included: row(3, 7, 6) gives the five cells (3, 6) to (7, 6).
    auto row = [](int from, int to, int y) {
        std::vector<Cell> cells;
        for (int x = from; x <= to; ++x) cells.emplace_back(x, y);
        return cells;
    };
    // Steps 1-4 leave 100020's five-group of row 6 whole; step 5 makes the rocket there.
    script.groupsBefore.push_back({4, row(3, 7, 6)});
    // Indices count from 0, so 4 is the fifth step, in steps and in groupsBefore alike.
    script.steps[4].exactGroup = row(3, 7, 6);
    script.steps[4].leaves = id::ROCKET_H;
    // Step 6 taps a small group of row 7, so that the rocket falls into (5, 7).
    script.steps[5].groupRow = 7;

    // The item tip, from the rocket's cell on.
    auto tap = [&](Cell cell, const char* label) -> ScriptStep& {
        ScriptStep step;
        step.cells = {cell};
        step.tap = cell;
        step.label = std::string("100021 ") + label;
        script.steps.push_back(step);
        // The reference points into script.steps and may dangle after the next push_back, so each
        // step's checks are filled in before tap() is called again.
        return script.steps.back();
    };
    tap({5, 7}, "step 1: the rocket fires").tapsOn = {id::ROCKET_H};
    ScriptStep& seven = tap({2, 4}, "step 3: seven in row 4 make the bomb");
    seven.exactGroup = row(2, 8, 4);
    seven.leaves = id::BOMB;
    tap({2, 4}, "step 4: the bomb fires").tapsOn = {id::BOMB};
    ScriptStep& nine = tap({5, 2}, "step 6: nine in row 2 make the converter");
    nine.exactGroup = row(1, 9, 2);
    // checkStep reads this id as a converter of any colour, so the row's colour is left open.
    nine.leaves = id::CONVERTER;
    ScriptStep& combo = tap({5, 1}, "step 7: the rocket beside the converter");
    // The rocket may lie either way. What the pair makes is looked for among the tap's Create
    // events, because it need not still be on the tapped cell afterwards.
    combo.tapsOn = {id::ROCKET_H, id::ROCKET_V};
    combo.makes = id::CONVERTER_ROCKET;
    return script;
}

// An empty result has two meanings: with `why` untouched the skeleton has no board tutorial, and
// with `why` filled in the recorded one is wrong. Callers must look at `why` to tell them apart.
std::optional<Script> boardTutorialScript(const nlohmann::json& skeleton, int level, std::string& why) {
    const auto it = skeleton.find("boardTutorial");
    if (it == skeleton.end()) return std::nullopt;
    const auto& entry = *it;
    Script script;
    script.level = level;
    script.name = std::to_string(entry.value("id", 0));
    const std::string steps = entry.value("steps", "");
    const auto& table = boardTutorialSteps();
    const auto part = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == level; });
    // The id is tied to the level as 100000 + level * 10, so level 4 must carry 100040.
    if (part == table.end() || part->second != steps || entry.value("id", 0) != 100000 + level * 10) {
        why = "level " + std::to_string(level) + ": the board tutorial " + script.name + " \"" + steps +
              "\" is not the table's entry for the level";
        return std::nullopt;
    }
    const auto cells = entry.value("cells", nlohmann::json::array());
    // Only M steps become taps; "MAAMMM" needs four cells. A tutorial such as "A" needs none and
    // gives a script without steps.
    const auto tapSteps = static_cast<size_t>(std::count(steps.begin(), steps.end(), 'M'));
    if (!cells.is_array() || cells.size() != tapSteps) {
        why = script.name + ": " + std::to_string(tapSteps) + " M steps but " + std::to_string(cells.size()) + " cells";
        return std::nullopt;
    }
    int n = 0;
    for (const auto& c : cells) {
        ScriptStep step;
        // A cell [x, y], or {"tap": [x, y], "group": [[x, y], ...]} when the step shows a whole group.
        const auto& at = c.is_object() ? c.at("tap") : c;
        step.tap = {at.at(0).get<int>(), at.at(1).get<int>()};
        // Just the tapped cell is listed, so checkStep's test of several cells under one hole does
        // not run here; a recorded group is checked through exactGroup.
        step.cells = {step.tap};
        if (c.is_object() && c.contains("group"))
            for (const auto& g : c.at("group")) step.exactGroup.emplace_back(g.at(0).get<int>(), g.at(1).get<int>());
        step.label = script.name + " M step " + std::to_string(++n);
        script.steps.push_back(step);
    }
    return script;
}

// --- Replaying a script ------------------------------------------------------------------

namespace {

std::string cellText(Cell c) { return "(" + std::to_string(c.first) + ", " + std::to_string(c.second) + ")"; }

/// What a tap sees: every layer of every cell, with hp, and the moves.
std::vector<int> snapshot(const Board& b) {
    // A flat list lets two boards be compared with a plain ==. The order of cells and layers is
    // fixed, and the moves come last.
    std::vector<int> out;
    for (int cell = 0; cell < b.cols() * b.rows(); ++cell)
        for (Layer layer : {Layer::Floor, Layer::Blocker, Layer::Piece, Layer::Cover}) {
            out.push_back(b.elementAt(cell, layer));
            out.push_back(b.hpAt(cell, layer));
        }
    out.push_back(b.movesLeft());
    return out;
}

// Turns the board's flat indices back into (column, row): on a board 9 wide, index 40 is (4, 4). A
// set makes comparisons independent of the order in which the group was found.
std::set<Cell> groupOf(const Board& b, Cell c) {
    std::vector<int16_t> cells;
    b.groupAt(b.cellAt(c.first, c.second), cells);
    std::set<Cell> out;
    for (int16_t at : cells) out.emplace(at % b.cols(), at / b.cols());
    return out;
}

// A piece hides a blocker on the same cell; floors and covers are not looked at.
int occupantAt(const Board& b, Cell c) {
    const int cell = b.cellAt(c.first, c.second);
    const int piece = b.elementAt(cell, Layer::Piece);
    return piece ? piece : b.elementAt(cell, Layer::Blocker);
}

bool isConverter(int element) { return element >= id::CONVERTER_RED && element < id::CONVERTER_RED + COLOUR_COUNT; }

/// What a tap makes, and the spawns of each column.
class Watch final : public EventSink {
public:
    // The spawn counts belong to the caller and add up over the steps of a replay, while `made`
    // starts empty with each new Watch. The column count is needed to turn a cell index into its
    // column.
    explicit Watch(std::vector<int>& spawns, int cols) : m_spawns(spawns), m_cols(cols) {}
    void onEvent(const Event& e) override {
        if (e.kind == EventKind::Create) made.push_back(e.element);
        if (e.kind == EventKind::Spawn && e.cell >= 0) ++m_spawns[static_cast<size_t>(e.cell % m_cols)];
    }
    std::vector<int> made;

private:
    std::vector<int>& m_spawns;
    int m_cols;
};

// Checks the state before the tap, makes the tap on the given board, then checks what it left. The
// order matters because apply changes the board for the steps that follow. Nothing is returned
// when the step holds.
std::optional<std::string> checkStep(Board& b, const ScriptStep& step, std::vector<int>& spawns) {
    auto on = [&](Cell c) { return c.first >= 0 && c.second >= 0 && c.first < b.cols() && c.second < b.rows(); };
    // Comes first because the later checks turn the tap into a cell index.
    if (!on(step.tap)) return step.label + ": the cell " + cellText(step.tap) + " is off the board";
    if (b.status() != Status::Playing) return step.label + ": the level is no longer being played";
    if (step.cells.size() > 1 && !step.booster) {
        const auto group = groupOf(b, step.cells.front());
        for (Cell c : step.cells)
            if (!on(c) || !group.count(c))
                return step.label + ": the hole touches " + cellText(c) + ", which is not in the group of " +
                       cellText(step.cells.front());
    }
    if (!step.exactGroup.empty()) {
        // The sets must be equal, so one extra cell of the same group fails just as a missing one
        // does.
        const auto group = groupOf(b, step.tap);
        const std::set<Cell> want(step.exactGroup.begin(), step.exactGroup.end());
        if (group != want)
            return step.label + ": the group at " + cellText(step.tap) + " has " + std::to_string(group.size()) +
                   " cells, not the " + std::to_string(want.size()) + " it shows";
    }
    if (step.groupRow >= 0)
        for (Cell c : groupOf(b, step.tap))
            if (c.second != step.groupRow)
                return step.label + ": the group at " + cellText(step.tap) + " leaves row " + std::to_string(step.groupRow);
    if (!step.tapsOn.empty() &&
        std::find(step.tapsOn.begin(), step.tapsOn.end(), occupantAt(b, step.tap)) == step.tapsOn.end())
        return step.label + ": " + cellText(step.tap) + " holds " + std::to_string(occupantAt(b, step.tap));
    NullSink none;
    if (step.booster) {
        b.armBooster(Board::BOOSTER_SINGLE, none);
        if (b.armedBooster() != Board::BOOSTER_SINGLE) return step.label + ": the single booster does not arm";
        // Every cell under the hole takes the booster.
        for (Cell c : step.cells) {
            // A booster hole may reach past the board's edge, so cells that are off it are
            // skipped, not reported.
            if (!on(c)) continue;
            // Each cell is tried on its own copy of the armed board, so one try cannot affect the
            // next and the real booster is left for the tap below. The copies report to a
            // NullSink, which keeps their refills out of the spawn counts.
            Board trial = b;
            if (!trial.apply({static_cast<int16_t>(trial.cellAt(c.first, c.second))}, none))
                return step.label + ": the single booster does not apply at " + cellText(c);
        }
    }
    Watch watch(spawns, b.cols());
    if (!b.apply({static_cast<int16_t>(b.cellAt(step.tap.first, step.tap.second))}, watch))
        return step.label + ": " + cellText(step.tap) + " is no legal tap";
    if (step.leaves) {
        // Read after apply has returned, so the element has to be on the tapped cell once the move
        // is over.
        const int left = occupantAt(b, step.tap);
        if (step.leaves == id::CONVERTER ? !isConverter(left) : left != step.leaves)
            return step.label + ": the tap leaves " + std::to_string(left) + ", not " + std::to_string(step.leaves);
    }
    if (step.makes && std::find(watch.made.begin(), watch.made.end(), step.makes) == watch.made.end())
        return step.label + ": the tap makes no " + std::to_string(step.makes);
    return std::nullopt;
}

}  // namespace

// Replays without checking anything: a tap the board refuses is passed over, and a level that
// fails to load gives an empty list. The counts are useful only for a script that checkScript also
// accepts.
std::vector<int> scriptQueueUse(const std::string& recordJson, const TargetTable& targets, const Script& script,
                                int seeds) {
    std::vector<int> most;
    for (int seed = 1; seed <= seeds; ++seed) {
        LoadResult loaded = Board::load(recordJson, targets, static_cast<uint64_t>(seed));
        if (!loaded.ok()) return {};
        Board& b = *loaded.board;
        std::vector<int> spawns(static_cast<size_t>(b.cols()), 0);
        NullSink none;
        // Started with a NullSink, so anything that spawns before the first tap is not counted.
        b.startGame(none);
        for (const ScriptStep& step : script.steps) {
            if (step.booster) b.armBooster(Board::BOOSTER_SINGLE, none);
            Watch watch(spawns, b.cols());
            b.apply({static_cast<int16_t>(b.cellAt(step.tap.first, step.tap.second))}, watch);
        }
        most.resize(spawns.size(), 0);
        // Takes the largest count over the seeds, not the sum: 3, 5 and 4 refills in a column give
        // 5.
        for (size_t x = 0; x < spawns.size(); ++x) most[x] = std::max(most[x], spawns[x]);
    }
    return most;
}

std::optional<std::string> checkScript(const std::string& recordJson, const TargetTable& targets, const Script& script,
                                       int seeds) {
    // The fill queue's length of each column: every refill of the script comes from it.
    std::vector<size_t> queued;
    // Parsing is told not to throw. Text that is no JSON object leaves `queued` empty, and then
    // any refill counts as more than its queue holds.
    if (const auto record = nlohmann::json::parse(recordJson, nullptr, false); record.is_object())
        if (const auto q = record.find("fillQueue"); q != record.end() && q->is_array())
            for (const auto& column : *q) queued.push_back(column.is_array() ? column.size() : 0);
    std::vector<std::vector<int>> seen;  // seed 1's board before each step
    for (int seed = 1; seed <= seeds; ++seed) {
        LoadResult loaded = Board::load(recordJson, targets, static_cast<uint64_t>(seed));
        if (!loaded.ok()) return script.name + ": the level does not load: " + loaded.errors.front().text();
        Board& b = *loaded.board;
        NullSink none;
        b.startGame(none);
        std::vector<int> spawns(static_cast<size_t>(b.cols()), 0);
        for (size_t i = 0; i < script.steps.size(); ++i) {
            const auto before = snapshot(b);
            // Seed 1 is the reference for the others. It has to get through every step before seed
            // 2 starts, so `seen` then has an entry for each step.
            if (seed == 1) {
                seen.push_back(before);
            } else if (seen[i] != before) {
                return script.steps[i].label + ": the board depends on the seed (seed " + std::to_string(seed) +
                       "): a refill the fill queues do not cover";
            }
            for (const auto& [at, cells] : script.groupsBefore)
                if (at == i) {
                    const auto group = groupOf(b, cells.front());
                    if (group != std::set<Cell>(cells.begin(), cells.end()))
                        return script.steps[i].label + ": the group at " + cellText(cells.front()) + " has " +
                               std::to_string(group.size()) + " cells before the step, not " + std::to_string(cells.size());
                }
            if (auto fault = checkStep(b, script.steps[i], spawns)) return *fault;
        }
        // A tutorial teaches and leaves the level to be played.
        if (b.status() != Status::Playing) return script.name + ": the level ends during the tutorial (seed " + std::to_string(seed) + ")";
        // Also covers the refills of the last tap, after which no snapshot is compared. A column
        // without a queue may take none.
        for (size_t x = 0; x < spawns.size(); ++x)
            if (spawns[x] > 0 && (x >= queued.size() || static_cast<size_t>(spawns[x]) > queued[x]))
                return script.name + ": column " + std::to_string(x) + " takes " + std::to_string(spawns[x]) +
                       " refills (seed " + std::to_string(seed) + "), more than its fill queue holds";
        for (const auto& [cell, element] : script.elementsAfter)
            if (occupantAt(b, cell) != element)
                return script.name + ": " + cellText(cell) + " holds " + std::to_string(occupantAt(b, cell)) +
                       " after the last step, not " + std::to_string(element);
    }
    return std::nullopt;
}

}  // namespace levelgen
