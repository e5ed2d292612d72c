/*
 * Lays out the garden's ground as a grid of background pieces and hides buildings that are far
 * from the view. initTMX() runs first and prepares the named sub-nodes and the map sizes;
 * reloadMapBg() then adds the pieces. reloadBuilding() is the culling pass: it compares a screen
 * box per building with the view and calls loadBuilding() or unLoadBuilding(). These share
 * m_unloadList, the hidden ids whose cached resources are dropped at intervals; showing a building
 * again first takes its id out.
 */
#include "app/garden/base/TiledMapLayer.h"

#include <cstdint>
#include <vector>

#include "app/garden/base/BuildBase.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/base/MapCoordinates.h"
#include "app/garden/base/TiledMapManager.h"
#include "app/utils/utils_garden.h"
#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/ui/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "velk/SpineCache.h"

namespace app {

namespace {

// Placeholder ground until art exists: two greens in a checkerboard with a darker rim, so
// that the parts and the camera's moves can be seen.
std::shared_ptr<engine::Texture2D> tintedTile(int shade) {
    const std::string key = "garden/mapBg/placeholder_" + std::to_string(shade);
    auto* cache = engine::Director::getInstance()->getTextureCache();
    // The key serves as a cache name and no file is read for it. partTexture() passes 0 or 1, so
    // two textures serve all the tinted pieces.
    if (auto cached = cache->getTextureForKey(key)) return cached;
    // Drawn at BACKGROUND_SCALE, a tile of this side covers mapBgWidth points, less what the cast
    // to whole pixels cuts off.
    const int side = static_cast<int>(GardenConfig::mapBgWidth / TiledMapLayer::BACKGROUND_SCALE);
    const engine::Color3B fill = shade == 0 ? engine::Color3B{118, 164, 92} : engine::Color3B{104, 150, 82};
    const engine::Color3B rim{84, 122, 66};
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool edge = x < 2 || y < 2 || x >= side - 2 || y >= side - 2;
            const engine::Color3B& c = edge ? rim : fill;
            // Four bytes per pixel, row by row: with a side of 100, pixel x = 1, y = 2 starts at
            // byte (2 * 100 + 1) * 4 = 804.
            uint8_t* p = &pixels[(static_cast<size_t>(y) * side + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    auto texture = engine::Texture2D::create(side, side, std::move(pixels), key);
    cache->addTexture(key, texture);
    return texture;
}

constexpr float CULL_BOX_SIDE = 400.f;
constexpr float CULL_VIEW_MARGIN = 100.f;

}  // namespace

std::shared_ptr<TiledMapLayer> TiledMapLayer::create() {
    auto layer = std::make_shared<TiledMapLayer>();
    layer->initTMX();
    return layer;
}

TiledMapLayer::TiledMapLayer() { setName("TiledMapLayer"); }

void TiledMapLayer::initTMX() {
    initMapLayer();
    // A row adds half a tile's height to the map: 40 rows of height 100 would make 2000 points,
    // not 4000.
    TiledMapManager::getInstance()->setSizeRecords(
        {GardenConfig::tileWidth * GardenConfig::width, GardenConfig::tileHeight * GardenConfig::height * 0.5f},
        {GardenConfig::tileWidth, GardenConfig::tileHeight},
        {static_cast<float>(GardenConfig::width), static_cast<float>(GardenConfig::height)});
    setPosition(TiledMapOff);
    m_tiledMapHeight = GardenConfig::tiledLayerHeight();
}

void TiledMapLayer::initMapLayer() {
    m_map = engine::Node::create();
    m_map->setName("map");
    addChild(m_map);
    // The order matters: siblings of equal z order are drawn in the order they were added, so a
    // later name covers an earlier one.
    for (const char* name :
         {BG_B_LAYER, OBSTACLES_LAYER, EFFECTS_B_LAYER, ELEMENT_LAYER, BG_F_LAYER, EFFECTS_F_LAYER, MASK_LAYER}) {
        auto sub = engine::Node::create();
        sub->setName(name);
        sub->setAnchorPoint({0, 0});
        sub->setPosition(0, 0);
        m_map->addChild(sub);
    }
}

void TiledMapLayer::reloadMapBg() {
    for (int row = 1; row <= GardenConfig::mapBgMaxRow; ++row)
        for (int col = 1; col <= GardenConfig::mapBgMaxCol; ++col) loadImage(row, col);
}

std::shared_ptr<engine::Texture2D> TiledMapLayer::partTexture(int row, int col) {
    const std::string file = GardenConfig::mapBgFile(row, col);
    if (engine::FileUtils::getInstance()->isFileExist(file))
        if (auto texture = engine::Director::getInstance()->getTextureCache()->addImage(file)) return texture;
    engine::logOnce(engine::LogLevel::Info, "garden map: no background art, parts drawn as tinted tiles");
    // Neighbours differ in shade: (1, 1) gives 0, while (1, 2) and (2, 1) give 1.
    return tintedTile((row + col) % 2);
}

void TiledMapLayer::loadImage(int row, int col) {
    const int idx = getMapBgIdx(row, col);
    // Lets reloadMapBg() run again without adding a second sprite for a piece already placed.
    if (isMapBgLoaded(idx)) return;
    auto part = engine::Sprite::createWithTexture(partTexture(row, col));
    // A piece covers mapBgWidth points whatever its pixels: the drawn pieces are smaller than
    // the tinted tiles, and ground needs no finer grain.
    const float pixels = part->getContentSize().width;
    // The scale comes from the width alone, and the height follows the texture's proportions.
    // SEAM_OVERLAP makes a piece reach slightly past its cell so that no gap shows between
    // neighbours. A texture of width 0 takes the fixed scale instead of dividing by zero.
    part->setScale(pixels > 0.f ? (GardenConfig::mapBgWidth + SEAM_OVERLAP) / pixels : BACKGROUND_SCALE);
    part->setAnchorPoint({0, 1});
    part->setPosition(getMapBgPos(row, col));
    // The piece is a child of this layer, a sibling of m_map and not one of its sub-nodes, so
    // BACKGROUND_Z_ORDER settles which of the two is drawn first.
    addChild(part, BACKGROUND_Z_ORDER, "bg_" + std::to_string(idx));
    m_loadedBg.insert(idx);
}

// The box stands on the given map point, centred on it in x and reaching upward. It shrinks with
// the zoom: at 0.5 its side is 200 on screen.
engine::Rect TiledMapLayer::getRect(const engine::ScrollView& scrollView, float posX, float posY) {
    const float zoom = scrollView.getZoomScale();
    const engine::Vec2 bottomLeft = mapcoords::contentToScreen(
        mapcoords::mapToContent({posX - CULL_BOX_SIDE / 2, posY}), zoom, scrollView.getContentOffset());
    return {bottomLeft.x, bottomLeft.y, CULL_BOX_SIDE * zoom, CULL_BOX_SIDE * zoom};
}

void TiledMapLayer::reloadBuilding(const engine::ScrollView& scrollView) {
    const engine::Size view = scrollView.getViewSize();
    // The margin counts buildings as in view shortly before they reach the edge. At zoom 0.5 a box
    // starting at x = -250 ends at -50, which is past the grown left edge of -100.
    const engine::Rect grown{-CULL_VIEW_MARGIN, -CULL_VIEW_MARGIN, view.width + 2 * CULL_VIEW_MARGIN,
                             view.height + 2 * CULL_VIEW_MARGIN};
    auto* elements = ElementManager::getInstance();
    int loads = 0;
    for (const auto& child : elements->getAllElement()) {
        auto building = std::dynamic_pointer_cast<BuildBase>(child);
        if (!building) continue;
        const MapPoint anchor = building->getOriPos();
        const bool inView = grown.intersectsRect(getRect(scrollView, anchor.x, anchor.y));
        if (!inView && building->isObjShown()) {
            // Hiding has no limit per pass, but showing stops at CULL_LOADS_PER_PASS to spread the
            // cost. A building left over is still not shown, so a later pass picks it up.
            unLoadBuilding(building->getName());
        } else if (inView && !building->isObjShown() && loads < CULL_LOADS_PER_PASS) {
            loadBuilding(building->getName());
            ++loads;
        }
    }
    // The counter rises before the test, so the first clearing falls on pass CULL_FORGET_EVERY and
    // not on the first one. Ids hidden in this same pass are included. Emptying the list
    // afterwards keeps them from being dropped again until they are hidden anew.
    if (++m_cullPasses % CULL_FORGET_EVERY == 0) {
        for (const auto& id : m_unloadList) removeBuildingResCache(id);
        resetIngoreBuildings();
    }
}

void TiledMapLayer::loadBuilding(const std::string& id) {
    // The cast gives null for an unknown id or an element of another kind; the visibility step is
    // then skipped, but the id still leaves the list.
    if (auto building = std::dynamic_pointer_cast<BuildBase>(ElementManager::getInstance()->getElement(id)))
        building->setObjVisible(true);
    m_unloadList.erase(id);
}

void TiledMapLayer::unLoadBuilding(const std::string& id) {
    if (auto building = std::dynamic_pointer_cast<BuildBase>(ElementManager::getInstance()->getElement(id)))
        building->setObjVisible(false);
    addToUnlaodList(id);
}

void TiledMapLayer::removeBuildingResCache(const std::string& id) {
    const ElementRecord* record = ElementManager::getInstance()->getElementData(id);
    // An id can stay listed after its element's record is gone; there is then nothing to look up,
    // and it is passed over.
    if (!record) return;
    if (record->type == ElementRecord::Type::Image) {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(record->imageName + ".png");
    } else {
        const auto files = BuildBase::skeletonFiles(*record);
        velk::SpineCache::getInstance()->unloadSpine(files.json, files.atlas, files.texture);
    }
}

std::string TiledMapLayer::getBuildingResPath(const std::string& id) {
    const ElementRecord* record = ElementManager::getInstance()->getElementData(id);
    if (!record) return "";
    // The # sets a sprite frame name apart from the skeleton file path returned for the other
    // types. An unknown id gives an empty string.
    if (record->type == ElementRecord::Type::Image) return "#" + record->imageName + ".png";
    return BuildBase::skeletonFiles(*record).json;
}

void TiledMapLayer::addToUnlaodList(const std::string& id) { m_unloadList.insert(id); }

void TiledMapLayer::resetIngoreBuildings() { m_unloadList.clear(); }

// Expects a value with "id" and "visible" and mirrors it in m_shownBuildings; repeating the same
// message changes nothing, as the ids form a set.
void TiledMapLayer::setObjVisibleLisener(const engine::Value& data) {
    const std::string id = data.get("id").asString();
    if (data.get("visible").asBool()) m_shownBuildings.insert(id);
    else m_shownBuildings.erase(id);
}

void TiledMapLayer::resetLoadingBuilding(const engine::Value& data) {
    const std::string id = data.get("id").asString();
    m_shownBuildings.erase(id);
    // Off this list, the building's cached resources are left alone by the next clearing in
    // reloadBuilding(), unless it is hidden again before then.
    m_unloadList.erase(id);
}

}  // namespace app
