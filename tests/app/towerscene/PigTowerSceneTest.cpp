// The tower scene: the map fills the width at one zoom and centres the selected
// floor on the screen (clamped to the map's ends) at every width, its tiles'
// texture formats, the back key's order, and it is registered by name.
#include <map>

#include "app/AdministrateFrame.h"
#include "app/ModuleRegistry.h"
#include "app/data/UserData.h"
#include "app/guide/GuideData.h"
#include "app/data/piggyTowerData.h"
#include "app/towerscene/PigTowerScene.h"
#include "app/towerscene/TowerLayout.h"
#include "app/towerscene/TowerLevelLayout.h"
#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/app/towerscene/TowerTestSupport.h"
#include "tests/support/app/AppTest.h"

using app::PigTowerScene;
using app::PiggyTowerData;

namespace {

// Builds the tower scene in set states and checks where the map, the marker and the popups end up.
// PiggyTowerData, GuideData and UserData are shared singletons that the scene reads, so tests set
// the selected floor, the season and the finished guides before calling create. Time moves only
// through step and advance, which lets the timeline test look at exact moments of the entry
// animation. Floors count from 1 throughout, whereas most layout tables count from 0.
class PigTowerSceneTest : public testing_support::AppTest {};

TEST_F(PigTowerSceneTest, TheMapFillsTheWidthAndCentresTheSelectedFloor) {
    EXPECT_TRUE(app::ModuleRegistry::getInstance().hasScene(PigTowerScene::NAME));
    // Floors 1, 8 and 15 are the two ends and the middle, so both the clamped and the centred case
    // come up.
    for (const auto& [width, floor] : std::vector<std::pair<float, int>>{
             {1334.f, 1}, {1334.f, 8}, {1334.f, 15}, {2000.f, 1}, {2000.f, 8}, {2000.f, 15}}) {
        SCOPED_TRACE(std::to_string(width) + " floor " + std::to_string(floor));
        // At 2000 by 750 the canvas stays 1334 wide and becomes about 500 high, so less of the map
        // fits on the screen.
        director->setFrameSize({width, 750.f});  // the canvas keeps its width: a wider window is a lower one
        const engine::Size screen = director->getVisibleSize();
        // Selected before the scene is created, because the scene opens centred on this floor.
        PiggyTowerData::getInstance().setClickLevel(floor);
        auto scene = PigTowerScene::create(0, 1);
        director->replaceScene(scene);
        step(0.f);
        const float zoom = scene->scrollView->getZoomScale();
        EXPECT_FLOAT_EQ(zoom, screen.width / app::TowerLayout::mapWidth);
        const engine::Vec2 offset = scene->getScrollViewOffset();
        EXPECT_EQ(offset, scene->getLevelPos(floor));
        EXPECT_EQ(offset.x, 0.f);
        const float y = app::TowerLevelLayout::levels()[static_cast<size_t>(floor - 1)].y;
        const float shown = offset.y + y * zoom;  // the floor's height on the screen
        // The lowest offset, where the map's top edge meets the screen's. With a screen 750 high
        // and a zoomed map of 3000 it is -2250; offset 0 puts the map's bottom edge at the
        // screen's bottom.
        const float low = screen.height - app::TowerLayout::mapHeight * zoom;
        // Strictly between the two limits the floor must be centred to within half a unit.
        // Otherwise the offset has to sit exactly on one of the limits.
        if (offset.y > low && offset.y < 0.f) EXPECT_NEAR(shown, screen.height / 2.f, 0.5f);
        else EXPECT_TRUE(offset.y == low || offset.y == 0.f);
        // The marker stands on the selected floor.
        auto marker = scene->buttonView->movePanel;
        // avatarsData is indexed by the floor number itself, without the minus one that levels()
        // needs.
        EXPECT_EQ(marker->bird->getPosition(), marker->avatarsData[static_cast<size_t>(floor)]);
    }
    // Floor 1 sits at the bottom of the map, floor 15 near its top.
    PiggyTowerData::getInstance().setClickLevel(1);
    auto scene = PigTowerScene::create(0, 1);
    // A higher floor needs the map pulled further down, so its offset is the smaller one.
    EXPECT_GT(scene->getLevelPos(1).y, scene->getLevelPos(15).y);
}

TEST_F(PigTowerSceneTest, TheTowerTilesLoadSixteenBitAndTheDefaultComesBack) {
    // A small picture stands in for every tile.
    auto* files = engine::FileUtils::getInstance();
    const auto picture = files->getDataFromFile(std::string(TEST_FIXTURES_DIR) + "/scenes/img/a32.png");
    ASSERT_TRUE(picture);
    for (const auto& row : app::TowerLayout::frame()) ASSERT_TRUE(files->writeDataToFile(*picture, writable("tiles/" + row.image)));
    // Added before the scene is created, since the tiles load their textures during creation.
    files->addSearchPath(writable("tiles/"), true);
    auto scene = PigTowerScene::create(0, 1);
    std::map<int, int> formats;  // texture format -> tiles
    for (const auto& row : app::TowerLayout::frame()) {
        std::shared_ptr<engine::Sprite> tile;
        // Matches on both image name and position, so rows that share an image would still be told
        // apart.
        for (const auto& child : scene->scrollView->getContainer()->getChildren())
            if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(child);
                sprite && sprite->getResourceName() == row.image && sprite->getPosition() == row.position)
                tile = sprite;
        ASSERT_TRUE(tile && tile->getTexture()) << row.image;
        ++formats[static_cast<int>(tile->getTexture()->getPixelFormat())];
    }
    // Counts tiles, not distinct textures: 13 here and 8 below make 21 rows.
    EXPECT_EQ(formats[static_cast<int>(engine::PixelFormat::RGBA4444)], 13);
    EXPECT_EQ(formats[static_cast<int>(engine::PixelFormat::RGB565)], 8);
    // The sixteen-bit formats must not outlast the tiles' loading, or textures loaded later would
    // take them on too.
    EXPECT_EQ(engine::Texture2D::getDefaultPixelFormat(), engine::PixelFormat::RGBA8888);
}

