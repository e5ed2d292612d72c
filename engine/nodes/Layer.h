// Layer: a full-canvas node that places its content from its lower-left corner.
// LayerColor: a layer filled with one colour (its opacity is the colour's alpha).
#pragma once

#include "engine/nodes/Node.h"

namespace engine {

class Layer : public Node {
public:
    static std::shared_ptr<Layer> create();
    Layer();
};

class LayerColor : public Layer {
public:
    /// Fills the visible canvas unless a size is given.
    static std::shared_ptr<LayerColor> create(const Color4B& color);
    static std::shared_ptr<LayerColor> create(const Color4B& color, float width, float height);
    LayerColor();

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    [[nodiscard]] const BlendFunc& getBlendFunc() const { return m_blend; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    BlendFunc m_blend = BlendFunc::NORMAL;
};

}  // namespace engine
