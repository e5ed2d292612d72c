// The registry through which garden modules reach the map node, its seven
// sub-layers and the layer the element registry fills, plus the map's global
// size records (TILEDMAPSIZE, TILEDSIZE, MAPSIZE).
//
// One per garden world. Nodes are held weakly: the registry never keeps the
// scene's nodes alive; a getter returns nullptr once its node has been
// destroyed. The size records hold zero until the world's map node is built.
#pragma once

#include <memory>

#include "engine/nodes/Node.h"
#include "engine/Types.h"

namespace app {

class TiledMapLayer;

class TiledMapManager {
public:
    /// The current garden world's registry; nullptr while no garden world stands.
    static TiledMapManager* getInstance();

    /// Keeps the map node and looks up its seven sub-layers by name.
    void init(const std::shared_ptr<TiledMapLayer>& mapNode);

    [[nodiscard]] std::shared_ptr<TiledMapLayer> getTiledMapLayer() const { return m_mapNode.lock(); }
    [[nodiscard]] engine::Node::Ptr getTileBgBLayer() const { return m_bgBLayer.lock(); }
    [[nodiscard]] engine::Node::Ptr getTileObstacles() const { return m_obstacles.lock(); }
    [[nodiscard]] engine::Node::Ptr getTileEffectsBLayer() const { return m_effectsBLayer.lock(); }
    [[nodiscard]] engine::Node::Ptr getTileElementLayer() const { return m_elementLayer.lock(); }
    [[nodiscard]] engine::Node::Ptr getTileBgFLayer() const { return m_bgFLayer.lock(); }
    [[nodiscard]] engine::Node::Ptr getTileEffectsFLayer() const { return m_effectsFLayer.lock(); }
    [[nodiscard]] engine::Node::Ptr getTileMaskLayer() const { return m_maskLayer.lock(); }

    /// The layer the element registry fills (the garden sets the "elementLayer" sub-layer).
    void setElementLayer(const engine::Node::Ptr& layer) { m_registeredElementLayer = layer; }
    [[nodiscard]] engine::Node::Ptr getElementLayer() const { return m_registeredElementLayer.lock(); }
    /// setElementLayer, then layerZorderUpdate.
    void addElementLayer(const engine::Node::Ptr& layer);
    /// Local z orders 100, 200, ... 700 on those of the seven sub-layers that exist.
    void layerZorderUpdate();

    /// The left corner of tile (c, r) as a node point.
    [[nodiscard]] static engine::Vec2 getPositionAt(int c, int r);
    /// (60 + 90 left margin, 22.5 bottom margin): (60, 0).
    [[nodiscard]] static engine::Vec2 getMapOffset();
    /// (17280, 12285).
    [[nodiscard]] static engine::Size getScrollSize();

    // The global size records, set by each new map node.
    void setSizeRecords(const engine::Size& mapSize, const engine::Size& tileSize, const engine::Size& gridSize);
    [[nodiscard]] const engine::Size& TILEDMAPSIZE() const { return m_tiledMapSize; }  // map in points
    [[nodiscard]] const engine::Size& TILEDSIZE() const { return m_tiledSize; }        // one cell in points
    [[nodiscard]] const engine::Size& MAPSIZE() const { return m_mapSize; }            // grid in cells

private:
    std::weak_ptr<TiledMapLayer> m_mapNode;
    std::weak_ptr<engine::Node> m_bgBLayer, m_obstacles, m_effectsBLayer, m_elementLayer, m_bgFLayer,
        m_effectsFLayer, m_maskLayer;
    std::weak_ptr<engine::Node> m_registeredElementLayer;
    engine::Size m_tiledMapSize, m_tiledSize, m_mapSize;
};

}  // namespace app
