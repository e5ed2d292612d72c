// What a garden character holds of its AI: a controller per character that
// runs one list of actions at a time, a story handed over by the story record
// or a behaviour of its own. The garden world's factory makes each character's
// AIStateController; a character made with no world gets the story-only
// controller. Controllers that pick no behaviours of their own keep the
// defaults of the behaviour calls, which do nothing.
#pragma once

#include <memory>
#include <string>

#include "app/garden/story/StoryAction.h"
#include "engine/Value.h"

namespace app {

class BirdBase;

/// One running list of actions.
class CharacterState {
public:
    virtual ~CharacterState() = default;
    /// The live list, head first; the head is the action in progress.
    [[nodiscard]] virtual ActionList& actionList() = 0;
    /// Drops the head and starts the next action (or reports the end of the list).
    virtual void doNextAction() = 0;
};

/// A character's controller.
class CharacterAI {
public:
    virtual ~CharacterAI() = default;
    /// Drops the current behaviour (the story directs the character meanwhile).
    virtual void pause() = 0;
    /// Picks the next daily behaviour.
    virtual void resume() {}
    virtual void randomState() {}
    virtual void doCustomerAction(bool /*coming*/) {}
    virtual void levelAI(bool /*won*/) {}
    /// The reaction to a tap on the character.
    virtual void leaderAI() {}
    /// The reaction to a design option picked on the map for that quest.
    virtual void changeAvatar(const std::string& /*questId*/) {}
    /// The reaction to a tap on that building.
    virtual void clickBuilding(const std::string& /*elementId*/) {}
    virtual void killCurrentState() = 0;
    /// Makes `actions` the current state; `mainThread` marks a story, which ends the story when it runs dry.
    virtual void createStateByActions(ActionList actions, bool mainThread) = 0;
    /// Starts the current state.
    virtual void excuteState() {}
    /// The current state, or nullptr.
    [[nodiscard]] virtual CharacterState* getCurState() = 0;
};

/// Makes each character's controller when the character is built.
class CharacterAIFactory {
public:
    virtual ~CharacterAIFactory() = default;
    /// `aiConfig` is the character's AI configuration, nil when it has none.
    [[nodiscard]] virtual std::shared_ptr<CharacterAI> createController(const std::weak_ptr<BirdBase>& bird,
                                                                        const engine::Value& aiConfig) = 0;
};

}  // namespace app
