/*
 * Draws a quad as two indexed triangles for any renderer, and gives the headless renderer methods
 * that count draw calls and triangles instead of producing pixels.
 */
#include "engine/Renderer.h"

#include "engine/Log.h"

namespace engine {

void Renderer::drawQuad(const Texture2D* texture, const Vertex (&corners)[4], const BlendFunc& blend) {
    // Corners 1 and 2 form the shared diagonal, with 0 and 3 on either side. Being static, the
    // list is built once.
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
    ++m_current.drawCalls;
    m_current.triangles += 2;
}

bool NullRenderer::saveFrame(const std::string& path) {
    logError("cannot save '", path, "': the headless renderer keeps no pixels");
    return false;
}

}  // namespace engine
