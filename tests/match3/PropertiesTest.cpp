// Properties over random boards and seeds: after every legal move the board is settled
// (it holds a move, or it has ended), a move spends at most one move, a tap that is no
// move changes nothing, and the bot's play always ends.
#include <fstream>
#include <iterator>

#include "tests/match3/BoardFixture.h"
#include "velk/match3/Bot.h"

using namespace match3test;
using nlohmann::json;
using velk::match3::Status;

namespace {

// A random level: holes, terrain blocks, walls, teleporters, specials, the element families
// (covers in a second layer, belts, windmills, ladders, magnets) and a few targets.
std::string randomLevel(velk::match3::Xoshiro256& r) {
    // Gives 3 to 9 columns and 3 to 11 rows, 11 being the most a normal level may have. The lower
    // bound of 3 also keeps cols - 1 and rows - 1 above zero for the draws further down. The
    // caller uses the same generator for its seeds and moves, so adding, removing or reordering a
    // draw here changes every later level of a test.
    const int cols = 3 + static_cast<int>(r.below(7)), rows = 3 + static_cast<int>(r.below(9));
    const int colours = 3 + static_cast<int>(r.below(4));
    // The draw from this list uses a literal 8, which has to follow its length; the two lists
    // below are measured with std::size.
    static const char* SPECIALS[] = {"9000:", "9010:", "9020:", "9031:", "9500:", "9530:", "9540:", "9560:"};
    static const char* FAMILIES[] = {"20:10050", "20:19020", "20:", "210:", "230:", "31:", "40:2", "271:3", "190:", "290:",
                                     "330:", "360:1", "200:", "203:", "100:", "312:", "320:", "121:2", "240:", "241:",
                                     "300:", "9410:", "350:", "355:", "370:", "280:", "150:", "-20150:"};
    static const char* COVERS[] = {"60:", "70:", "90:", "91:", "160:"};
    json layer = json::array(), covers = json::array();
    for (int y = 0; y < rows; ++y) {
        json row = json::array(), coverRow = json::array();
        for (int x = 0; x < cols; ++x) {
            // One roll picks the cell's kind by bands: 8 in 100 are holes, 5 are "130:", 4
            // specials, 3 "50:", 10 from the families, and the other 70 plain pieces.
            const uint32_t roll = r.below(100);
            if (roll < 8) {
                row.push_back("0:");
            } else if (roll < 13) {
                row.push_back("130:");
            } else if (roll < 17) {
                row.push_back(SPECIALS[r.below(8)]);
            } else if (roll < 20) {
                row.push_back("50:");
            } else if (roll < 30) {
                row.push_back(FAMILIES[r.below(std::size(FAMILIES))]);
            } else {
                // With three colours this gives "10:", "11:" or "12:".
                row.push_back(std::to_string(10 + r.below(static_cast<uint32_t>(colours))) + ":");
            }
            // About one cell in twelve gets a cover, whatever lies below it. A combination the
            // reader refuses costs only that level, since the tests skip records that do not load.
            coverRow.push_back(r.below(12) == 0 ? COVERS[r.below(std::size(COVERS))] : "0:");
        }
        layer.push_back(row);
        covers.push_back(coverRow);
    }
    // A wide element takes the cells to its right and below: they hold nothing else.
    for (int yy = 0; yy < rows; ++yy)
        for (int xx = 0; xx < cols; ++xx) {
            // "190:" fills two by two cells, "350:" two across and "355:" two down. The scan runs
            // left to right and top to bottom, so a "190:" at (0, 0) has already turned (1, 0)
            // into "140:" when the loop gets there, and a wide element that stood in that cell
            // claims nothing.
            const std::string text = layer[yy][xx];
            const bool wide = text == "190:" || text == "350:", tall = text == "190:" || text == "355:";
            for (int dy = 0; dy <= (tall ? 1 : 0); ++dy)
                for (int dx = 0; dx <= (wide ? 1 : 0); ++dx) {
                    // Indexing a json array past its end would grow it with nulls. A "190:" in the
                    // last column is left as it is, and the reader refuses the level because it
                    // reaches off the board.
                    if (yy + dy >= rows || xx + dx >= cols) continue;
                    if (dx || dy) layer[yy + dy][xx + dx] = "140:";
                    // This also runs for the element's own cell, so a wide element carries no
                    // cover.
                    covers[yy + dy][xx + dx] = "0:";
                }
        }
    json walls = json::array();
    // Zero to three walls with ids 10170 to 10172. Two may fall on the same place.
    for (uint32_t i = r.below(4); i > 0; --i)
        walls.push_back({r.below(static_cast<uint32_t>(cols)), r.below(static_cast<uint32_t>(rows)), 10170 + r.below(3),
                         r.below(2)});
    // In braces, nlohmann::json makes an object when every item is a pair that starts with a
    // string, and an array otherwise. The targets start with numbers, so they stay a list of
    // lists.
    json level = {{"row", rows}, {"col", cols}, {"step", 3 + r.below(25)}, {"data", {layer, covers}}, {"wall", walls},
                  {"targets", {{10010 + r.below(static_cast<uint32_t>(colours)), 1 + r.below(30)}, {10050, r.below(3)}}}};
    if (r.below(3) == 0) {
        // A teleporter between two cells of different columns; it may land on a hole and be refused.
        level["transfer"] = {{r.below(static_cast<uint32_t>(cols)), rows - 1, r.below(static_cast<uint32_t>(cols)), 0}};
    }
    // The pairs here start with strings, so plain braces would give an object keyed "10010:"
    // instead of a list. The explicit json::array calls prevent that.
    if (r.below(4) == 0)
        level["birdsPer"] = json::array({json::array({"10010:", 2}), json::array({"10011:", 1}), json::array({"10050:", 1}),
                                         json::array({"10200:", 1})});
    // Movers on cells they may share with something: the reader refuses what does not fit.
    const uint32_t x = r.below(static_cast<uint32_t>(cols - 1)), y = r.below(static_cast<uint32_t>(rows - 1));
    // x and y stop one short of the last column and row, so x + 1 and y + 1 are on the board.
    // Rolls 4 and 5 add no mover.
    switch (r.below(6)) {
        // A closed ring of four belts: right, down, left, then up to the start. Each of the four
        // cells is entered by one belt, as two belts into one cell would be refused.
        case 0: level["beltData"] = {{x, y, 1, x + 1, y}, {x + 1, y, 3, x + 1, y + 1}, {x + 1, y + 1, 0, x, y + 1}, {x, y + 1, 2, x, y}}; break;
        case 1:
            level["windMill"] = {{x, y}};
            // A windmill is refused on a cell that holds a piece, so the cell is overwritten with
            // "140:".
            level["data"][0][y][x] = "140:";
            break;
        case 2:
            level["ladder"] = {{x, y + 1}, {x, y}};
            // The reader accepts a ladder pig only on a ladder, so it goes on the first cell of
            // the one just laid.
            level["data"][0][y + 1][x] = "341:";
            break;
        case 3:
            level["absorb"] = {{x, y, r.below(4)}};
            level["data"][0][y][x] = "140:";
            break;
        default: break;
    }
    return level.dump();
}

// Moves added by the add-fives a call popped.
int addedMoves(const RecordingSink& sink) {
    // Each cleared 10320 is worth five moves: two of them in one call give 10.
    int n = 0;
    for (size_t i = 0; i < sink.size(); ++i) n += sink[i].kind == EventKind::Clear && sink[i].element == 10320;
    return n * 5;
}

// Start times may repeat but not fall. If there is a Win, a WinShow has to follow it; when none
// does, find gives a negative index and the comparison fails.
bool sendsInOrder(const RecordingSink& sink) {
    for (size_t i = 1; i < sink.size(); ++i)
        if (sink[i].start < sink[i - 1].start) return false;
    const int win = find(sink, EventKind::Win);
    return win < 0 || find(sink, EventKind::WinShow, static_cast<size_t>(win)) > win;
}

// The fixed seed gives the same levels, taps and boosters on every run. Each step first probes a
// random cell, then either uses a booster or makes one legal move.
TEST(Properties, EveryLegalMoveLeavesASettledBoard) {
    velk::match3::Xoshiro256 r(velk::match3::Streams(2024)[velk::match3::Stream::Refill]);
    int boards = 0, moves = 0, boosters = 0;
    std::vector<Move> legal;
    for (int level = 0; level < 300; ++level) {
        const std::string text = randomLevel(r);
        auto loaded = Board::load(text, {}, r.next());
        if (!loaded.ok()) continue;
        ++boards;
        Board board = *loaded.board;
        RecordingSink sink;
        board.startGame(sink);
        // Boosters spend no move and a cleared 10320 adds some, so the step cap is what bounds the
        // loop.
        for (int step = 0; board.status() == Status::Playing && step < 80; ++step) {
            board.legalMoves(legal);
            ASSERT_FALSE(legal.empty()) << "a playing board without a move:\n" << text;
            // A tap on a cell that is no legal move changes nothing (unless a booster is armed).
            const int probe = static_cast<int>(r.below(static_cast<uint32_t>(board.cols() * board.rows())));
            const bool isLegal = std::any_of(legal.begin(), legal.end(), [&](Move m) { return m.cell == probe; });
            if (!isLegal && board.armedBooster() == 0) {
                // The copy serves both outcomes: it is the state to return to if the tap turns out
                // to be a move, and the hash to compare with if it does not. Restoring it also
                // keeps the list in legal valid for the move made below.
                const Board before = board;
                NullSink none;
                const bool made = board.apply(Move{static_cast<int16_t>(probe)}, none);
                if (made) {
                    // A tap on a later cell of a group is a move too; only its lowest cell is listed.
                    board = before;
                } else {
                    EXPECT_EQ(board.hash(), before.hash()) << text;
                }
            }
            if (r.below(10) == 0) {
                static constexpr int IDS[] = {1281, 1282, 1283, 1284, 1285, 1286, 1541};
                board.armBooster(IDS[r.below(7)], sink);
                const int movesBefore = board.movesLeft();
                // Arming may send events too. Clearing here makes the order check and addedMoves
                // see just what apply sent.
                sink.clear();
                board.apply(Move{static_cast<int16_t>(r.below(static_cast<uint32_t>(board.cols() * board.rows())))}, sink);
                ++boosters;
                EXPECT_TRUE(sendsInOrder(sink));
                // A booster left armed would take the next iteration's tap, and the check that
                // movesMade rises by one would then fail.
                if (board.armedBooster()) board.armBooster(board.armedBooster(), sink);  // it did not apply: cancel it
                if (board.status() == Status::Playing) {
                    EXPECT_EQ(board.movesLeft(), movesBefore + addedMoves(sink)) << "a booster spends no move";
                    board.legalMoves(legal);
                    ASSERT_FALSE(legal.empty()) << text;
                }
                continue;
            }
            const int left = board.movesLeft(), made = board.movesMade();
            sink.clear();
            ASSERT_TRUE(board.apply(legal[r.below(static_cast<uint32_t>(legal.size()))], sink)) << text;
            ++moves;
            EXPECT_EQ(board.movesMade(), made + 1);
            // A won board is left out because its count of moves left need not follow this sum.
            // Otherwise, 10 moves left and one 10320 cleared must give 10 - 1 + 5 = 14.
            if (board.status() != Status::Won) {
                EXPECT_EQ(board.movesLeft(), left - 1 + addedMoves(sink)) << text;
            }
            EXPECT_TRUE(sendsInOrder(sink)) << text;
            const bool ended = board.status() != Status::Playing;
            if (ended) {
                EXPECT_TRUE(find(sink, EventKind::Win) >= 0 || find(sink, EventKind::Fail) >= 0 ||
                            find(sink, EventKind::StepEmpty) >= 0 || find(sink, EventKind::StepEmptyPromotion) >= 0)
                    << "the end is sent";
            }
        }
    }
    // Refused levels are skipped silently, so these floors keep the test from passing with hardly
    // anything played.
    EXPECT_GT(boards, 200);
    EXPECT_GT(moves, 1000);
    EXPECT_GT(boosters, 50);
}

TEST(Properties, TheSinkChangesNothingButTheEvents) {
    // The board skips building events for a sink that wants none; what it plays must not change.
    velk::match3::Xoshiro256 r(velk::match3::Streams(5)[velk::match3::Stream::Refill]);
    std::vector<Move> legal;
    int compared = 0;
    for (int level = 0; level < 150; ++level) {
        auto loaded = Board::load(randomLevel(r), {}, r.next());
        if (!loaded.ok()) continue;
        Board quiet = *loaded.board, heard = *loaded.board;
        NullSink none;
        RecordingSink sink;
        quiet.startGame(none);
        heard.startGame(sink);
        // Asserted before the loop and after each move: once the boards differ, a move that is
        // legal on quiet says nothing about heard.
        ASSERT_EQ(quiet.hash(), heard.hash());
        while (quiet.status() == Status::Playing) {
            quiet.legalMoves(legal);
            const Move move = legal[r.below(static_cast<uint32_t>(legal.size()))];
            quiet.apply(move, none);
            heard.apply(move, sink);
            ASSERT_EQ(quiet.hash(), heard.hash());
            ++compared;
        }
    }
    EXPECT_GT(compared, 500);
}

TEST(Properties, TheBotPlaysTheFixtureLevelsToTheirEnd) {
    int wins = 0;
    for (int n = 1; n <= 30; ++n) {
        const std::string path = std::string(TEST_FIXTURES_DIR) + "/levels/set/common/map-" + std::to_string(n) + ".json";
        std::ifstream in(path);
        ASSERT_TRUE(in) << path;
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto loaded = Board::load(text, {}, static_cast<uint64_t>(n));
        // The message is built only when the assertion fails, so front() is not called on the
        // empty error list of a good load.
        ASSERT_TRUE(loaded.ok()) << path << ": " << loaded.errors.front().text();
        velk::match3::GreedyPolicy greedy;
        const auto result = velk::match3::Bot::play(*loaded.board, greedy);
        // Losing a level is allowed here; the outcome Failed is not.
        EXPECT_NE(result.outcome, velk::match3::Outcome::Failed) << path;
        wins += result.outcome == velk::match3::Outcome::Won;
    }
    EXPECT_GE(wins, 10) << "the first levels of the set are easy";
}

TEST(Properties, TheBotsPlayAlwaysEnds) {
    velk::match3::Xoshiro256 r(velk::match3::Streams(77)[velk::match3::Stream::Refill]);
    int played = 0;
    for (int level = 0; level < 100; ++level) {
        auto loaded = Board::load(randomLevel(r), {}, r.next());
        if (!loaded.ok()) continue;
        velk::match3::RandomPolicy random(r.next());
        velk::match3::GreedyPolicy greedy;
        // The casts give both pointers one type, without which the braced list could not be
        // deduced.
        for (velk::match3::Policy* policy : {static_cast<velk::match3::Policy*>(&random), static_cast<velk::match3::Policy*>(&greedy)}) {
            const auto result = velk::match3::Bot::play(*loaded.board, *policy, {.continues = 1});
            // The bound is the starting moves, five for the one continue, and five for each 10320
            // on the loaded board. With 10 moves and two such elements it is 10 + 5 + 10 = 25.
            EXPECT_LE(result.movesMade, loaded.board->movesLeft() + 5 + 5 * loaded.board->countOf(10320));
            ++played;
        }
    }
    EXPECT_GT(played, 100);
}

}  // namespace
