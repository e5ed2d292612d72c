// One running list of actions: a quest scene or one behaviour of a
// character's AI. The head action is started; its completion (an operation's
// callback, a timer on the named character's action node, or a checkpoint
// message through the story engine) calls doNextAction, which drops the head
// and starts the next. An empty list reports to the controller once.
//
// The list is live: the story engine removes checkpoints from it while it
// runs. A destroyed state has an empty list and no controller, so a late
// completion of an action that was running does nothing; a completion that
// belongs to an earlier head is ignored as well. States are shared-owned by
// their controller; completions hold them weakly.
#pragma once

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/garden/story/StoryAction.h"
#include "app/garden/pluggableAI/StoryActionHost.h"
#include "app/garden/pluggableAI/CharacterAI.h"

namespace app {

class AIStateController;

class AIState : public CharacterState, public std::enable_shared_from_this<AIState> {
public:
    AIState(ActionList actions, AIStateController* controller, std::weak_ptr<StoryActionHost> host);
    AIState(const AIState&) = delete;
    AIState& operator=(const AIState&) = delete;

    /// Starts the list.
    void doAction();
    void excuteActionQueue();
    /// The completion of the head: drops it and starts the next.
    void doNextAction() override;
    void excuteAction(const std::string& birdId, const std::string& name, const engine::Value& options);
    /// Stops every character still named in the list (stand pose, no callbacks).
    void stopCurrentBirdsAction();
    /// Empties the list, forgets the controller and lets the characters it paused go on.
    void destroy();
    /// Shows a character that has no element on the map yet.
    void checkCreateBird(const std::string& birdId);

    /// The live list, head first (the story engine's checkpoints edit it).
    [[nodiscard]] ActionList& actionList() override { return m_ActionQueue; }
    [[nodiscard]] const std::set<std::string>& otherBirds() const { return m_otherBirds; }
    [[nodiscard]] AIStateController* stateController() const { return m_stateController; }

    std::string name = "untitle";

private:
    using Completion = StoryActionHost::Completion;
    /// The completion of the action now starting: advances only this state, only from this head.
    [[nodiscard]] Completion nextAction();
    /// Advances after `seconds` on the named character's action node (a later frame for 0).
    void advanceAfter(const std::string& birdId, double seconds);
    [[nodiscard]] std::string ownBirdId() const;
    /// The skin a PlayAnimation stores and the AI lock it sets or clears.
    void applyAnimationLook(const std::string& birdId, const engine::Value& options);
    /// An action of an interrupted scene played again (isSettled): what it leaves behind, at once.
    /// False for the actions that are played as they are (repairs, name entries, the cast shown
    /// and hidden, buildings made and removed).
    bool settle(const std::string& birdId, const std::string& name, const engine::Value& options);

    ActionList m_ActionQueue;
    AIStateController* m_stateController;  // the owner; cleared by destroy()
    std::weak_ptr<StoryActionHost> m_host;
    std::set<std::string> m_otherBirds;    // `other_birds_list`
    unsigned m_headSerial = 0;             // counts the heads started, so late completions are told apart
};

}  // namespace app
