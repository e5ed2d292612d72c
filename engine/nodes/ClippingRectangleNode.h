// Clips its children to a rectangle of its own space: outside it they neither
// draw nor take touches.
#pragma once

#include "engine/nodes/Node.h"

namespace engine {

class ClippingRectangleNode : public Node {
public:
    static std::shared_ptr<ClippingRectangleNode> create(const Rect& clippingRegion);
    static std::shared_ptr<ClippingRectangleNode> create() { return create({}); }
    ClippingRectangleNode() { useOwnVisit(); }

    void setClippingRegion(const Rect& region) { m_region = region; }
    [[nodiscard]] const Rect& getClippingRegion() const { return m_region; }
    void setClippingEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isClippingEnabled() const { return m_enabled; }
    /// The region in world points (its axis-aligned bounds when rotated).
    [[nodiscard]] Rect getWorldClippingRect() const;

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    Rect m_region;
    bool m_enabled = true;
};

}  // namespace engine
