/*
 * Builds the tower map's two constant tables, its tiles and its ambient animations, in code rather
 * than from a data file. A builder fills each list in drawing order on the first call of `frame`
 * or `animation`; the list then stays in a function-local static, so the references handed out
 * remain valid and later calls cost nothing.
 */
#include "app/towerscene/TowerLayout.h"

namespace app {

namespace {

constexpr int TOWER_TILES = 13;
constexpr int WATER_TILES = 8;
constexpr float TILE_X = -40.f;
constexpr float TILE_Y0 = -100.f;
// Tile i has its lower edge at -100 + 256 * (i - 1): tile 1 at -100, tile 13 at 2972.
constexpr float TILE_STEP = 256.f;

// Pads to two digits to match the file names: 1 gives "01", 13 gives "13".
std::string numbered(const char* stem, int i) {
    return std::string(stem) + (i < 10 ? "0" : "") + std::to_string(i) + ".pvr.ccz";
}

std::vector<TowerLayout::Frame> buildFrames() {
    std::vector<TowerLayout::Frame> rows;
    for (int i = 1; i <= TOWER_TILES; ++i)
        rows.push_back({numbered("towerMap/tower_", i), {TILE_X, TILE_Y0 + TILE_STEP * static_cast<float>(i - 1)}, 2,
                        TowerLayout::FORMAT_RGBA4444});
    for (int i = 1; i <= WATER_TILES; ++i)
        rows.push_back({numbered("towerMap/water_", i), {TILE_X, TILE_Y0 + TILE_STEP * static_cast<float>(i - 1)}, -1,
                        TowerLayout::FORMAT_RGB565});
    return rows;
}

TowerLayout::Animation row(const char* name, const char* run, float x, float y, int z) {
    TowerLayout::Animation a;
    a.name = name;
    a.run = {run};
    a.posX = x;
    a.posY = y;
    a.z = z;
    return a;
}

std::vector<TowerLayout::Animation> buildAnimations() {
    std::vector<TowerLayout::Animation> rows;
    rows.push_back(row("effect/pigtower/ripple", "run", -40.f, -100.f, 1));
    rows.push_back(row("effect/pigtower/tree", "run", -40.f, -100.f, 3));
    const char* butterfly = "effect/map/ch6/rgba4444/butterfly_loop";
    rows.push_back(row(butterfly, "loop2", 280.f, 1548.f, 4));
    // `back()` is the row just pushed, so a skin has to be set before the next push.
    rows.back().skin = "yellow";
    rows.push_back(row(butterfly, "loop", 0.f, 1600.f, 4));
    rows.back().skin = "blue";
    rows.push_back(row(butterfly, "loop", -240.f, 1000.f, 4));
    rows.back().skin = "yellow";
    const char* fish = "effect/map/ch1/rgba4444/fish";
    for (auto [x, y] : {std::pair{112.f, 404.1f}, std::pair{750.f, 672.f}, std::pair{86.f, 1102.f}}) {
        rows.push_back(row(fish, "run", x, y, 2));
        rows.back().scale = 0.41f;
        rows.back().randomX = true;
    }
    // After the loop `back()` is the last fish, at (86, 1102); the other two keep `sX` unset.
    rows.back().sX = -1.f;
    return rows;
}

}  // namespace

const std::vector<TowerLayout::Frame>& TowerLayout::frame() {
    static const std::vector<Frame> rows = buildFrames();
    return rows;
}

const std::vector<TowerLayout::Animation>& TowerLayout::animation() {
    static const std::vector<Animation> rows = buildAnimations();
    return rows;
}

}  // namespace app
