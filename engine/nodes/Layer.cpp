/*
 * Builds layers that start at the window's size, and coloured layers that draw themselves as one
 * untextured quad. The size is read once, in the constructor.
 */
#include "engine/nodes/Layer.h"

#include "engine/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

std::shared_ptr<Layer> Layer::create() { return std::make_shared<Layer>(); }

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
}

// The opacity here is the fill's own alpha, so it is kept from the children.
LayerColor::LayerColor() { setCascadeOpacityEnabled(false); }

std::shared_ptr<LayerColor> LayerColor::create(const Color4B& color) {
    auto layer = std::make_shared<LayerColor>();
    layer->setColor({color.r, color.g, color.b});
    // Alpha is stored as the node's opacity, from which draw() rebuilds the colour.
    layer->setOpacity(color.a);
    return layer;
}

std::shared_ptr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    auto layer = create(color);
    // Replaces the window size set by the constructor.
    layer->setContentSize({width, height});
    return layer;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    const Size& size = getContentSize();
    Color4B c(getDisplayedColor(), getDisplayedOpacity());
    // Corners go bottom-left, bottom-right, top-left, top-right.
    Vertex corners[4] = {{transform.apply({0, 0}), {0, 1}, c},
                         {transform.apply({size.width, 0}), {1, 1}, c},
                         {transform.apply({0, size.height}), {0, 0}, c},
                         {transform.apply({size.width, size.height}), {1, 0}, c}};
    renderer.drawQuad(nullptr, corners, m_blend);
}

}  // namespace engine
