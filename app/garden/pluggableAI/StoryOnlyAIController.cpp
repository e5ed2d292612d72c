#include "app/garden/pluggableAI/StoryOnlyAIController.h"

#include "app/garden/BirdActionManager.h"

namespace app {

class StoryOnlyAIController::ListState : public CharacterState, public std::enable_shared_from_this<ListState> {
public:
    ListState(ActionList actions, StoryOnlyAIController* owner) : m_list(std::move(actions)), m_owner(owner) {}

    ActionList& actionList() override { return m_list; }

    void doNextAction() override {
        if (!m_list.empty()) m_list.pop_front();
        run();
    }

    void run() {
        auto keep = shared_from_this();  // finishing may drop the owner's hold on this state
        while (!m_list.empty() && m_list.front().name != "AddCheckPoint") m_list.pop_front();
        if (m_list.empty() && m_owner) m_owner->stateFinish(*this);
    }

    /// A destroyed state answers nothing: late completions find an empty list and no owner.
    void destroy() {
        m_list.clear();
        m_owner = nullptr;
    }

private:
    ActionList m_list;
    StoryOnlyAIController* m_owner;  // cleared before the owner lets go of the state
};

StoryOnlyAIController::~StoryOnlyAIController() { killCurrentState(); }

void StoryOnlyAIController::killCurrentState() {
    if (!m_state) return;
    m_state->destroy();
    m_state.reset();
}

void StoryOnlyAIController::createStateByActions(ActionList actions, bool mainThread) {
    killCurrentState();
    m_mainThread = mainThread;
    m_state = std::make_shared<ListState>(std::move(actions), this);
}

CharacterState* StoryOnlyAIController::getCurState() { return m_state.get(); }

void StoryOnlyAIController::excuteState() {
    if (m_state) m_state->run();
}

void StoryOnlyAIController::stateFinish(ListState& state) {
    if (m_state.get() != &state) return;
    bool story = m_mainThread;
    m_mainThread = false;
    killCurrentState();
    if (story) BirdActionManager::getInstance()->exitStoryPlay();
}

}  // namespace app
