// What the dialogue reads and changes of the running story: the live action
// list of the story's main character (head first, the action the executor
// works on at index 0). The dialogue's taps and skip look ahead in it for drama
// checkpoints ("AddCheckPoint" with `event` "drama") and "HideDrama", and the
// skip removes a "HideDrama" it passes over. The story engine plugs it in
// (Game::plugSeams); without one no story runs and the list is empty.
#pragma once

#include <cstddef>
#include <string>

#include "engine/Value.h"

namespace app {

class StoryActionList {
public:
    virtual ~StoryActionList() = default;
    /// Actions in the live list (0 while no story runs).
    [[nodiscard]] virtual size_t actionCount() const = 0;
    /// The name of the action at `index` (< actionCount()).
    [[nodiscard]] virtual std::string actionName(size_t index) const = 0;
    /// The options of the action at `index`; nil when it has none.
    [[nodiscard]] virtual engine::Value actionData(size_t index) const = 0;
    /// Takes the action at `index` (> 0: never the one the executor works on) out of the list.
    virtual void removeAction(size_t index) = 0;
};

}  // namespace app
