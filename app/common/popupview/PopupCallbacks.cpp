#include "app/common/popupview/PopupCallbacks.h"

#include "app/Game.h"

namespace app {

PopupCallbacks& PopupCallbacks::getInstance() { return Game::current().popupCallbacks(); }

engine::Value PopupCallbacks::hold(Callback callback) {
    if (!callback) return {};
    m_next += 1;
    m_callbacks.emplace(m_next, std::move(callback));
    return engine::Value(m_next);
}

bool PopupCallbacks::call(const engine::Value& handle) const {
    if (!handle.isNumber()) return false;
    auto found = m_callbacks.find(handle.asNumber());
    if (found == m_callbacks.end()) return false;
    // A copy: the callback may release its own handle or open a popup that holds a new one.
    Callback callback = found->second;
    callback();
    return true;
}

void PopupCallbacks::release(const engine::Value& handle) {
    if (handle.isNumber()) m_callbacks.erase(handle.asNumber());
}

bool PopupCallbacks::holds(const engine::Value& handle) const {
    return handle.isNumber() && m_callbacks.count(handle.asNumber()) != 0;
}

}  // namespace app
