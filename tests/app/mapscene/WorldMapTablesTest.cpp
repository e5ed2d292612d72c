// The world map's two global tables: loaded at the start, bounded readers that
// refuse a table whole, console patches that keep the table in force when they
// fail, and the scene switcher's two decoration windows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/LoadingScene.h"
#include "app/MyApp.h"
#include "app/data/UserData.h"
#include "app/mapscene/LineData.h"
#include "app/mapscene/WorldMapTables.h"
#include "app/mapscene/WorldTableReader.h"
#include "app/utils/LiveTables.h"
#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "tests/support/app/AppTest.h"

namespace {

using app::LoadingScene;
using app::mapscene::LineData;
using app::mapscene::WorldLayout;
using app::mapscene::WorldLevelLayout;
using app::mapscene::WorldMapTables;
using nlohmann::json;

// Checks the world map tables from three sides: the shipped files, broken files put in front of
// them on the search path, and JSON built in memory by two helpers. Tables reach the game either
// through WorldMapTables::load() and a first read, or through LiveTables, which replaces or merges
// a registered module and answers with an empty string or a reason. LoadingScene then picks
// decorations from whatever table is in force, together with the player's levels in UserData. The
// tables and UserData are global state, so the order of load, patch and query matters within a
// test.
json animationRow(const std::string& name, double posY, double height, double ratioY = 1, int runLevel = 1,
                  bool rgb = false) {
    return {{"name", name}, {"rgb", rgb}, {"posY", posY}, {"oriY", 0}, {"height", height}, {"ratioY", ratioY},
            {"runLevel", runLevel}};
}

// Builds a layout that passes the reader, so a test that spoils one cell knows what caused the
// refusal. The explicit json::array calls fix the outer lists as arrays, while a braced list of
// pairs that start with a string, such as the x and y one, becomes an object.
json layoutWith(json animation) {
    return {{"mapHeight", 51606}, {"mapWidth", 945}, {"spineAtlas", "effect/map/final.atlas"},
            {"frame", json::array({json::array({1, "forest_01.pvr.ccz", {{"x", -40}, {"y", -100}}, {1, 1}, 1,
                                                 {1024, 256}, 0})})},
            {"animation", std::move(animation)}};
}

// Keeps just the first argument of each entry, in list order, so a comparison with the result also
// checks the order and that nothing is listed twice.
std::vector<std::string> skeletons(const app::ResourceList& list) {
    std::vector<std::string> files;
    for (const auto& e : list) files.push_back(e.arg(0));
    return files;
}

class WorldMapTablesTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(GAME_SOURCE_DIR);
    }
    // Replaces a module's whole table, unlike merge, which keeps the fields a patch leaves out.
    // The result of find is used without a check and is null for a module that is not registered,
    // so WorldMapTables::load() has to run first.
    static std::string take(const char* module, const json& table) {
        return app::LiveTables::getInstance().find(module)->take(table);
    }
};

TEST_F(WorldMapTablesTest, TheStartLoadsBothGlobalsAndLevelsBeyondTheTableStandOnTheLast) {
    // Asking for a table before the start gives null; the accessor does not load anything by
    // itself.
    EXPECT_EQ(WorldMapTables::levelLayout(), nullptr);
    // Constructing MyApp is enough to make both tables available; nothing is run on it.
    app::MyApp start;
    const auto* levels = WorldMapTables::levelLayout();
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(WorldMapTables::layout(), nullptr);
    EXPECT_EQ(levels->levelCount(), 345);
    EXPECT_EQ(levels->newElement().size(), 20u);
    EXPECT_EQ(WorldMapTables::layout()->mapHeight(), 51606.f);
    // Levels past the last row are clamped to it, so 346 and 1000 both stand where 345 does.
    for (int level : {346, 1000}) EXPECT_EQ(levels->position(level), levels->position(345)) << level;
    // The clamp works at the lower end too: level 0 stands on level 1.
    EXPECT_EQ(levels->position(0), levels->position(1));
    const auto& tables = app::LiveTables::getInstance();
    ASSERT_NE(tables.findGlobal("layout"), nullptr);
    EXPECT_EQ(tables.findGlobal("layout")->module, WorldLayout::MODULE);
    ASSERT_NE(tables.findGlobal("levelLayout"), nullptr);
    EXPECT_EQ(tables.findGlobal("levelLayout")->module, WorldLevelLayout::MODULE);
    // The band is no global: only what draws it reads it.
    EXPECT_EQ(tables.find(LineData::MODULE), nullptr);
    // LineData loads through its own call although LiveTables does not know its module.
    EXPECT_TRUE(LineData::load());
}

