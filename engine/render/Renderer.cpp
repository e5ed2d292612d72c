/*
 * Holds the geometry helpers the backends share, and the headless backend. drawQuad drops a quad
 * that isOutsideView rules out and hands the rest to the backend's drawTriangles. splitForRepeat
 * treats each triangle as a polygon, has splitPolygons and clipPolygon cut it at whole v and then
 * whole u coordinates, and rebuilds a triangle list from the pieces. NullRenderer counts draws
 * into m_current, which endFrame publishes, and keeps a stack of pushed targets so that a pop
 * returns a texture of the pushed size.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <atomic>

#include "engine/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

PixelProgram::PixelProgram() {
    // Ids start at 1, which leaves 0 free for SdlRenderer's cache key to mean no custom program.
    // The counter is atomic, so programs made on different threads still get different ids.
    static std::atomic<uint64_t> next{1};
    m_id = next++;
}

void Renderer::drawQuad(const Texture2D* texture, const Vertex (&corners)[4], const BlendFunc& blend) {
    static const std::vector<uint16_t> kQuadIndices = {0, 1, 2, 2, 1, 3};
    // A map far larger than the screen is mostly off it: those quads cost a draw each otherwise.
    float minX = corners[0].position.x, maxX = minX, minY = corners[0].position.y, maxY = minY;
    for (const Vertex& v : corners) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    // The box is the quad's world bounds, so a rotated quad is kept when its box reaches the view
    // even if its own area does not.
    if (isOutsideView(Rect(minX, minY, maxX - minX, maxY - minY))) return;
    drawTriangles(texture, std::vector<Vertex>(corners, corners + 4), kQuadIndices, blend);
}

// Five vertices give 0 1 2, 2 1 3 and 2 3 4; fewer than three give an empty list.
std::vector<uint16_t> Renderer::stripIndices(size_t count) {
    std::vector<uint16_t> indices;
    for (size_t i = 2; i < count; ++i) {
        // Every other triangle turns the other way: keep them all wound alike.
        const bool even = i % 2 == 0;
        indices.push_back(static_cast<uint16_t>(even ? i - 2 : i - 1));
        indices.push_back(static_cast<uint16_t>(even ? i - 1 : i - 2));
        indices.push_back(static_cast<uint16_t>(i));
    }
    return indices;
}

namespace {

Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mixByte = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
    };
    return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
            {mix(a.texCoord.x, b.texCoord.x), mix(a.texCoord.y, b.texCoord.y)},
            {mixByte(a.color.r, b.color.r), mixByte(a.color.g, b.color.g), mixByte(a.color.b, b.color.b),
             mixByte(a.color.a, b.color.a)}};
}

float coord(const Vertex& v, bool u) { return u ? v.texCoord.x : v.texCoord.y; }

/// The part of a convex polygon where the coordinate is at least (`keepAbove`) or at most `edge`.
std::vector<Vertex> clipPolygon(const std::vector<Vertex>& polygon, bool u, float edge, bool keepAbove) {
    // Walks the edges in order: a corner inside is kept, and an edge that crosses the line adds
    // the crossing point. The ends of such an edge lie on different sides, so their coordinates
    // differ and the divisor of t is not zero. A polygon wholly outside comes back empty.
    std::vector<Vertex> out;
    auto inside = [&](const Vertex& v) { return keepAbove ? coord(v, u) >= edge : coord(v, u) <= edge; };
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vertex& a = polygon[i];
        const Vertex& b = polygon[(i + 1) % polygon.size()];
        if (inside(a)) out.push_back(a);
        if (inside(a) != inside(b)) {
            const float t = (edge - coord(a, u)) / (coord(b, u) - coord(a, u));
            out.push_back(lerp(a, b, t));
        }
    }
    return out;
}

/// Each polygon cut into the tiles of one coordinate, moved into 0..1.
std::vector<std::vector<Vertex>> splitPolygons(const std::vector<std::vector<Vertex>>& polygons, bool u) {
    std::vector<std::vector<Vertex>> out;
    for (const auto& polygon : polygons) {
        float lo = coord(polygon[0], u), hi = lo;
        for (const auto& v : polygon) {
            lo = std::min(lo, coord(v, u));
            hi = std::max(hi, coord(v, u));
        }
        // A span of 0.5 to 2 gives tiles 0 and 1: its upper end falls exactly on a boundary and
        // opens no tile 2. When lo and hi are the same whole number, the max keeps one tile
        // instead of none. For -0.25 to 0.25 the tiles are -1 and 0, and subtracting k moves the
        // first piece to 0.75 to 1.
        const int first = static_cast<int>(std::floor(lo));
        const int last = std::max(first, static_cast<int>(std::ceil(hi)) - 1);
        for (int k = first; k <= last; ++k) {
            auto piece = clipPolygon(clipPolygon(polygon, u, static_cast<float>(k), true), u, static_cast<float>(k + 1), false);
            if (piece.size() < 3) continue;
            for (auto& v : piece) (u ? v.texCoord.x : v.texCoord.y) -= static_cast<float>(k);
            out.push_back(std::move(piece));
        }
    }
    return out;
}

}  // namespace

void Renderer::splitForRepeat(std::vector<Vertex>& vertices, std::vector<uint16_t>& indices, bool repeatU,
                              bool repeatV) {
    std::vector<std::vector<Vertex>> polygons;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        polygons.push_back({vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]});
    if (repeatV) polygons = splitPolygons(polygons, false);
    if (repeatU) polygons = splitPolygons(polygons, true);
    // The polygons hold copies of the vertices, so the caller's arrays can be emptied and refilled
    // in place.
    vertices.clear();
    indices.clear();
    for (const auto& polygon : polygons) {
        if (vertices.size() + polygon.size() > 65535) break;  // the index type's reach
        const auto base = static_cast<uint16_t>(vertices.size());
        vertices.insert(vertices.end(), polygon.begin(), polygon.end());
        // A triangle cut by straight lines stays convex, so a fan from its first vertex covers it:
        // five corners give 0 1 2, 0 2 3 and 0 3 4.
        for (size_t i = 1; i + 1 < polygon.size(); ++i) {
            indices.push_back(base);
            indices.push_back(static_cast<uint16_t>(base + i));
            indices.push_back(static_cast<uint16_t>(base + i + 1));
        }
    }
}

void NullRenderer::drawTriangles(const Texture2D* texture, const std::vector<Vertex>&,
                                 const std::vector<uint16_t>& indices, const BlendFunc&) {
    ++m_current.drawCalls;
    m_current.triangles += indices.size() / 3;
    if (texture) ++m_current.texturedDraws;
}

void NullRenderer::drawPlaceholder(const Vertex (&)[4], const std::string&) {
    ++m_current.placeholders;
    ++m_current.drawCalls;
    m_current.triangles += 2;
}

void NullRenderer::pushRenderTarget(int widthPx, int heightPx, const Color4B& clear) {
    m_targets.push_back({widthPx, heightPx, clear});
}

std::shared_ptr<Texture2D> NullRenderer::popRenderTarget() {
    if (m_targets.empty()) {
        logWarning("NullRenderer::popRenderTarget: no target pushed");
        return Texture2D::create(0, 0, {});
    }
    Target t = m_targets.back();
    m_targets.pop_back();
    // Headless: nothing was drawn, so the target holds only its clear colour.
    std::vector<uint8_t> pixels(static_cast<size_t>(std::max(0, t.width)) * std::max(0, t.height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = t.clear.r;
        pixels[i + 1] = t.clear.g;
        pixels[i + 2] = t.clear.b;
        pixels[i + 3] = t.clear.a;
    }
    return Texture2D::create(t.width, t.height, std::move(pixels), "render-target");
}

bool NullRenderer::saveFrame(const std::string& path) {
    logError("cannot save '", path, "': the headless renderer keeps no pixels");
    return false;
}

}  // namespace engine
