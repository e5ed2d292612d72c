// The trigger keys and daily types of the characters' AI configuration, and
// the power each daily type needs.
#pragma once

#include <array>
#include <string_view>

namespace app {

struct AICondition {
    static constexpr std::string_view INIT = "init";
    static constexpr std::string_view DAILY = "daily";
    static constexpr std::string_view CLICK = "click";
    static constexpr std::string_view LEVEL = "level";
    static constexpr std::string_view LEADER = "leader";
    static constexpr std::string_view CHANGE_SKIN = "changeSkin";
    static constexpr std::string_view CUSTOMER = "daily";  // the customer trigger reads the daily list
    static constexpr std::string_view IDLE = "idle";
    static constexpr std::string_view OTHER = "none";
    static constexpr std::string_view COMPLETE = "complete";
};

/// A daily type and the power it needs, in the order the type pick tries them.
struct DailyTypeCost {
    std::string_view type;
    int cost;
};
/// `TypeCost`: "complete" 510, "none" 400, "idle" 0.
inline constexpr std::array<DailyTypeCost, 3> TypeCost = {
    {{AICondition::COMPLETE, 510}, {AICondition::OTHER, 400}, {AICondition::IDLE, 0}}};

}  // namespace app
