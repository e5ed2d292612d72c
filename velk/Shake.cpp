/*
 * Remembers the target's position at the start, moves it to a random offset from there on each
 * update, and puts it back at the end or on a stop.
 */
#include "velk/Shake.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace velk {

std::shared_ptr<Shake> Shake::create(float durationSec, float strength) {
    return create(durationSec, strength, strength);
}

std::shared_ptr<Shake> Shake::create(float durationSec, float strengthX, float strengthY) {
    auto a = std::shared_ptr<Shake>(new Shake());
    a->initWithDuration(durationSec);
    a->m_strengthX = std::fabs(strengthX);
    a->m_strengthY = std::fabs(strengthY);
    return a;
}

// The copy seeds its own generator, so a setSeed sequence is not carried over.
std::shared_ptr<engine::Action> Shake::clone() const { return create(m_duration, m_strengthX, m_strengthY); }
std::shared_ptr<engine::Action> Shake::reverse() const { return clone(); }

void Shake::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    m_origin = target->getPosition();
}

void Shake::update(float t) {
    if (!m_target) return;
    if (t >= 1.f) {
        m_target->setPosition(m_origin);
        return;
    }
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    float dx = unit(m_random) * m_strengthX;
    float dy = unit(m_random) * m_strengthY;
    // Offsets start from m_origin, not the current position, so the jitter can't drift.
    m_target->setPosition(m_origin + engine::Vec2(dx, dy));
}

void Shake::stop() {
    // A stop before t reaches 1 skips the reset in update().
    if (m_target) m_target->setPosition(m_origin);
    ActionInterval::stop();
}

}  // namespace velk