TEST_F(PigTowerSceneTest, TheBackKeyClosesAPopupFirstThenAsksToExitAndWaitsOutAGuide) {
    testing_support::OpenedPopups opened;
    testing_support::recordTowerPopups({"ChapterPreparePanel", "ExitGameTip"}, opened);
    // Finished beforehand, which leaves the isShowGuide flag below as the guide state this test
    // works with.
    for (int guide : {9932, 9935}) app::GuideData::getInstance().addFinishForID(guide, 0, true);
    auto scene = PigTowerScene::create(0, 1);
    director->replaceScene(scene);
    step(0.1f);
    auto* popups = app::AdministrateFrame::getInstance();
    popups->newBox("ChapterPreparePanel", scene);
    scene->onKeyback();
    step(0.5f);
    EXPECT_FALSE(popups->hadBox("ChapterPreparePanel"));
    // The one entry is the panel opened above: the back key closed it without also asking to exit.
    EXPECT_EQ(opened.size(), 1u);

    app::UserData::getInstance().isShowGuide = true;
    scene->onKeyback();
    EXPECT_EQ(opened.size(), 1u);
    app::UserData::getInstance().isShowGuide = false;
    // The same key press as before, now with the flag cleared. The prompt becomes the second
    // recorded popup, so the press made during the guide was dropped, not queued.
    scene->onKeyback();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened.back().first, "ExitGameTip");
}

