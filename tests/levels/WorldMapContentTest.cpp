// The world map's committed tables, read as the game reads them: the generator
// writes them again byte for byte, and they keep the map's rules (the hand-placed
// rows, the path's rise and its seven small dips, the tiles up to the map's
// height, decorations the art exists for, the band's pairs 30 apart).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/mapscene/LineData.h"
#include "app/mapscene/WorldLayout.h"
#include "app/mapscene/WorldLevelLayout.h"
#include "app/mapscene/WorldTableReader.h"
#include "tools/worldmapgen/WorldMapGen.h"

namespace {

using app::mapscene::LineData;
using app::mapscene::WorldLayout;
using app::mapscene::WorldLevelLayout;
using nlohmann::json;

// Binary mode keeps line ends as they are, which the byte-for-byte comparison with the generator's
// output needs. An unreadable file gives an empty text.
std::string sourceText(const std::string& relative) {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Goes through the game's own parser, so a table it would refuse fails here too. After a failure
// the caller gets an empty object and not an empty optional to dereference.
json table(const std::string& file) {
    std::string why;
    auto parsed = app::worldtable::parse(sourceText("app/mapscene/" + file), why);
    EXPECT_TRUE(parsed) << file << ": " << why;
    return parsed.value_or(json::object());
}

class WorldMapContentTest : public testing::Test {
protected:
    // Each reader is checked with a fatal assertion before its result is copied. A failure here
    // keeps the test body from running, so the tests can use all three tables without checking
    // them again.
    void SetUp() override {
        std::string why;
        auto l = WorldLevelLayout::fromJson(table("LevelLayout.json"), why);
        ASSERT_TRUE(l) << why;
        levels = *l;
        auto m = WorldLayout::fromJson(table("Layout.json"), why);
        ASSERT_TRUE(m) << why;
        layout = *m;
        auto d = LineData::fromJson(table("LineData.json"), why);
        ASSERT_TRUE(d) << why;
        line = *d;
    }
    WorldLevelLayout levels;
    WorldLayout layout;
    LineData line;
};

TEST_F(WorldMapContentTest, TheGeneratorWritesTheCommittedTablesAgain) {
    // The other two tables are generated from this one, so a change to the level positions can
    // alter all three files and they have to be committed together.
    const auto levelTable = worldmapgen::levelLayout();
    EXPECT_EQ(worldmapgen::fileText(levelTable), sourceText("app/mapscene/LevelLayout.json"));
    EXPECT_EQ(worldmapgen::fileText(worldmapgen::layout(levelTable)), sourceText("app/mapscene/Layout.json"));
    EXPECT_EQ(worldmapgen::fileText(worldmapgen::lineData(levelTable)), sourceText("app/mapscene/LineData.json"));
}

TEST_F(WorldMapContentTest, LevelsKeepTheHandPlacedRowsTheSwayAndTheRise) {
    ASSERT_EQ(levels.levelCount(), 345);
    EXPECT_EQ(levels.newElement(), (std::vector<int>{21, 25, 31, 36, 41, 46, 51, 61, 68, 76, 91, 106, 121, 136, 151,
                                                     166, 181, 196, 226, 256}));
    const struct {
        int level;
        // The row for level 291 takes its x from the table itself, so that row pins the height
        // alone.
        float x, y;
    } rows[] = {{1, 304.05f, 580.05f}, {2, 251.6f, 811.2f}, {3, 310.6f, 1068.7f}, {46, 254.95f, 7319.85f},
                {291, levels.position(291).x, 51688.25f}, {345, 755.1f, 59694.4f}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.level);
        EXPECT_FLOAT_EQ(levels.position(r.level).x, r.x);
        EXPECT_FLOAT_EQ(levels.position(r.level).y, r.y);
    }
    // Each number is the level before a drop: 10 and 11 mean that level 11 lies lower than 10, and
    // 12 lower than 11.
    const std::set<int> dips = {10, 11, 30, 57, 58, 123, 126};
    std::set<float> xs;
    for (int level = 1; level <= 345; ++level) {
        SCOPED_TRACE(level);
        const auto p = levels.position(level);
        EXPECT_GE(p.x, 137.4f);
        EXPECT_LE(p.x, 896.75f);
        xs.insert(p.x);
        // Ties the path to the tiles: levels up to 290 lie within the map's height of 51606, and
        // 291, at 51688.25, is the first above it.
        EXPECT_EQ(p.y > layout.mapHeight(), level >= 291);
        // The last level has no next one to measure a rise to.
        if (level == 345) continue;
        const float rise = levels.position(level + 1).y - p.y;
        if (dips.count(level)) {
            EXPECT_LT(rise, 0.f);
            EXPECT_GT(rise, -40.f);  // a little
        } else {
            // From level 1 to 2 the path rises 811.2 - 580.05 = 231.15, well inside these bounds.
            EXPECT_GT(rise, 50.f);
            EXPECT_LT(rise, 350.f);
        }
    }
    EXPECT_GT(xs.size(), 200u);  // swaying, not a column
    // The mean rise over the 344 steps: (59694.4 - 580.05) / 344 is about 171.84.
    EXPECT_NEAR((levels.position(345).y - levels.position(1).y) / 344.f, 172.f, 2.f);
}

TEST_F(WorldMapContentTest, TilesCoverTheMapAndDecorationsHaveTheirArt) {
    const auto& frame = layout.frame();
    // Fatal, because the first 21 records are read by index below and at least one more must
    // follow them.
    ASSERT_GT(frame.size(), 21u);
    EXPECT_EQ(layout.mapHeight(), 51606.f);
    EXPECT_EQ(layout.mapWidth(), 945.f);
    EXPECT_EQ(layout.spineAtlas(), "effect/map/final.atlas");
    // The 21 records that open the list.
    float y = -100.f;
    // The tile number runs apart from the index, since record 18 is not a tile: record 17 is
    // forest_18 and record 19 is forest_19.
    for (size_t i = 0, tile = 1; i < 21; ++i) {
        SCOPED_TRACE(i);
        const auto& f = frame[i];
        EXPECT_EQ(f.kind, 1);
        EXPECT_EQ(f.pair, engine::Vec2(1.f, 1.f));
        EXPECT_EQ(f.flag, 0);
        if (i == 18) {
            EXPECT_EQ(f.image, "diaoxiang.pvr.ccz");
            EXPECT_EQ(f.position, engine::Vec2(-80.f, 4270.f));
            EXPECT_EQ(f.z, 20);
            EXPECT_EQ(f.size, engine::Size(1024.f, 551.f));
            continue;
        }
        char name[32];
        std::snprintf(name, sizeof name, "forest_%02zu.pvr.ccz", tile);
        EXPECT_EQ(f.image, name);
        EXPECT_EQ(f.position, engine::Vec2(-40.f, y));
        EXPECT_EQ(f.z, 1);
        EXPECT_EQ(f.size, engine::Size(1024.f, 256.f));
        // Tile 16 is followed by a step of 255 and not 256. It stands at 3740, so the next ones
        // are at 3995 and 4251, as checked after the loop.
        y += tile == 16 ? 255.f : 256.f;
        ++tile;
    }
    EXPECT_EQ(frame[16].position.y, 3995.f);
    EXPECT_EQ(frame[17].position.y, 4251.f);
    // The rest step on in the same form up to the map's height.
    for (size_t i = 21; i < frame.size(); ++i) {
        SCOPED_TRACE(i);
        // Record 20 stands at 4763, so this run starts at 5019. Exact comparison works because the
        // positions are whole numbers a float holds exactly.
        EXPECT_EQ(frame[i].position.y - (i == 21 ? frame[20].position.y : frame[i - 1].position.y), 256.f);
        EXPECT_EQ(frame[i].size, engine::Size(1024.f, 256.f));
        EXPECT_LT(frame[i].position.y, layout.mapHeight());
    }
    // The last tile starts below the map's height and has to reach it: it stands at 51355 and ends
    // at 51611, over 51606.
    EXPECT_GE(frame.back().position.y + 256.f, layout.mapHeight());

    const json manifest = json::parse(sourceText("tools/art/manifest.json"));
    std::set<std::string> skeletons;
    for (const auto& group : manifest["skeletonGroups"])
        for (const auto& [file, look] : group["skeletons"].items()) skeletons.insert(file);
    for (const auto& f : frame) EXPECT_TRUE(manifest["images"].contains(f.image)) << f.image;
    const auto& animation = layout.animation();
    EXPECT_GE(animation.size(), 30u);
    EXPECT_LE(animation.size(), 50u);
    for (const auto& a : animation) {
        SCOPED_TRACE(a.name);
        // The animation carries a bare name while the manifest lists file names, hence the added
        // ending.
        EXPECT_TRUE(skeletons.count(a.name + ".json"));
        EXPECT_GE(a.runLevel, 1);
        EXPECT_LE(a.runLevel, 345);
        EXPECT_GT(a.height, 0.f);
    }
}

TEST_F(WorldMapContentTest, TheBandsPairsLie30ApartAlongThePath) {
    // A flat list with four numbers per pair: x and y of one end, then x and y of the other.
    const auto& d = line.data();
    ASSERT_GT(line.pairCount(), 1000u);
    EXPECT_EQ(d[0], 284.4945028380604);
    EXPECT_EQ(d[1], 572.5929558354824);
    EXPECT_EQ(d[2], 311.8054971619396);
    EXPECT_EQ(d[3], 585.0070441645175);
    // Takes a pair number counted from 1 and gives the midpoint of its two ends; pair 13 starts at
    // index 48.
    auto centre = [&](size_t pair) {
        const size_t i = (pair - 1) * 4;
        return engine::Vec2(static_cast<float>((d[i] + d[i + 2]) / 2), static_cast<float>((d[i + 1] + d[i + 3]) / 2));
    };
    EXPECT_NEAR(centre(1).x, 298.15f, 1e-3);
    EXPECT_NEAR(centre(1).y, 578.8f, 1e-3);
    EXPECT_NEAR(centre(13).x, 249.98f, 1e-3);
    EXPECT_NEAR(centre(13).y, 812.59f, 1e-3);
    EXPECT_NEAR(centre(21).x, 312.1f, 1e-3);
    EXPECT_NEAR(centre(21).y, 1062.25f, 1e-3);
    for (size_t i = 0; i < d.size(); i += 4) {
        // Fatal, so a broken table stops at its first bad pair instead of reporting over a
        // thousand. For pair 1 the ends differ by about 27.31 and 12.41, which gives 30.
        ASSERT_NEAR(std::hypot(d[i + 2] - d[i], d[i + 3] - d[i + 1]), 30.0, 1e-9) << "pair " << i / 4 + 1;
        // Consecutive centres stay close: one band, no jumps.
        if (i > 0) {
            // Here i / 4 is the number of the previous pair, as pairs count from 1: at i = 4 this
            // compares pairs 2 and 1.
            ASSERT_LT(centre(i / 4 + 1).distance(centre(i / 4)), 60.f) << "pair " << i / 4 + 1;
        }
    }
    // It ends beside the last level.
    EXPECT_LT(centre(line.pairCount()).distance(levels.position(345)), 20.f);
}

}  // namespace
