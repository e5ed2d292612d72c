/*
 * Turns shape calls into a flat list of triangles and hands them to the renderer. Outlines go
 * through drawSegment() and fills through drawPolygon(), and both end in addTriangle(), which
 * grows m_points and m_colors in step. draw() leaves these lists unchanged and applies transform
 * and opacity to copies, so shapes pile up until clear().
 */
#include "engine/nodes/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979323846f;

std::vector<Vec2> circlePoints(const Vec2& centre, float radius, unsigned segments) {
    // Fewer than three points enclose no area, and drawPolygon() would drop them.
    segments = std::max(3u, segments);
    std::vector<Vec2> points;
    points.reserve(segments);
    for (unsigned i = 0; i < segments; ++i) {
        float angle = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return points;
}
}  // namespace

std::shared_ptr<DrawNode> DrawNode::create(float defaultLineWidth) {
    return std::make_shared<DrawNode>(defaultLineWidth);
}

DrawNode::DrawNode(float defaultLineWidth) : m_lineWidth(defaultLineWidth) {}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    Color4B c4 = color.toColor4B();
    m_points.insert(m_points.end(), {a, b, c});
    // One colour per point, because draw() reads both lists with the same index.
    m_colors.insert(m_colors.end(), {c4, c4, c4});
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4F& color) {
    drawSolidCircle(centre, radius, 16, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    drawSegment(from, to, m_lineWidth / 2.f, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Vec2 d = to - from;
    float length = d.length();
    // A zero length would divide by zero below, so such a segment adds nothing.
    if (length <= 0.f || radius <= 0.f) return;
    // `n` is the perpendicular, scaled to the radius. From (0, 0) to (10, 0) with radius 2 it is
    // (0, 2), so the quad spans y from -2 to 2.
    Vec2 n = Vec2(-d.y, d.x) * (radius / length);
    addTriangle(from + n, from - n, to + n, color);
    addTriangle(to + n, from - n, to - n, color);
}

void DrawNode::addOutline(const std::vector<Vec2>& points, float width, const Color4F& color) {
    // The modulo closes the loop: with four points the last segment runs from point 3 back to
    // point 0.
    for (size_t i = 0; i < points.size(); ++i) drawSegment(points[i], points[(i + 1) % points.size()], width / 2.f, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addOutline({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, m_lineWidth, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    drawPolygon({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, color, 0.f, color);
}

void DrawNode::drawCircle(const Vec2& centre, float radius, unsigned segments, const Color4F& color) {
    addOutline(circlePoints(centre, radius, segments), m_lineWidth, color);
}

void DrawNode::drawSolidCircle(const Vec2& centre, float radius, unsigned segments, const Color4F& color) {
    drawPolygon(circlePoints(centre, radius, segments), color, 0.f, color);
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    addTriangle(a, b, c, color);
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    if (points.size() < 3) return;
    // A fully clear fill is skipped, leaving just the border. Five points give the fan (0,1,2),
    // (0,2,3), (0,3,4).
    if (fill.a > 0.f)
        for (size_t i = 1; i + 1 < points.size(); ++i) addTriangle(points[0], points[i], points[i + 1], fill);
    if (borderWidth > 0.f) addOutline(points, borderWidth, border);
}

void DrawNode::clear() {
    m_points.clear();
    m_colors.clear();
}

Rect DrawNode::getShapesBounds() const {
    // The scan starts from the first point, so there must be one.
    if (m_points.empty()) return {};
    float minX = m_points[0].x, maxX = minX, minY = m_points[0].y, maxY = minY;
    for (const auto& p : m_points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_points.empty()) return;
    std::vector<Vertex> vertices;
    vertices.reserve(m_points.size());
    float opacity = getDisplayedOpacity() / 255.f;
    for (size_t i = 0; i < m_points.size(); ++i) {
        Color4B c = m_colors[i];
        // Alpha 200 at displayed opacity 128 becomes 100; the fraction is cut off.
        c.a = static_cast<uint8_t>(c.a * opacity);
        vertices.push_back({transform.apply(m_points[i]), {0, 0}, c});
    }
    // Index lists are 16 bits wide: draw large shape sets in chunks of whole triangles.
    constexpr size_t kChunk = 3 * 20000;
    // 90000 points go out as one chunk of 60000 and one of 30000.
    for (size_t start = 0; start < vertices.size(); start += kChunk) {
        size_t count = std::min(kChunk, vertices.size() - start);
        std::vector<Vertex> part(vertices.begin() + static_cast<long>(start),
                                 vertices.begin() + static_cast<long>(start + count));
        std::vector<uint16_t> indices(count);
        // Indices restart at 0 in each chunk because `part` is its own vertex list.
        for (size_t i = 0; i < count; ++i) indices[i] = static_cast<uint16_t>(i);
        renderer.drawTriangles(nullptr, part, indices, m_blend);
    }
}

}  // namespace engine