TEST_F(PigTowerSceneTest, TheEntryStatesPlayTheirTimelineOnTheTower) {
    // A star mark whose "change" event comes 0.2 s into the unlock (at its time scale 2).
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(
        R"({"skeleton": {}, "bones": [{"name": "root"}], "events": {"change": {}},
            "animations": {"change_animation": {"events": [{"time": 0.4, "name": "change"}]}}})",
        writable("spine/level_mark/star.json")));
    engine::FileUtils::getInstance()->addSearchPath(writable("spine/"), true);
    for (int guide : {9931, 9932, 9933, 9934, 9935}) app::GuideData::getInstance().addFinishForID(guide, 0, true);

    struct Popup {
        std::string name;
        engine::Value params;
        // Weak, so the record does not keep a closed box alive and the test can tell whether it
        // still exists.
        std::weak_ptr<engine::Node> box;
    };
    std::vector<Popup> popups;
    for (const char* name : {"ChapterPreparePanel", "TipBox"})
        app::ModuleRegistry::getInstance().registerPopup(name, [&popups, name](const engine::Value& p) {
            // `name` is captured by value because the loop moves it on to the next popup, while
            // the shared list is captured by reference.
            auto box = testing_support::RecordingBox::create(p);
            popups.push_back({name, p, box});
            return box;
        });

    // Beats must be in ascending time, as the loop advances by the difference from the previous
    // one. `shown` is cumulative, so a popup stays listed in every later beat.
    struct Beat {
        float at;        // seconds after the scene entered
        int marker;      // the floor the marker stands on
        bool nextLocked; // the floor above the passed one shows its locked look
        std::vector<std::string> shown;  // popups opened so far: "panel N" or the tip's text
    };
    struct Entry {
        const char* name;
        int state, passed;
        bool open;
        std::vector<Beat> beats;
    };
    // In "1 after floor 3" the marker is still on 3 at 0.49 s and on 4 by 0.69 s, so its 0.18 s
    // walk starts at about 0.5 s. The mark's event follows 0.2 s after the unlock begins, and
    // floor 4 is open by 0.95 s. State 2 plays the same walk and unlock without the panel. Floor
    // 15 has nothing above it, so its panel opens at once; a closed tower shows only the tip and
    // the marker stays put.
    const std::vector<Entry> entries{
        {"0 at floor 7", 0, 7, true, {{0.f, 7, false, {}}, {3.f, 7, false, {}}}},
        {"1 after floor 3",
         1,
         3,
         true,
         {{0.f, 3, true, {}},
          {0.49f, 3, true, {}},
          {0.69f, 4, true, {}},   // the walk of 0.18 s has ended; the mark has not changed yet
          {0.95f, 4, false, {}},  // unlocked on "change"
          {2.6f, 4, false, {}},
          {2.75f, 4, false, {"panel 4"}},
          {5.f, 4, false, {"panel 4"}}}},
        {"2 after floor 3", 2, 3, true, {{0.69f, 4, true, {}}, {0.95f, 4, false, {}}, {5.f, 4, false, {}}}},
        {"1 at floor 15", 1, 15, true, {{0.f, 15, false, {"panel 15"}}, {3.f, 15, false, {"panel 15"}}}},
        {"1 after floor 3, closed", 1, 3, false, {{0.f, 3, false, {"TipBox_00004"}}, {3.f, 3, false, {"TipBox_00004"}}}},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        popups.clear();
        // The scene the switcher leaves is still running while the tower is built.
        director->replaceScene(engine::Scene::create());
        step(0.f);
        PiggyTowerData& tower = PiggyTowerData::getInstance();
        tower.initInfo(testing_support::towerSeason(e.passed));
        // Applied over the season just loaded; a close time of zero is what makes the tower count
        // as closed.
        if (!e.open) tower.setCloseTime(0);
        tower.setClickLevel(e.passed);
        auto scene = PigTowerScene::create(e.state, 1);
        director->replaceScene(scene);
        // Enters the scene without letting time pass, so the beats count from here.
        step(0.f);
        auto marker = scene->buttonView->movePanel;
        // Passing floor 3 gives 4. Passing 15 gives 15 again, which the checks below take to mean
        // that there is no floor above.
        const int next = std::min(e.passed + 1, 15);
        // Two lookups, each from a 1-based number to a 0-based index: the floor gives its image
        // type, and the type gives its locked and normal pictures.
        const auto& looks = app::TowerLevelLayout::levelImage()[static_cast<size_t>(
            app::TowerLevelLayout::levels()[static_cast<size_t>(next - 1)].imageType - 1)];
        float t = 0.f;
        for (const Beat& b : e.beats) {
            SCOPED_TRACE("at " + std::to_string(b.at));
            // Steps of 0.01 s, because some beats stand only hundredths of a second from a change;
            // coarser steps could carry it past the beat.
            advance(b.at - t, 0.01f);
            t = b.at;
            EXPECT_EQ(marker->bird->getPosition(), marker->avatarsData[static_cast<size_t>(b.marker)]);
            if (next != e.passed) {
                auto bg = std::dynamic_pointer_cast<engine::Sprite>(scene->buttonView->floorButton(next)->getBtnBg());
                ASSERT_TRUE(bg);
                EXPECT_EQ(bg->getResourceName(), b.nextLocked ? looks.locked : looks.normal);
            }
            std::vector<std::string> shown;
            for (const Popup& p : popups) {
                if (p.name == "TipBox") {
                    shown.push_back(p.params.get("tipDesc").asString());
                } else {
                    // The panel's arguments are positional: key 1 holds the floor and key 2 a flag
                    // that must be false here.
                    EXPECT_FALSE(p.params.get(2.0).asBool());
                    shown.push_back("panel " + std::to_string(static_cast<int>(p.params.get(1.0).asNumber())));
                }
                auto box = p.box.lock();
                // The box must be alive and attached to the new tower. One opened during
                // construction could have landed on the scene that was still running then.
                EXPECT_TRUE(box && box->getScene() == scene.get()) << p.name << " opened off the tower";
            }
            EXPECT_EQ(shown, b.shown);
        }
        // The condition groups as (state 0 or closed) ? passed : next. State 1 after floor 3
        // selects 4, the closed case keeps 3, and floor 15 gives 15 either way.
        EXPECT_EQ(tower.getClickLevel(), e.state == 0 || !e.open ? e.passed : next);
        // Drops the boxes left open, so the next entry starts with none.
        app::AdministrateFrame::getInstance()->clear();
    }
}

TEST_F(PigTowerSceneTest, GoingHomeAsksForAFreshLeaderboard) {
    auto scene = PigTowerScene::create(0, 1);
    director->replaceScene(scene);
    step(0.f);
    // Cleared first, so a set flag afterwards can only come from going home.
    PiggyTowerData::getInstance().updateForceRankSign(false);
    scene->runGardenScene({});
    EXPECT_TRUE(PiggyTowerData::getInstance().refreshRankFlag());
}

}  // namespace
