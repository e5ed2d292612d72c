/*
 * Checks the garden map from its coordinate formulas up to its scrolling parts. Points pass from
 * map space, with y down, to node space, with y up, then to the scroll view's content and to the
 * screen. The fixture tests build a map node and look at its layers, background parts and culling
 * of buildings against the view. The manager singleton keeps the map's sizes but does not keep the
 * map alive. The last test opens a preview scene from a folder of chapter data.
 */
#include <gtest/gtest.h>

#include "app/garden/dev/GardenMapPreview.h"
#include "app/garden/GardenTouchLayer.h"
#include "app/garden/base/BuildBase.h"
#include "app/garden/base/ElementLayer.h"
#include "app/garden/base/MapCoordinates.h"
#include "engine/Director.h"
#include "engine/nodes/Sprite.h"
#include "tests/app/garden/GardenMapTestSupport.h"
#include "tests/support/engine/Input.h"

namespace {

using app::MapPoint;
using app::StaggeredCell;
using app::TileIndex;
namespace mc = app::mapcoords;

// Cells are diamonds 90 wide and 45 high, numbered from 1, with even rows shifted right by half a
// cell. The centre of row r lies at y = r x 22.5, so rows overlap by half and each point needs a
// test against the slanted edges, not just a division.
TEST(MapCoordinatesTest, MapPointsFindTheirStaggeredCell) {
    struct Case {
        MapPoint point;
        StaggeredCell cell;
    };
    const Case cases[] = {
        {{45, 22.5f}, {1, 1}},       // centre of the first odd-row cell
        {{90, 45}, {1, 2}},          // centre of the first even-row cell
        {{0, 0}, {0, 0}},            // the map's corner lies in a diamond outside the grid
        {{67.5f, 33.75f}, {1, 1}},   // on the edge shared by (1, 1) and (1, 2): the odd row wins
        {{89, 45}, {1, 2}},
        {{45, 44}, {1, 1}},          // just above the bottom corner of (1, 1)
        {{17279, 12284}, {192, 546}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(mc::screenToStaggered(c.point), c.cell);
    }
}

TEST(MapCoordinatesTest, EveryPointInsideACellsDiamondGoesBackToThatCell) {
    for (StaggeredCell cell : {StaggeredCell{1, 1}, StaggeredCell{1, 2}, StaggeredCell{96, 273}, StaggeredCell{97, 274},
                               StaggeredCell{192, 545}, StaggeredCell{192, 546}}) {
        const MapPoint centre = mc::cellCentreMap(cell);
        // The offsets stay just inside the half sizes 45 and 22.5. For the slanted edge, 20 / 45 +
        // 10 / 22.5 is about 0.89, still under the 1 that marks the border. Cell (192, 546) has
        // its centre on the map's far corner, so some of its points lie beyond the map and must
        // still find it.
        for (auto [dx, dy] : {std::pair{0.f, 0.f}, {44.f, 0.f}, {-44.f, 0.f}, {0.f, 22.f}, {0.f, -22.f}, {20.f, 10.f}}) {
            SCOPED_TRACE(testing::Message() << cell.col << "_" << cell.row << " + " << dx << ", " << dy);
            EXPECT_EQ(mc::screenToStaggered({centre.x + dx, centre.y + dy}), cell);
        }
    }
}

TEST(MapCoordinatesTest, CellCornersAndSpacesConvertAsTheMapDefines) {
    EXPECT_EQ(mc::cellCentreNode({1, 1}), engine::Vec2(45, 12262.5f));
    // getPositionAt() counts tiles from 0 and gives the diamond's left corner: tile (0, 0) is cell
    // (1, 1), and x 0 is 45 left of its centre.
    EXPECT_EQ(mc::getPositionAt({0, 0}), engine::Vec2(0, 12262.5f));
    // This one gives the top corner instead: the centre's y 12262.5 plus half a height of 22.5
    // makes 12285.
    EXPECT_EQ(mc::staggeredToScreen({0, 0}), engine::Vec2(45, 12285));
    EXPECT_EQ(mc::cellCentreMap({1, 2}), (MapPoint{90, 45}));
    EXPECT_EQ(mc::cellCentreNode({1, 2}), engine::Vec2(90, 12240));
    EXPECT_EQ(mc::getPositionAt({0, 1}), engine::Vec2(45, 12240));
    EXPECT_EQ(mc::simpleScreenToStaggered({45, 12262.5f}), (StaggeredCell{1, 1}));
    // Tiles count from 0 and cells from 1 in both directions. Mixing the two would block the
    // neighbouring cell.
    EXPECT_EQ(mc::tileToCell({10, 40}), (StaggeredCell{11, 41}));
    EXPECT_EQ(mc::pathGridPoint({10, 101}), engine::Vec2(450, 20025));

    EXPECT_EQ(mc::mapToNode({500, 800}), engine::Vec2(500, 11485));
    EXPECT_EQ(mc::nodeToMap({500, 11485}), (MapPoint{500, 800}));
    // First y is flipped, 12285 - 2000 = 10285, then the map node's position (3000, -3048) is
    // added, which gives (4000, 7237).
    EXPECT_EQ(mc::mapToContent({1000, 2000}), engine::Vec2(4000, 7237));
    EXPECT_EQ(mc::contentToNode({4000, 7237}), engine::Vec2(1000, 10285));
    // Zoom comes before the offset: 4000 x 0.5 - 100 = 1900 and 7237 x 0.5 - 200 = 3418.5. The way
    // back has to subtract the offset before it divides.
    const engine::Vec2 screen = mc::contentToScreen({4000, 7237}, 0.5f, {-100, -200});
    EXPECT_EQ(screen, engine::Vec2(1900, 3418.5f));
    EXPECT_EQ(mc::screenToContent(screen, 0.5f, {-100, -200}), engine::Vec2(4000, 7237));
}

class TiledMapTest : public garden_test::GardenMapTest {};

TEST_F(TiledMapTest, SizeRecordsAreZeroUntilTheFirstMapNodeThenKept) {
    auto* maps = app::TiledMapManager::getInstance();
    EXPECT_EQ(maps->TILEDMAPSIZE().width, 0.f);
    EXPECT_EQ(maps->MAPSIZE().height, 0.f);
    {
        // The node lives only inside this block. The sizes checked below it are therefore read
        // after the node is gone, which shows that the manager holds copies.
        auto node = app::TiledMapLayer::create();
        EXPECT_EQ(node->getPosition(), engine::Vec2(3000, -3048));
        // The height is the map's 12285 plus the 3048 by which the node is lowered.
        EXPECT_EQ(node->getTiledMapHeight(), 15333.f);
    }
    EXPECT_EQ(maps->TILEDMAPSIZE(), engine::Size(17280, 12285));
    EXPECT_EQ(maps->TILEDSIZE(), engine::Size(90, 45));
    // 192 columns of 90 make 17280, and 546 rows make 12285 at 22.5 each, because staggered rows
    // overlap by half a tile.
    EXPECT_EQ(maps->MAPSIZE(), engine::Size(192, 546));
    EXPECT_EQ(app::TiledMapManager::getMapOffset(), engine::Vec2(60, 0));
    EXPECT_EQ(app::TiledMapManager::getScrollSize(), engine::Size(17280, 12285));
}

TEST_F(TiledMapTest, SubLayersStandInOrderAndTheRegistryLetsGoOfADestroyedMap) {
    buildMap();
    auto* maps = app::TiledMapManager::getInstance();
    std::vector<engine::Node::Ptr> layers = {maps->getTileBgBLayer(),      maps->getTileObstacles(),
                                                   maps->getTileEffectsBLayer(), maps->getTileElementLayer(),
                                                   maps->getTileBgFLayer(),      maps->getTileEffectsFLayer(),
                                                   maps->getTileMaskLayer()};
    const char* names[] = {"bgBLayer", "obstacles", "effectsBLayer", "elementLayer", "bgFLayer", "effectsFLayer",
                           "maskLayer"};
    for (size_t i = 0; i < layers.size(); ++i) {
        ASSERT_TRUE(layers[i]) << names[i];
        EXPECT_EQ(layers[i]->getName(), names[i]);
        // Steps of 100 leave room to place other nodes between two layers without renumbering
        // them.
        EXPECT_EQ(layers[i]->getLocalZOrder(), 100 * static_cast<int>(i + 1));
        EXPECT_EQ(layers[i]->getParent(), map->getMap().get());
    }
    EXPECT_EQ(maps->getElementLayer(), maps->getTileElementLayer());

    // These local pointers own the layers too. If they were kept, the layers would outlive the map
    // and the null checks below would fail.
    layers.clear();
    view->removeFromParent();
    view->getContainer()->removeAllChildren();
    view.reset();
    map.reset();
    EXPECT_FALSE(maps->getTiledMapLayer());
    EXPECT_FALSE(maps->getTileElementLayer());
    EXPECT_EQ(maps->MAPSIZE(), engine::Size(192, 546));
}

TEST_F(TiledMapTest, BackgroundPartsTileTheContentFromItsTopLeftOnceEach) {
    buildMap();
    EXPECT_EQ(app::TiledMapLayer::getMapBgIdx(1, 1), 1);
    // Parts are numbered row by row, 17 to a row: 12 x 17 + 17 = 221, which is also the number of
    // parts loaded below.
    EXPECT_EQ(app::TiledMapLayer::getMapBgIdx(13, 17), 221);
    // The content's top left corner is (0, 12285). Taking off the map node's position (3000,
    // -3048) gives (-3000, 15333) in the node's own space.
    EXPECT_EQ(app::TiledMapLayer::getMapBgPos(1, 1), engine::Vec2(-3000, 15333));
    map->reloadMapBg();
    EXPECT_EQ(map->getLoadedMapBgCount(), 221u);
    const size_t children = map->getChildrenCount();
    // Loading again must find the parts already in place; the unchanged child count shows that
    // none was added twice.
    map->reloadMapBg();
    EXPECT_EQ(map->getChildrenCount(), children);

    for (auto [row, col] : {std::pair{1, 1}, {1, 17}, {13, 1}, {7, 9}}) {
        SCOPED_TRACE(testing::Message() << "part " << row << ", " << col);
        auto part = std::dynamic_pointer_cast<engine::Sprite>(
            map->getChildByName("bg_" + std::to_string(app::TiledMapLayer::getMapBgIdx(row, col))));
        ASSERT_TRUE(part);
        EXPECT_EQ(part->getLocalZOrder(), -1);
        // In content points the part spans 1024 x 1024 from ((col - 1) 1024, 12285 - (row - 1) 1024) down,
        // reaching a few points into its neighbours so that no seam shows.
        const engine::Rect box = part->getBoundingBox();
        // The bounding box is in the map node's space, so adding that node's position turns its
        // corner into content points.
        const engine::Vec2 topLeft = map->getPosition() + engine::Vec2(box.getMinX(), box.getMaxY());
        EXPECT_EQ(topLeft, engine::Vec2((col - 1) * 1024.f, 12285.f - (row - 1) * 1024.f));
        // The overlap goes right and down only, as the top left corner is checked to be exact.
        const float side = 1024.f + app::TiledMapLayer::SEAM_OVERLAP;
        EXPECT_NEAR(box.size.width, side, 1e-3);
        EXPECT_NEAR(box.size.height, side, 1e-3);
    }
}

TEST_F(TiledMapTest, CullingRemovesBuildingsOutOfViewAndBringsThemBackInView) {
    buildMap();
    for (const char* id : {"a_house", "b_tree", "e_flag"}) ASSERT_TRUE(elements()->createElement(id));
    // Look at the house and tree (map x about 1000, y about 2000); the flag at (4000, 4000) is far off.
    view->setZoomScale(1.f);
    const engine::Vec2 centre = app::mapcoords::mapToContent({1050, 1900});
    // At zoom 1 a screen point is the content point plus the offset, so this puts the chosen spot
    // at screen (667, 375). Here the centre is (4050, 7337) and the offset (-3383, -6962).
    view->setContentOffset({667 - centre.x, 375 - centre.y});
    map->reloadBuilding(*view);
    auto flag = std::dynamic_pointer_cast<app::BuildBase>(elements()->getElement("e_flag"));
    // Culling takes away the picture only. The element remains registered with the manager, so the
    // same flag can show its picture again later.
    EXPECT_FALSE(flag->isObjShown());
    EXPECT_TRUE(std::dynamic_pointer_cast<app::BuildBase>(elements()->getElement("a_house"))->isObjShown());
    EXPECT_EQ(map->getUnloadedBuildings(), std::set<std::string>{"e_flag"});
    // The pass's reports reach the garden, whose handler keeps the shown set.
    for (const auto& [message, data] : receiver->messages)
        if (message == "BuildingVisible") map->setObjVisibleLisener(data);
    EXPECT_EQ(map->getShownBuildings(), (std::set<std::string>{"a_house", "b_tree"}));

    const engine::Vec2 far = app::mapcoords::mapToContent({4000, 4000});
    view->setContentOffset({667 - far.x, 375 - far.y});
    map->reloadBuilding(*view);
    EXPECT_TRUE(flag->isObjShown());
    EXPECT_EQ(map->getUnloadedBuildings(), (std::set<std::string>{"a_house", "b_tree"}));
    // Two passes have run already, so counting starts at 3. The view does not move in this loop:
    // the house and the tree are still out of sight when the list is emptied, so an empty list
    // does not mean that every building is shown.
    for (int pass = 3; pass <= app::TiledMapLayer::CULL_FORGET_EVERY; ++pass) map->reloadBuilding(*view);
    EXPECT_TRUE(map->getUnloadedBuildings().empty());  // the 21st pass forgets them
    engine::Value removed = engine::Value::table();
    removed.set("id", "e_flag");
    map->resetLoadingBuilding(removed);
    EXPECT_FALSE(map->getShownBuildings().count("e_flag"));
}

TEST_F(TiledMapTest, AnElementLayerClaimsEveryTouch) {
    // No map is built here, so the layer takes the tap without any element under it.
    auto layer = app::ElementLayer::create();
    scene->addChild(layer);
    EXPECT_TRUE(testing_support::tapPoint({10, 10}));
}

TEST_F(TiledMapTest, ThePreviewShowsAChapterFilesElementsOnTheMap) {
    ASSERT_TRUE(app::showGardenMapPreview(std::string(TEST_FIXTURES_DIR) + "/garden/preview"));
    // The new scene becomes the running one only with the director's next step, so a step of no
    // length is made before it is looked at.
    director->step(0.f);
    auto running = director->getRunningScene();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->getName(), "GardenMapPreview");
    EXPECT_EQ(elements()->getAllElement().size(), 12u);
    EXPECT_TRUE(app::MessageCenter::getInstance()->hasReceiver("GardenScene"));
    EXPECT_FALSE(walkable(60, 159));  // the shop's cells
    EXPECT_TRUE(running->getChildByName(app::GardenTouchLayer::NODE_NAME));
    // A folder that does not exist makes the call return false, which the caller has to check.
    EXPECT_FALSE(app::showGardenMapPreview("no/such/folder"));
}

}  // namespace
