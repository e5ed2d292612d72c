/*
 * Scales the time that reaches an inner interval action. It keeps no clock of its own: step()
 * passes on dt times the speed, and the inner action decides when it is done.
 */
#include "engine/actions/Speed.h"

#include "engine/actions/ActionHelpers.h"
#include "engine/Log.h"

namespace engine {

std::shared_ptr<Speed> Speed::create(const std::shared_ptr<ActionInterval>& action, float speed) {
    auto a = std::shared_ptr<Speed>(new Speed());
    if (!action) logWarning("Speed::create: no action");
    a->m_inner = action;
    // Goes through setSpeed() so that a negative speed becomes 0.
    a->setSpeed(speed);
    return a;
}

std::shared_ptr<Action> Speed::clone() const {
    return create(m_inner ? std::static_pointer_cast<ActionInterval>(m_inner->clone()) : nullptr, m_speed);
}

std::shared_ptr<Action> Speed::reverse() const {
    if (!m_inner) return nullptr;
    auto r = std::static_pointer_cast<ActionInterval>(m_inner->reverse());
    return r ? create(r, m_speed) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (m_inner) m_inner->startWithTarget(target);
}

void Speed::stop() {
    if (m_inner && m_target) m_inner->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // The speed is read on every step, so setSpeed() works mid-run; at 2, a dt of 0.1 s becomes
    // 0.2 s.
    if (m_inner) m_inner->step(dt * m_speed);
}

bool Speed::isDone() const { return !m_inner || m_inner->isDone(); }

}  // namespace engine
