// A map element: a building, a decoration or a character on the map's element
// layer, named by its element id.
//
// Positions given to setPosition are MAP points (y down) and are flipped into
// the node point (x, 12285 - y); setPositionY and engine actions work in node
// points. An element carries its footprint (the ground segment that the depth
// sort compares, as node points), the keys of the cells it blocks and whether
// it keeps a fixed z order instead of being sorted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/garden/base/MapCoordinates.h"
#include "engine/nodes/Node.h"

namespace app {

class BaseElement : public engine::Node {
public:
    static std::shared_ptr<BaseElement> create();

    /// Takes a map point.
    void setPosition(float x, float y) { setPosition(MapPoint{x, y}); }
    void setPosition(const MapPoint& mapPoint) { engine::Node::setPosition(mapcoords::mapToNode(mapPoint)); }

    void setTextureSize(const engine::Size& size) { m_elementSize = size; }
    [[nodiscard]] const engine::Size& getTextureSize() const { return m_elementSize; }

    /// Footprint ends, given as map points and kept as node points; (0, 0) until set.
    void setRegionLeftPos(const MapPoint& mapPoint) { m_leftPos = mapcoords::mapToNode(mapPoint); }
    void setRegionRightPos(const MapPoint& mapPoint) { m_rightPos = mapcoords::mapToNode(mapPoint); }
    /// Node points. Characters answer their current position instead.
    [[nodiscard]] virtual engine::Vec2 getRegionLeftPos() const { return m_leftPos; }
    [[nodiscard]] virtual engine::Vec2 getRegionRightPos() const { return m_rightPos; }

    void setIgnoreZoder(bool ignore) { m_ignoreZoder = ignore; }
    [[nodiscard]] bool isIgnoreZoder() const { return m_ignoreZoder; }

    /// Keys ("col_row") of the cells this element blocks, repeats kept.
    void setObstacles(std::vector<std::string> keys) { m_obstacles = std::move(keys); }
    [[nodiscard]] const std::vector<std::string>& getObstacles() const { return m_obstacles; }

    void setIsBird(bool bird) { m_isBird = bird; }
    [[nodiscard]] bool isBird() const { return m_isBird; }
    /// A character's tap rectangles in the element layer's space (characters override; none here).
    [[nodiscard]] virtual std::vector<engine::Rect> getTouchRects() const { return {}; }

private:
    engine::Size m_elementSize;      // the image's size, 0 x 0 until set
    engine::Vec2 m_leftPos, m_rightPos;
    bool m_ignoreZoder = false;
    std::vector<std::string> m_obstacles;
    bool m_isBird = false;
};

}  // namespace app
