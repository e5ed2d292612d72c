// What a raiser tells the board tutorial overlay about where it stands: the
// level whose finish it writes and, over a board, the board's cells on screen.
#pragma once

#include "engine/Types.h"
#include "engine/Value.h"

namespace app {

struct GuideConfig {
    int level = 0;           // the level or pseudo-level whose sub-0 finish the overlay writes
    float scale = 1.f;       // the board's scale (1 for the world-map and tower guides)
    float gridSize = 93.f;   // a cell's side in board units
    int row = 0;             // the board's rows in view (0: no board)
    int col = 0;
    engine::Vec2 pos;        // the board's origin on screen

    /// Whether cells can be placed: a board with rows and a cell size.
    [[nodiscard]] bool hasBoard() const { return row > 0 && gridSize > 0.f; }
    /// The screen point of a cell's centre (rows counted from the top; fractions allowed).
    [[nodiscard]] engine::Vec2 cellCentre(const engine::Vec2& cell) const {
        return {(cell.x * gridSize + gridSize / 2) * scale + pos.x,
                ((static_cast<float>(row) - cell.y - 1) * gridSize + gridSize / 2) * scale + pos.y};
    }

    /// From a record {level, row, col, gridSize, pos = {x, y}, scale}; absent members keep
    /// their defaults.
    [[nodiscard]] static GuideConfig fromValue(const engine::Value& record) {
        GuideConfig config;
        auto number = [&](const char* key, double fallback) {
            const engine::Value& v = record.get(key);
            return v.isNumber() ? v.asNumber() : fallback;
        };
        config.level = static_cast<int>(number("level", 0));
        config.scale = static_cast<float>(number("scale", 1));
        config.gridSize = static_cast<float>(number("gridSize", 93));
        config.row = static_cast<int>(number("row", 0));
        config.col = static_cast<int>(number("col", 0));
        const engine::Value& pos = record.get("pos");
        if (pos.isTable()) {
            const engine::Value& x = pos.get("x");
            const engine::Value& y = pos.get("y");
            config.pos = {x.isNumber() ? static_cast<float>(x.asNumber()) : 0.f,
                          y.isNumber() ? static_cast<float>(y.asNumber()) : 0.f};
        }
        return config;
    }
};

}  // namespace app
