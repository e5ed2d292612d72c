// Functions handed to a popup through its untyped parameter record. A popup is
// built by name from an engine::Value, which holds no functions, so the opener
// wraps its function here and puts the handle (a small record) in the record:
//
//     Value params = Value::table();
//     params.set("callBack", PopupCallbacks::wrap([weak] { ... }));
//     AdministrateFrame::getInstance()->newBox("NetworkWarnning", scene, params);
//
// The popup calls it with PopupCallbacks::call(params.get("callBack")). A handle
// stays valid as long as the game: it is copied with the record (closeParams
// chains copy parameters), and a popup re-opened from such a chain calls the
// same function again, as its opener expects. Functions should therefore hold
// weak handles to whatever they touch.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/Value.h"

namespace app {

class PopupCallbacks {
public:
    using Callback = std::function<void()>;
    /// A function that takes a record (a name entry's {name, close}, for one).
    using ArgumentCallback = std::function<void(const engine::Value& argument)>;
    static constexpr const char* HANDLE_KEY = "popupCallback";

    /// The current game's table.
    static PopupCallbacks& getInstance();

    /// A handle record for `fn`; an empty function gives nil (no callback).
    static engine::Value wrap(Callback fn);
    /// As wrap, for a function that takes a record.
    static engine::Value wrapWithArgument(ArgumentCallback fn);
    /// Runs the function behind `handle`; false (nothing run) for nil, for anything that
    /// is not a handle of this game, or for an unknown handle.
    static bool call(const engine::Value& handle);
    /// As call, handing `argument` to a function that takes one (a plain function ignores it).
    static bool call(const engine::Value& handle, const engine::Value& argument);
    /// Whether `value` is a handle of a function of this game.
    [[nodiscard]] static bool isCallback(const engine::Value& value);

    PopupCallbacks() = default;  // the game's one instance

private:
    [[nodiscard]] const ArgumentCallback* find(const engine::Value& handle) const;

    std::map<int64_t, ArgumentCallback> m_callbacks;
    int64_t m_next = 1;
};

}  // namespace app
