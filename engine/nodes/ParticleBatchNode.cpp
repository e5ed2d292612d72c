/*
 * Gathers the quads of the visible ParticleSystem children, in sorted order, into one vertex and
 * index list and submits it with the batch's own texture and blend. The children's textures and
 * blends are not consulted, and their own draw returns early under this parent.
 */
#include "engine/nodes/ParticleBatchNode.h"

#include "engine/nodes/ParticleSystem.h"
#include "engine/render/Texture2D.h"

namespace engine {

std::shared_ptr<ParticleBatchNode> ParticleBatchNode::createWithTexture(const std::shared_ptr<Texture2D>& texture) {
    auto batch = std::make_shared<ParticleBatchNode>();
    batch->setTexture(texture);
    return batch;
}

void ParticleBatchNode::draw(Renderer& renderer, const AffineTransform& transform) {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    sortAllChildren();
    for (const auto& child : getChildren()) {
        auto* system = dynamic_cast<ParticleSystem*>(child.get());
        if (!system || !system->isVisible()) continue;
        system->appendQuads(transform.concat(system->getNodeToParentTransform()), vertices, indices);
    }
    if (!indices.empty()) renderer.drawTriangles(m_texture.get(), vertices, indices, m_blend);
}

}  // namespace engine
