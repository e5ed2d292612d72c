// Reads a level record's board fields into a checked `LevelPlan`. The record is
// outside data (a hot update can bring level files), so the reader is bounded:
// it caps the text, the nesting and every list, and names the field and cell of
// each fault. Unknown fields are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velk/match3/Elements.h"

namespace velk::match3 {

struct LoadError {
    std::string field;  // "data", "wall", ...
    int x = -1;         // the cell it names, when it names one
    int y = -1;
    std::string message;

    /// "data (3, 6): unknown code 999" or "step: negative count -2".
    [[nodiscard]] std::string text() const;
};

struct LevelPlan {
    static constexpr int MAX_COLS = 18;
    static constexpr int MAX_ROWS = 40;
    static constexpr int MAX_NORMAL_ROWS = 11;  // also the rows in view on a dig board
    static constexpr int MAX_TARGETS = 8;  // levels show at most four
    static constexpr int MAX_GUIDE_ITEMS = 8;
    static constexpr int MAX_BIRDS = 16;  // birdsPer entries
    static constexpr int MAX_TELEPORTERS = 16;

    static constexpr int RANDOM_CONTENT = -2;  // a box whose content is drawn from randomBoxInfo

    struct Placed {
        int x;
        int y;
        int kind;          // index into the element table
        std::string more;  // what follows the colon: an hp, a content, a colour or a countdown
        int value = -1;    // `more` read by the kind's More: a count, a colour, a content kind (0 none)
        uint8_t link = 0;  // a further cell of a wide or tall element: 1 its anchor is left, 2 above, 3 both
    };
    struct Wall {
        int x;
        int y;
        int kind;
        int side;  // 0 the bottom edge, 1 the right edge
    };
    struct Teleporter {
        int from;  // cell index: a piece falling out of it...
        int to;    // ...enters this cell from the top
    };

    int cols = 0;
    int rows = 0;
    int dataRows = 0;  // rows the file's data covers; a dig board makes the rest
    bool dig = false;
    int moves = 0;
    std::vector<Placed> elements;
    std::vector<std::pair<int, int>> targets;   // target id, count, as the file has them
    std::vector<std::pair<int, int>> birdsPer;  // kind, weight
    std::vector<std::vector<int>> fillQueue;    // per column, kinds in spawn order
    std::vector<Wall> walls;
    std::vector<Teleporter> teleporters;
    std::vector<int> spawners;                  // cell indices; empty: the top playable cell of each column
    std::vector<std::pair<int, int>> digModel;  // kind, count in the whole dig
    bool guide = false;                         // the native tutorial flag
    std::vector<int> guideItems;                // element ids it watches for
    bool addThreeStep = false;
    bool transToBomb = false;
    bool transToWater = false;
    // The element families' own fields, read into cells.
    std::vector<std::pair<int, int>> randomBoxes;  // content kind (0 none), weight
    std::vector<std::pair<int, int>> magnets;      // cell, range (0: the whole row and column)
    std::vector<std::vector<int>> belts;           // chains of cells in the order pieces move
    std::vector<int> windmills;                    // hub cells
    std::vector<std::vector<int>> ladders;         // rungs, bottom to top
    std::vector<int> swirls;                       // teleporter ends drawn with the swirl

    [[nodiscard]] int cell(int x, int y) const { return y * cols + x; }
};

struct ReadResult {
    LevelPlan plan;
    std::vector<LoadError> errors;
    [[nodiscard]] bool ok() const { return errors.empty(); }
};

/// Reads the record text (at most MAX_BYTES, nested at most MAX_DEPTH deep).
ReadResult readLevel(std::string_view recordJson, const ElementTable& table);

inline constexpr size_t MAX_RECORD_BYTES = 1 << 20;
inline constexpr int MAX_RECORD_DEPTH = 32;

}  // namespace velk::match3
