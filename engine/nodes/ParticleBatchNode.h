// Draws all its particle-system children with one texture in one draw call.
#pragma once

#include "engine/nodes/Node.h"

namespace engine {

class Texture2D;

class ParticleBatchNode : public Node {
public:
    static std::shared_ptr<ParticleBatchNode> createWithTexture(const std::shared_ptr<Texture2D>& texture);

    void setTexture(const std::shared_ptr<Texture2D>& texture) { m_texture = texture; }
    [[nodiscard]] const std::shared_ptr<Texture2D>& getTexture() const { return m_texture; }
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    std::shared_ptr<Texture2D> m_texture;
    BlendFunc m_blend = BlendFunc::NORMAL;
};

}  // namespace engine
