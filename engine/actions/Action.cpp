/*
 * Keeps an action's clock: starting records the target and rewinds, each step turns elapsed time
 * into progress for update(), and stopping clears the target.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/Types.h"

namespace engine {
namespace {
constexpr double kTimeEpsilon = TIME_EPSILON;
}  // namespace

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

void Action::stop() { m_target = nullptr; }

void ActionInterval::initWithDuration(float seconds) {
    // Negative and NaN durations fail the test too and become the tiny one.
    m_duration = seconds > 0.f ? seconds : 1e-7f;
    m_elapsed = 0.0;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0;
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    // A late step lands on exactly 1: 1.2 s into a 1 s action gives 1, not 1.2.
    double t = m_elapsed + kTimeEpsilon >= m_duration ? 1.0 : std::max(0.0, m_elapsed / m_duration);
    update(static_cast<float>(t));
}

bool ActionInterval::isDone() const { return m_elapsed + kTimeEpsilon >= m_duration; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    m_done = true;
    update(1.f);
}

}  // namespace engine
