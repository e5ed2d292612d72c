/*
 * Finds the staggered cell under a point by testing one candidate from the odd rows and one from
 * the even rows against their diamonds.
 */
#include "app/garden/base/MapCoordinates.h"

#include <cmath>

namespace app::mapcoords {

StaggeredCell screenToStaggered(MapPoint p) {
    const float w = GardenConfig::tileWidth, h = GardenConfig::tileHeight;
    const float oddBand = std::floor(p.y / h);
    const StaggeredCell odd{static_cast<int>(std::floor(p.x / w)) + 1, 2 * static_cast<int>(oddBand) + 1};
    const MapPoint oddCentre{w * odd.col - HALF_TILE_WIDTH, h * oddBand + HALF_TILE_HEIGHT};
    const float evenBand = std::floor((p.y - HALF_TILE_HEIGHT) / h);
    const StaggeredCell even{static_cast<int>(std::floor((p.x - HALF_TILE_WIDTH) / w)) + 1,
                             2 * (static_cast<int>(evenBand) + 1)};
    const MapPoint evenCentre{w * even.col, h * evenBand + h};
    auto inside = [&](MapPoint c) {
        return std::abs(p.x - c.x) / HALF_TILE_WIDTH + std::abs(p.y - c.y) / HALF_TILE_HEIGHT <= 1.f;
    };
    if (inside(oddCentre)) return odd;
    if (inside(evenCentre)) return even;
    // The two families tile the plane; only rounding on a shared edge gets here.
    return odd;
}

StaggeredCell simpleScreenToStaggered(engine::Vec2 nodePoint) { return screenToStaggered(nodeToMap(nodePoint)); }

}  // namespace app::mapcoords
