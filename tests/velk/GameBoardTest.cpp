// The board node: its events against the model's, at the model's times; the start
// sequence and its waits; taps, touches and the geometry; boosters; tutorials and the
// idle hint; seeds and records that do not load.
#include "velk/GameBoard.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/engine/Input.h"
#include "tests/support/velk/VelkTest.h"
#include "engine/nodes/Sprite.h"
#include "velk/BoardArt.h"
#include "velk/GameConfig.h"
#include "velk/match3/Bot.h"
#include "velk/RandomUtils.h"

namespace {

using testing_support::tapPoint;
using velk::GameBoard;
using velk::match3::Board;
using velk::match3::EventKind;
using velk::match3::RecordingSink;

// Grids as text: colours "R Y B W K P G", "r"/"v" rockets, "m" a bomb, "." a hole.
std::string record(const std::vector<std::string>& grid, const nlohmann::json& extra = nlohmann::json::object()) {
    // A letter's place in this string is its code: R is 0 and gives "10:", W is 3 and gives "13:".
    // The tests name colours by ids such as 10010 and 10013, so the order must not change.
    static const std::string colours = "RYBWKPG";
    nlohmann::json layer = nlohmann::json::array();
    for (const auto& line : grid) {
        nlohmann::json row = nlohmann::json::array();
        for (char c : line) {
            if (const auto at = colours.find(c); at != std::string::npos) row.push_back(std::to_string(10 + at) + ":");
            else if (c == 'r') row.push_back("9000:");
            else if (c == 'v') row.push_back("9010:");
            else if (c == 'm') row.push_back("9020:");
            else row.push_back("0:");
        }
        layer.push_back(row);
    }
    // The grid must have at least one line, since front() on an empty vector is undefined. The
    // default of 20 moves is why so many tests expect 19 after one tap.
    nlohmann::json out = {{"row", grid.size()}, {"col", grid.front().size()}, {"step", 20}, {"data", {layer}}};
    // The extras come last so that they can replace the defaults: a dig record passes a "row"
    // larger than the number of lines in its grid.
    for (const auto& [key, value] : extra.items()) out[key] = value;
    return out.dump();
}

std::string fixture(const std::string& name) {
    // A file that cannot be opened gives an empty text and no error here; previewWith() then
    // throws when it parses it, and makeBoard() fails its load check.
    std::ifstream in(std::string(TEST_FIXTURES_DIR) + "/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The preview level: one group of five red on the bottom row, x 1 to 5; a tap on (3, 6) makes a rocket there.
std::string previewWith(const nlohmann::json& extra) {
    nlohmann::json level = nlohmann::json::parse(fixture("levels/preview.json"));
    // A key replaces the level's whole value and is not merged into it, so a new "targets" list
    // drops the targets of the file.
    for (const auto& [key, value] : extra.items()) level[key] = value;
    return level.dump();
}

// Every event the node sends, with the time of the director's clock it came at.
struct Recorder {
    struct Heard {
        std::string name;
        std::string payload;
        double at;
        // This is the form of the model's own contract texts, which lets the tests compare the two
        // lists directly. An event without payload is its bare name, with no space after it.
        [[nodiscard]] std::string text() const { return payload.empty() ? name : name + " " + payload; }
    };

    Recorder() {
        auto* director = engine::Director::getInstance();
        // These three names lie outside the range of model events added below, which relies on
        // EventKind running without gaps from UpdateScore to PropConsumeCancel.
        std::vector<std::string> names = {"ON_TOUCH", "TARGET_ANIM_PAUSE", "TARGET_ANIM_RESUME"};
        for (int k = static_cast<int>(EventKind::UpdateScore); k <= static_cast<int>(EventKind::PropConsumeCancel); ++k)
            names.emplace_back(velk::match3::eventName(static_cast<EventKind>(k)));
        // The dispatcher goes with the director and takes these along.
        for (const auto& name : names)
            director->getEventDispatcher()->addCustomEventListener(name, [this, name, director](engine::EventCustom* e) {
                heard.push_back({name, e->getData(), director->getTotalTime()});
                // The event is stored first, so a hook already finds it in the list. The hook gets
                // a reference into the vector and must not clear or extend it while it uses that
                // reference.
                if (onHeard) onHeard(heard.back());
            });
    }
    // With contractOnly the touch and target animation events are left out. The model's contract
    // list does not hold them, so a comparison with it would fail otherwise.
    [[nodiscard]] std::vector<std::string> texts(bool contractOnly = false) const {
        std::vector<std::string> out;
        for (const auto& h : heard)
            if (!contractOnly || (h.name != "ON_TOUCH" && h.name.rfind("TARGET_ANIM_", 0) != 0)) out.push_back(h.text());
        return out;
    }
    [[nodiscard]] int count(const std::string& name) const {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.name == name; }));
    }

    std::vector<Heard> heard;
    // The hook runs inside the dispatch, so it sees the scene as it stands at the very moment of
    // the event. It usually captures a test's locals and must not be called after they are gone.
    std::function<void(const Heard&)> onHeard;
};

class GameBoardTest : public testing_support::VelkTest {
protected:
    void SetUp() override {
        // The base goes first because the scene used below comes from it. The prop node carries
        // the name from GameBoard, and the booster's overlay turns up as its child.
        VelkTest::SetUp();
        props = engine::Node::create();
        props->setName(GameBoard::PROP_NODE);
        scene->addChild(props);
        recorder = std::make_unique<Recorder>();
    }

    std::shared_ptr<GameBoard> makeBoard(const std::string& text, bool start = true) {
        auto board = GameBoard::create();
        // EXPECT is used because gtest's ASSERT macros need a function returning void. After a
        // failed load the helper therefore carries on.
        EXPECT_TRUE(board->initWithJsonData(text));
        board->setPosition(300, 40);
        scene->addChild(board, 1);
        if (start) {
            board->startGame();
            runUntilIdle(*board);
        }
        // The events of the start are dropped, so a test hears just what its own actions cause.
        recorder->heard.clear();
        return board;
    }

