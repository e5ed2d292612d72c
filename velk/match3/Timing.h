// How long the board's effects take, and what they score. Every event's start
// and length come from `Timing`, in whole milliseconds from the start of the call
// that made it; the drawing node only plays them back.
#pragma once

namespace velk::match3 {

struct Timing {
    static constexpr int CLEAR = 200;
    static constexpr int FALL_BASE = 40;      // a fall takes FALL_BASE + FALL_PER_CELL a cell
    static constexpr int FALL_PER_CELL = 60;
    static constexpr int ROCKET_PER_CELL = 40;
    static constexpr int BOMB = 250;
    static constexpr int CONVERTER_PER_PIECE = 30;
    static constexpr int CREATE = 200;        // a special appears
    static constexpr int COMBINE = 300;       // specials gather on the tapped cell
    static constexpr int HIT = 150;
    static constexpr int COLLECT_FLIGHT = 500;
    static constexpr int SHAKE = 300;
    static constexpr int SHUFFLE = 500;
    static constexpr int DIG_SCROLL = 300;
    static constexpr int SWAP = 200;
    static constexpr int GLINT = 600;
    static constexpr int PRE_BOOSTER = 400;   // fits the 0.5 s the level start waits for the bomb
    static constexpr int CARRY = 300;         // a hook moves the pieces of its cells one step
    static constexpr int COUNTDOWN = 200;
    static constexpr int FLIP = 200;
    static constexpr int SPREAD = 300;        // a hair ball swallows a piece
    static constexpr int PAINT = 200;
};

struct Scoring {
    static constexpr int GROUP_PIECE = 10;
    static constexpr int SPECIAL_PIECE = 20;
    static constexpr int HP = 50;
    static constexpr int TARGET_UNIT = 100;
    static constexpr int BONUS_SPECIAL = 500;
    static constexpr int ADD_FIVE_MOVES = 5;
    static constexpr int GOLD_PER_BONUS_MOVE = 1;
};

}  // namespace velk::match3
