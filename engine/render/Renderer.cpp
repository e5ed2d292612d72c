#include "engine/render/Renderer.h"

#include <algorithm>
#include <atomic>

#include "engine/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

PixelProgram::PixelProgram() {
    static std::atomic<uint64_t> next{1};
    m_id = next++;
}

void Renderer::drawQuad(const Texture2D* texture, const Vertex (&corners)[4], const BlendFunc& blend) {
    static const std::vector<uint16_t> kQuadIndices = {0, 1, 2, 2, 1, 3};
    drawTriangles(texture, std::vector<Vertex>(corners, corners + 4), kQuadIndices, blend);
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
