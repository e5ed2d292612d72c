// A node that fills a set of triangles dark: the garden's shadow over areas
// not yet restored. Corners are in the node's space.
#pragma once

#include <memory>
#include <vector>

#include "engine/nodes/Node.h"

namespace velk {

class ShadowLayer : public engine::Node {
public:
    /// `corners`: six numbers per triangle (x1, y1, x2, y2, x3, y3); a trailing partial
    /// triangle is dropped (logged). `opacity` 0..1 (clamped) of the black fill.
    static std::shared_ptr<ShadowLayer> create(const std::vector<float>& corners, float opacity);

    void setTriangles(const std::vector<float>& corners);
    [[nodiscard]] size_t getTriangleCount() const { return m_points.size() / 3; }
    void setShadowOpacity(float opacity);
    [[nodiscard]] float getShadowOpacity() const { return m_shadowOpacity; }

    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override;

private:
    std::vector<engine::Vec2> m_points;  // three a triangle
    float m_shadowOpacity = 1.f;
};

}  // namespace velk
