/*
 * Gathers the quads of the visible particle systems among its children into shared vertex and
 * index lists and draws them with the one texture. A change of blend, or a list about to outgrow
 * 16-bit indices, sends out what is gathered so far; children with blends A, A, B, A take three
 * draws.
 */
#include "velk/VelkParticleBatchNode.h"

#include <vector>

#include "velk/VelkParticleSystemQuad.h"

namespace velk {

std::shared_ptr<VelkParticleBatchNode> VelkParticleBatchNode::createWithTexture(
    const std::shared_ptr<engine::Texture2D>& texture) {
    auto batch = std::make_shared<VelkParticleBatchNode>();
    batch->setTexture(texture);
    return batch;
}

void VelkParticleBatchNode::draw(engine::Renderer& renderer, const engine::AffineTransform& transform) {
    std::vector<engine::Vertex> vertices;
    std::vector<uint16_t> indices;
    engine::BlendFunc blend;
    // Draws with the blend held at that moment, so it has to run before blend is changed to that
    // of the next child; with nothing gathered it draws nothing.
    auto flush = [&] {
        if (!indices.empty()) renderer.drawTriangles(getTexture().get(), vertices, indices, blend);
        vertices.clear();
        indices.clear();
    };
    sortAllChildren();
    for (const auto& child : getChildren()) {
        auto* system = dynamic_cast<engine::ParticleSystem*>(child.get());
        if (!system || !system->isVisible() || system->getParticleCount() == 0) continue;
        // Additive sparks and plain smoke in one batch each keep their own blend.
        if (!(system->getBlendFunc() == blend)) {
            flush();
            blend = system->getBlendFunc();
        }
        // 16-bit indices: a full batch goes out before it would overflow.
        if (vertices.size() + size_t(system->getParticleCount()) * 4 > 0xffff) flush();
        engine::AffineTransform world = transform.concat(system->getNodeToParentTransform());
        if (auto* velkSystem = dynamic_cast<VelkParticleSystemQuad*>(system))
            velkSystem->appendTweenedQuads(world, vertices, indices);
        else system->appendQuads(world, vertices, indices);
    }
    flush();
}

}  // namespace velk
