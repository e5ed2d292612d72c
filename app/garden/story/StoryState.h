// What garden modules ask of the story engine (BirdActionManager) before it
// exists in their reach: whether a story is running. The garden wires the
// story engine in; without one no story runs.
#pragma once

namespace app {

class StoryState {
public:
    virtual ~StoryState() = default;
    [[nodiscard]] virtual bool isInStory() const = 0;
};

}  // namespace app
