/*
 * Shifts children against the parent's movement so that each appears to travel at its own ratio;
 * positions change only when a child is added or update runs, not when the parent moves.
 */
#include "app/mapscene/ParallaxNode.h"

#include <algorithm>

namespace app {

std::shared_ptr<ParallaxNode> ParallaxNode::create() { return std::make_shared<ParallaxNode>(); }

void ParallaxNode::place(Tracked& entry) const {
    const engine::Vec2 p = absolutePosition();
    // With the parent at 100, ratio 0.5 and offset 20 this gives -100 + 50 + 20 = -30, which the
    // parent's 100 turns into 70 at scale 1.
    entry.px = -p.x + p.x * entry.ratio.x + entry.offset.x;
    entry.py = -p.y + p.y * entry.ratio.y + entry.offset.y;
    entry.child->setPosition(entry.px, entry.py);
}

void ParallaxNode::addChild(const engine::Node::Ptr& child, int z, engine::Vec2 ratio, engine::Vec2 offset) {
    if (!child) return;
    Tracked entry{child, offset, ratio};
    place(entry);
    // An untracked child is still placed once, above, and then simply moves with the parent.
    if (ratio.x != 1.f && ratio.y != 1.f) m_parallArr.push_back(entry);
    engine::Node::addChild(child, z);
}

engine::Vec2 ParallaxNode::absolutePosition() const {
    const engine::Node* parent = getParent();
    if (!parent) return {0.f, 0.f};
    // A zero scale counts as 1 to avoid dividing by zero.
    const float sx = parent->getScaleX() != 0.f ? parent->getScaleX() : 1.f;
    const float sy = parent->getScaleY() != 0.f ? parent->getScaleY() : 1.f;
    return {parent->getPositionX() / sx, parent->getPositionY() / sy};
}

void ParallaxNode::removeChild(const engine::Node::Ptr& child, bool cleanup) {
    auto last = std::find_if(m_parallArr.rbegin(), m_parallArr.rend(),
                             [&child](const Tracked& t) { return t.child == child; });
    // Converts the reverse iterator into a forward one to the same element, as erase needs.
    if (last != m_parallArr.rend()) m_parallArr.erase(std::next(last).base());
    engine::Node::removeChild(child, cleanup);
}

void ParallaxNode::update(float) {
    for (Tracked& entry : m_parallArr) place(entry);
}

void ParallaxNode::setRatio(const engine::Node::Ptr& child, engine::Vec2 ratio) {
    for (Tracked& entry : m_parallArr)
        if (entry.child == child) {
            // Takes effect at the next update.
            entry.ratio = ratio;
            return;
        }
}

}  // namespace app
