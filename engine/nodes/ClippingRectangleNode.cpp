/*
 * Limits the drawing of its subtree to a rectangle by pushing a clip around Node::visit.
 */
#include "engine/nodes/ClippingRectangleNode.h"

#include "engine/render/Renderer.h"

namespace engine {

std::shared_ptr<ClippingRectangleNode> ClippingRectangleNode::create(const Rect& clippingRegion) {
    auto node = std::make_shared<ClippingRectangleNode>();
    node->setClippingRegion(clippingRegion);
    return node;
}

Rect ClippingRectangleNode::getWorldClippingRect() const {
    return getNodeToWorldTransform().applyToRect(m_region);
}

void ClippingRectangleNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!m_enabled) {
        Node::visit(renderer, parentTransform);
        return;
    }
    AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    // The clip is axis-aligned, so a rotated region lets through its bounds: a 10 by 10 square
    // turned 45 degrees clips to about 14 by 14.
    renderer.pushClipRect(world.applyToRect(m_region));
    Node::visit(renderer, parentTransform);
    renderer.popClipRect();
}

}  // namespace engine
