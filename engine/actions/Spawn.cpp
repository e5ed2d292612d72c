/*
 * Plays a list of actions side by side on one target, lasting as long as the longest. step() and
 * update() turn their input into seconds for advance(), which gives each unfinished part its own
 * progress. m_finished keeps stop() from ending a part twice.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/ActionHelpers.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"

namespace engine {
using action_detail::kTimeEpsilon;
using action_detail::cloneFinite;
using action_detail::reverseFinite;
using action_detail::nonNull;

std::shared_ptr<Spawn> Spawn::create(const std::vector<FiniteTimeActionPtr>& actions) {
    auto spawn = std::shared_ptr<Spawn>(new Spawn());
    const auto steps = nonNull(actions, "Spawn");
    spawn->m_actions.assign(steps.begin(), steps.end());
    float longest = 0.f;
    for (auto& a : spawn->m_actions) longest = std::max(longest, a->getDuration());
    spawn->initWithDuration(longest);
    return spawn;
}

std::shared_ptr<Action> Spawn::clone() const {
    std::vector<FiniteTimeActionPtr> copies;
    for (auto& a : m_actions) copies.push_back(cloneFinite(a));
    return create(copies);
}

std::shared_ptr<Action> Spawn::reverse() const {
    // Each part reversed, delayed so that they all end together as they all began together.
    std::vector<FiniteTimeActionPtr> reversed;
    for (auto& a : m_actions) {
        auto r = reverseFinite(a);
        if (!r) return nullptr;
        float wait = m_duration - a->getDuration();
        // With parts of 1 s and 3 s, the reversed short one first waits 2 s. Gaps within the
        // tolerance get no delay.
        if (wait > static_cast<float>(kTimeEpsilon)) r = Sequence::create(DelayTime::create(wait), r);
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Filled before the parts start, since a start may stop this spawn and stop() goes by these
    // flags.
    m_finished.assign(m_actions.size(), false);
    for (auto& a : m_actions) {
        a->startWithTarget(target);
        if (!m_target) return;
    }
}

void Spawn::stop() {
    // The second bound covers a stop() before the first start, when the flags are still empty.
    for (size_t i = 0; i < m_actions.size() && i < m_finished.size(); ++i)
        if (!m_finished[i]) {
            m_finished[i] = true;
            m_actions[i]->stop();
        }
    ActionInterval::stop();
}

void Spawn::step(float dt) {
    m_elapsed += dt;
    bool done = isDone();
    advance(done ? m_duration : std::max(0.0, m_elapsed), done);
}

void Spawn::update(float t) { advance(static_cast<double>(t) * m_duration, t == 1.f); }

void Spawn::advance(double time, bool final) {
    for (size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_finished[i]) continue;
        auto action = m_actions[i];
        double length = action->getDuration();
        bool instant = length <= kTimeEpsilon;
        // Parts as long as the spawn stay open until final, so an eased overshoot still moves
        // them; shorter ones end at their own length. With 1 s and 2 s parts at 1.5 s, the first
        // gets 1 and the second 0.75.
        bool ends = final || instant || (length < m_duration && time + kTimeEpsilon >= length);
        if (!ends) {
            action->update(static_cast<float>(time / length));
            continue;
        }
        action->update(1.f);
        if (!m_target) return;
        m_finished[i] = true;
        action->stop();
    }
}

}  // namespace engine
