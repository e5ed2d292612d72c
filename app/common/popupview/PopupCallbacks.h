// Callbacks that travel in a popup's parameter record. A record (engine::Value)
// holds no functions, so the opener keeps its callback here and puts the handle
// into the record ({closeCallBack = handle}); the popup calls it through the
// handle. A handle stays valid through copies of the record (a return chain
// re-opens a popup with the same handle) until it is released or the game ends.
#pragma once

#include <functional>
#include <map>

#include "engine/Value.h"

namespace app {

class PopupCallbacks {
public:
    using Callback = std::function<void()>;

    /// The current game's callbacks.
    static PopupCallbacks& getInstance();

    PopupCallbacks() = default;
    PopupCallbacks(const PopupCallbacks&) = delete;
    PopupCallbacks& operator=(const PopupCallbacks&) = delete;

    /// A new handle (a number) for `callback`; nil for an empty callback.
    engine::Value hold(Callback callback);
    /// Runs the callback of `handle`; false for nil, an unknown or a released handle.
    bool call(const engine::Value& handle) const;
    /// Forgets the callback of `handle` (nothing for an unknown one).
    void release(const engine::Value& handle);
    [[nodiscard]] bool holds(const engine::Value& handle) const;

private:
    std::map<double, Callback> m_callbacks;
    double m_next = 0;
};

}  // namespace app
