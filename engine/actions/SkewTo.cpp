/*
 * Blends a node's two skew angles linearly from those it has at the start to the given end angles.
 */
#include "engine/actions/SkewTo.h"

#include "engine/nodes/Node.h"

namespace engine {

std::shared_ptr<SkewTo> SkewTo::create(float durationSec, float skewXDegrees, float skewYDegrees) {
    auto a = std::shared_ptr<SkewTo>(new SkewTo());
    a->initWithDuration(durationSec);
    a->m_endX = skewXDegrees;
    a->m_endY = skewYDegrees;
    return a;
}

std::shared_ptr<Action> SkewTo::clone() const { return create(m_duration, m_endX, m_endY); }

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so a rerun begins from the current skew.
    m_startX = target->getSkewX();
    m_startY = target->getSkewY();
}

void SkewTo::update(float t) {
    if (!m_target) return;
    // From 10 to 30 degrees, t = 0.25 gives 15; t above 1 goes past the end.
    m_target->setSkewX(m_startX + (m_endX - m_startX) * t);
    m_target->setSkewY(m_startY + (m_endY - m_startY) * t);
}

}  // namespace engine
