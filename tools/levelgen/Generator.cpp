/*
 * Turns level plans into finished level files by drawing layouts, rejecting those that fail, and
 * tuning the number of moves by having a bot play them. For each planned level, generate runs
 * generateOne on a thread pool; it seeds the draws from mode, level and attempt, builds a Design
 * from the plan or a skeleton, and checks the tutorial scripts on it. Then tune measures what each
 * seed needs, picks the step, replays the level at that step and lets finish write the scores, the
 * report row and the file text. Any fault drops the layout and the next attempt starts over with a
 * new seed; the last fault goes into the error if none passes. setFiles and reportText make the
 * shared files and the CSV from the plan and the results.
 */
#include "tools/levelgen/Generator.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "tools/levelgen/Design.h"
#include "tools/levelgen/Families.h"

namespace levelgen {

using namespace velk::match3;
using json = nlohmann::ordered_json;

namespace {

constexpr int LONG_STEP = 150;  // moves of the long plays that measure what each seed needs
constexpr int COLOUR_WEIGHT = 10;  // birdsPer weight of each colour; spawned kinds weigh a few of these
// A letter's position is its colour offset, so "B" is colour 2. Reordering the letters would
// recolour every skeleton that uses them.
constexpr const char* COLOUR_LETTERS = "RYBWKPG";

// Any name not listed gives 0, "common" among them. The numbers go into the seeds, so changing one
// changes every layout of that mode.
int modeIndex(const std::string& mode) {
    if (mode == "dig") return 1;
    if (mode == "tower") return 2;
    if (mode == "album") return 3;
    return 0;
}

// Mode, level and attempt sit in separate bit ranges, so two plans or attempts do not share a seed
// while level and attempt stay below 2^24. Dig level 3, attempt 2 gives (1 << 48) ^ (3 << 24) ^ 2.
// The seed depends on nothing else, so a layout does not change with the thread that draws it.
uint64_t seedOf(const LevelPlan& p, int attempt) {
    return (static_cast<uint64_t>(modeIndex(p.mode)) << 48) ^ (static_cast<uint64_t>(p.level) << 24) ^
           static_cast<uint64_t>(attempt);
}

// The design comes in by value, so the caller's own step stays as it was while a trial text is
// made.
std::string withStep(Design d, int step) {
    d.step = step;
    return d.text();
}

// --- Shapes ---------------------------------------------------------------------------

void carve(Design& d, const std::string& shape) {
    // Each hole is cut together with its mirror image across the vertical axis, so the shapes
    // below name only the left half. Cells off the board are ignored, which lets small boards take
    // any shape.
    auto hole = [&](int x, int y) {
        if (!d.on(x, y)) return;
        d.hole[static_cast<size_t>(d.cell(x, y))] = true;
        d.hole[static_cast<size_t>(d.cell(d.cols - 1 - x, y))] = true;
    };
    const int c = d.cols, r = d.rows;
    if (shape == "corners") {
        hole(0, 0);
        hole(0, r - 1);
    } else if (shape == "diamond") {
        // Takes the cells with i + j < 2, three in each corner: (0,0), (0,1) and (1,0) at the top
        // left.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j + i < 2; ++j) {
                hole(i, j);
                hole(i, r - 1 - j);
            }
    } else if (shape == "notch") {
        // With 8 columns this cuts x = 3 and its mirror 4. With 9 it cuts 3 and 5, and the next
        // line adds the middle column 4.
        hole(c / 2 - 1, 0);
        if (c % 2) hole(c / 2, 0);
        hole(0, r / 2);
    } else if (shape == "pillars") {
        for (int y = r / 2 - 1; y <= r / 2; ++y) hole(2, y);
    } else if (shape == "cup") {
        // A board of 9 rows loses the top three cells of both outer columns, then the top cell of
        // the columns next to them.
        for (int y = 0; y < r / 3; ++y) hole(0, y);
        hole(1, 0);
    } else if (shape == "waist") {
        hole(0, r / 2);
        hole(0, r / 2 - 1);
        hole(1, r / 2);
    }
}

// --- Counting what a design holds --------------------------------------------------------

int elementOf(const std::string& text) {
    // A cell text starts with the element id less 10000: "140:" is element 10140. A text without a
    // colon is read whole, since substr takes npos as "to the end". Empty text, a leading colon or
    // something that is not a number gives 0, which held skips.
    const size_t colon = text.find(':');
    if (text.empty() || colon == 0) return 0;
    try {
        return std::stoi(text.substr(0, colon)) + 10000;
    } catch (const std::exception&) {
        return 0;
    }
}

// Splits the comma-separated names in counts; a kind with no such list counts only itself.
std::vector<const Kind*> countedKinds(const Kind& k) {
    std::vector<const Kind*> out;
    std::string names = k.counts;
    if (names.empty()) return {&k};
    std::stringstream in(names);
    for (std::string name; std::getline(in, name, ',');) out.push_back(kindNamed(name));
    return out;
}

/// How many elements of a target's kinds the design holds, per element id.
std::map<int, int> held(const Design& d, const Kind& target) {
    std::map<int, int> out;
    const auto counted = countedKinds(target);
    // A coloured kind covers seven ids in a row from its red id, so the match is a range; other
    // kinds must match exactly.
    auto holds = [&](int element) {
        for (const Kind* k : counted)
            if (k->coloured ? element >= k->id && element < k->id + 7 : element == k->id) return true;
        return false;
    };
    for (size_t i = 0; i < d.occupant.size(); ++i) {
        if (d.hole[i]) continue;
        // Each layer is looked at on its own, so one cell can add up to three elements to the
        // count.
        for (const std::string* text : {&d.floor[i], &d.occupant[i], &d.cover[i]}) {
            int element = elementOf(*text);
            // The colour stands after the colon rather than in the id: "360:3" reads as 10360 and
            // becomes 10363, which fits the range test of a coloured kind.
            if (element == 10360) element += text->size() > 4 ? std::atoi(text->c_str() + 4) : 0;  // an ice pig's colour
            if (element && holds(element)) ++out[element];
        }
    }
    return out;
}

/// The file's targets from the plan's: the counts a kind's target takes from the board.
bool makeTargets(Design& d, const std::vector<TargetPlan>& targets, int colours, Rng& rng, std::string& why) {
    d.targets.clear();
    std::vector<int> usedColours;
    for (const TargetPlan& t : targets) {
        const auto& names = colourNames();
        const auto colour = std::find(names.begin(), names.end(), t.name);
        if (t.name == "piece" || colour != names.end()) {
            // For "piece" the search found nothing, so this value is past the end and is replaced
            // by a draw before it is used.
            int c = static_cast<int>(colour - names.begin());
            if (t.name == "piece") {
                // Draws again until the colour is not yet a target. The size test ends the loop
                // once as many colours are used as the level has, when no free one may be left.
                // Named colours are recorded too, so a later "piece" avoids them.
                do c = static_cast<int>(rng.below(static_cast<uint32_t>(colours)));
                while (std::find(usedColours.begin(), usedColours.end(), c) != usedColours.end() &&
                       usedColours.size() < static_cast<size_t>(colours));
            }
            usedColours.push_back(c);
            // The comma operator stores the reason and then returns false; the same form is used
            // for the other failures in this code.
            if (t.count <= 0) return why = "a colour target without a count", false;
            d.targets.emplace_back(10010 + c, t.count);
            continue;
        }
        const Kind& k = *kindNamed(t.name);
        const auto counts = held(d, k);
        int total = 0;
        for (const auto& [element, n] : counts) total += n;
        // A kind that is not on the board yet may still be a target if the plan gives a count, as
        // for one that arrives later.
        if (total == 0 && t.count <= 0) return why = "no " + t.name + " on the board for its target", false;
        if (k.coloured) {
            // One target per colour held (coconuts of every colour are summed into one by the game).
            for (const auto& [element, n] : counts) d.targets.emplace_back(k.target + (element - k.id), n);
        } else {
            // A count in the plan wins over the number on the board; without one, everything held
            // has to be collected.
            d.targets.emplace_back(k.target, t.count > 0 ? t.count : total);
        }
    }
    return true;
}

// --- Building a design --------------------------------------------------------------------

void fillPieces(Design& d, Rng& rng, int colours) {
    // Runs after all kinds are placed, because it fills whatever is still empty. Holes keep their
    // empty text.
    for (size_t i = 0; i < d.occupant.size(); ++i)
        if (!d.hole[i] && d.occupant[i].empty())
            d.occupant[i] = pieceText(static_cast<int>(rng.below(static_cast<uint32_t>(colours))));
}

void setBirds(Design& d, int colours, const std::vector<std::pair<std::string, int>>& spawn) {
    d.birdsPer.clear();
    // With five colours the pieces weigh 50 together, so a spawned kind of weight 3 has 3 of a
    // total of 53.
    for (int c = 0; c < colours; ++c) d.birdsPer.emplace_back(10010 + c, COLOUR_WEIGHT);
    for (const auto& [name, weight] : spawn) d.birdsPer.emplace_back(kindNamed(name)->id, weight);
}

// Builds a design from the plan alone. The order matters: the shape is cut before kinds look for
// free cells, pieces fill what is left, and targets are counted last, when the board is complete.
bool planned(const LevelPlan& p, Rng& rng, Design& d, std::string& why) {
    d.dig = p.mode == "dig";
    // A dig's data is the rows in view; the rest is buried.
    d.resize(p.cols, d.dig ? std::min(p.rows, MAX_NORMAL_ROWS) : p.rows);
    // Keeps the full height, which the board's own size no longer shows once a dig is cut down to
    // the rows in view.
    d.digRows = p.rows;
    carve(d, p.shape);
    // Kinds go down in the table's order: mechanisms shape the board, then blockers, floors,
    // covers and falling pieces.
    for (const Kind& k : kinds()) {
        // Takes the first entry of that name, so the order of the plan's list has no influence on
        // the order of placing.
        const auto it = std::find_if(p.place.begin(), p.place.end(), [&](const auto& e) { return e.first == k.name; });
        if (it == p.place.end()) continue;
        std::vector<int> placed;
        if (!placeKind(d, rng, k, it->second, p.colours, placed)) return why = "no room for " + it->first, false;
    }
    fillPieces(d, rng, p.colours);
    setBirds(d, p.colours, p.spawn);
    for (const auto& [name, count] : p.digModel) d.digModel.emplace_back(kindNamed(name)->id, count);
    if (!makeTargets(d, p.targets, p.colours, rng, why)) return false;
    // A dig counts its pigs up: the target's count is the whole dig's.
    for (auto& [id, count] : d.targets)
        for (const auto& [element, n] : d.digModel)
            if (element == id) count = n;
    return true;
}

// --- Skeletons ------------------------------------------------------------------------------

std::vector<std::string> tokens(const std::string& row) {
    std::vector<std::string> out;
    std::stringstream in(row);
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

int letterColour(const std::string& token) {
    if (token.size() != 1) return -1;
    // strchr also finds the string's terminating zero, so the second test turns that match into
    // "no colour".
    const char* at = std::strchr(COLOUR_LETTERS, token[0]);
    return at && *at ? static_cast<int>(at - COLOUR_LETTERS) : -1;
}

/// A token as a cell text: a colour letter, "?" (the generator's colour), "." (a hole, as ""),
/// "_" (a cell its element takes), or a cell text as written.
std::string tokenText(const std::string& token, Rng& rng, int colours, const std::set<int>& avoid) {
    // Only "?" uses a random draw; fixed letters and written texts leave the stream untouched.
    if (const int c = letterColour(token); c >= 0) return pieceText(c);
    if (token == "?") {
        std::vector<int> choice;
        for (int c = 0; c < colours; ++c)
            if (!avoid.count(c)) choice.push_back(c);
        // When the neighbours rule out every colour, all of them are allowed again, so the draw
        // below never has an empty list. With 4 colours and 0 and 2 avoided, the choice is between
        // 1 and 3.
        if (choice.empty())
            for (int c = 0; c < colours; ++c) choice.push_back(c);
        return pieceText(choice[rng.below(static_cast<uint32_t>(choice.size()))]);
    }
    if (token == "_") return "140:";
    if (token == ".") return "";
    return token;
}

// Builds a design from a handmade drawing instead of the plan's placements. Size comes from the
// grid, while colours, banBoom and targets fall back on the plan when the skeleton leaves them
// out.
bool skeletonDesign(const LevelPlan& p, const json& sk, Rng& rng, Design& d, std::string& why) {
    std::vector<std::vector<std::string>> grid;
    for (const auto& row : sk.at("grid")) grid.push_back(tokens(row.get<std::string>()));
    const int rows = static_cast<int>(grid.size()), cols = rows ? static_cast<int>(grid[0].size()) : 0;
    // The column count is taken from the first row and later lookups index every row by it, so
    // unequal rows must be refused here.
    for (const auto& row : grid)
        if (static_cast<int>(row.size()) != cols) return why = "the skeleton's rows differ in length", false;
    d.resize(cols, rows);
    const int colours = sk.value("colours", p.colours);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            const std::string& t = grid[static_cast<size_t>(y)][static_cast<size_t>(x)];
            const size_t i = static_cast<size_t>(d.cell(x, y));
            if (t == ".") {
                d.hole[i] = true;
                continue;
            }
            // A free cell keeps clear of the fixed colours beside it, so that fixed groups stay as drawn.
            std::set<int> avoid;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (d.on(x + dx, y + dy))
                    if (const int c = letterColour(grid[static_cast<size_t>(y + dy)][static_cast<size_t>(x + dx)]); c >= 0)
                        avoid.insert(c);
            d.occupant[i] = tokenText(t, rng, colours, avoid);
        }
    for (const char* layer : {"covers", "floors"}) {
        if (!sk.contains(layer)) continue;
        auto& cells = std::string(layer) == "covers" ? d.cover : d.floor;
        int y = 0;
        for (const auto& row : sk[layer]) {
            const auto t = tokens(row.get<std::string>());
            // A row with fewer tokens leaves its remaining cells bare, and tokens beyond the last
            // column are dropped.
            for (int x = 0; x < cols && x < static_cast<int>(t.size()); ++x)
                if (t[static_cast<size_t>(x)] != ".") cells[static_cast<size_t>(d.cell(x, y))] = t[static_cast<size_t>(x)];
            ++y;
        }
    }
    // Fill queues: the skeleton's entries, then free ones the scripts may draw on.
    const int extra = sk.value("queueExtra", 0);
    const auto queue = sk.value("queue", json::array());
    for (int x = 0; x < cols; ++x) {
        std::vector<std::string> entries;
        if (static_cast<size_t>(x) < queue.size())
            for (const auto& t : tokens(queue[static_cast<size_t>(x)].get<std::string>())) entries.push_back(t);
        // The free entries must come after the skeleton's own: generateOne later finds how many
        // are its own by subtracting queueExtra from the queue's length.
        for (int i = 0; i < extra; ++i) entries.emplace_back("?");
        for (const auto& t : entries) d.fillQueue[static_cast<size_t>(x)].push_back(tokenText(t, rng, colours, {}));
    }
    if (const auto fields = sk.find("fields"); fields != sk.end() && fields->is_object())
        for (const auto& [key, value] : fields->items()) d.fields[key] = value;
    d.banBoom = sk.value("banBoom", p.banBoom);
    setBirds(d, colours, p.spawn);
    std::vector<TargetPlan> targets;
    // A target without a number gets -1, which tells makeTargets to count what the board holds.
    for (const auto& t : sk.value("targets", json::array())) targets.push_back({t.at(0).get<std::string>(), t.size() > 1 ? t.at(1).get<int>() : -1});
    return makeTargets(d, targets.empty() ? p.targets : targets, colours, rng, why);
}

/// The tutorials' scripts of a level: the garden engine's taps and the board tutorial's cells.
std::vector<Script> scriptsOf(int level, const json* skeleton, std::string& why) {
    std::vector<Script> out;
    if (level == 2) {
        out.push_back(levelTwoScript());
    } else {
        for (const Script& s : gardenScripts())
            if (s.level == level) out.push_back(s);
    }
    const auto& table = boardTutorialSteps();
    const bool listed = std::any_of(table.begin(), table.end(), [&](const auto& e) { return e.first == level; });
    if (listed && (!skeleton || !skeleton->contains("boardTutorial")))
        why = "level " + std::to_string(level) + " has a board tutorial, but its skeleton records no cells for it";
    if (skeleton)
        if (auto board = boardTutorialScript(*skeleton, level, why)) out.push_back(*board);
    return out;
}

// --- Tuning the moves ------------------------------------------------------------------------

/// What one seed needs: the fewest moves with which the bot's play wins (INT_MAX: it does not),
/// and in a dig the moves it takes to collect its first pig.
struct Need {
    int toWin = INT_MAX;
    int toFirstPig = INT_MAX;
};

// Plays one seed with far more moves than a level would have and notes how many it used, so a
// single play answers for every smaller step. The text must already have passed startFault,
// because the loaded board is used without a check.
Need measure(const std::string& longText, const TargetTable& targets, int seed) {
    Need need;
    LoadResult loaded = Board::load(longText, targets, static_cast<uint64_t>(seed));
    Board& b = *loaded.board;
    NullSink none;
    GreedyPolicy greedy;
    b.startGame(none);
    const int start = b.movesLeft();
    std::vector<Move> moves;
    int needed = 0;
    for (int made = 0; made < LONG_STEP && b.status() == Status::Playing; ++made) {
        b.legalMoves(moves);
        // A play that gets stuck ends here with toWin still INT_MAX, so it counts as lost at every
        // step.
        if (moves.empty()) break;
        const int before = b.movesLeft();
        b.apply(moves[greedy.choose(b, moves)], none);
        if (b.status() == Status::Won) {
            // The win bonus spends what is left: the winning move used one.
            need.toWin = std::max(needed, start - before + 1);
            break;
        }
        const int used = start - b.movesLeft();
        // Keeps the highest need so far, so if the move counter ever goes up again, the earlier
        // low point still has to be survived.
        needed = std::max(needed, used + 1);  // a move made with 0 left after it ends the level
        // Set once, at the first move after which the dig's first target has a value above 0.
        if (b.dig() && need.toFirstPig == INT_MAX && !b.targets().empty() && b.targets()[0].value > 0)
            need.toFirstPig = used;
    }
    return need;
}

struct Plays {
    std::vector<PlayResult> results;  // seeds 1-50
    std::vector<int> pigs;            // the dig level
    // Counts wins among the first seeds only; index s holds seed s + 1.
    int wins(int seeds) const {
        int n = 0;
        for (int s = 0; s < seeds; ++s) n += results[static_cast<size_t>(s)].outcome == Outcome::Won;
        return n;
    }
};

Plays playAll(const std::string& text, const TargetTable& targets) {
    Plays plays;
    for (int seed = 1; seed <= TUNING_SEEDS; ++seed) {
        LoadResult loaded = Board::load(text, targets, static_cast<uint64_t>(seed));
        plays.results.push_back(playGreedy(*loaded.board));
        // Pushes 0 for levels that are not digs, so that results and pigs keep the same index for
        // the same seed.
        plays.pigs.push_back(loaded.board->dig() && !loaded.board->targets().empty() ? loaded.board->targets()[0].value : 0);
    }
    return plays;
}

// The share of the first seeds that win within the step. Needs of 18, 22, 25 and INT_MAX give 2 of
// 4, or 0.5, at step 22.
double rateOf(const std::vector<Need>& needs, int step, int seeds) {
    int n = 0;
    for (int s = 0; s < seeds; ++s) n += needs[static_cast<size_t>(s)].toWin <= step;
    return static_cast<double>(n) / seeds;
}

/// The step the plan's band and aim ask for, from the seeds' needs; 0 when none fits.
int chooseStep(const LevelPlan& p, const std::vector<Need>& needs, int minStep) {
    // The check seeds are the first of the tuning seeds, and so few plays give a coarse rate;
    // hence the wider band.
    const Band check = p.band.widened(CHECK_WIDENING);
    int best = 0;
    double bestGap = 1e9;
    for (int s = std::max(minStep, p.minStep); s <= p.maxStep; ++s) {
        const double rate = rateOf(needs, s, TUNING_SEEDS);
        if (!p.band.holds(rate) || !check.holds(rateOf(needs, s, CHECK_SEEDS))) continue;
        // Distance from the aim in percentage points: with an aim of 60, a rate of 0.56 is 4 away
        // and 0.62 is 2 away.
        const double gap = std::fabs(rate * 100.0 - p.aim);
        // Steps rise through the loop and a tie does not replace the best, so the fewest moves win
        // among equals.
        if (gap < bestGap - 1e-9) {
            bestGap = gap;
            best = s;
        }
    }
    if (!best) return 0;
    // Spare moves, as long as the rate keeps to its band.
    for (int k = 0; k < p.spare && best < p.maxStep; ++k) {
        const int s = best + 1;
        if (!p.band.holds(rateOf(needs, s, TUNING_SEEDS)) || !check.holds(rateOf(needs, s, CHECK_SEEDS))) break;
        best = s;
    }
    return best;
}

// For an even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3. An empty list
// gives 0.
int median(std::vector<int> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Rounds to the nearest multiple, halves upwards, but never below one unit: 750 becomes 800 and 20
// becomes 100 with a unit of 100.
int roundTo(int value, int unit) { return std::max(unit, (value + unit / 2) / unit * unit); }

/// Fills the report row and the star scores from the plays at the chosen step.
void finish(LevelResult& r, Design& d, const Plays& plays) {
    ReportRow& row = r.row;
    row.step = d.step;
    row.winRate = static_cast<double>(plays.wins(TUNING_SEEDS)) / TUNING_SEEDS;
    row.checkRate = static_cast<double>(plays.wins(CHECK_SEEDS)) / CHECK_SEEDS;
    std::vector<int> left, scores;
    int shuffles = 0;
    for (size_t s = 0; s < plays.results.size(); ++s) {
        const PlayResult& play = plays.results[s];
        // In a dig a play succeeds by collecting at least one pig, whatever its outcome; this also
        // decides the winning seed.
        const bool good = d.dig ? plays.pigs[s] > 0 : play.outcome == Outcome::Won;
        if (good && !row.winningSeed) row.winningSeed = static_cast<int>(s) + 1;
        // Lost plays enter as 0 moves left, so the median covers all plays and not just the won
        // ones.
        left.push_back(play.outcome == Outcome::Won ? play.movesLeft : 0);
        if (good) scores.push_back(d.dig ? plays.pigs[s] : play.score);
        shuffles += play.shuffles;
        row.longestChain = std::max(row.longestChain, play.comboMax);
    }
    row.medianMovesLeft = median(left);
    row.shuffles = static_cast<double>(shuffles) / static_cast<double>(plays.results.size());
    if (d.dig) {
        int pigs = 0;
        for (int n : plays.pigs) pigs += n;
        row.pigs = static_cast<double>(pigs) / static_cast<double>(plays.pigs.size());
        // Replaces the rates set above, which count won plays, with the share of plays that
        // collected a pig.
        row.winRate = static_cast<double>(std::count_if(plays.pigs.begin(), plays.pigs.end(), [](int n) { return n > 0; })) /
                      static_cast<double>(plays.pigs.size());
        row.checkRate = static_cast<double>(std::count_if(plays.pigs.begin(), plays.pigs.begin() + CHECK_SEEDS,
                                                          [](int n) { return n > 0; })) / CHECK_SEEDS;
    }
    // Three rising star scores around what a winning play scores.
    const int m = d.dig ? 1000 : median(scores);
    // A median of 1234 gives 600, 900 and 1200.
    d.scores = {roundTo(m / 2, 100), roundTo(m * 3 / 4, 100), roundTo(m, 100)};
    // Small medians can round to the same score. A median of 130 gives 100 three times, which this
    // turns into 100, 200 and 300.
    for (size_t i = 1; i < d.scores.size(); ++i) d.scores[i] = std::max(d.scores[i], d.scores[i - 1] + 100);
    // Must come last, so that the text contains the scores just set.
    r.file = d.text();
}

/// Checks what every level must hold at its start: it loads, has a legal move, no shuffle.
std::optional<std::string> startFault(const std::string& text, const TargetTable& targets) {
    LoadResult loaded = Board::load(text, targets, 1);
    if (!loaded.ok()) return "it does not load: " + loaded.errors.front().text();
    Board& b = *loaded.board;
    NullSink none;
    b.startGame(none);
    std::vector<Move> moves;
    b.legalMoves(moves);
    // A shuffle at the start means the drawn board had to be rearranged, so the layout is refused
    // even if it has moves now.
    if (moves.empty() || b.shuffles() > 0) return std::string("no legal move at the start");
    if (b.targets().empty() || b.targets().size() > static_cast<size_t>(MAX_TARGETS)) return std::string("1 to 4 targets");
    return std::nullopt;
}

/// One attempt's design, tuned; an empty error when it passed.
std::string tune(LevelResult& r, Design& d, const LevelPlan& p, const TargetTable& targets, int minStep) {
    const std::string longText = withStep(d, LONG_STEP);
    if (auto fault = startFault(longText, targets)) return *fault;
    std::vector<Need> needs;
    for (int seed = 1; seed <= TUNING_SEEDS; ++seed) needs.push_back(measure(longText, targets, seed));
    if (d.dig) {
        // Every play collects a pig; the moves give the dig room beyond the slowest first pig.
        int slowest = 0;
        for (const Need& n : needs) slowest = std::max(slowest, n.toFirstPig);
        // One seed without a pig is enough to make the maximum INT_MAX. This return also keeps
        // slowest + p.spare below from overflowing.
        if (slowest == INT_MAX) return "a play collects no pig";
        // For a dig, aim is a number of moves, not a percentage. With a slowest first pig at 14,
        // spare 5, aim 25 and lower minimums the step is 25, or 22 if maxStep is 22.
        d.step = std::min(p.maxStep, std::max({minStep, p.minStep, slowest + p.spare, p.aim}));
        // Possible only because maxStep capped the step above.
        if (d.step < slowest) return "the slowest first pig needs more than " + std::to_string(p.maxStep) + " moves";
    } else {
        d.step = chooseStep(p, needs, minStep);
        if (!d.step) {
            int hits = 0;
            for (const Need& n : needs) hits += n.toWin != INT_MAX;
            return "no step puts the win rate in " + p.band.text() + " (" + std::to_string(hits) + " of 50 plays win at all)";
        }
    }
    // The plays at the step chosen, for the report; they must agree with the measure.
    Plays plays = playAll(d.text(), targets);
    if (d.dig) {
        for (int n : plays.pigs)
            if (n == 0) return "a play at the chosen step collects no pig";
    } else {
        const double rate = static_cast<double>(plays.wins(TUNING_SEEDS)) / TUNING_SEEDS;
        const double check = static_cast<double>(plays.wins(CHECK_SEEDS)) / CHECK_SEEDS;
        if (!p.band.holds(rate) || !p.band.widened(CHECK_WIDENING).holds(check))
            return "the plays at step " + std::to_string(d.step) + " leave the band";
        if (plays.wins(TUNING_SEEDS) == 0) return "no play wins";
    }
    finish(r, d, plays);
    return "";
}

LevelResult generateOne(const LevelPlan& p, const GeneratorSettings& settings) {
    LevelResult r;
    r.plan = p;
    r.row.mode = p.mode;
    r.row.level = p.level;
    r.row.difficulty = p.difficulty;
    r.row.band = p.band;
    std::optional<json> skeleton;
    if (!p.skeleton.empty()) {
        std::ifstream in(settings.handmade / p.skeleton);
        if (!in) {
            r.error = "no skeleton " + p.skeleton;
            return r;
        }
        try {
            skeleton = json::parse(in);
        } catch (const json::exception& e) {
            r.error = p.skeleton + ": " + e.what();
            return r;
        }
    }
    std::string why;
    // Scripts belong to the common mode, so the same level number in another mode gets none.
    const auto scripts = p.mode == "common" ? scriptsOf(p.level, skeleton ? &*skeleton : nullptr, why) : std::vector<Script>{};
    if (!why.empty()) {
        r.error = why;
        return r;
    }
    size_t taps = 0;
    for (const Script& s : scripts) taps = std::max(taps, s.steps.size());
    // The longest script sets the floor: nine taps need a step of at least 11, which leaves two
    // moves after the tutorial.
    const int minStep = std::max(MIN_MOVES, static_cast<int>(taps) + 2);
    const int attempts = skeleton ? settings.skeletonAttempts : settings.attempts;
    std::string lastFault;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // A new stream and an empty design for each attempt, so nothing carries over from a
        // rejected layout.
        Rng rng(seedOf(p, attempt));
        Design d;
        d.difficulty = p.difficulty;
        d.banBoom = p.banBoom;
        why.clear();
        if (!(skeleton ? skeletonDesign(p, *skeleton, rng, d, why) : planned(p, rng, d, why))) {
            lastFault = why;
            continue;
        }
        std::optional<std::string> fault;
        // Scripts run with the long step here because the real one is not known yet. The
        // assignment inside the condition leaves fault empty when all of them pass.
        for (const Script& s : scripts)
            if ((fault = checkScript(withStep(d, LONG_STEP), settings.targets, s, CHECK_SEEDS))) break;
        if (fault) {
            lastFault = *fault;
            continue;
        }
        if (!scripts.empty()) {
            // Keep the queues' entries the scripts draw on, and the skeleton's own.
            std::vector<int> use(static_cast<size_t>(d.cols), 0);
            for (const Script& s : scripts) {
                const auto u = scriptQueueUse(withStep(d, LONG_STEP), settings.targets, s, CHECK_SEEDS);
                // Takes the maximum and not the sum, as each script is tried on its own copy of
                // the board.
                for (size_t x = 0; x < use.size(); ++x) use[x] = std::max(use[x], u[x]);
            }
            const int extra = skeleton->value("queueExtra", 0);
            for (size_t x = 0; x < use.size(); ++x) {
                auto& q = d.fillQueue[x];
                const size_t own = q.size() - static_cast<size_t>(std::min<int>(extra, static_cast<int>(q.size())));
                // With 2 own entries and 6 extra, a use of 5 keeps 5 and a use of 1 keeps the 2
                // own. The outer min stops resize from adding empty entries.
                q.resize(std::min(q.size(), std::max(own, static_cast<size_t>(use[x]))));
            }
            // A shorter queue can change what drops in after the scripted moves, so the scripts
            // must pass again before tuning.
            for (const Script& s : scripts)
                if ((fault = checkScript(withStep(d, LONG_STEP), settings.targets, s, CHECK_SEEDS))) break;
            if (fault) {
                lastFault = "after the queues were trimmed: " + *fault;
                continue;
            }
        }
        const std::string tuneFault = tune(r, d, p, settings.targets, minStep);
        if (!tuneFault.empty()) {
            lastFault = tuneFault;
            continue;
        }
        // The last check runs on the final text, where the tuned step is in force.
        for (const Script& s : scripts)
            if ((fault = checkScript(r.file, settings.targets, s, CHECK_SEEDS))) break;
        if (fault) {
            lastFault = "at the tuned step: " + *fault;
            continue;
        }
        r.row.attempt = attempt;
        return r;
    }
    r.error = "no layout passed in " + std::to_string(attempts) + " attempts; the last: " + lastFault;
    // tune may have filled the file before a script failed at the tuned step, so a failed level
    // must not keep that text.
    r.file.clear();
    return r;
}

std::string percent(double rate) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(0);
    out << rate * 100.0;
    return out.str();
}

}  // namespace

