// The easing curves in the "time t of duration d, from b by c" form that
// hand-made tweens use, read from the engine's one set of curves.
#pragma once

#include "engine/actions/Easing.h"

namespace app {

/// The value at time `t` of a tween from `b` by `c` lasting `d`, eased by `kind`;
/// a tween of no length is at its end (b + c).
[[nodiscard]] inline float easeFrom(engine::EaseKind kind, float t, float b, float c, float d) {
    if (!(d > 0.f)) return b + c;
    return b + c * engine::ease(kind, t / d);
}

}  // namespace app
