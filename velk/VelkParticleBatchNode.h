// Draws the particle systems added to it with its one texture, in as few calls
// as their blend functions allow (one per run of children sharing a blend).
// The game's emitters (VelkParticleSystemQuad) are drawn with their exit tween
// and mirroring.
#pragma once

#include <memory>

#include "engine/nodes/ParticleBatchNode.h"

namespace velk {

class VelkParticleBatchNode : public engine::ParticleBatchNode {
public:
    static std::shared_ptr<VelkParticleBatchNode> createWithTexture(
        const std::shared_ptr<engine::Texture2D>& texture);

    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override;
};

}  // namespace velk
