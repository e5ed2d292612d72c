// Shapes drawn in the node's own space: dots, lines, rectangles, circles and
// polygons, kept as triangles until clear(). Colours are per shape; the node's
// displayed opacity multiplies them.
#pragma once

#include <vector>

#include "engine/nodes/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    static std::shared_ptr<DrawNode> create(float defaultLineWidth = 1.f);
    explicit DrawNode(float defaultLineWidth = 1.f);

    void drawDot(const Vec2& centre, float radius, const Color4F& color);
    /// A line of the default width.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    /// A line `2 * radius` wide.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);  // outline
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawCircle(const Vec2& centre, float radius, unsigned segments, const Color4F& color);  // outline
    void drawSolidCircle(const Vec2& centre, float radius, unsigned segments, const Color4F& color);
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    /// A polygon filled with `fill` (fan from the first point: convex shapes), with a border
    /// `borderWidth` wide when that is above zero.
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color) {
        drawPolygon(points, color, 0.f, color);
    }
    void clear();

    void setLineWidth(float width) { m_lineWidth = width; }
    [[nodiscard]] float getLineWidth() const { return m_lineWidth; }
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    /// The triangles drawn so far (node space), three points each.
    [[nodiscard]] size_t getTriangleCount() const { return m_points.size() / 3; }
    /// The bounds of everything drawn, in node space.
    [[nodiscard]] Rect getShapesBounds() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void addOutline(const std::vector<Vec2>& closedPoints, float width, const Color4F& color);

    std::vector<Vec2> m_points;       // three a triangle, node space
    std::vector<Color4B> m_colors;    // one a point
    float m_lineWidth = 1.f;
    BlendFunc m_blend = BlendFunc::NORMAL;
};

}  // namespace engine