    void runUntilIdle(const GameBoard& board) {
        // Steps of 1 ms keep the recorded times fine enough for the 1.5 ms tolerances below. The
        // limit of 30000 steps, 30 s of play, turns a playback that does not end into a failed
        // check instead of a hang.
        for (int i = 0; i < 30000 && !board.isPlaybackIdle(); ++i) step(0.001f);
        step(0.001f);  // the frame that finds the playback over
    }

    // True means that the touch was taken, not that a move followed: taps before play or during
    // playback give true as well.
    bool tapCell(const GameBoard& board, int x, int y) { return tapPoint(board.getCellWorldCentre(x, y)); }

    std::shared_ptr<engine::Node> props;
    std::unique_ptr<Recorder> recorder;
};

// --- Events and their timing ------------------------------------------------------------------

struct Step {
    enum Kind { Tap, ContinueFive, DigEnd } kind;
    int x = 0;
    int y = 0;
};

// The mustHear texts have to come in the given order, but other events may stand between them.
struct EventCase {
    const char* name;
    std::string record;
    std::vector<Step> steps;
    std::vector<std::string> mustHear;  // "NAME payload", or "NAME" for any payload
};

// The node is checked twice: against a copy of its own model, which covers each event and its
// time, and against literal texts, which would catch a change that model and node share.
TEST_F(GameBoardTest, EachContractEventGoesOutWithTheModelsTextAtTheModelsTime) {
    const std::vector<std::string> grid5 = {"RRBGK", "BGKPY", "GKPYB", "KPYBG", "PYBWW"};
    const std::vector<EventCase> cases = {
        {"a group of 2", record(grid5), {{Step::Tap, 0, 0}}, {"UPDATE_STEP 19", "UPDATE_SCORE 20"}},
        {"a group of 5", previewWith({}), {{Step::Tap, 3, 6}}, {"UPDATE_STEP 19", "GEN_MAGIC_ITEM 19000", "UPDATE_TARGET 10010,5,0,0,"}},
        {"a combination", record({"rmBGK", "BGKPY", "GKPYB", "KPYBG", "PYBWW"}), {{Step::Tap, 0, 0}}, {"UPDATE_STEP 19", "UPDATE_SCORE"}},
        {"the last target with moves left",
         record(grid5, {{"step", 3}, {"targets", {{10010, 2}}}}),
         {{Step::Tap, 0, 0}},
         {"WIN", "STEP_COLOR_KEEP 1", "SHOW_WIN_BOMB_GOLDICON_PANEL", "WIN_SKIP", "UPDATE_STEP 1",
          "UPDATE_WIN_BOMB_GOLDICON 1", "REFRESH_WIN_BOMB_GOLDICON_UI 1", "UPDATE_STEP 0", "STEP_COLOR_KEEP 0", "WIN_SLOGAN",
          "WIN_SHOW"}},
        {"0 moves, then five more",
         record(grid5, {{"step", 1}, {"targets", {{10010, 10}}}}),
         {{Step::Tap, 0, 0}, {Step::ContinueFive}},
         {"UPDATE_STEP 0", "STEP_EMPTY", "UPDATE_STEP 5"}},
        {"the dig end",
         record({"RRBGK", "BGKPY", "GKPYB", "KPYBG", "PYBWW", "RRBGK", "BGKPY", "GKPYB", "KPYBG", "PYBWW", "RRBGK"},
                {{"mapMode", 5}, {"row", 13}, {"digModel", {10050, 1}}}),
         {{Step::DigEnd}},
         {"WIN_SHOW {\"elements\":{\"10050\":0},\"score\":0}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = makeBoard(c.record);
        bool skipNoteFirst = false, winBgFirst = false;
        // The hook notes whether the node belonging to an event is already in the scene when the
        // event arrives, which could not be told afterwards.
        recorder->onHeard = [&](const Recorder::Heard& h) {
            if (h.name == "WIN_SKIP") skipNoteFirst = find(GameBoard::SKIP_NOTE_NODE) != nullptr;
            if (h.name == "WIN_SLOGAN") winBgFirst = find(GameBoard::WIN_BG_NODE) != nullptr;
        };
        std::vector<std::string> all;
        for (const Step& s : c.steps) {
            // What the model sends for this step, with its times.
            Board copy = *board->model();
            // The copy is taken before the board hears of the step, so both start from one state
            // and playing the copy leaves the board's own model alone.
            RecordingSink expected;
            // The model's times are milliseconds from the start of the step while the clock counts
            // seconds in total, so the start is noted here and subtracted below.
            const double t0 = director->getTotalTime();
            recorder->heard.clear();
            switch (s.kind) {
                case Step::Tap:
                    // The tap is given in view cells and the model counts whole board rows, so the
                    // view's top row is added: with viewTop 3, view row 0 is model row 3.
                    copy.apply({static_cast<int16_t>(copy.cellAt(s.x, s.y + copy.viewTop()))}, expected);
                    EXPECT_TRUE(tapCell(*board, s.x, s.y));
                    break;
                case Step::ContinueFive:
                    copy.continueGame(5, expected);
                    board->continueGame(5);
                    break;
                case Step::DigEnd:
                    copy.endDig(expected);
                    board->gameEndEffectForDig();
                    break;
            }
            runUntilIdle(*board);
            EXPECT_EQ(recorder->texts(true), expected.contract());
            std::vector<double> starts;
            int collects = 0;
            for (size_t i = 0; i < expected.size(); ++i) {
                // Only contract events give a start time, matching the filter in the loop below,
                // so the n-th event heard is held against the n-th time.
                if (velk::match3::isContract(expected[i].kind)) starts.push_back(expected[i].start);
                collects += expected[i].kind == EventKind::Collect;
            }
            size_t next = 0;
            for (const auto& h : recorder->heard) {
                // The size check keeps the index in range if more events came than expected; the
                // comparison of texts above has then already failed.
                if (h.name == "ON_TOUCH" || h.name.rfind("TARGET_ANIM_", 0) == 0 || next >= starts.size()) continue;
                // With 1 ms frames an event can come up to a frame after its time, and 1.5 ms
                // leaves a little for rounding.
                EXPECT_NEAR((h.at - t0) * 1000, starts[next], 1.5) << h.text();
                ++next;
            }
            EXPECT_EQ(recorder->count("ON_TOUCH"), s.kind == Step::Tap ? 1 : 0);
            EXPECT_EQ(recorder->count("TARGET_ANIM_PAUSE"), collects);
            EXPECT_EQ(recorder->count("TARGET_ANIM_RESUME"), collects);
            for (const auto& t : recorder->texts(true)) all.push_back(t);
        }
        // The literal texts, in the order given.
        size_t from = 0;
        // The search goes on behind the last match, which enforces the order. After a miss the
        // place stays where it was, so one missing text does not make the later ones fail too.
        for (const auto& want : c.mustHear) {
            const auto at = std::find_if(all.begin() + static_cast<long>(from), all.end(), [&](const std::string& t) {
                // A bare name matches with or without a payload. The added space keeps "WIN" from
                // matching "WIN_SKIP" or "WIN_SHOW".
                return t == want || (want.find(' ') == std::string::npos && t.rfind(want + " ", 0) == 0);
            });
            EXPECT_NE(at, all.end()) << "no " << want << " after the events before it";
            if (at != all.end()) from = static_cast<size_t>(at - all.begin()) + 1;
        }
        if (std::string(c.name) == "the last target with moves left") {
            EXPECT_TRUE(skipNoteFirst);
            EXPECT_TRUE(winBgFirst);
        }
        EXPECT_EQ(board->getViewRepairs(), 0);
        board->removeFromParent();
        // These nodes are found by name in the scene, so one left behind would make the flags of
        // the next case true without cause.
        if (auto node = find(GameBoard::SKIP_NOTE_NODE)) node->removeFromParent();
        if (auto node = find(GameBoard::WIN_BG_NODE)) node->removeFromParent();
    }
}

TEST_F(GameBoardTest, ATargetFliesOutAndLandsAfterItsFlight) {
    // The target asks for 12 red and the tap collects five, so the level is not won and no win
    // sequence mixes with the flights.
    auto board = makeBoard(previewWith({{"targets", {{10010, 12, {{"x", 1200}, {"y", 700}}}}}}));
    tapCell(*board, 3, 6);
    runUntilIdle(*board);
    std::vector<double> paused, resumed;
    for (const auto& h : recorder->heard) {
        if (h.name == "TARGET_ANIM_PAUSE") paused.push_back(h.at);
        if (h.name == "TARGET_ANIM_RESUME") resumed.push_back(h.at);
        if (h.name.rfind("TARGET_ANIM_", 0) == 0) {
            EXPECT_EQ(h.payload, "10010");
        }
    }
    ASSERT_EQ(paused.size(), 5u);
    ASSERT_EQ(resumed.size(), 5u);
    // The n-th landing belongs to the n-th start because the flights all last the same 500 ms and
    // so land in the order they left.
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR((resumed[i] - paused[i]) * 1000, 500, 1.5);
}

TEST_F(GameBoardTest, ATapInTheWinBonusPlaysTheRestFourTimesFaster) {
    // The first tap takes both red pieces of the target and wins with 6 - 1 = 5 moves left, which
    // gives a bonus long enough to be sped up.
    const std::string level = record({"RRBGK", "BGKPY", "GKPYB", "KPYBG", "PYBWW"}, {{"step", 6}, {"targets", {{10010, 2}}}});
    auto board = makeBoard(level);
    Board copy = *board->model();
    RecordingSink expected;
    copy.apply({0}, expected);
    const double t0 = director->getTotalTime();
    tapCell(*board, 0, 0);
    // The loop ends in the frame that brings WIN, so the second tap falls into the bonus that
    // follows it.
    for (int i = 0; i < 5000 && recorder->count("WIN") == 0; ++i) step(0.001f);
    ASSERT_EQ(recorder->count("WIN"), 1);
    const double tapAt = director->getTotalTime();
    EXPECT_TRUE(tapCell(*board, 4, 4));
    runUntilIdle(*board);
    EXPECT_EQ(recorder->texts(true), expected.contract());  // nothing else changes
    EXPECT_EQ(recorder->count("ON_TOUCH"), 2);
    const double last = expected[expected.size() - 1].start / 1000.0;
    // Only what is left at the tap is shortened. If the last event were due 5 s after t0 and the
    // tap came after 1 s, the remaining 4 s would take 4 / 4 = 1 s and the event would come at 2
    // s.
    const double soon = tapAt + (last - (tapAt - t0)) / GameBoard::WIN_BONUS_SPEED_UP;
    EXPECT_NEAR(recorder->heard.back().at, soon, 0.005);
    // This shows that time was really gained: if the bonus were nearly over at the tap, the
    // formula above would hold with hardly any speed-up.
    EXPECT_LT(recorder->heard.back().at, t0 + last - 0.1);
}

TEST_F(GameBoardTest, TheStartSequenceKeepsInsideTheWaitsAndTapsCountFromStartGame) {
    auto board = makeBoard(record({"RRBGK", "BGKPY", "GKPYB", "KPYBG", "PYBWW"},
                                  {{"addThreeStep", 1}, {"transToBombAmount", 1}, {"transToWaterAmount", 1}}),
                           false);
    const struct {
        const char* call;
        std::function<void()> run;
        double waitSec;
        std::function<bool()> done;
    } calls[] = {
        {"inSceneShowHairBallsAi", [&] { board->inSceneShowHairBallsAi(); }, 0, [] { return true; }},
        {"transBlockToBomb", [&] { board->transBlockToBomb(); }, 0.5, [&] { return board->getBlockCountsByID(19020) == 1; }},
        {"transBlockToRocket", [&] { board->transBlockToRocket(); }, 3, [&] { return board->getBlockCountsByID(19010) == 2; }},
        {"addThreeSteps", [&] { board->addThreeSteps(); }, 3, [&] { return recorder->count("UPDATE_STEP") == 1; }},
        {"showIronPigEffect", [&] { board->showIronPigEffect(); }, 0, [] { return true; }},
    };
    // The calls run in the table's order on one board, each after the playback of the one before,
    // because the checks count pieces and events that have piled up so far.
    for (const auto& c : calls) {
        SCOPED_TRACE(c.call);
        const double t0 = director->getTotalTime();
        c.run();
        runUntilIdle(*board);
        // runUntilIdle() steps one more 1 ms frame even when nothing plays, so a call without a
        // wait still needs the 0.002 s of slack.
        EXPECT_LE(director->getTotalTime() - t0, c.waitSec + 0.002);
        EXPECT_TRUE(c.done());
    }
    // 20 + 3 = 23, and this is the sole event of all five calls; the other four change or show the
    // board without telling anyone.
    EXPECT_EQ(recorder->texts(), std::vector<std::string>{"UPDATE_STEP 23"});

    // Before play starts a tap is the board's, and does nothing.
    recorder->heard.clear();
    EXPECT_TRUE(tapCell(*board, 0, 0));
    runUntilIdle(*board);
    EXPECT_TRUE(recorder->heard.empty());
    EXPECT_EQ(board->model()->movesLeft(), 23);

    board->startGame();
    runUntilIdle(*board);
    recorder->heard.clear();
    std::vector<velk::match3::Move> moves;
    // The bomb and rockets have changed the grid, so the move is taken from the model's list and
    // not from a fixed cell.
    board->model()->legalMoves(moves);
    ASSERT_FALSE(moves.empty());
    const int cell = moves.front().cell;
    // Cells are numbered row by row: on this board of five columns cell 7 is x = 7 % 5 = 2, y = 7
    // / 5 = 1.
    tapCell(*board, cell % board->getCol(), cell / board->getCol());
    EXPECT_EQ(recorder->count("ON_TOUCH"), 1);
    // The count is read without waiting for the playback: the model makes the whole move at the
    // tap, and the view follows it.
    EXPECT_EQ(board->model()->movesLeft(), 22);
}

// --- Taps, geometry and boosters ----------------------------------------------------------------

TEST_F(GameBoardTest, TouchesMapToCellsAtAnyScaleAndPlace) {
    auto holder = engine::Node::create();
    holder->setPosition(20, 10);
    scene->addChild(holder);
    auto board = GameBoard::create();
    ASSERT_TRUE(board->initWithJsonData(previewWith({})));
    board->setScale(0.9f);
    board->setPosition(111, 37);
    holder->addChild(board);
    EXPECT_EQ(board->getContentSize(), engine::Size(7 * 93, 7 * 93));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            // The holder's (20, 10) and the board's (111, 37) add up to (131, 47). Row 0 is at the
            // top while y grows upwards, so cell (0, 0) has its centre at 131 + 0.5 x 83.7 =
            // 172.85 and 47 + 6.5 x 83.7 = 591.05.
            const engine::Vec2 centre = engine::Vec2(131, 47) + engine::Vec2((x + 0.5f) * 93, (7 - y - 0.5f) * 93) * 0.9f;
            EXPECT_TRUE(board->getCellWorldCentre(x, y).fuzzyEquals(centre, 1e-3f));
            EXPECT_EQ(board->cellAtWorldPoint(centre), (std::pair{x, y}));
        }
    // Edges belong to one of their cells; the board's own edges and corners too.
    const engine::Vec2 origin(131, 47);
    const float side = 7 * 93 * 0.9f;
    // These points lie on a line between two columns, on one between two rows and on three
    // corners. Either neighbour will do, but the far edges must give column or row 6 and not 7,
    // which would lie outside the grid.
    for (const engine::Vec2& edge : {origin + engine::Vec2(3 * 93 * 0.9f, 100), origin + engine::Vec2(200, 2 * 93 * 0.9f), origin,
                                     origin + engine::Vec2(side, side), origin + engine::Vec2(side, 0)}) {
        const auto cell = board->cellAtWorldPoint(edge);
        ASSERT_TRUE(cell.has_value());
        EXPECT_GE(cell->first, 0);
        EXPECT_LT(cell->first, 7);
        EXPECT_GE(cell->second, 0);
        EXPECT_LT(cell->second, 7);
    }
    // Half a point beyond an edge gives no cell, so the tolerance on the edges does not widen the
    // board.
    EXPECT_FALSE(board->cellAtWorldPoint(origin - engine::Vec2(0.5f, 0)));
    EXPECT_FALSE(board->cellAtWorldPoint(origin + engine::Vec2(side + 0.5f, 10)));

    // A dig board has 11 rows in view.
    auto dig = GameBoard::create();
    ASSERT_TRUE(dig->initWithJsonData(record({"RRB", "BGK", "GKP"}, {{"mapMode", 5}, {"row", 20}})));
    // The record has 20 rows, but the node reports and sizes itself by those in view: 3 x 93 by 11
    // x 93 points.
    EXPECT_EQ(dig->getRow(), 11);
    EXPECT_EQ(dig->getContentSize(), engine::Size(3 * 93, 11 * 93));
}

TEST_F(GameBoardTest, ATapDuringPlaybackIsDropped) {
    auto board = makeBoard(record({"RRBGK", "BGKPY", "GKPYB", "KPYBG", "PYBWW"}));
    EXPECT_TRUE(tapCell(*board, 0, 0));
    EXPECT_TRUE(tapCell(*board, 4, 4));  // the board's touch, while the first move plays
    runUntilIdle(*board);
    EXPECT_EQ(recorder->count("ON_TOUCH"), 1);
    // 19 and not 18: the second tap was taken but neither played nor kept for later. The same tap
    // counts once the playback is over.
    EXPECT_EQ(board->model()->movesLeft(), 19);
    tapCell(*board, 4, 4);
    EXPECT_EQ(board->model()->movesLeft(), 18);
}

TEST_F(GameBoardTest, AnArmedBoosterShowsItsOverlayUntilItIsSpentOrGivenBack) {
    const std::string level = record({"RRBGK", "BGKPY", "GKPYB", "KPYBG", "PYBWW"});
    const struct {
        const char* name;
        bool start;
        std::function<void(GameBoard&)> after;  // what follows arming 1281
        std::string answer;
    } cases[] = {
        {"a tap on a piece spends it", true, [&](GameBoard& b) { tapCell(b, 2, 2); }, "PROP_CONSUME_SUCCESS 1281"},
        {"arming twice cancels", true, [](GameBoard& b) { b.enableUserProp(1281); }, "PROP_CONSUME_CANCEL 1281"},
        {"a tap on the overlay outside the board cancels", true, [](GameBoard&) { EXPECT_TRUE(tapPoint({10, 10})); },
         "PROP_CONSUME_CANCEL 1281"},
        {"before play it is cancelled at once", false, [](GameBoard&) {}, "PROP_CONSUME_CANCEL 1281"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = makeBoard(level, c.start);
        bool overlayGoneFirst = false;
        // The answer must come after the overlay has gone, because whoever hears it may arm the
        // next booster at once. The hook therefore looks at the moment of the event.
        recorder->onHeard = [&](const Recorder::Heard& h) {
            if (h.name.rfind("PROP_CONSUME_", 0) == 0) overlayGoneFirst = props->getChildByName("color") == nullptr;
        };
        board->enableUserProp(1281);
        // The overlay appears as soon as the booster is armed, but not on a board that has not
        // started, where arming is answered with a cancel.
        EXPECT_EQ(props->getChildByName("color") != nullptr, c.start);
        c.after(*board);
        runUntilIdle(*board);
        EXPECT_EQ(recorder->texts(true).empty() ? "" : recorder->texts(true).back(), c.answer);
        EXPECT_TRUE(overlayGoneFirst);
        EXPECT_EQ(props->getChildByName("color"), nullptr);
        board->removeFromParent();
        // The hook refers to overlayGoneFirst, which ends with this pass of the loop, so it has to
        // be removed here.
        recorder->onHeard = nullptr;
    }
}

// --- Tutorials and the hint -----------------------------------------------------------------------

TEST_F(GameBoardTest, ATouchAnOverlayLeavesUnclaimedIsATap) {
    auto board = makeBoard(record({"RRBGK", "BGKPY", "GKPYB", "KPYBG", "PYBWW"}));
    // A tutorial's hole over cell (0, 0): touches there go through, the rest are swallowed.
    auto overlay = engine::Node::create();
    scene->addChild(overlay, 100);
    const engine::Vec2 hole = board->getCellWorldCentre(0, 0);
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The listener claims touches more than 40 points from the hole's centre and swallows them. A
    // cell's half width is 46.5 points, so the hole stays within cell (0, 0), and a touch there
    // goes on to the board.
    listener->onTouchBegan = [hole](engine::Touch* t, engine::Event*) { return t->getLocation().distance(hole) > 40; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, overlay.get());
    tapCell(*board, 4, 4);
    runUntilIdle(*board);
    EXPECT_TRUE(recorder->heard.empty());
    tapCell(*board, 0, 0);
    runUntilIdle(*board);
    EXPECT_EQ(recorder->count("ON_TOUCH"), 1);
    EXPECT_EQ(board->model()->movesLeft(), 19);
}

TEST_F(GameBoardTest, TheItemTipOfTheNativeTutorialComesOnce) {
    auto board = makeBoard(previewWith({{"editorConfig", {1, "Default", 1, {19000}, 0, 1}}}));
    tapCell(*board, 3, 6);
    runUntilIdle(*board);
    tapCell(*board, 3, 6);  // fires the rocket
    runUntilIdle(*board);
    std::vector<std::string> guides;
    for (const auto& h : recorder->heard)
        if (h.name == "GUIDE_ACTION") guides.push_back(h.payload);
    // The payload is x, y and the item's id. The first tap makes the rocket 19000 on (3, 6) and
    // sends the tip; firing it with the second tap must not send another.
    EXPECT_EQ(guides, std::vector<std::string>{"3,6,19000"});
}

TEST_F(GameBoardTest, UnderATutorialTheItemTipWaitsAndNamesTheSpecialsCellThen) {
    // A group of five red on row 5 makes a rocket on (3, 5) above the black pair on (3, 6) and (4, 6).
    const std::vector<std::string> grid = {"YBGYBGY", "BGYBGYB", "GYBGYBG", "YBGYBGY", "BGYBGYB", "GRRRRRG", "YBGKKBY"};
    const struct {
        const char* name;
        std::pair<int, int> second;
        std::vector<std::string> sent;
    } cases[] = {
        {"after a fall it names the new cell", {4, 6}, {"3,6,19000"}},
        {"a fired rocket is not named", {3, 5}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = makeBoard(record(grid, {{"editorConfig", {1, "Default", 1, {19000}, 0, 1}}}));
        // The flag goes up before the rocket is made, so its tip has to be held back over both
        // moves.
        board->setGuideLayerTouched(true);
        tapCell(*board, 3, 5);
        runUntilIdle(*board);
        tapCell(*board, c.second.first, c.second.second);
        runUntilIdle(*board);
        EXPECT_EQ(recorder->count("GUIDE_ACTION"), 0);
        // Nothing is stepped between this call and the check, so a waiting tip must go out within
        // the call. In the first case the black pair under the rocket has gone and it fell from
        // (3, 5) to (3, 6); in the second it was fired and there is nothing to name.
        board->setGuideLayerTouched(false);
        std::vector<std::string> guides;
        for (const auto& h : recorder->heard)
            if (h.name == "GUIDE_ACTION") guides.push_back(h.payload);
        EXPECT_EQ(guides, c.sent);
        board->removeFromParent();
    }
}

TEST_F(GameBoardTest, TheIdleHintShowsAfterFiveSecondsButNeverUnderATutorial) {
    auto board = makeBoard(previewWith({}));
    advance(4.9f);
    EXPECT_TRUE(board->getHintCells().empty());
    advance(0.2f);
    // Cells count row by row with seven columns, so the bottom row starts at 6 x 7 = 42 and x 1 to
    // 5 are 43 to 47.
    EXPECT_EQ(board->getHintCells(), (std::vector<int>{43, 44, 45, 46, 47}));  // the group of five
    // The point lies outside the board, which starts at (300, 40), so this ends the hint without
    // making a move.
    tapPoint({5, 5});  // any touch ends it
    EXPECT_TRUE(board->getHintCells().empty());
    board->setGuideLayerTouched(true);
    advance(10.f);
    EXPECT_TRUE(board->getHintCells().empty());
    board->setGuideLayerTouched(false);
    advance(5.1f);
    EXPECT_FALSE(board->getHintCells().empty());
}

TEST_F(GameBoardTest, PiecesTurnedIntoItemsAreDrawnAsTheModelHasThem) {
    auto board = makeBoard(record({"RRBGK", "BGKPY", "GKPYB", "KPYBG", "PYBWW"}));
    // The list holds one id for each piece to turn and ends with a comma, which must not count as
    // a further entry.
    board->transBlockToItem("19000,19020,");
    runUntilIdle(*board);
    EXPECT_EQ(board->getBlockCountsByID(19000), 1);
    EXPECT_EQ(board->getBlockCountsByID(19020), 1);
    EXPECT_EQ(board->getViewRepairs(), 0);
}

TEST_F(GameBoardTest, TheStreamerPlaysForAboutOneAndAHalfSecondsAndLeavesTapsAlone) {
    auto board = makeBoard(previewWith({}));
    board->showHatchlingEffect();
    auto flights = board->getChildByName("flights");
    ASSERT_NE(flights, nullptr);
    EXPECT_GT(flights->getChildrenCount(), 10u);
    // The board counts as idle while the streamer still flies. Were it part of the playback, taps
    // would be dropped until it had ended.
    EXPECT_TRUE(board->isPlaybackIdle());
    advance(1.4f);
    EXPECT_GT(flights->getChildrenCount(), 0u);
    advance(0.15f);
    EXPECT_EQ(flights->getChildrenCount(), 0u);
}

// Every move of whole plays, shown and then held against the model: no picture needs mending.
TEST_F(GameBoardTest, PlaysOfTheFixtureLevelsLeaveTheViewAsTheModelStands) {
    std::vector<std::string> files;
    for (int n = 1; n <= 30; ++n) files.push_back("levels/set/common/map-" + std::to_string(n) + ".json");
    files.push_back("levels/set/dig/map-1.json");
    int moves = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        auto board = makeBoard(fixture(file));
        velk::match3::RandomPolicy policy(3);
        std::vector<velk::match3::Move> legal;
        // The limit of 200 turns stops a play that would go on without end; the status check after
        // the loop then reports it.
        for (int turn = 0; turn < 200 && board->model()->status() == velk::match3::Status::Playing; ++turn) {
            board->model()->legalMoves(legal);
            if (legal.empty()) break;
            // Legal moves are model cells, and a tap needs a view cell, so the rows scrolled out
            // above are taken off. With seven columns and viewTop 2, cell 20 becomes 20 - 14 = 6,
            // which is (6, 0).
            const int cell = legal[policy.choose(*board->model(), legal)].cell - board->model()->viewTop() * board->getCol();
            EXPECT_TRUE(tapCell(*board, cell % board->getCol(), cell / board->getCol()));
            // Frames of 1/60 s are enough here, since no event times are checked, and they keep
            // hundreds of moves quick. 2000 of them are about 33 s for one move.
            for (int i = 0; i < 2000 && !board->isPlaybackIdle(); ++i) step(1.f / 60);
            step(1.f / 60);
            ++moves;
        }
        // A dig play may stop without a win, when no move is left or the turns are used up, so it
        // is closed through the call made for that before its status is checked.
        if (board->model()->dig() && board->model()->status() != velk::match3::Status::Won) {
            board->gameEndEffectForDig();
            runUntilIdle(*board);
        }
        EXPECT_NE(board->model()->status(), velk::match3::Status::Playing);
        EXPECT_EQ(board->getViewRepairs(), 0);
        board->removeFromParent();
    }
    // A floor under the number of moves, so that plays which broke off early could not pass as
    // clean runs.
    EXPECT_GT(moves, 300);
}

// --- The element families -----------------------------------------------------------------------

// Every picture under a node, by its name, each with the hp pips drawn on it.
void pictures(const engine::Node& node, std::multiset<std::pair<std::string, int>>& out) {
    for (const auto& child : node.getChildren()) {
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get())) {
            int pips = 0;
            for (const auto& c : sprite->getChildren())
                if (const auto* pip = dynamic_cast<const engine::Sprite*>(c.get()); pip && pip->getResourceName() == velk::boardart::HP_PIP)
                    ++pips;
            // Pips are counted with the sprite they sit on and are not listed as pictures of their
            // own.
            if (sprite->getResourceName() != velk::boardart::HP_PIP) out.insert({sprite->getResourceName(), pips});
        }
        // The walk goes on below sprites too, so a picture drawn inside another one, such as the
        // contents of a box, is listed as well.
        pictures(*child, out);
    }
}

