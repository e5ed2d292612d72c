// Masks its children with a stencil: any node (a sprite, a draw node, a node
// holding several sprites) whose drawn shape decides where the children show.
// Outside the shape the children neither draw nor take touches; inverted, the
// children show everywhere except inside it.
//
// The stencil is not a child: it is placed in this node's space like one, never
// shown itself, and enters and leaves the scene with this node (so its actions run).
//
// Alpha threshold (0..1, default 1): a stencil pixel counts when its alpha is
// above the threshold; at 1 the test is off and every drawn shape counts whole
// (a sprite's entire rectangle).
#pragma once

#include <memory>

#include "engine/nodes/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    /// Without a stencil (or with a hidden one) the mask is empty: children show only when inverted.
    static std::shared_ptr<ClippingNode> create();
    static std::shared_ptr<ClippingNode> create(const Node::Ptr& stencil);
    ClippingNode() { useOwnVisit(); }
    ~ClippingNode() override;

    void setStencil(const Node::Ptr& stencil);
    [[nodiscard]] const Node::Ptr& getStencil() const { return m_stencil; }
    /// 0..1 (clamped); 1 counts whole shapes.
    void setAlphaThreshold(float threshold);
    [[nodiscard]] float getAlphaThreshold() const { return m_alphaThreshold; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    [[nodiscard]] bool isInverted() const { return m_inverted; }

    /// True when the world point lies inside the stencil's shape (ignores inversion).
    [[nodiscard]] bool stencilContains(const Vec2& worldPoint) const;
    [[nodiscard]] bool acceptsTouchAt(const Vec2& worldPoint) const override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    Node::Ptr m_stencil;
    float m_alphaThreshold = 1.f;
    bool m_inverted = false;
};

}  // namespace engine
