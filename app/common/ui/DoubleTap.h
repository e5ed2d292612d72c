// The developer lists' two-tap rule: a tap on a button that is not armed arms
// it and does nothing else; a tap on the armed button disarms it and acts. The
// buttons' own 0.2 s gap rule makes the second tap of a pair come at least
// that much later.
#pragma once

#include <optional>

namespace app {

class DoubleTap {
public:
    /// True when `tag` was armed (it is disarmed now): the caller acts.
    bool tap(int tag);
    [[nodiscard]] const std::optional<int>& armed() const { return m_armed; }

private:
    std::optional<int> m_armed;  // the button's tag, or none
};

}  // namespace app
