// The garden map's coordinate systems and every conversion between them.
//
//   map point      x right, y down from the map's top-left corner (data files, scripts, saves)
//   node point     the map node's own space, y up: (x, 12285 - y)
//   content point  the scroll view's content: node point + (3000, -3048)
//   screen point   the view's space (touches): content * zoom + content offset
//   staggered cell (col, row) from 1; col 1..192, row 1..546; odd rows stand half a cell left
//   tile index     (col - 1, row - 1), from 0 (obstacle lists of element records)
//   path-grid point (45 * col, 45 * (546 - row)), the distances of the path search
//
// Map and node points are easy to mix up, so a map point has its own type.
#pragma once

#include "app/config/GardenConfig.h"
#include "engine/Types.h"

namespace app {

/// A point in map space (y downward from the top-left corner of the map).
struct MapPoint {
    float x = 0.f;
    float y = 0.f;
    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

/// A cell of the staggered grid, counted from 1 (cells outside the grid are representable).
struct StaggeredCell {
    int col = 0;
    int row = 0;
    friend bool operator==(const StaggeredCell&, const StaggeredCell&) = default;
};

/// A tile index of an element record, counted from 0.
struct TileIndex {
    int x = 0;
    int y = 0;
    friend bool operator==(const TileIndex&, const TileIndex&) = default;
};

namespace mapcoords {

inline constexpr float MAP_HEIGHT = GardenConfig::height * GardenConfig::tileHeight / 2;  // 12285
inline constexpr float HALF_TILE_WIDTH = GardenConfig::tileWidth / 2;                     // 45
inline constexpr float HALF_TILE_HEIGHT = GardenConfig::tileHeight / 2;                   // 22.5

/// Map point to node point, (x, 12285 - y).
[[nodiscard]] constexpr engine::Vec2 mapToNode(MapPoint p) { return {p.x, MAP_HEIGHT - p.y}; }
/// Node point to map point (the same flip).
[[nodiscard]] constexpr MapPoint nodeToMap(engine::Vec2 p) { return {p.x, MAP_HEIGHT - p.y}; }
/// Node point to content point: plus the map node's place in the content, (3000, -3048).
[[nodiscard]] constexpr engine::Vec2 nodeToContent(engine::Vec2 p) { return p + TiledMapOff; }
[[nodiscard]] constexpr engine::Vec2 contentToNode(engine::Vec2 p) { return p - TiledMapOff; }
/// Map point to content point, (x + 3000, 9237 - y).
[[nodiscard]] constexpr engine::Vec2 mapToContent(MapPoint p) { return nodeToContent(mapToNode(p)); }
/// Content point to screen point for a scroll view at `zoom` with content offset `offset`.
[[nodiscard]] constexpr engine::Vec2 contentToScreen(engine::Vec2 p, float zoom, engine::Vec2 offset) {
    return {p.x * zoom + offset.x, p.y * zoom + offset.y};
}
/// Screen point back to content point; `zoom` must not be 0.
[[nodiscard]] constexpr engine::Vec2 screenToContent(engine::Vec2 p, float zoom, engine::Vec2 offset) {
    return {(p.x - offset.x) / zoom, (p.y - offset.y) / zoom};
}

/// Centre of a cell as a map point: x = 90 col - 45 on odd rows, 90 col on even rows; y = 22.5 row.
[[nodiscard]] constexpr MapPoint cellCentreMap(StaggeredCell c) {
    return {GardenConfig::tileWidth * c.col - (c.row % 2 != 0 ? HALF_TILE_WIDTH : 0.f), HALF_TILE_HEIGHT * c.row};
}
/// Centre of a cell as a node point.
[[nodiscard]] constexpr engine::Vec2 cellCentreNode(StaggeredCell c) { return mapToNode(cellCentreMap(c)); }

/// The left corner of the diamond of cell (c + 1, r + 1), as a node point (getPositionAt).
[[nodiscard]] constexpr engine::Vec2 getPositionAt(TileIndex t) { return GardenConfig::tilePosition(t.x, t.y); }
/// The top corner of the same diamond (staggeredToScreen).
[[nodiscard]] constexpr engine::Vec2 staggeredToScreen(TileIndex t) {
    return getPositionAt(t) + engine::Vec2(HALF_TILE_WIDTH, HALF_TILE_HEIGHT);
}
/// The cell whose diamond holds a map point (screenToStaggered: despite its name it takes a map
/// point). A point on an edge shared by an odd-row and an even-row diamond belongs to the
/// odd-row cell. May lie outside the grid (map point (0, 0) is in cell (0, 0)).
[[nodiscard]] StaggeredCell screenToStaggered(MapPoint p);
/// screenToStaggered of a node point.
[[nodiscard]] StaggeredCell simpleScreenToStaggered(engine::Vec2 nodePoint);

/// Obstacle entry (tile index) to its cell, (x + 1, y + 1).
[[nodiscard]] constexpr StaggeredCell tileToCell(TileIndex t) { return {t.x + 1, t.y + 1}; }
[[nodiscard]] constexpr TileIndex cellToTile(StaggeredCell c) { return {c.col - 1, c.row - 1}; }
/// The path-grid point of a cell, (45 col, 45 (546 - row)).
[[nodiscard]] constexpr engine::Vec2 pathGridPoint(StaggeredCell c) {
    return {HALF_TILE_WIDTH * c.col, HALF_TILE_WIDTH * (GardenConfig::height - c.row)};
}
[[nodiscard]] constexpr bool isInGrid(StaggeredCell c) {
    return c.col >= GardenConfig::firstPathColumn && c.col <= GardenConfig::lastPathColumn &&
           c.row >= GardenConfig::firstPathRow && c.row <= GardenConfig::lastPathRow;
}

}  // namespace mapcoords
}  // namespace app
