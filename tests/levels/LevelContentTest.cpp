// The shipped level set, read as the game reads it (the level locator, the level
// record, the board model): every level loads and keeps the content rules, the
// set's tables agree with the files, the tutorials' taps are legal on the boards
// they point at, each family comes in at a tutorial level, and the greedy bot
// wins every level within its band.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/battlescene/BoardInput.h"
#include "app/config/PropResUtils.h"
#include "app/data/MapFactory.h"
#include "app/guide/GuideData.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/engine/Input.h"
#include "tools/levelgen/Families.h"
#include "tools/levelgen/LevelRules.h"
#include "velk/GameBoard.h"

namespace {

using app::LevelData;
using app::MapFactory;
using nlohmann::json;
namespace m3 = velk::match3;

// Reads in binary, so comparisons with literal text see the exact bytes. A file that cannot be
// opened gives an empty string rather than an error, so a wrong path shows up later as a failed
// comparison or parse.
std::string sourceText(const std::string& relative) {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Exceptions are turned off: text that is not JSON comes back as a discarded value, and the
// failure surfaces in the checks that use it.
json sourceJson(const std::string& relative) { return json::parse(sourceText(relative), nullptr, false); }

// One level held in three forms side by side: the record the locator gives, the raw file for
// fields checked directly, and the text the board loads from. The folder is not always the mode's
// name: the levels of mode "normal" stand under "common".
struct Shipped {
    std::string folder;  // "common", "dig", "tower", "album"
    int level = 0;
    LevelData record;
    json file;          // the decoded file
    std::string input;  // the board's input
    // Gives for example "common:12". readReport builds its keys in the same form, so this text is
    // also the lookup key into the report.
    [[nodiscard]] std::string id() const { return folder + ":" + std::to_string(level); }
};

class LevelContentTest : public testing_support::AppTest {
protected:
    // The map factory is one shared instance, so its mode is set again before each test; AppTest's
    // own setup runs first.
    void SetUp() override {
        AppTest::SetUp();
        maps().init();
    }
    static MapFactory& maps() { return *MapFactory::getInstance(); }
    static const m3::TargetTable& targets() { return MapFactory::targetTable(); }

    /// Every level of the set, each read by the locator in its own mode.
    std::vector<Shipped> shipped() {
        std::vector<Shipped> out;
        const std::pair<const char*, const char*> modes[] = {{"normal", "common"}, {"dig", "dig"}, {"tower", "tower"}, {"album", "album"}};
        for (const auto& [mode, folder] : modes) {
            // The mode has to be set before the count, the record and the file name are asked for,
            // since all three calls below answer for the current mode.
            maps().init(std::nullopt, mode);
            // Album levels are the photos' (the album shares the tower's level count).
            const int count = std::string(mode) == "album" ? static_cast<int>(sourceJson("res/json/album.json").size())
                                                           : maps().getMaxLevel();
            // Levels count from 1 and are appended in rising order within a folder. The family
            // test relies on that order to find the first level of a family.
            for (int level = 1; level <= count; ++level) {
                Shipped s;
                s.folder = folder;
                s.level = level;
                auto record = maps().getLevelData(level);
                EXPECT_TRUE(record) << s.id() << " gives no record";
                // A level without a record is reported and left out, so the others are still read.
                // The list is then shorter than the total the first test asserts.
                if (!record) continue;
                s.record = *record;
                s.file = sourceJson("res/" + maps().getLevelFile(level));
                s.input = app::boardInputJson(s.record, {.level = level});
                out.push_back(std::move(s));
            }
        }
        // Goes back to the default mode, because tests ask the factory for common levels after
        // calling this.
        maps().init();
        return out;
    }

    /// The level's board for a seed, as the node builds it; its load errors when it does not load.
    static m3::LoadResult board(const Shipped& s, uint64_t seed) { return m3::Board::load(s.input, targets(), seed); }
    // Gives the first error's text, or an empty string when there is none, so it can be streamed
    // into a message in either case.
    static std::string why(const m3::LoadResult& r) { return r.errors.empty() ? "" : r.errors.front().text(); }
};

// --- Every level loads and keeps the rules -------------------------------------------------

bool hasOwnPicture(int targetId) {
    // The eggs of the last two kinds may show the plain egg; every other target its own picture.
    const app::PropRes* entry = app::PropResUtils::entry(targetId);
    // An id without a table entry gives a null pointer, hence the test of the entry before its
    // picture. 10202 and 10203 pass with or without a picture.
    return (entry && entry->img) || targetId == 10202 || targetId == 10203;
}

TEST_F(LevelContentTest, EveryLevelLoadsThroughTheLocatorAndKeepsTheRules) {
    EXPECT_EQ(maps().getEditorName(), "Default");
    const auto levels = shipped();
    // Common, dig, tower and album levels in that order, 373 in all. Adding or removing a level
    // means changing this sum and the counts in the tables test.
    ASSERT_EQ(levels.size(), 346u + 1 + 15 + 11);
    for (const Shipped& s : levels) {
        SCOPED_TRACE(s.id());
        const LevelData& r = s.record;
        const bool dig = s.folder == "dig";
        EXPECT_EQ(r.isDigBoard(), dig);
        if (dig) {
            EXPECT_EQ(r.col(), levelgen::DIG_COLS);
            EXPECT_EQ(r.row(), levelgen::DIG_ROWS);
            EXPECT_TRUE(s.file.contains("digModel"));
            // Fatal, because the next line reads the first target. A dig has exactly one, and
            // pigsOf later takes its value as the play's result.
            ASSERT_EQ(r.targets().size(), 1u);
            EXPECT_EQ(r.targets()[0].id, levelgen::PIG);
        } else {
            EXPECT_GE(r.row(), 1);
            EXPECT_LE(r.row(), levelgen::MAX_NORMAL_ROWS);
            EXPECT_LE(r.col(), levelgen::MAX_NORMAL_COLS);
        }
        EXPECT_GE(r.step(), levelgen::MIN_MOVES) << "every level has more than 5 moves";
        EXPECT_TRUE(r.difficulty() == 1 || r.difficulty() == 2);
        EXPECT_TRUE(s.file.contains("banBoom"));
        // A missing field becomes an empty array, so it fails the size check below instead of
        // throwing. That check is fatal because three entries are then read by index.
        const json scores = s.file.value("scores", json::array());
        ASSERT_EQ(scores.size(), 3u);
        EXPECT_GT(scores[0].get<int>(), 0);
        // The three scores must rise strictly, so two equal ones fail.
        EXPECT_LT(scores[0].get<int>(), scores[1].get<int>());
        EXPECT_LT(scores[1].get<int>(), scores[2].get<int>());

        // One to four targets, each with a picture of its own once the target table is applied.
        const auto goals = r.targets();
        EXPECT_GE(goals.size(), 1u);
        EXPECT_LE(goals.size(), static_cast<size_t>(levelgen::MAX_TARGETS));
        for (const auto& goal : goals) {
            EXPECT_TRUE(hasOwnPicture(goal.id)) << "target " << goal.id << " shows no picture of its own";
            EXPECT_GT(goal.count, 0) << "target " << goal.id;
        }
        // Cell texts are "<code>:<more>".
        for (const auto& layer : s.file.at("data"))
            for (const auto& row : layer)
                for (const auto& cell : row)
                    EXPECT_NE(cell.get<std::string>().find(':'), std::string::npos) << cell;

        // The board holds a legal move at its start, without a shuffle, and something counts
        // toward each target.
        m3::LoadResult loaded = board(s, 1);
        // Fatal, since the board pointer is dereferenced on the next line.
        ASSERT_TRUE(loaded.ok()) << why(loaded);
        m3::Board& b = *loaded.board;
        m3::NullSink none;
        // The game has to be started before moves are listed, as the rule is about the board the
        // player first sees. What goes to the sink is not looked at here.
        b.startGame(none);
        std::vector<m3::Move> moves;
        b.legalMoves(moves);
        EXPECT_FALSE(moves.empty()) << "no legal move at the start";
        // A board that had to shuffle to get a move would pass the check above, so the count of
        // shuffles is checked as well.
        EXPECT_EQ(b.shuffles(), 0);
        for (const auto& t : b.targets()) EXPECT_GT(b.countOf(t.id), 0) << "nothing on the board counts toward " << t.id;
    }
}

// --- The set's tables --------------------------------------------------------------------

TEST_F(LevelContentTest, TheSetsTablesAgreeWithItsFiles) {
    // Compared as bytes: a line break at the end of the file would fail this.
    EXPECT_EQ(sourceText("res/nameMap.csv"), "begin,Default,");
    // Compared as parsed values, so spacing and the order of keys in the file do not matter, while
    // a changed count does.
    EXPECT_EQ(sourceJson("res/Default/map.json"),
              json::parse(R"([{"userName": "Default", "maps_num": {"common": 346, "dig": 1}, "5": 15}])"));
    // Album mode is left out, since the count it reports is the tower's and not the number of
    // photos.
    for (const auto& [mode, count] : {std::pair{"normal", 346}, {"dig", 1}, {"tower", 15}}) {
        maps().init(std::nullopt, mode);
        EXPECT_EQ(maps().getMaxLevel(), count) << mode;
    }
    // The loop ended in tower mode. The difficulty calls and the album's level lookups below are
    // about the normal levels.
    maps().init();

    // json/difficulty.json: each normal level, as text, to its file's difficulty; hard levels
    // from level 20 on, about one in nine, never two in a row.
    const json difficulty = sourceJson("res/json/difficulty.json");
    // The table is read twice, through the factory and straight from the file, so a level dropped
    // on the way into the game would show as a differing count.
    EXPECT_EQ(maps().getAllDifficulty().size(), 346u);
    ASSERT_EQ(difficulty.size(), 346u);
    // Starting from 1 lets level 1 go through the "two in a row" check as if an ordinary level
    // came before it.
    int hard = 0, previous = 1;
    for (int level = 1; level <= 346; ++level) {
        const std::string key = std::to_string(level);
        ASSERT_TRUE(difficulty.contains(key)) << key;
        const int d = difficulty[key].get<int>();
        // The table's number must match what the factory says of the same level; a level retuned
        // without its table entry fails here.
        EXPECT_EQ(d, static_cast<int>(maps().isDifficulty(level))) << "level " << level;
        if (d == 2) {
            ++hard;
            EXPECT_GE(level, 20) << "a hard level before level 20";
            EXPECT_NE(previous, 2) << "two hard levels in a row at " << level;
        }
        previous = d;
    }
    // 327 is the number of levels from 20 to 346, the ones allowed to be hard. With the bounds
    // below, 30 to 43 hard levels pass: 29 / 327 is under 1 / 11, and 44 / 327 is over 1 / 7.5.
    const double share = hard / 327.0;
    EXPECT_GT(share, 1 / 11.0);
    EXPECT_LT(share, 1 / 7.5);

    // json/album.json: photos 900001-900011, photo i's pieces at 30 + 10 (i - 1) + 0, 3, 6, 9,
    // on levels that exist, none in two photos.
    const json album = sourceJson("res/json/album.json");
    ASSERT_EQ(album.size(), 11u);
    std::set<int> seen;
    for (int i = 1; i <= 11; ++i) {
        const std::string key = std::to_string(900000 + i);
        ASSERT_TRUE(album.contains(key)) << key;
        const auto pieces = album[key].at("piece").get<std::vector<int>>();
        // Photo 1 starts at level 30 and has 30, 33, 36 and 39; photo 11 starts at 130 and has
        // 130, 133, 136 and 139.
        const int first = 30 + 10 * (i - 1);
        EXPECT_EQ(pieces, (std::vector<int>{first, first + 3, first + 6, first + 9})) << key;
        for (int level : pieces) {
            // The insert reports false for a level already in the set, which is how a level shared
            // by two photos is caught.
            EXPECT_TRUE(seen.insert(level).second) << "level " << level << " stands in two photos";
            EXPECT_TRUE(maps().getLevelData(level)) << "photo " << key << " names level " << level;
        }
    }
}

// --- The tutorials' taps -----------------------------------------------------------------

TEST_F(LevelContentTest, TheTutorialsTapsAreLegalOnTheBoardsTheyPointAt) {
    // Keyed by level number because the scripts name levels, not positions in the list. A level
    // that did not load is absent, and at() then throws and fails the test.
    std::map<int, Shipped> normal;
    for (Shipped& s : shipped())
        if (s.folder == "common") normal.emplace(s.level, std::move(s));

    // The garden engine's taps, level 2's with the item tip's fixed cells.
    for (const levelgen::Script& script : levelgen::gardenScripts()) {
        const levelgen::Script run = script.level == 2 ? levelgen::levelTwoScript() : script;
        // The result is empty when the script holds on all the seeds tried; otherwise it carries
        // the text of the fault.
        const auto fault = levelgen::checkScript(normal.at(run.level).input, targets(), run, levelgen::CHECK_SEEDS);
        EXPECT_FALSE(fault) << *fault;
    }
    // The board tutorials' M steps, at the cells their skeletons record for the tutorial table.
    for (const auto& [level, steps] : levelgen::boardTutorialSteps()) {
        const json skeleton = sourceJson("tools/levelgen/handmade/level-" + std::to_string(level) + ".json");
        std::string why;
        // An empty result with an empty reason means that the skeleton records no tutorial cells,
        // so the message below tells the two cases apart.
        const auto script = levelgen::boardTutorialScript(skeleton, level, why);
        ASSERT_TRUE(script) << "level " << level << ": " << (why.empty() ? "no board tutorial cells" : why);
        // The steps are a text with one letter per step: two letters M in it call for a script of
        // two taps.
        EXPECT_EQ(script->steps.size(), static_cast<size_t>(std::count(steps.begin(), steps.end(), 'M'))) << level;
        const auto fault = levelgen::checkScript(normal.at(level).input, targets(), *script, levelgen::CHECK_SEEDS);
        EXPECT_FALSE(fault) << *fault;
    }
}

// Rebuilds a script from the guide table, compares its taps with the skeleton's, and then runs it
// on the level's board. This ties together two places that record the same cells, so moving a
// tutorial tap means editing both.
TEST_F(LevelContentTest, TheTutorialTablesCellsAreTheSkeletonsTapsAndTheirHolesTakeTheGroupTapped) {
    std::map<int, Shipped> normal;
    for (Shipped& s : shipped())
        if (s.folder == "common") normal.emplace(s.level, std::move(s));
    const app::GuideData table(false);
    for (const auto& [level, steps] : levelgen::boardTutorialSteps()) {
        if (level == 2) continue;  // the item tip's cells are the level-two script's
        SCOPED_TRACE(level);
        const auto entry = table.getGuideDataById(app::GuideData::getId(level));
        ASSERT_NE(entry, nullptr);
        std::string why;
        const auto skeleton = levelgen::boardTutorialScript(
            sourceJson("tools/levelgen/handmade/level-" + std::to_string(level) + ".json"), level, why);
        ASSERT_TRUE(skeleton) << why;
        levelgen::Script script;
        script.level = level;
        script.name = std::to_string(app::GuideData::getId(level));
        for (const app::GuideStep& step : entry->action) {
            // Steps that end in some other way than a tap on the board have no counterpart in the
            // skeleton's script and are skipped.
            if (step.disappearType != app::GuideStep::End::TapModel) continue;
            ASSERT_TRUE(step.handPos);
            levelgen::ScriptStep tap;
            tap.tap = {static_cast<int>(step.handPos->cell.x), static_cast<int>(step.handPos->cell.y)};
            // The hand's cell goes in first; the loop below leaves it out so that it is not listed
            // twice. Assist holes are left out as well.
            tap.cells = {tap.tap};
            // Every hole that takes the tap must clear the same group as the hand's.
            for (const auto& hole : step.posVec)
                if (!step.isAssist(hole) && hole != step.handPos->cell)
                    tap.cells.emplace_back(static_cast<int>(hole.x), static_cast<int>(hole.y));
            // The label is made before the step is added, hence the plus one: the first tap is
            // called step 1.
            tap.label = script.name + " M step " + std::to_string(script.steps.size() + 1);
            script.steps.push_back(tap);
        }
        // Fatal, as the loop below indexes both lists by the same position.
        ASSERT_EQ(script.steps.size(), skeleton->steps.size());
        for (size_t i = 0; i < script.steps.size(); ++i) EXPECT_EQ(script.steps[i].tap, skeleton->steps[i].tap) << i;
        // The script checked here also carries the extra holes, which the skeleton comparison
        // above does not cover.
        const auto fault = levelgen::checkScript(normal.at(level).input, targets(), script, levelgen::CHECK_SEEDS);
        EXPECT_FALSE(fault) << *fault;
    }
}

TEST_F(LevelContentTest, LevelTwosRocketIsHeldUnderTheGardenOverlayAndNamesTheCellItFellInto) {
    maps().init();
    const auto record = maps().getLevelData(2);
    ASSERT_TRUE(record);
    auto board = velk::GameBoard::create();
    ASSERT_TRUE(board->initWithJsonData(app::boardInputJson(*record, {.level = 2, .nativeGuide = true, .guideItems = {19000}})));
    scene->addChild(board, 1);
    std::vector<std::string> heard;
    // Registered before the game starts, so an event sent too early is recorded and fails the
    // empty check further down.
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "GUIDE_ACTION", [&](engine::EventCustom* e) { heard.push_back(e->getData()); });
    auto idle = [&] {
        // Advances in steps of 1 ms until playback is done, for at most 30 seconds of game time.
        // The step after the loop runs even if the board was idle from the start, so each call
        // moves time on a little.
        for (int i = 0; i < 30000 && !board->isPlaybackIdle(); ++i) step(0.001f);
        step(0.001f);
    };
    board->startGame();
    // The opening playback has to finish before the overlay goes up and the taps begin.
    idle();
    board->setGuideLayerTouched(true);  // the garden engine's overlay
    // The taps depend on their order, since each changes the board the next one lands on; hence
    // the wait for idle after each tap.
    for (const auto& [x, y] : {std::pair{2, 2}, {2, 4}, {6, 1}, {6, 2}, {5, 6}, {5, 7}}) {
        EXPECT_TRUE(testing_support::tapPoint(board->getCellWorldCentre(x, y))) << x << ", " << y;
        idle();
    }
    EXPECT_TRUE(heard.empty()) << "the item tip waits for the overlay";
    board->setGuideLayerTouched(false);
    idle();
    // The event text is column, row and item id. Comparing the whole list also catches a second
    // event.
    EXPECT_EQ(heard, std::vector<std::string>{"5,7,19000"});
}

// --- Families ----------------------------------------------------------------------------

/// The families a level file holds, by its cells, walls and element fields.
std::set<std::string> familiesOf(const json& file) {
    std::set<std::string> out;
    // Takes the number before the colon. Cells hold it without the 10000 offset, so "12:..." is
    // looked up as 10012, while a full id is used as it stands.
    auto element = [&](const std::string& text, bool fullId) {
        const size_t colon = text.find(':');
        if (colon == 0 || text.empty()) return;
        const int n = std::atoi(text.substr(0, colon).c_str());
        const std::string family = levelgen::familyOfElement(fullId ? n : n + 10000);
        // An element that belongs to no family gives an empty name, which must not be counted as
        // one.
        if (!family.empty()) out.insert(family);
    };
    for (const auto& layer : file.at("data"))
        for (const auto& row : layer)
            for (const auto& cell : row) element(cell.get<std::string>(), false);
    for (const auto& column : file.value("fillQueue", json::array()))
        for (const auto& cell : column) element(cell.get<std::string>(), false);
    // A bird entry starts with a bare full id, so a colon is added to give it the form the helper
    // splits.
    for (const auto& bird : file.value("birdsPer", json::array())) element(bird.at(0).get<std::string>() + ":", true);
    for (const auto& wall : file.value("wall", json::array())) out.insert(levelgen::familyOfElement(wall.at(2).get<int>()));
    // These elements are known by a field of the file and not by a cell. Two of the fields,
    // "transfer" and "portal", lead to the same family.
    const std::pair<const char*, const char*> fields[] = {{"beltData", "belt"},     {"transfer", "teleporter"}, {"portal", "teleporter"},
                                                          {"windMill", "windmill"}, {"ladder", "ladderPig"},    {"absorb", "magnet"}};
    for (const auto& [field, family] : fields)
        if (file.contains(field)) out.insert(family);
    return out;
}

TEST_F(LevelContentTest, EachFamilyComesInAtATutorialLevelAndRecurs) {
    // familiesOf returns a set, so a level is listed once per family however many cells hold it;
    // the length of a list is therefore a number of levels.
    std::map<std::string, std::vector<int>> levelsOf;
    for (const Shipped& s : shipped())
        if (s.folder == "common")
            for (const auto& family : familiesOf(s.file)) levelsOf[family].push_back(s.level);
    for (const std::string& family : levelgen::familyNames()) {
        SCOPED_TRACE(family);
        const auto it = levelsOf.find(family);
        ASSERT_NE(it, levelsOf.end()) << "no level brings it in";
        const auto& levels = it->second;
        // The lists are in rising order, so the front is the level where the family first appears.
        EXPECT_TRUE(levelgen::isTutorialLevel(levels.front())) << "first at level " << levels.front() << ", which has no tutorial";
        EXPECT_GE(levels.size(), 2u) << "it never recurs after level " << levels.front();
    }
}

// --- Winnable, within the bands ------------------------------------------------------------

struct ReportLine {
    int step = 0;
    // A whole percentage, divided by 100 before it is compared with a band.
    int winRate = 0;
    int winningSeed = 0;
};

// Keys rows by the first two columns, as in "common:12", and takes the moves, the win rate and the
// winning seed from columns 2, 5 and 7, counted from 0. A missing file gives an empty map, which
// the bot test reports as a missing row.
std::map<std::string, ReportLine> readReport() {
    std::map<std::string, ReportLine> out;
    std::istringstream in(sourceText("tools/levelgen/report.csv"));
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        // Column 7 is read below, so shorter rows, blank lines among them, are skipped.
        if (cells.size() < 8) continue;
        out[cells[0] + ":" + cells[1]] = {std::stoi(cells[2]), std::stoi(cells[5]), std::stoi(cells[7])};
    }
    return out;
}

