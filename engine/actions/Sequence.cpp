#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/actions/ActionHelpers.h"

namespace engine {
using action_detail::kTimeEpsilon;
using action_detail::cloneFinite;
using action_detail::reverseFinite;
using action_detail::nonNull;

std::shared_ptr<Sequence> Sequence::create(const std::vector<FiniteTimeActionPtr>& actions) {
    auto seq = std::shared_ptr<Sequence>(new Sequence());
    double total = 0.0;
    for (auto& a : nonNull(actions, "Sequence")) {
        // An instant action has no length; an interval of length 0 was given a tiny one.
        double length = dynamic_cast<ActionInterval*>(a.get()) ? a->getDuration() : 0.0;
        seq->m_actions.push_back(Item{a, total, length});
        total += length;
    }
    seq->m_lastTimed = seq->m_actions.size();
    for (size_t i = 0; i < seq->m_actions.size(); ++i)
        if (seq->m_actions[i].length > kTimeEpsilon) seq->m_lastTimed = i;
    seq->initWithDuration(static_cast<float>(total));
    return seq;
}

std::shared_ptr<Action> Sequence::clone() const {
    std::vector<FiniteTimeActionPtr> copies;
    for (auto& item : m_actions) copies.push_back(cloneFinite(item.action));
    return create(copies);
}

std::shared_ptr<Action> Sequence::reverse() const {
    std::vector<FiniteTimeActionPtr> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        auto r = reverseFinite(it->action);
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_next = 0;
    m_nextStarted = false;
}

void Sequence::stop() {
    if (m_next < m_actions.size() && m_nextStarted) {
        m_nextStarted = false;
        m_actions[m_next].action->stop();
    }
    ActionInterval::stop();
}

void Sequence::step(float dt) {
    if (stepInsideRunningStep(dt)) return;
    // Kept in seconds rather than through t, so that step boundaries are met exactly.
    m_elapsed += dt;
    bool done = isDone();
    advance(done ? m_duration : std::max(0.0, m_elapsed), done);
}

void Sequence::update(float t) { advance(static_cast<double>(t) * m_duration, t == 1.f); }

void Sequence::advance(double time, bool final) {
    // A step may stop this sequence (a call that removes the node): m_target is then null.
    while (m_target && m_next < m_actions.size()) {
        Item& item = m_actions[m_next];
        bool instant = item.length <= kTimeEpsilon;
        bool last = m_next == m_lastTimed;
        bool trailing = m_lastTimed < m_actions.size() && m_next > m_lastTimed;
        // The last timed step stays open until the very end, so that an eased overshoot past 1
        // still moves it; the instant steps after it wait for the end too.
        if (instant && !final && (trailing || time + kTimeEpsilon < item.start)) return;
        if (!m_nextStarted) {
            m_nextStarted = true;
            item.action->startWithTarget(m_target);
            if (!m_target) return;
        }
        bool finishes = final || instant || (!last && time + kTimeEpsilon >= item.start + item.length);
        if (!finishes) {
            item.action->update(static_cast<float>((time - item.start) / item.length));
            return;
        }
        auto action = item.action;  // the step may clear this sequence
        action->update(1.f);
        if (!m_target) return;
        m_nextStarted = false;
        ++m_next;
        action->stop();
    }
}

}  // namespace engine
