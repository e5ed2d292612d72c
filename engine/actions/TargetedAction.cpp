/*
 * Drives an inner action on a node fixed at creation, while the base class runs on the node it was
 * started with. m_innerStarted links the calls: only while it is set do update() and stop() reach
 * the inner action.
 */
#include "engine/actions/TargetedAction.h"

#include "engine/actions/ActionHelpers.h"
#include "engine/Log.h"
#include "engine/nodes/Node.h"

namespace engine {
using action_detail::cloneFinite;
using action_detail::reverseFinite;

std::shared_ptr<TargetedAction> TargetedAction::create(const std::shared_ptr<Node>& target,
                                                       const FiniteTimeActionPtr& action) {
    auto a = std::shared_ptr<TargetedAction>(new TargetedAction());
    if (!target || !action) logWarning("TargetedAction::create: ", !target ? "no target" : "no action");
    a->m_forced = target;
    a->m_inner = action;
    a->initWithDuration(action ? action->getDuration() : 0.f);
    return a;
}

std::shared_ptr<Action> TargetedAction::clone() const {
    // If the node is gone, lock() gives null and the copy never starts its inner action.
    return create(m_forced.lock(), m_inner ? cloneFinite(m_inner) : nullptr);
}

std::shared_ptr<Action> TargetedAction::reverse() const {
    if (!m_inner) return nullptr;
    auto r = reverseFinite(m_inner);
    return r ? create(m_forced.lock(), r) : nullptr;
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_innerStarted = false;
    if (auto forced = m_forced.lock(); forced && m_inner) {
        m_inner->startWithTarget(forced.get());
        m_innerStarted = true;
    }
}

void TargetedAction::stop() {
    if (m_innerStarted) {
        m_innerStarted = false;
        // The inner action was started with a raw node pointer, so it is not called once the node
        // is gone.
        if (!m_forced.expired()) m_inner->stop();
    }
    ActionInterval::stop();
}

void TargetedAction::update(float t) {
    if (!m_innerStarted) return;
    auto forced = m_forced.lock();  // held for the call: the inner action may remove it
    if (!forced) {
        // Later updates and stop() then skip the inner action too.
        m_innerStarted = false;
        return;
    }
    m_inner->update(t);
}

}  // namespace engine