/// Pigs the play collected, for a dig.
int pigsOf(const m3::Board& b) { return b.dig() && !b.targets().empty() ? b.targets()[0].value : 0; }

// Checks each level twice: one play with the seed the report names, then a fresh sample over the
// check seeds. The report is tied to the shipped files, so a level changed without a new report
// tends to fail here.
TEST_F(LevelContentTest, TheGreedyBotWinsEveryLevelWithinItsBand) {
    const auto started = std::chrono::steady_clock::now();
    const auto report = readReport();
    const auto levels = shipped();
    int plays = 0;
    std::vector<std::pair<int, double>> rates;
    for (const Shipped& s : levels) {
        SCOPED_TRACE(s.id());
        const auto row = report.find(s.id());
        ASSERT_NE(row, report.end()) << "report.csv has no row for it";
        // The report's rate and seed were found with a certain number of moves; with another
        // number they would say nothing about the level.
        EXPECT_EQ(row->second.step, s.record.step()) << "the file's moves are not the tuned ones";
        const bool dig = s.folder == "dig";
        // The report's winning seed wins (the dig: ends with pigs).
        m3::LoadResult loaded = board(s, static_cast<uint64_t>(row->second.winningSeed));
        ASSERT_TRUE(loaded.ok()) << why(loaded);
        m3::Board& winning = *loaded.board;
        const m3::PlayResult won = levelgen::playGreedy(winning);
        ++plays;
        if (dig) {
            EXPECT_GT(pigsOf(winning), 0);
            EXPECT_EQ(winning.status(), m3::Status::Ended);
        } else {
            EXPECT_EQ(won.outcome, m3::Outcome::Won) << "seed " << row->second.winningSeed;
        }
        // Seeds 1-8 keep the level's band, widened for the small sample.
        int wins = 0;
        for (int seed = 1; seed <= levelgen::CHECK_SEEDS; ++seed) {
            m3::LoadResult play = board(s, static_cast<uint64_t>(seed));
            ASSERT_TRUE(play.ok()) << why(play);
            m3::Board& b = *play.board;
            const m3::PlayResult result = levelgen::playGreedy(b);
            ++plays;
            if (dig) {
                EXPECT_GT(pigsOf(b), 0) << "seed " << seed << " collects no pig";
            } else {
                // Adds 1 for a win and 0 otherwise. Digs are judged by their pigs instead and have
                // no band.
                wins += result.outcome == m3::Outcome::Won;
            }
        }
        if (!dig) {
            const levelgen::Band band = levelgen::bandOf(s.folder, s.level, static_cast<int>(s.record.difficulty()));
            // With 8 seeds one win moves the rate by 0.125, so 6 wins give 0.75. That coarse step
            // is why the band is widened for this check.
            const double rate = static_cast<double>(wins) / levelgen::CHECK_SEEDS;
            EXPECT_TRUE(band.widened(levelgen::CHECK_WIDENING).holds(rate))
                << wins << " of " << levelgen::CHECK_SEEDS << " won, band " << band.text();
            // The report's own rate is held to the band as it is, without widening.
            EXPECT_TRUE(band.holds(row->second.winRate / 100.0)) << "report.csv: " << row->second.winRate << " %";
        }
        // The curve is drawn over the common levels alone, in level order, and from the report's
        // rates instead of the small sample.
        if (s.folder == "common") rates.emplace_back(s.level, row->second.winRate / 100.0);
    }
    const auto curve = levelgen::curveOf(rates);
    EXPECT_FALSE(curve.fault) << *curve.fault;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Nine plays per level, one with the report's seed and eight with the check seeds, make 3357
    // plays for the 373 levels.
    std::printf("LevelContentTest: %zu levels, %d plays of the greedy bot in %.1f s\n", levels.size(), plays, seconds);
}

}  // namespace
