/*
 * Restarts an inner interval action as its runs finish, carrying unused frame time into the next
 * run. The inner action keeps the time; step() passes dt on and goes by its isDone() and elapsed
 * seconds.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/actions/ActionHelpers.h"
#include "engine/Log.h"
#include "engine/actions/Sequence.h"

namespace engine {
using action_detail::kTimeEpsilon;

namespace {
// A zero-length run cannot be repeated forever within one frame.
constexpr int kMaxRunsPerFrame = 10000;
}  // namespace

std::shared_ptr<RepeatForever> RepeatForever::create(const std::shared_ptr<ActionInterval>& action) {
    auto rep = std::shared_ptr<RepeatForever>(new RepeatForever());
    if (!action) logWarning("RepeatForever::create: no action");
    rep->m_inner = action;
    // Cast once here, so step() need not do it each frame; m_inner owns the object.
    rep->m_innerSequence = dynamic_cast<Sequence*>(action.get());
    rep->initWithDuration(action ? action->getDuration() : 0.f);
    return rep;
}

std::shared_ptr<Action> RepeatForever::clone() const {
    return create(m_inner ? std::static_pointer_cast<ActionInterval>(m_inner->clone()) : nullptr);
}

std::shared_ptr<Action> RepeatForever::reverse() const {
    if (!m_inner) return nullptr;
    auto r = std::static_pointer_cast<ActionInterval>(m_inner->reverse());
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_inner) m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (m_inner && m_target) m_inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!m_inner) return;
    // Most frames of a repeated sequence stay inside one of its steps, and no run ends in them.
    if (m_innerSequence && m_innerSequence->stepInsideRunningStep(dt)) return;
    m_inner->step(dt);
    for (int runs = 0; m_target && m_inner->isDone(); ++runs) {
        // Read before the restart, while the elapsed time is still the finished run's: 0.6 s into
        // a 0.5 s run leaves 0.1 s.
        double over = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        if (!m_target) return;
        m_inner->startWithTarget(m_target);
        // The new run has already started. It waits for the next frame when nothing is left over,
        // when a run takes no time, or when the cap is reached and the rest is dropped.
        if (over <= kTimeEpsilon || m_inner->getDuration() <= kTimeEpsilon || runs >= kMaxRunsPerFrame) return;
        m_inner->step(static_cast<float>(over));
    }
}

}  // namespace engine
