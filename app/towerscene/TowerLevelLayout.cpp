/*
 * Keeps one row per floor and serves it as several parallel lists: button places, star offsets and
 * number offsets. Entry i of each belongs to floor i + 1, and `textImage` follows the same order
 * and length. Each list is built on first use and kept in a static, so the returned references
 * stay valid.
 */
#include "app/towerscene/TowerLevelLayout.h"

namespace app {

namespace {

// floor: x, y, image type, scale; star strip offset; number offset.
struct FloorRow {
    float x, y;
    int type;
    float scale;
    float starX, starY;
    float textX, textY;
};

// Row order is floor order, and `floorCount` follows from it. A new floor needs the array size
// raised along with its row: a size without a row still compiles and leaves a floor of zeros,
// whose type 0 is outside 1..3.
constexpr std::array<FloorRow, 15> FLOORS = {{
    {399.1f, 375.1f, 2, 0.99f, -0.1f, -102.05f, 1.55f, -45.45f},
    {637.15f, 622.2f, 1, 0.93f, -4.55f, -104.4f, -4.25f, -46.85f},
    {504.75f, 819.25f, 2, 0.88f, 8.2f, -104.25f, 6.15f, -46.7f},
    {385.15f, 970.2f, 1, 0.96f, -5.15f, -98.45f, -1.6f, -46.3f},
    {611.75f, 1065.25f, 2, 0.81f, 5.55f, -109.9f, 4.05f, -44.55f},
    {389.05f, 1288.2f, 2, 0.83f, 3.55f, -101.05f, 4.9f, -43.25f},
    {621.15f, 1449.15f, 1, 0.85f, -6.8f, -111.2f, -4.65f, -49.45f},
    {452.15f, 1545.15f, 2, 1.01f, 7.05f, -103.4f, 5.45f, -49.3f},
    {609.2f, 1732.1f, 1, 0.8f, -7.55f, -101.7f, -0.6f, -40.25f},
    {373.9f, 1865.1f, 2, 0.8f, 4.1f, -100.35f, 1.65f, -48.35f},
    {611.15f, 2069.05f, 1, 0.79f, -3.5f, -100.25f, -1.85f, -46.f},
    {430.05f, 2160.05f, 2, 0.88f, 3.05f, -102.45f, 0.65f, -47.75f},
    {649.15f, 2237.05f, 1, 1.f, -7.2f, -91.1f, -3.75f, -49.f},
    {530.15f, 2407.05f, 1, 0.95f, -5.9f, -94.8f, -3.55f, -51.05f},
    {492.6f, 2613.f, 3, 1.f, 7.55f, -78.95f, 8.15f, -34.75f},
}};

}  // namespace

const std::vector<TowerLevelLayout::Level>& TowerLevelLayout::levels() {
    static const std::vector<Level> rows = [] {
        std::vector<Level> out;
        for (const auto& f : FLOORS) out.push_back({f.x, f.y, f.type, f.scale});
        return out;
    }();
    return rows;
}

// The table has no scale for offsets, so stars and numbers both get 1.
const std::vector<TowerLevelLayout::Offset>& TowerLevelLayout::stars() {
    static const std::vector<Offset> rows = [] {
        std::vector<Offset> out;
        for (const auto& f : FLOORS) out.push_back({f.starX, f.starY, 1.f});
        return out;
    }();
    return rows;
}

const std::vector<TowerLevelLayout::Offset>& TowerLevelLayout::textPos() {
    static const std::vector<Offset> rows = [] {
        std::vector<Offset> out;
        for (const auto& f : FLOORS) out.push_back({f.textX, f.textY, 1.f});
        return out;
    }();
    return rows;
}

const std::vector<std::string>& TowerLevelLayout::textImage() {
    static const std::vector<std::string> rows = [] {
        std::vector<std::string> out;
        // Counts from 1 because the images carry floor numbers: entry 0 is "#text_1.png", entry 14
        // "#text_15.png".
        for (size_t i = 1; i <= FLOORS.size(); ++i) out.push_back("#text_" + std::to_string(i) + ".png");
        return out;
    }();
    return rows;
}

// An image type is one more than its index here: floor 1 has type 2, so its looks are entry 1,
// with "#t_level_2.png" as the normal one.
const std::array<TowerLevelLayout::Looks, 3>& TowerLevelLayout::levelImage() {
    static const std::array<Looks, 3> rows = {{
        {"#t_level_1.png", "#super_1.png", "#f_level_1.png"},
        {"#t_level_2.png", "#super_2.png", "#f_level_2.png"},
        {"#t_level_3.png", "#super_3.png", "#f_level_3.png"},
    }};
    return rows;
}

// Indexed directly by the star count, without the shift that image types need. A count has to be
// within 0..3 before it is used as an index.
const std::array<std::string, 4>& TowerLevelLayout::anim() {
    static const std::array<std::string, 4> rows = {"start_animation0", "start_animation1", "start_animation2",
                                                    "start_animation3"};
    return rows;
}

// Has to stay in step with `anim`: the same star count picks the strip here and the animation
// there.
const std::array<std::string, 4>& TowerLevelLayout::starsPng() {
    static const std::array<std::string, 4> rows = {"#stars_0.png", "#stars_1.png", "#stars_2.png", "#stars_3.png"};
    return rows;
}

const std::vector<TowerLevelLayout::Chest>& TowerLevelLayout::chests() {
    // The first value is a floor number, not an index: the box of floor 5 belongs to
    // `levels()[4]`. Each box has its own tag, so that a node lookup by tag can tell them apart.
    static const std::vector<Chest> rows = {
        {5, 634.5f, 1178.5f, 0.97f, 0.97f, 20, "yellow", "gift1run", 0.f, 101},
        {10, 607.5f, 1867.7f, 0.95f, 0.95f, 10, "yellow", "gift1run", 7.f, 201},
        {15, 304.f, 2720.9f, 1.2f, 1.2f, 15, "purple", "gift2stop", 5.f, 301},
    };
    return rows;
}

const std::vector<engine::Vec2>& TowerLevelLayout::avatars() {
    // Static because a reference is returned; a local list would be gone by the time the caller
    // reads it. The list is empty, so it can't be indexed by floor.
    static const std::vector<engine::Vec2> none;
    return none;
}

const std::vector<engine::Rect>& TowerLevelLayout::rects() {
    static const std::vector<engine::Rect> none;
    return none;
}

}  // namespace app