const engine::Sprite* findPicture(const engine::Node& node, const std::string& name) {
    for (const auto& child : node.getChildren()) {
        // The search goes depth first and returns the first match, or null if there is none. The
        // pointer belongs to the tree and is good only while the node stays in it.
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get()); sprite && sprite->getResourceName() == name)
            return sprite;
        if (const auto* found = findPicture(*child, name)) return found;
    }
    return nullptr;
}

TEST_F(GameBoardTest, EveryElementFamilyDrawsItsOwnPictureWithItsHpPips) {
    auto board = makeBoard(fixture("levels/elements/showcase.json"));
    const Board& model = *board->model();
    std::multiset<std::pair<std::string, int>> shown;
    pictures(*board, shown);
    using velk::match3::Layer;
    using velk::boardart::elementFrame;
    int families = 0;
    for (int c = 0; c < model.cols() * model.rows(); ++c) {
        if (!model.playable(c)) continue;
        std::vector<std::pair<std::string, int>> wanted;
        if (const int floor = model.elementAt(c, Layer::Floor)) wanted.push_back({elementFrame(floor), 0});
        if (const int cover = model.elementAt(c, Layer::Cover)) wanted.push_back({elementFrame(cover), model.hpAt(c, Layer::Cover)});
        // A cell without a piece is looked up in the blocker layer, so one variable stands for
        // whichever of the two fills the cell.
        int occupant = model.elementAt(c, Layer::Piece);
        if (!occupant) occupant = model.elementAt(c, Layer::Blocker);
        // An element over several cells is drawn once, at its anchor, so its other cells ask for
        // no picture.
        if (occupant && model.anchorOf(c) == c) wanted.push_back({elementFrame(occupant, model.colourAt(c)), model.hpAt(c, Layer::Piece)});
        for (const auto& w : wanted) {
            EXPECT_TRUE(shown.count(w)) << w.first << " with " << w.second << " pips, on cell " << c;
            // Pictures with "element_100" in their names and that of 10140 are not counted, so
            // they cannot help to reach the floor of 25 below.
            families += w.first.find("element_100") == std::string::npos && w.first != elementFrame(10140);
        }
    }
    EXPECT_GT(families, 25);
    // The big pig is one picture over its four cells; the box shows what it holds; the coconut its colour.
    const auto* bigPig = findPicture(*board, elementFrame(10190));
    ASSERT_NE(bigPig, nullptr);
    EXPECT_EQ(shown.count({elementFrame(10190), 4}), 1u);
    // Drawn size is content size times scale: the picture has to cover two cells each way,
    // whatever the size of its image.
    EXPECT_FLOAT_EQ(bigPig->getContentSize().width * bigPig->getScaleX(), 2 * GameBoard::GRID_SIZE);
    EXPECT_FLOAT_EQ(bigPig->getContentSize().height * bigPig->getScaleY(), 2 * GameBoard::GRID_SIZE);
    const auto* box = findPicture(*board, elementFrame(10020));
    ASSERT_NE(box, nullptr);
    EXPECT_NE(findPicture(*box, elementFrame(10050)), nullptr) << "the pig in the box";
    EXPECT_TRUE(shown.count({elementFrame(10543), 2})) << "a white coconut of two hp";
    // The teleporter's ends and the belt's, and the swirl over the marked end.
    for (int end : {10250, 10251}) {
        int n = 0;
        // Entries are added up by name with any number of pips, because the multiset's own count()
        // would need the exact pair.
        for (const auto& [name, pips] : shown) n += name == elementFrame(end);
        EXPECT_EQ(n, 2) << end;
    }
    EXPECT_EQ(shown.count({velk::boardart::SWIRL, 0}), 1u);
    EXPECT_EQ(board->getViewRepairs(), 0);
}

