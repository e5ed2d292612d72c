// Plays a level to its end through the board model: for content checks, the level
// generator and the benchmark. It buys moves only when asked, and ends a dig play
// with endDig, as the level does when the player declines the offer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "velk/match3/Board.h"
#include "velk/match3/Random.h"

namespace velk::match3 {

/// Picks one of the legal moves.
class Policy {
public:
    virtual ~Policy() = default;
    virtual size_t choose(const Board& board, std::span<const Move> moves) = 0;
};

/// Any legal move, evenly, from its own seed.
class RandomPolicy final : public Policy {
public:
    explicit RandomPolicy(uint64_t seed);
    size_t choose(const Board& board, std::span<const Move> moves) override;

private:
    Xoshiro256 m_random;
};

/// Tries every legal move on a copy and takes the one that counts most toward the
/// targets, then makes a special, then clears the biggest group (the first of equals).
class GreedyPolicy final : public Policy {
public:
    size_t choose(const Board& board, std::span<const Move> moves) override;

private:
    std::optional<Board> m_trial;  // reused, so that a copy reuses its storage
};

enum class Outcome : uint8_t { Won, Failed, OutOfMoves, DigEnded };

struct PlayResult {
    Outcome outcome = Outcome::OutOfMoves;
    int movesLeft = 0;  // when the level ended (a win counts the moves left at WIN)
    int movesMade = 0;
    int shuffles = 0;
    int comboMax = 0;
    int score = 0;
};

class Bot {
public:
    struct Options {
        int continues = 0;  // how many times to buy five more moves when they run out
    };

    /// Starts the board when it is not started, and plays it to WIN_SHOW, FAIL or STEP_EMPTY.
    static PlayResult play(Board board, Policy& policy, Options options) { return playInPlace(board, policy, options); }
    static PlayResult play(Board board, Policy& policy) { return play(std::move(board), policy, Options{}); }
    /// The same on the caller's board, which is left as the play ended it (its targets, its cells).
    static PlayResult playInPlace(Board& board, Policy& policy, Options options);
};

}  // namespace velk::match3