std::string levelPath(const std::string& mode, int level) {
    return "Default/" + mode + "/map-" + std::to_string(level) + ".json";
}

std::optional<TargetTable> readTargetTable(const std::string& text) {
    // Parsing without exceptions gives a discarded value for bad input, which is not an object and
    // so returns nullopt.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    TargetTable table;
    for (const auto& [key, value] : j.items()) {
        // One bad key or value rejects the whole table; no partial table is returned.
        if (!value.is_number_integer()) return std::nullopt;
        try {
            table[std::stoi(key)] = value.get<int>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return table;
}

// An empty list of ids selects every level. Results come back in the plan's order, whichever
// thread finishes first.
std::vector<LevelResult> generate(const Plan& plan, const GeneratorSettings& settings, const std::vector<std::string>& which) {
    std::vector<const LevelPlan*> jobs;
    for (const LevelPlan& p : plan.levels)
        if (which.empty() || std::find(which.begin(), which.end(), p.id()) != which.end()) jobs.push_back(&p);
    // Sized before the threads start: each job writes only its own slot, so the vector never moves
    // and needs no lock.
    std::vector<LevelResult> results(jobs.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to one thread; a thread stops when its index is
        // past the last job.
        for (size_t i; (i = next++) < jobs.size();) results[i] = generateOne(*jobs[i], settings);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: a setting of 4 starts three more, and 0 or
    // 1 starts none.
    for (int t = 1; t < std::max(1, settings.threads); ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    return results;
}

std::vector<std::pair<std::string, std::string>> setFiles(const Plan& plan) {
    int common = 0, dig = 0, tower = 0;
    json difficulty = json::object();
    for (const LevelPlan& p : plan.levels) {
        if (p.mode == "common") {
            common = std::max(common, p.level);
        } else if (p.mode == "dig") {
            dig = std::max(dig, p.level);
        } else if (p.mode == "tower") {
            tower = std::max(tower, p.level);
        }
    }
    // Walks the level numbers upwards because the JSON object keeps insertion order, so the file
    // is sorted even if the plan is not. Numbers without a plan are left out.
    for (int level = 1; level <= common; ++level)
        for (const LevelPlan& p : plan.levels)
            if (p.mode == "common" && p.level == level) difficulty[std::to_string(level)] = p.difficulty;
    json map = json::array({{{"userName", "Default"}, {"maps_num", {{"common", common}, {"dig", dig}}}, {"5", tower}}});
    json album = json::object();
    // Album keys count up from 900001 in the plan's order, so inserting an entry in the middle
    // shifts the keys after it.
    for (size_t i = 0; i < plan.album.size(); ++i) album[std::to_string(900001 + i)] = {{"piece", plan.album[i]}};
    return {{"nameMap.csv", "begin,Default,"},
            {"Default/map.json", map.dump(2) + "\n"},
            {"json/difficulty.json", difficulty.dump(2) + "\n"},
            {"json/album.json", album.dump(2) + "\n"}};
}

std::string reportText(const std::vector<LevelResult>& results) {
    std::vector<std::pair<int, double>> rates;
    for (const LevelResult& r : results)
        if (r.row.mode == "common") rates.emplace_back(r.row.level, r.row.winRate);
    const Curve curve = curveOf(rates);
    std::ostringstream out;
    out << "mode,level,step,difficulty,band,win_rate,win_rate_8,winning_seed,median_moves_left,shuffles,"
           "longest_chain,rolling_mean_15,pigs\n";
    // Index into the rolling means, moved on by common rows only. Both loops go through the
    // results in the same order, which keeps each mean beside its level.
    size_t k = 0;
    for (const LevelResult& r : results) {
        const ReportRow& row = r.row;
        std::ostringstream shuffles, pigs;
        shuffles.setf(std::ios::fixed);
        shuffles.precision(2);
        shuffles << row.shuffles;
        pigs.setf(std::ios::fixed);
        pigs.precision(1);
        pigs << row.pigs;
        out << row.mode << ',' << row.level << ',' << row.step << ',' << row.difficulty << ',' << row.band.text() << ','
            << percent(row.winRate) << ',' << percent(row.checkRate) << ',' << row.winningSeed << ','
            << row.medianMovesLeft << ',' << shuffles.str() << ',' << row.longestChain << ',';
        if (row.mode == "common" && k < curve.rolling.size()) {
            out << static_cast<int>(std::lround(curve.rolling[k++]));
        }
        // The comma is written even when the mean or the pigs are blank, so every row keeps the
        // header's columns.
        out << ',' << (row.mode == "dig" ? pigs.str() : "") << '\n';
    }
    return out.str();
}

}  // namespace levelgen
