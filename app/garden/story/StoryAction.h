// The unit of every story and AI queue: one command for one character.
#pragma once

#include <deque>
#include <string>

#include "engine/Value.h"

namespace app {

struct StoryAction {
    std::string bird;     // the character the action is for
    std::string name;     // the command, or "ExcuteRepair", "AddCheckPoint", "Wait" added by the engine
    engine::Value data;   // the options after their conversion; nil for a command given only a character
};

/// Whether the action is a dialogue checkpoint ("AddCheckPoint" of event "drama").
[[nodiscard]] inline bool isDramaCheckPoint(const StoryAction& action) {
    return action.name == "AddCheckPoint" && action.data.get("event").asString() == "drama";
}

/// The mark of an action of an interrupted scene played again at the next garden entry: only
/// what it leaves behind is done, without its dialogue, walks, waits and effects.
inline constexpr const char* SETTLE_MARK = "settle";

[[nodiscard]] inline bool isSettled(const engine::Value& options) { return options.get(SETTLE_MARK).isTruthy(); }

/// Whether the action leaves something in the garden that outlasts its scene: where a character
/// stands, who is shown, a skin, a repair, a name, a building made or shown. The rest are dialogue,
/// waits, camera moves, sounds and effects.
[[nodiscard]] inline bool leavesSomethingBehind(const StoryAction& action) {
    static const char* const LASTING[] = {"WalkToPoint", "SetBirdToPoint", "PlayAnimation", "AddBird",
                                          "RemoveBird",  "SetRoleVisible", "ExcuteRepair",  "SetBirdName",
                                          "SetUserName", "BuildOn",        "RemoveOn",      "SetBuildingVisible"};
    for (const char* name : LASTING)
        if (action.name == name) return true;
    return false;
}

/// Head first. A running list is changed in place (checkpoints leave it), so its readers read the
/// head afresh each time.
using ActionList = std::deque<StoryAction>;

}  // namespace app
