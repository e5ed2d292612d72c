// Small helpers shared by the composite actions (engine internal).
#pragma once

#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/Log.h"
#include "engine/Types.h"

namespace engine::action_detail {

// Float frames that add up to a boundary may fall short of it by a rounding error,
// and the boundary must still be crossed.
inline constexpr double kTimeEpsilon = TIME_EPSILON;

inline FiniteTimeActionPtr cloneFinite(const FiniteTimeActionPtr& action) {
    return std::static_pointer_cast<FiniteTimeAction>(action->clone());
}

inline FiniteTimeActionPtr reverseFinite(const FiniteTimeActionPtr& action) {
    return std::static_pointer_cast<FiniteTimeAction>(action->reverse());
}

/// The actions without null entries; each skipped one is logged for `who`.
inline std::vector<FiniteTimeActionPtr> nonNull(const std::vector<FiniteTimeActionPtr>& actions, const char* who) {
    std::vector<FiniteTimeActionPtr> out;
    for (const auto& a : actions) {
        if (a) out.push_back(a);
        else logWarning(who, "::create: a null action was skipped");
    }
    return out;
}

}  // namespace engine::action_detail
