// What a garden character needs of its AI (AIStateController and AIState,
// built with the quest flow): a controller per character that runs one list
// of actions at a time, a story handed over by the story record or a
// behaviour of its own. Plugged in by the game (Game::plugSeams); until then
// every character gets the story-only controller of app/garden/pluggableAI.
#pragma once

#include <memory>
#include <string>

#include "app/garden/StoryAction.h"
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
    virtual void resume() = 0;
    virtual void randomState() = 0;
    virtual void doCustomerAction(bool coming) = 0;
    virtual void levelAI(bool won) = 0;
    /// The reaction to a tap on the character.
    virtual void leaderAI() = 0;
    /// The reaction to a design option picked on the map for that quest.
    virtual void changeAvatar(const std::string& questId) = 0;
    /// The reaction to a tap on that building.
    virtual void clickBuilding(const std::string& elementId) = 0;
    virtual void killCurrentState() = 0;
    /// Makes `actions` the current state; `mainThread` marks a story, which ends the story when it runs dry.
    virtual void createStateByActions(ActionList actions, bool mainThread) = 0;
    /// Starts the current state.
    virtual void excuteState() = 0;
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