TEST_F(WorldMapTablesTest, APatchWithABadRowIsRefusedAndTheTableInForceStays) {
    WorldMapTables::load();
    const auto& tables = app::LiveTables::getInstance();
    // The row has an x but no y. The reason counts rows from 1, so index 0 of the list is reported
    // as row 1.
    const std::string why = tables.merge(WorldLevelLayout::MODULE, {{"levels", json::array({{{"x", 1}}})}});
    EXPECT_NE(why.find("levels row 1"), std::string::npos) << why;
    EXPECT_EQ(WorldMapTables::levelLayout()->levelCount(), 345);
    // A good patch is taken and keeps the fields it does not name.
    EXPECT_EQ(tables.merge(WorldLevelLayout::MODULE, {{"newElement", {5}}}), "");
    EXPECT_EQ(WorldMapTables::levelLayout()->newElement(), std::vector<int>{5});
    EXPECT_EQ(WorldMapTables::levelLayout()->levelCount(), 345);
    // A path that climbs out of the package is refused in a merge as well, and the check below
    // shows the old atlas still in force.
    EXPECT_EQ(tables.merge(WorldLayout::MODULE, {{"spineAtlas", "../../etc/passwd"}}).empty(), false);
    EXPECT_EQ(WorldMapTables::layout()->spineAtlas(), "effect/map/final.atlas");
}

TEST_F(WorldMapTablesTest, AFileThatFailsItsReaderLeavesNoWorldMapAndTheSwitcherListsNothing) {
    const std::string folder = writable("broken/");
    // This is valid JSON of the right form, so it is the reader's rules that refuse it and not the
    // parser.
    engine::FileUtils::getInstance()->writeStringToFile("{\"newElement\": [], \"levels\": []}",
                                                        folder + "app/mapscene/LevelLayout.json");
    // The true puts the folder ahead of the source directory, so its LevelLayout.json hides the
    // real one. This has to happen before the table is first used.
    engine::FileUtils::getInstance()->addSearchPath(folder, true);
    WorldMapTables::load();
    EXPECT_EQ(WorldMapTables::levelLayout(), nullptr);
    // The two tables stand or fall separately: a refused level table does not take the layout with
    // it.
    ASSERT_NE(WorldMapTables::layout(), nullptr);
    // With no level table there is no position to build a window around, and setSpine answers with
    // an empty list.
    EXPECT_TRUE(LoadingScene::setSpine().list.empty());
    // The console's reload reads the file again and still refuses it.
    EXPECT_NE(app::LiveTables::getInstance().reload(WorldLevelLayout::MODULE), "");
}

TEST_F(WorldMapTablesTest, TheFilesAreReadAtTheFirstUseNotAtTheStart) {
    WorldMapTables::load();
    // Put in front after the start: what the first use reads.
    const std::string folder = writable("later/");
    engine::FileUtils::getInstance()->writeStringToFile("{\"newElement\": [], \"levels\": []}",
                                                        folder + "app/mapscene/LevelLayout.json");
    engine::FileUtils::getInstance()->addSearchPath(folder, true);
    // Had load() read the file already, the real table would be in force here; null shows that the
    // broken file, added later, was the one read.
    EXPECT_EQ(WorldMapTables::levelLayout(), nullptr);
    ASSERT_NE(WorldMapTables::layout(), nullptr);
}

