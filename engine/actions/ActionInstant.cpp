/*
 * Carries out the one-shot actions: each update does its whole effect in one call and ignores the
 * progress value it is given. The factories store the settings, and clone passes them to the same
 * factory, so a copy takes over no target or other running state. Work on a node is skipped while
 * m_target is null, whereas CallFunc needs just a non-empty callback.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/ErrorBoundary.h"
#include "engine/nodes/Node.h"

namespace engine {
std::shared_ptr<Show> Show::create() { return std::shared_ptr<Show>(new Show()); }
std::shared_ptr<Action> Show::clone() const { return create(); }
// Hide sets a fixed state, so reversing a Show on a node that was already visible still hides it.
std::shared_ptr<Action> Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

std::shared_ptr<Hide> Hide::create() { return std::shared_ptr<Hide>(new Hide()); }
std::shared_ptr<Action> Hide::clone() const { return create(); }
std::shared_ptr<Action> Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

std::shared_ptr<ToggleVisibility> ToggleVisibility::create() { return std::shared_ptr<ToggleVisibility>(new ToggleVisibility()); }
std::shared_ptr<Action> ToggleVisibility::clone() const { return create(); }
void ToggleVisibility::update(float) {
    // Flips whatever the state is now, so a second toggle undoes the first; that is why reverse is
    // a plain clone.
    if (m_target) m_target->setVisible(!m_target->isVisible());
}

std::shared_ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    auto a = std::shared_ptr<RemoveSelf>(new RemoveSelf());
    a->m_cleanup = cleanup;
    return a;
}
std::shared_ptr<Action> RemoveSelf::clone() const { return create(m_cleanup); }
void RemoveSelf::update(float) {
    if (!m_target) return;
    // Keep the node alive through its own removal: its parent may hold the last reference.
    auto self = m_target->getSharedPtr();
    // The removal may release this action too, so no member is read after this call.
    self->removeFromParent(m_cleanup);
}

std::shared_ptr<Place> Place::create(const Vec2& position) {
    auto a = std::shared_ptr<Place>(new Place());
    a->m_position = position;
    return a;
}
std::shared_ptr<Action> Place::clone() const { return create(m_position); }
void Place::update(float) {
    if (m_target) m_target->setPosition(m_position);
}

std::shared_ptr<CallFunc> CallFunc::create(Callback callback) {
    auto a = std::shared_ptr<CallFunc>(new CallFunc());
    a->m_callback = std::move(callback);
    return a;
}
std::shared_ptr<Action> CallFunc::clone() const { return create(m_callback); }
void CallFunc::update(float) {
    if (!m_callback) return;
    auto callback = m_callback;  // the call may stop and release this action
    guardedCall("action callback", callback);
}

std::shared_ptr<CallFuncN> CallFuncN::create(Callback callback) {
    auto a = std::shared_ptr<CallFuncN>(new CallFuncN());
    a->m_callback = std::move(callback);
    return a;
}
std::shared_ptr<Action> CallFuncN::clone() const { return create(m_callback); }
void CallFuncN::update(float) {
    if (!m_callback || !m_target) return;
    // Copied for the same reason as in CallFunc; the lambda takes both locals by reference, so it
    // has to run before this method returns.
    auto callback = m_callback;
    Node* target = m_target;
    guardedCall("action callback", [&] { callback(target); });
}

}  // namespace engine