// Every play of the families' fixtures, shown and then held against the model: the view
// follows their events (carries, countdowns, flips, boxes, paints, blasts) with nothing to mend.
TEST_F(GameBoardTest, PlaysOfTheElementFixturesLeaveTheViewAsTheModelStands) {
    constexpr uint32_t SEED = 1;  // the boards' seeds: one replayable play each
    const std::string dir = std::string(TEST_FIXTURES_DIR) + "/levels/elements";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    // The order of a directory iterator is unspecified. Sorting matters because the running number
    // of a play sets its seed, so another order would give other plays.
    std::sort(files.begin(), files.end());
    int plays = 0;
    for (const auto& file : files) {
        const auto level = nlohmann::json::parse(fixture("levels/elements/" + file));
        // A fixture without "plays" stands for one play with no name and no script: the board is
        // loaded, started and checked.
        for (const auto& play : level.value("plays", nlohmann::json::array({nlohmann::json::object()}))) {
            SCOPED_TRACE(file + ": " + play.value("name", ""));
            // The seed is set before the board is made, because the board takes its own seed from
            // the shared generator while it loads the record.
            velk::RandomUtils::getInstance()->setRandomSeedNum(static_cast<uint32_t>(plays + SEED), true);
            auto board = makeBoard(level.dump(), play.value("start", true));
            for (const std::string& step : play.value("script", std::vector<std::string>{})) {
                std::istringstream in(step);
                std::string verb;
                // Both numbers start at 0, so a verb may leave them out: "arm 1281" sets only a,
                // and "hairs" needs neither.
                int a = 0, b = 0;
                in >> verb >> a >> b;
                if (verb == "tap") tapCell(*board, a, b);
                else if (verb == "arm") board->enableUserProp(a);
                else if (verb == "hairs") board->inSceneShowHairBallsAi();
                else if (verb == "coconuts") board->showIronPigEffect();
                else ADD_FAILURE() << "no verb " << verb;
                runUntilIdle(*board);
            }
            EXPECT_EQ(board->getViewRepairs(), 0);
            board->removeFromParent();
            ++plays;
        }
    }
    // The fixtures are found by listing a folder, so this floor catches files or plays that have
    // dropped out of it.
    EXPECT_GT(plays, 60);
}