TEST_F(WorldMapTablesTest, ReadersRefuseTablesOutsideTheirBoundsAndForms) {
    const json good = layoutWith(json::array({animationRow("effect/map/scenery_01", 100, 50)}));
    // Twenty nested arrays, which the case below puts inside an object for one level more.
    std::string deep = std::string(20, '[') + std::string(20, ']');
    const struct {
        const char* name;
        std::string text;
        const char* why;
    } cases[] = {
        {"too long", "{\"a\": \"" + std::string(1 << 20, 'x') + "\"}", "long"},
        {"too deep", "{\"a\": " + deep + "}", "deep"},
        {"not finite", R"({"mapHeight": 1e400})", "finite"},
        {"a list", "[1]", "object"},
    };
    // These texts fail in the shared parse step, before a table's own reader sees them. 1e400, for
    // instance, is well-formed JSON but beyond the largest double, about 1.8e308.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(app::worldtable::parse(c.text, why));
        EXPECT_FALSE(why.empty());
    }
    std::string why;
    // The base table must pass first; otherwise each spoiled copy below would be refused for a
    // fault of the base and prove nothing.
    ASSERT_TRUE(WorldLayout::fromJson(good, why)) << why;
    const struct {
        const char* name;
        // A JSON pointer to the cell to overwrite, so /frame/0/1 is the image name in the first
        // frame row.
        const char* pointer;
        json value;
    } rows[] = {
        {"a short frame row", "/frame/0", json::array({1, "forest_01.pvr.ccz"})},
        {"a frame image leaving the package", "/frame/0/1", "../secret.png"},
        {"a ratio of 0", "/animation/0/ratioY", 0},
        {"a name with a backslash", "/animation/0/name", "a\\b"},
        {"rgb as text", "/animation/0/rgb", "yes"},
        {"no runLevel", "/animation/0/runLevel", nullptr},
        {"mapHeight 0", "/mapHeight", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Each case starts from a fresh copy, so it carries one fault and not those of the cases
        // before it.
        json bad = good;
        bad[json::json_pointer(r.pointer)] = r.value;
        EXPECT_FALSE(WorldLayout::fromJson(bad, why));
        EXPECT_FALSE(why.empty());
    }
    // The first table has no levels; an empty newElement alone is accepted, as a later test relies
    // on. The second has a complete level row but a 0 in newElement, and the third leaves
    // newElement out.
    for (const json& bad : {json{{"newElement", json::array()}, {"levels", json::array()}},
                            json{{"newElement", {0}}, {"levels", {{{"x", 1}, {"y", 2}}}}},
                            json{{"levels", {{{"x", 1}, {"y", 2}}}}}}) {
        EXPECT_FALSE(WorldLevelLayout::fromJson(bad, why)) << bad.dump();
    }
    // Three numbers are refused and four are taken, but four with one of them written as text are
    // refused too.
    EXPECT_FALSE(LineData::fromJson({{"data", {1, 2, 3}}}, why));
    EXPECT_FALSE(LineData::fromJson({{"data", {1, 2, 3, "4"}}}, why));
    EXPECT_TRUE(LineData::fromJson({{"data", {1, 2, 3, 4}}}, why));
}

TEST_F(WorldMapTablesTest, TheScreenWindowKeepsDecorationsWithin1Point2OfItAfterTheirRatio) {
    // Level y 1000 on a 750 high screen: the window runs 625 .. 1375 (2125 at ratio 0.5).
    std::string why;
    // A row's bottom, posY, is held against the window's upper edge and its top, posY + height,
    // against the lower edge, both after the factor 1.2. The edge rows come in pairs one unit
    // apart: 1145 x 1.2 = 1374 is within 1375, and 1146 x 1.2 = 1375.2 is not.
    auto layout = WorldLayout::fromJson(
        layoutWith(json::array({
            animationRow("top_edge_in", 1145, 0),              // bottom x 1.2 = 1374
            animationRow("top_edge_out", 1146, 0),             // 1375.2: just above
            animationRow("bottom_edge_in", 421, 100),          // top 521: x 1.2 = 625.2
            animationRow("bottom_edge_out", 420, 100),         // top 520: x 1.2 = 624
            animationRow("half_ratio_in", 500, 10, 0.5),       // 1000 .. 1020 after the ratio
            animationRow("half_ratio_out", 1000, 0, 0.5),      // 2000 after the ratio
            animationRow("bottom_edge_in", 700, 10, 1, 1, true),  // the same name again: listed once
            animationRow("rgb", 900, 10, 1, 1, true),
        })),
        why);
    ASSERT_TRUE(layout) << why;
    // The second bottom_edge_in spans 840 to 852 after the factor, well inside the window, so only
    // its repeated name keeps it out. The first row also decides the list: the name stays in list
    // although the repeat has rgb set.
    const auto lists = layout->spineWindow(1000, 750);
    EXPECT_EQ(skeletons(lists.list), (std::vector<std::string>{"top_edge_in.json", "bottom_edge_in.json",
                                                               "half_ratio_in.json"}));
    EXPECT_EQ(skeletons(lists.rgba8888), std::vector<std::string>{"rgb.json"});
    // The three file names of an entry all come from the row's name with a different ending.
    EXPECT_EQ(lists.list[0], app::ResourceEntry::spine("top_edge_in.json", "top_edge_in.atlas", "top_edge_in.pvr.ccz"));
}

