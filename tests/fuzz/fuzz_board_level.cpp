// A level record (a level file, which a hot update can bring) loaded by the board
// model; when it loads, a few moves and boosters are played, and the board must
// stay settled after each.
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzSupport.h"
#include "velk/match3/Board.h"

namespace {

using namespace velk::match3;

void check(bool ok) {
    if (!ok) std::abort();
}

bool settled(const Board& board) {
    if (board.status() != Status::Playing) return true;
    std::vector<Move> moves;
    board.legalMoves(moves);
    return !moves.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    LoadResult loaded = Board::load(text, {{10541, 10540}, {10012, 10013}}, size);
    // A record that does not load says why; one that loads has no errors.
    check(loaded.ok() == loaded.errors.empty());
    if (!loaded.ok()) return 0;
    Board& board = *loaded.board;
    RecordingSink sink;
    board.showHairBallsAi(sink);
    board.transBlockToBomb(sink);
    board.transBlockToRocket(sink);
    board.addThreeSteps(sink);
    board.showIronPigEffect(sink);
    board.startGame(sink);
    check(settled(board));
    std::vector<Move> moves;
    static constexpr int BOOSTERS[] = {1281, 1282, 1283, 1284, 1285, 1286, 1541};
    for (int k = 0; k < 24 && board.status() == Status::Playing; ++k) {
        sink.clear();
        board.legalMoves(moves);
        check(!moves.empty());
        if (k % 5 == 4) {
            board.armBooster(BOOSTERS[k % 7], sink);
            board.apply(moves[static_cast<size_t>(k) % moves.size()], sink);
            if (board.armedBooster()) board.armBooster(board.armedBooster(), sink);
        } else {
            const int made = board.movesMade();
            check(board.apply(moves[static_cast<size_t>(k * 7) % moves.size()], sink));
            check(board.movesMade() == made + 1);
        }
        for (size_t i = 1; i < sink.size(); ++i) check(sink[i].start >= sink[i - 1].start);
        check(settled(board));
        if (board.status() == Status::OutOfMoves && k < 12) board.continueGame(5, sink);
    }
    board.transBlockToItem("19000,19540,10013,junk,", sink);
    check(settled(board));
    board.endDig(sink);
    (void)board.hash();
    return 0;
}
