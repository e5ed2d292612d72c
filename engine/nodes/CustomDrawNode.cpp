/*
 * Stores a draw hook and calls it from draw(); with an empty hook it draws nothing.
 */
#include "engine/nodes/CustomDrawNode.h"

namespace engine {

std::shared_ptr<CustomDrawNode> CustomDrawNode::create(DrawHook hook) {
    auto node = std::make_shared<CustomDrawNode>();
    node->m_hook = std::move(hook);
    return node;
}

void CustomDrawNode::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_hook) m_hook(renderer, transform);
}

}  // namespace engine
