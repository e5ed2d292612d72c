/*
 * Plays a level to its end with no display: playInPlace asks the board for its legal moves, a
 * policy answers with an index into that list, and the board applies the move. All events go to a
 * NullSink, so the result is read from the board's own status and counters.
 */
#include "velk/match3/Bot.h"

#include <tuple>

namespace velk::match3 {

RandomPolicy::RandomPolicy(uint64_t seed) : m_random(Streams(seed)[Stream::Refill]) {}

size_t RandomPolicy::choose(const Board&, std::span<const Move> moves) {
    // The list must not be empty; playInPlace stops before asking when it is.
    return m_random.below(static_cast<uint32_t>(moves.size()));
}

size_t GreedyPolicy::choose(const Board& board, std::span<const Move> moves) {
    NullSink none;
    size_t best = 0;
    // Keys compare from left to right, so (2, 0, 3) beats (1, 5, 9). If no trial applies, index 0
    // is returned.
    std::tuple<int, int, int> bestKey{-1, -1, -1};
    for (size_t i = 0; i < moves.size(); ++i) {
        if (m_trial) {
            *m_trial = board;
        } else {
            m_trial.emplace(board);
        }
        // A refused trial needs no undoing, because the next round copies the board over it.
        if (!m_trial->apply(moves[i], none)) continue;
        const MoveStats& stats = m_trial->lastMove();
        const std::tuple key{stats.targetUnits, stats.specialsMade, stats.groupSize};
        if (key > bestKey) {
            bestKey = key;
            best = i;
        }
    }
    return best;
}

PlayResult Bot::playInPlace(Board& board, Policy& policy, Options options) {
    NullSink none;
    if (board.status() == Status::Ready) board.startGame(none);
    std::vector<Move> moves;
    PlayResult result;
    int movesAtWin = -1;
    // Every legal move spends one, so play ends; the guard only bounds a broken model.
    for (int guard = 0; guard < 100000; ++guard) {
        // Tested before the Playing check below, which would otherwise end the play while
        // continues remain.
        if (board.status() == Status::OutOfMoves && options.continues > 0) {
            --options.continues;
            board.continueGame(5, none);
        }
        if (board.status() != Status::Playing) break;
        board.legalMoves(moves);
        if (moves.empty()) break;
        const int before = board.movesLeft();
        board.apply(moves[policy.choose(board, moves)], none);
        // Taken from the count before the move: 8 left gives 7, whatever the counter shows after
        // the win.
        if (board.status() == Status::Won) movesAtWin = before - 1;
    }
    // Must come before the switch, which reads the status this call leaves.
    if (board.dig() && board.status() == Status::OutOfMoves) board.endDig(none);
    switch (board.status()) {
        case Status::Won: result.outcome = Outcome::Won; break;
        case Status::Failed: result.outcome = Outcome::Failed; break;
        case Status::Ended: result.outcome = Outcome::DigEnded; break;
        default: result.outcome = Outcome::OutOfMoves; break;
    }
    result.movesLeft = movesAtWin >= 0 ? movesAtWin : board.movesLeft();
    result.movesMade = board.movesMade();
    result.shuffles = board.shuffles();
    result.comboMax = board.comboMax();
    result.score = board.score();
    return result;
}

}  // namespace velk::match3