TEST_F(WorldMapTablesTest, SetSpineFollowsTheClickLevelAndSetCloudSpineTheChapterOfTheTopLevel) {
    WorldMapTables::load();
    json levels = json::array();
    // Levels lie 10000 apart, far more than a screen, so the window of level 1 cannot reach the
    // row placed for level 46.
    for (int level = 1; level <= 46; ++level) levels.push_back({{"x", 100}, {"y", 10000 * level}});
    ASSERT_EQ(take(WorldLevelLayout::MODULE, {{"newElement", json::array()}, {"levels", levels}}), "");
    const float h = engine::Director::getInstance()->getVisibleSize().height;
    // Inside the 1.2 bounds of the window of a level at y: bottom 100 under (y + h / 2) / 1.2.
    auto near = [h](double y) { return (y + h / 2) / 1.2 - 100; };
    json rows = json::array({animationRow("at1", near(10000), 200), animationRow("at46", near(460000), 200)});
    // At -1e6 these rows lie below every window used here, so setSpine never lists them;
    // setCloudSpine picks them by runLevel.
    for (int runLevel : {40, 41, 64, 65, 86, 109, 110}) rows.push_back(animationRow("run" + std::to_string(runLevel), -1e6, 1, 1, runLevel));
    ASSERT_EQ(take(WorldLayout::MODULE, layoutWith(rows)), "");

    auto& user = app::UserData::getInstance();
    // Click levels are clamped like positions: 0 counts as 1, and 400 as 46, the last row of this
    // table.
    for (const auto& [click, expected] : {std::pair{0, "at1.json"}, {1, "at1.json"}, {46, "at46.json"}, {400, "at46.json"}}) {
        SCOPED_TRACE(click);
        user.setClickLevel(click);
        EXPECT_EQ(skeletons(LoadingScene::setSpine().list), std::vector<std::string>{expected});
    }
    // The cloud level is 20 past the end of a chapter of 45 levels: up to level 45 that is 45 + 20
    // = 65, and level 46 gives 90 + 20 = 110. For 65 the rows at 41 and 64 are listed, while 40
    // and 65 fall just outside.
    const struct {
        int top;
        int cloud;
        std::vector<std::string> listed;
    } cases[] = {{0, 65, {"run41.json", "run64.json"}},
                 {44, 65, {"run41.json", "run64.json"}},
                 {45, 65, {"run41.json", "run64.json"}},
                 {46, 110, {"run86.json", "run109.json"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        // Clears the stars of the case before, so the top level is exactly c.top; for 0 the loop
        // below adds nothing.
        user.setPassedLevels(engine::Value::table());
        for (int level = 1; level <= c.top; ++level) user.updateLevelStar(level, 3, true);
        EXPECT_EQ(LoadingScene::getCloudLevel(true), c.cloud);
        EXPECT_EQ(skeletons(LoadingScene::setCloudSpine().list), c.listed);
    }
    // One more than the top: 45 passed makes 46 the level, in the next chapter.
    EXPECT_EQ(LoadingScene::getCloudLevel(false), 110);
    // The table in force has only 46 levels, yet the result is 360 + 20 = 380, so the cloud level
    // is not bounded by that table.
    for (int level = 1; level <= 345; ++level) user.updateLevelStar(level, 3, true);
    EXPECT_EQ(LoadingScene::getCloudLevel(false), 380);  // clamped to 345, chapter end 360
}

}  // namespace