// --- Seeds and records that do not load -------------------------------------------------------

TEST_F(GameBoardTest, OneSeedPlaysOneRecordIdentically) {
    const std::string level = previewWith({});
    std::vector<std::vector<std::string>> plays;
    std::vector<uint64_t> hashes;
    for (int i = 0; i < 2; ++i) {
        // Both passes reseed the shared generator before the board is made; without this the
        // second board would get the next number drawn and play differently.
        velk::RandomUtils::getInstance()->setSeed(7);
        auto board = makeBoard(level);
        for (const auto& [x, y] : {std::pair{3, 6}, std::pair{3, 6}, std::pair{0, 0}, std::pair{2, 2}}) {
            tapCell(*board, x, y);
            runUntilIdle(*board);
        }
        plays.push_back(recorder->texts());
        // The texts show what was sent, and the hash covers the state the model ended in, which
        // could differ without changing an event.
        hashes.push_back(board->model()->hash());
        board->removeFromParent();
    }
    EXPECT_EQ(plays[0], plays[1]);
    EXPECT_EQ(hashes[0], hashes[1]);
}

TEST_F(GameBoardTest, TheBoardSeedSwitchFixesTheSeedInDevelopmentBuildsOnly) {
    auto seedWith = [&](bool development) {
        auto& config = velk::GameConfig::getInstance();
        EXPECT_FALSE(config.setOverride("switches.isDebugHotUpdate", development ? "true" : "false"));
        EXPECT_FALSE(config.setOverride("switches.boardSeed", "42"));
        // Reseeding in both runs makes the number that the board would draw for itself known in
        // advance.
        velk::RandomUtils::getInstance()->setSeed(7);
        auto board = GameBoard::create();
        EXPECT_TRUE(board->initWithJsonData(previewWith({})));
        return board->getSeed();
    };
    EXPECT_EQ(seedWith(true), 42u);
    velk::RandomUtils::getInstance()->setSeed(7);
    // This repeats the board's own draw: the first number after seed 7, over the same bounds and
    // with the same cast. Another call to the generator in between would shift it.
    const auto drawn = static_cast<uint32_t>(velk::RandomUtils::getInstance()->randomInt(INT_MIN, INT_MAX));
    EXPECT_EQ(seedWith(false), drawn);
}

