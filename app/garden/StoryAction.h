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

/// Head first. A running list is changed in place (checkpoints leave it), so its readers read the
/// head afresh each time.
using ActionList = std::deque<StoryAction>;

}  // namespace app
