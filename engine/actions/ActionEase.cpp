/*
 * Wraps an interval action and drives it through update() alone: the wrapper keeps the time, bends
 * the progress with ease() and passes it on, so the inner action's own step() is not called here.
 */
#include "engine/actions/ActionEase.h"

#include "engine/Log.h"

namespace engine {

std::shared_ptr<ActionEase> ActionEase::create(EaseKind kind, const std::shared_ptr<ActionInterval>& action,
                                               float param) {
    auto a = std::shared_ptr<ActionEase>(new ActionEase());
    a->init(kind, action, param);
    return a;
}

void ActionEase::init(EaseKind kind, const std::shared_ptr<ActionInterval>& action, float param) {
    if (!action) logWarning("ActionEase::create: no action");
    m_kind = kind;
    m_param = easeParamOf(kind) == EaseParam::None ? 0.f : param;
    m_inner = action;
    // Without an action the duration becomes tiny.
    initWithDuration(action ? action->getDuration() : 0.f);
}

std::shared_ptr<Action> ActionEase::clone() const {
    // The inner action is cloned too, since it holds its own target and elapsed time.
    return create(m_kind, m_inner ? std::static_pointer_cast<ActionInterval>(m_inner->clone()) : nullptr, m_param);
}

std::shared_ptr<Action> ActionEase::reverse() const {
    if (!m_inner) return nullptr;
    auto r = std::static_pointer_cast<ActionInterval>(m_inner->reverse());
    return r ? create(reverseEase(m_kind), r, m_param) : nullptr;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_inner) m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    // Must come before the base stop(), which clears m_target; the check keeps a second stop()
    // from reaching the inner action.
    if (m_inner && m_target) m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (m_inner && m_target) m_inner->update(ease(m_kind, t, m_param));
}

}  // namespace engine