TEST_F(GameBoardTest, ARecordThatDoesNotLoadLeavesAnInertBoard) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"row\": 3,"},
        {"an unknown cell code", R"({"row": 1, "col": 2, "step": 5, "data": [[["10:", "999:"]]]})"},
        {"no moves", R"({"row": 1, "col": 2, "data": [[["10:", "10:"]]]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture has to exist before the load below, which is what writes the message.
        engine::LogCapture log;
        auto board = GameBoard::create();
        board->setPosition(300, 40);
        scene->addChild(board);
        EXPECT_FALSE(board->initWithJsonData(c.text));
        EXPECT_TRUE(log.contains("does not load"));
        EXPECT_FALSE(board->isLoaded());
        EXPECT_EQ(board->getChildrenCount(), 0u);
        // From here the board's calls are made one after another on a board without a model. None
        // of them may send an event or add a child, which is checked at the end.
        board->inSceneShowHairBallsAi();
        board->transBlockToBomb();
        board->transBlockToRocket();
        board->addThreeSteps();
        board->showIronPigEffect();
        board->startGame();
        board->enableUserProp(1281);
        board->continueGame(5);
        board->gameEndEffectForDig();
        board->transBlockToItem("19000,");
        board->showHatchlingEffect();
        board->setGuideLayerTouched(true);
        board->setGuideLayerTouched(false);
        // With the board at (300, 40) this point would fall into its bottom left cell; false shows
        // that an unloaded board takes no touches.
        EXPECT_FALSE(tapPoint({330, 70}));
        // Six seconds is longer than the five after which a loaded board shows its idle hint.
        advance(6.f);
        EXPECT_TRUE(recorder->heard.empty());
        EXPECT_EQ(board->getChildrenCount(), 0u);
        EXPECT_EQ(board->getShuffles() + board->getUntileShuffles() + board->getComboMax() + board->getBlockCountsByID(10010) +
                      board->getRow() + board->getCol(),
                  0);
        board->removeFromParent();
    }
}

TEST_F(GameBoardTest, TargetsAreCountedThroughTheShippedTargetTable) {
    // The folder is added before the board is made, so that the fixture's table is already there
    // when the board looks for it.
    engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/levels", true);
    // The fixture table shows white (10013) as a coconut target.
    auto board = makeBoard(record({"WWBGK", "BGKPY", "GKPYB", "KPYBG", "PYBRR"}, {{"targets", {{10013, 4}}}}));
    tapCell(*board, 0, 0);
    runUntilIdle(*board);
    bool mapped = false;
    // The record asks for 10013 while the event has to name 10540. Without the table the text
    // would carry the record's own id and the flag would stay false.
    for (const auto& h : recorder->heard) mapped |= h.text() == "UPDATE_TARGET 10540,2,0,0,";
    EXPECT_TRUE(mapped);
}

}  // namespace
