// The controller of a character made with no garden world (and so with no
// characters' AI). It picks no behaviour of its own and runs only
// the lists handed to it: a checkpoint at the head waits for its "CheckPoint"
// message; any other action has nothing to play it yet and is passed over at
// once. When a story's list runs dry the story ends (exitStoryPlay), so no
// scene is left holding the garden.
#pragma once

#include <memory>

#include "app/garden/pluggableAI/CharacterAI.h"

namespace app {

class StoryOnlyAIController : public CharacterAI {
public:
    StoryOnlyAIController() = default;
    ~StoryOnlyAIController() override;

    void pause() override { killCurrentState(); }
    void killCurrentState() override;
    void createStateByActions(ActionList actions, bool mainThread) override;
    void excuteState() override;
    [[nodiscard]] CharacterState* getCurState() override;
    [[nodiscard]] bool isMainThread() const { return m_mainThread; }

private:
    class ListState;
    void stateFinish(ListState& state);

    std::shared_ptr<ListState> m_state;
    bool m_mainThread = false;
};

}  // namespace app
