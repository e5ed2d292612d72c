/*
 * Plays one inner action a fixed number of times on a single timeline. step() and update() both
 * turn their input into seconds and hand it to advance(), which starts, updates and stops runs
 * until it reaches the one under way at that moment.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

#include "engine/actions/ActionHelpers.h"
#include "engine/Log.h"

namespace engine {
using action_detail::kTimeEpsilon;
using action_detail::cloneFinite;
using action_detail::reverseFinite;

std::shared_ptr<Repeat> Repeat::create(const FiniteTimeActionPtr& action, unsigned times) {
    auto rep = std::shared_ptr<Repeat>(new Repeat());
    if (!action) logWarning("Repeat::create: no action");
    rep->m_inner = action;
    // Without an action the count is 0, so advance() has nothing to run.
    rep->m_times = action ? times : 0;
    rep->initWithDuration(action ? action->getDuration() * static_cast<float>(times) : 0.f);
    return rep;
}

std::shared_ptr<Action> Repeat::clone() const { return create(m_inner ? cloneFinite(m_inner) : nullptr, m_times); }

std::shared_ptr<Action> Repeat::reverse() const {
    if (!m_inner) return nullptr;
    auto r = reverseFinite(m_inner);
    return r ? create(r, m_times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_doneRuns = 0;
    m_runStarted = false;
}

void Repeat::stop() {
    if (m_runStarted) {
        // Cleared before the call, so that a nested stop() cannot stop the same run twice.
        m_runStarted = false;
        m_inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::step(float dt) {
    m_elapsed += dt;
    bool done = isDone();
    advance(done ? m_duration : std::max(0.0, m_elapsed), done);
}

void Repeat::update(float t) { advance(static_cast<double>(t) * m_duration, t == 1.f); }

void Repeat::advance(double time, bool final) {
    if (!m_inner) return;
    double length = dynamic_cast<ActionInterval*>(m_inner.get()) ? m_inner->getDuration() : 0.0;
    bool instant = length <= kTimeEpsilon;
    while (m_target && m_doneRuns < m_times) {
        if (!m_runStarted) {
            m_runStarted = true;
            m_inner->startWithTarget(m_target);
            if (!m_target) return;
        }
        bool last = m_doneRuns + 1 == m_times;
        double runStart = m_doneRuns * length;
        // A last run that takes time ends only on final, so an eased overshoot past the end still
        // moves it. With 3 runs of 0.5 s at 1.2 s, two runs finish and the third gets (1.2 - 1.0)
        // / 0.5 = 0.4.
        bool finishes = final || instant || (!last && time + kTimeEpsilon >= runStart + length);
        if (!finishes) {
            m_inner->update(static_cast<float>((time - runStart) / length));
            return;
        }
        m_inner->update(1.f);
        if (!m_target) return;
        m_runStarted = false;
        ++m_doneRuns;
        m_inner->stop();
    }
}

}  // namespace engine
