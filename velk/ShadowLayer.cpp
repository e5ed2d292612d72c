/*
 * Keeps a flat list of corner points, three to a triangle, and draws them as untextured black
 * triangles. Setting the triangles also resets the node's content size, while the opacity is
 * stored apart and joined with the node's displayed opacity at draw time.
 */
#include "velk/ShadowLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace velk {

std::shared_ptr<ShadowLayer> ShadowLayer::create(const std::vector<float>& corners, float opacity) {
    auto layer = std::make_shared<ShadowLayer>();
    layer->setTriangles(corners);
    layer->setShadowOpacity(opacity);
    return layer;
}

void ShadowLayer::setTriangles(const std::vector<float>& corners) {
    if (corners.size() % 6 != 0)
        engine::logWarning("ShadowLayer: ", corners.size(), " numbers do not make whole triangles; the last ",
                           corners.size() % 6, " are dropped");
    m_points.clear();
    // Integer division cuts the tail: 14 numbers give 12, so six points and two triangles.
    size_t whole = corners.size() / 6 * 6;
    for (size_t i = 0; i < whole; i += 2) m_points.emplace_back(corners[i], corners[i + 1]);
    // The content size covers the triangles, so bounds and hit tests see the shadow.
    float maxX = 0.f, maxY = 0.f;
    for (const auto& p : m_points) {
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    setContentSize({maxX, maxY});
}

void ShadowLayer::setShadowOpacity(float opacity) { m_shadowOpacity = std::clamp(opacity, 0.f, 1.f); }

void ShadowLayer::draw(engine::Renderer& renderer, const engine::AffineTransform& transform) {
    // Half opacity on a fully opaque node gives 127.5, rounded to 128.
    auto alpha = static_cast<uint8_t>(std::lround(m_shadowOpacity * getDisplayedOpacity()));
    engine::Color4B color(0, 0, 0, alpha);
    // Indices are 16-bit: a large area goes out in several draws of whole triangles.
    constexpr size_t kChunk = 0xffff / 3 * 3;
    // kChunk comes to 65535, a multiple of three, so a draw never splits a triangle and its
    // highest index is 65534. With no points nothing is drawn.
    for (size_t start = 0; start < m_points.size(); start += kChunk) {
        size_t end = std::min(m_points.size(), start + kChunk);
        std::vector<engine::Vertex> vertices;
        std::vector<uint16_t> indices;
        vertices.reserve(end - start);
        for (size_t i = start; i < end; ++i) {
            indices.push_back(static_cast<uint16_t>(vertices.size()));
            vertices.push_back({transform.apply(m_points[i]), {0, 0}, color});
        }
        renderer.drawTriangles(nullptr, vertices, indices, engine::BlendFunc::NORMAL);
    }
}

}  // namespace velk
