/*
 * Looks up the map node's sub-layers once and hands them out through weak handles; layout figures
 * are passed on from GardenConfig. init has to run before layerZorderUpdate, which works on the
 * handles it stores. The registered element layer is a separate handle, which init leaves alone.
 */
#include "app/garden/base/TiledMapManager.h"

#include "app/garden/GardenWorld.h"
#include "app/config/GardenConfig.h"
#include "app/garden/base/TiledMapLayer.h"

namespace app {

TiledMapManager* TiledMapManager::getInstance() {
    auto* world = GardenWorld::current();
    return world ? &world->maps() : nullptr;
}

// A null map node, or one without a map, leaves every sub-layer handle empty; a second call
// replaces the handles of the first.
void TiledMapManager::init(const std::shared_ptr<TiledMapLayer>& mapNode) {
    m_mapNode = mapNode;
    engine::Node::Ptr map = mapNode ? mapNode->getMap() : nullptr;
    auto sub = [&](const char* name) { return map ? map->getChildByName(name) : nullptr; };
    m_bgBLayer = sub(TiledMapLayer::BG_B_LAYER);
    m_obstacles = sub(TiledMapLayer::OBSTACLES_LAYER);
    m_effectsBLayer = sub(TiledMapLayer::EFFECTS_B_LAYER);
    m_elementLayer = sub(TiledMapLayer::ELEMENT_LAYER);
    m_bgFLayer = sub(TiledMapLayer::BG_F_LAYER);
    m_effectsFLayer = sub(TiledMapLayer::EFFECTS_F_LAYER);
    m_maskLayer = sub(TiledMapLayer::MASK_LAYER);
}

void TiledMapManager::addElementLayer(const engine::Node::Ptr& layer) {
    setElementLayer(layer);
    layerZorderUpdate();
}

void TiledMapManager::layerZorderUpdate() {
    int z = 100;
    // The list runs from back to front. z also grows past a missing layer, so m_elementLayer gets
    // 400 whether or not the three before it exist.
    for (auto* layer : {&m_bgBLayer, &m_obstacles, &m_effectsBLayer, &m_elementLayer, &m_bgFLayer, &m_effectsFLayer,
                        &m_maskLayer}) {
        if (auto node = layer->lock()) node->setLocalZOrder(z);
        z += 100;
    }
}

engine::Vec2 TiledMapManager::getPositionAt(int c, int r) { return GardenConfig::tilePosition(c, r); }
engine::Vec2 TiledMapManager::getMapOffset() { return GardenConfig::mapOffset(); }
engine::Size TiledMapManager::getScrollSize() { return GardenConfig::mapScrollSize(); }

void TiledMapManager::setSizeRecords(const engine::Size& mapSize, const engine::Size& tileSize,
                                     const engine::Size& gridSize) {
    m_tiledMapSize = mapSize;
    m_tiledSize = tileSize;
    m_mapSize = gridSize;
}

}  // namespace app
