// A container whose tracked children move with their own ratio of the
// container's parent's position (a parallax layer). The tower scene's module
// loads it; nothing creates one yet.
#pragma once

#include <vector>

#include "engine/nodes/Node.h"

namespace app {

class ParallaxNode : public engine::Node {
public:
    struct Tracked {
        engine::Node::Ptr child;
        engine::Vec2 offset;
        engine::Vec2 ratio;
        float px = 0.f;
        float py = 0.f;
    };

    static std::shared_ptr<ParallaxNode> create();

    using engine::Node::addChild;
    /// Tracks the child unless a ratio component is 1, places it by the ratio, adds it at `z`.
    void addChild(const engine::Node::Ptr& child, int z, engine::Vec2 ratio, engine::Vec2 offset);
    /// The parent's position divided by the parent's scale; zero without a parent.
    [[nodiscard]] engine::Vec2 absolutePosition() const;
    /// Drops the child's last tracked entry, then removes it.
    void removeChild(const engine::Node::Ptr& child, bool cleanup = true) override;
    /// Places every tracked child again.
    void update(float dt);
    /// The child's first tracked entry takes the new ratio.
    void setRatio(const engine::Node::Ptr& child, engine::Vec2 ratio);

    [[nodiscard]] const std::vector<Tracked>& parallArr() const { return m_parallArr; }
    [[nodiscard]] engine::Vec2 lastPosition() const { return m_lastPosition; }
    [[nodiscard]] float lastScale() const { return m_lastScale; }

    ParallaxNode() = default;  // make_shared only; create() sets it up

private:
    void place(Tracked& entry) const;

    std::vector<Tracked> m_parallArr;
    engine::Vec2 m_lastPosition{0.f, 0.f};  // kept, never read
    float m_lastScale = 1.f;                 // kept, never read
};

}  // namespace app
