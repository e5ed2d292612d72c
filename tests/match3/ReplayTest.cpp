// Determinism: the seed, the record and the moves replay a level exactly, and each
// random domain draws from its own stream.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/match3/BoardFixture.h"

using namespace match3test;

namespace {

// Binary mode keeps line ends as they are, so the golden text compares byte for byte. A file that
// cannot be opened gives an empty string, which the golden test checks for.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string FIXTURE = std::string(TEST_FIXTURES_DIR) + "/match3/replay.json";
const std::string GOLDEN = std::string(TEST_FIXTURES_DIR) + "/match3/replay.golden";

// ASSERT macros need a void function, so errors are recorded with ADD_FAILURE. The small
// substitute board lets the caller run on, in a test that has already failed.
Board load(uint64_t seed) {
    auto loaded = Board::load(readFile(FIXTURE), {{10541, 10544}}, seed);
    for (const auto& e : loaded.errors) ADD_FAILURE() << e.text();
    return loaded.ok() ? *loaded.board : Board::load(record({"RR"}), {}, 1).board.value();
}

// Every event of a play, and the hash after each call, as text.
std::string play(uint64_t seed) {
    Board board = load(seed);
    std::ostringstream out;
    RecordingSink sink;
    // Writes the hash and the pending events under one heading, then empties the sink so that the
    // next heading lists its own events only. std::dec is needed because std::hex would stay in
    // force for the numbers that follow.
    auto call = [&](const std::string& what) {
        out << "== " << what << " hash " << std::hex << board.hash() << std::dec << '\n';
        for (size_t i = 0; i < sink.size(); ++i) {
            const auto& e = sink[i];
            out << e.start << '+' << e.length << ' ' << velk::match3::eventName(e.kind) << " cell " << e.cell << ' '
                << e.cell2 << " el " << e.element << " v " << e.value << " piece " << e.piece;
            for (int p = 0; p < e.pointCount; ++p) out << " (" << int(e.points[p].x) << ',' << int(e.points[p].y) << ')';
            if (!sink.payload(i).empty()) out << " \"" << sink.payload(i) << '"';
            out << '\n';
        }
        sink.clear();
    };
    board.startGame(sink);
    call("start");
    board.armBooster(Board::BOOSTER_SHUFFLE, sink);
    board.apply(Move{0}, sink);
    call("shuffle");
    std::vector<Move> moves;
    for (int k = 0; board.status() == velk::match3::Status::Playing && k < 60; ++k) {
        board.legalMoves(moves);
        // Picks by step number, without a random draw: at k = 3 with 10 moves it takes index 21 %
        // 10 = 1. The same boards therefore lead to the same taps.
        const Move move = moves[static_cast<size_t>(k * 7) % moves.size()];
        board.apply(move, sink);
        call("tap " + std::to_string(move.cell));
    }
    return out.str();
}

TEST(Replay, SameSeedAndMovesGiveTheGoldenEventsAndHashes) {
    const std::string first = play(7);
    // Two plays in one process must agree before either is compared with the stored text, which
    // separates a play that does not repeat from one that has changed.
    EXPECT_EQ(first, play(7));
    if (std::getenv("MATCH3_UPDATE_GOLDEN")) {
        std::ofstream(GOLDEN, std::ios::binary) << first;
        GTEST_SKIP() << "wrote " << GOLDEN;
    }
    const std::string golden = readFile(GOLDEN);
    ASSERT_FALSE(golden.empty()) << "no golden file; run with MATCH3_UPDATE_GOLDEN=1 to write it";
    EXPECT_EQ(first, golden) << "the play changed; if on purpose, run with MATCH3_UPDATE_GOLDEN=1";
}

std::vector<int> spawnedElements(const RecordingSink& sink) {
    std::vector<int> out;
    for (size_t i = 0; i < sink.size(); ++i)
        if (sink[i].kind == EventKind::Spawn) out.push_back(sink[i].element);
    return out;
}

// First compares the loaded boards cell by cell, then makes the same tap on both. What the tap
// clears and scores must match, while the refills must differ.
TEST(Replay, TheNextSeedChangesTheRandomDrawsAndNothingElse) {
    Board a = load(7), b = load(8);
    EXPECT_NE(a.hash(), b.hash()) << "the streams differ";
    // Only the fixture's random pieces ("1:") may differ; the cells it names stay as written.
    const std::vector<int> random = {a.cellAt(5, 0), a.cellAt(5, 2), a.cellAt(2, 4), a.cellAt(0, 6)};
    int differing = 0;
    for (int c = 0; c < a.cols() * a.rows(); ++c) {
        const bool same = a.elementAt(c, velk::match3::Layer::Piece) == b.elementAt(c, velk::match3::Layer::Piece);
        if (std::find(random.begin(), random.end(), c) == random.end()) {
            EXPECT_TRUE(same) << c;
        } else {
            differing += !same;
        }
    }
    // Two seeds may draw the same colour for a cell, so one difference among the four is enough.
    EXPECT_GT(differing, 0);
    NullSink none;
    a.startGame(none);
    b.startGame(none);

    RecordingSink sa, sb;
    a.apply(Move{static_cast<int16_t>(a.cellAt(0, 0))}, sa);
    b.apply(Move{static_cast<int16_t>(b.cellAt(0, 0))}, sb);
    std::vector<std::string> clearsA, clearsB;
    for (size_t i = 0; i < sa.size(); ++i)
        if (sa[i].kind == EventKind::Clear) clearsA.push_back(std::to_string(sa[i].cell));
    for (size_t i = 0; i < sb.size(); ++i)
        if (sb[i].kind == EventKind::Clear) clearsB.push_back(std::to_string(sb[i].cell));
    EXPECT_EQ(clearsA, clearsB);
    EXPECT_EQ(a.movesLeft(), b.movesLeft());
    EXPECT_EQ(a.score(), b.score());
    EXPECT_NE(spawnedElements(sa), spawnedElements(sb));
}

TEST(Replay, AShuffleDrawsNothingFromTheRefills) {
    // Two plays of one board; one shuffles first. The refills after a tap draw the same colours.
    Board plain = started({"RRBYBY", "BYBYBY", "YBYBYB", "BYBYBY"}, {{"birdsPer", nlohmann::json::array({{"10010:", 1}, {"10012:", 1}, {"10016:", 1}})}});
    // Copied before the shuffle, so both boards start from the same stream states.
    Board shuffled = plain;
    NullSink none;
    shuffled.armBooster(Board::BOOSTER_SHUFFLE, none);
    // If the shuffle did not apply, the comparison below would prove nothing.
    ASSERT_TRUE(shuffled.apply(Move{0}, none));
    std::vector<Move> moves;
    plain.legalMoves(moves);
    RecordingSink a, b;
    plain.apply(moves.front(), a);
    shuffled.legalMoves(moves);
    shuffled.apply(moves.front(), b);
    auto sa = spawnedElements(a), sb = spawnedElements(b);
    // The shuffle moves the pieces, so the first legal move may clear a group of another size on
    // each board. Only the shared start is compared: with 2 and 3 spawns, the first 2. A shuffle
    // that drew from the refill stream would shift this sequence.
    const size_t n = std::min(sa.size(), sb.size());
    ASSERT_GE(n, 2u);
    EXPECT_EQ(std::vector<int>(sa.begin(), sa.begin() + static_cast<long>(n)),
              std::vector<int>(sb.begin(), sb.begin() + static_cast<long>(n)));
}

}  // namespace
