/*
 * Keeps functions in a map of the current game under rising ids and gives out records that carry
 * only the id, which `call` looks up again. No entry is taken out, so an id is not reused.
 */
#include "app/common/popupview/PopupCallbacks.h"

#include "app/Game.h"

namespace app {

PopupCallbacks& PopupCallbacks::getInstance() { return Game::current().popupCallbacks(); }

engine::Value PopupCallbacks::wrap(Callback fn) {
    // Tested before wrapping, because the lambda below is itself never empty: it would get a
    // handle and throw when called.
    if (!fn) return {};
    return wrapWithArgument([fn = std::move(fn)](const engine::Value&) { fn(); });
}

engine::Value PopupCallbacks::wrapWithArgument(ArgumentCallback fn) {
    if (!fn) return {};
    auto& table = getInstance();
    const int64_t id = table.m_next++;
    table.m_callbacks.emplace(id, std::move(fn));
    engine::Value handle = engine::Value::table();
    // The id travels as a double, which is exact for whole numbers up to 2^53; find casts it back.
    handle.set(HANDLE_KEY, static_cast<double>(id));
    return handle;
}

const PopupCallbacks::ArgumentCallback* PopupCallbacks::find(const engine::Value& handle) const {
    if (!handle.isTable() || !handle.get(HANDLE_KEY).isNumber()) return nullptr;
    auto it = m_callbacks.find(static_cast<int64_t>(handle.get(HANDLE_KEY).asNumber()));
    return it == m_callbacks.end() ? nullptr : &it->second;
}

bool PopupCallbacks::isCallback(const engine::Value& value) { return getInstance().find(value) != nullptr; }

bool PopupCallbacks::call(const engine::Value& handle) { return call(handle, engine::Value()); }

bool PopupCallbacks::call(const engine::Value& handle, const engine::Value& argument) {
    const ArgumentCallback* fn = getInstance().find(handle);
    if (!fn) return false;
    // A copy: the function may open a popup that wraps a new one, which moves the map's nodes.
    ArgumentCallback run = *fn;
    run(argument);
    return true;
}

}  // namespace app
