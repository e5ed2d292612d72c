// Geometry of the garden's staggered-isometric map: its size in tiles, the
// tile size, the scroll content and the background pieces, with the rules
// that place tiles and pieces.
#pragma once

#include <string>

#include "app/config/config.h"
#include "engine/Types.h"

namespace app {

struct GardenMargins {
    int left = 0, right = 0, top = 0, bottom = 0;  // margin tiles around the map
};

struct GardenConfig {
    static constexpr int width = 192;        // columns
    static constexpr int height = 546;       // rows
    static constexpr float tileWidth = 90.f;
    static constexpr float tileHeight = 45.f;  // rows stand half a tile apart
    static constexpr GardenMargins extra{};
    static constexpr float scrollViewWidth = 17400.f;
    static constexpr float scrollViewHeight = 12285.f;
    static constexpr float mapBgWidth = 1024.f;
    static constexpr float mapBgHeight = 1024.f;
    static constexpr int mapBgMaxCol = 17;
    static constexpr int mapBgMaxRow = 13;

    /// Tile (x, y) in map space: (x * 90, plus 45 on odd rows; (546 - y - 1) * 22.5).
    [[nodiscard]] static constexpr engine::Vec2 tilePosition(int x, int y) {
        return {x * tileWidth + (y % 2 != 0 ? tileWidth / 2 : 0.f), (height - y - 1) * (tileHeight / 2)};
    }
    /// The map's scroll size: 17280 x 12285.
    [[nodiscard]] static constexpr engine::Size mapScrollSize() {
        return {(width + extra.left + extra.right) * tileWidth, (height + extra.top + extra.bottom) * (tileHeight / 2)};
    }
    /// The map's offset: (60 + left * 90, bottom * 22.5).
    [[nodiscard]] static constexpr engine::Vec2 mapOffset() {
        return {60.f + extra.left * tileWidth, extra.bottom * (tileHeight / 2)};
    }
    /// Path finding's cells: columns and rows, inclusive.
    static constexpr int firstPathColumn = 1 - extra.left;
    static constexpr int lastPathColumn = width + extra.right;
    static constexpr int firstPathRow = 1 - extra.top;
    static constexpr int lastPathRow = height + extra.bottom;
    /// A path cell's key: column and row joined with "_".
    [[nodiscard]] static std::string pathCellKey(int column, int row) {
        return std::to_string(column) + "_" + std::to_string(row);
    }

    /// Background piece (row r, column c), both from 1: its index c + (r - 1) * 17.
    [[nodiscard]] static constexpr int mapBgIndex(int row, int column) { return column + (row - 1) * mapBgMaxCol; }
    /// Its file, "garden/mapBg/map_part_" + (index - 1) + ".pvr.ccz".
    [[nodiscard]] static std::string mapBgFile(int row, int column) {
        return "garden/mapBg/map_part_" + std::to_string(mapBgIndex(row, column) - 1) + ".pvr.ccz";
    }
    /// Its position in the scroll container.
    [[nodiscard]] static constexpr engine::Vec2 mapBgPosition(int row, int column) {
        return {(column - 1) * mapBgWidth - TiledMapOff.x, (scrollViewHeight - TiledMapOff.y) - (row - 1) * mapBgHeight};
    }

    /// Where map point `p` is drawn in the scroll container, `mapHeight` being the
    /// tiled map's height: (x + 3000, mapHeight - (y + 3048)).
    [[nodiscard]] static constexpr engine::Vec2 mapToContainer(engine::Vec2 p, float mapHeight) {
        return {p.x + TiledMapOff.x, mapHeight - (p.y - TiledMapOff.y)};
    }
    /// The tiled map layer's own height: the scroll height plus 3048.
    [[nodiscard]] static constexpr float tiledLayerHeight() { return mapScrollSize().height - TiledMapOff.y; }
};

}  // namespace app
