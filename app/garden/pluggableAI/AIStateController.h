// A garden character's AI controller. Whenever no story directs the
// character it picks a daily behaviour: the first daily type (in the order
// "complete", "none", "idle") with candidates whose power cost the power
// budget covers, then a weighted random pick among that type's behaviours.
// Each pick spends 120 power (below 0 it starts again at 500). It also reacts
// to level results, taps, design choices, customer visits and building taps,
// and runs a quest scene handed over by the story engine as its main-thread
// state, ending the story when that state runs dry.
//
// A behaviour is a behaviour script loaded through the story engine and played
// as the current AIState. The character's AI lock (set while it loops
// "rattan_loop") refuses every trigger but the customer's.
//
// Every controller made reseeds the garden's shared random generator.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/garden/GardenManager.h"
#include "app/garden/pluggableAI/AIDecisions.h"
#include "app/garden/pluggableAI/AIState.h"
#include "app/garden/pluggableAI/StoryActionHost.h"
#include "app/garden/pluggableAI/CharacterAI.h"
#include "app/utils/AliveToken.h"

namespace app {

/// What the controller reads of its character.
class AICharacter {
public:
    virtual ~AICharacter() = default;
    [[nodiscard]] virtual std::string getBirdId() const = 0;
    /// Seconds of the wait put before the main character's next behaviour (0: none).
    [[nodiscard]] virtual double getActionDelay() const = 0;
};

class AIStateController : public CharacterAI {
public:
    static constexpr int START_POWER = 500;
    static constexpr int PICK_POWER = 120;
    static constexpr int POWER_AFTER_STORY = 510;

    /// `config`: the character's AI configuration (copied; nullptr for none). With one, the daily
    /// decision is made and one type pick is spent without starting it.
    AIStateController(std::shared_ptr<const AICharacter> bird, const GardenJson* config,
                      std::weak_ptr<StoryActionHost> host);
    ~AIStateController() override;
    AIStateController(const AIStateController&) = delete;
    AIStateController& operator=(const AIStateController&) = delete;

    // Triggers
    void randomState() override;
    void levelAI(bool won) override;
    void leaderAI() override;
    void changeAvatar(const std::string& questId) override;
    void clickBuilding(const std::string& elementId) override;
    void doCustomerAction(bool coming) override;

    /// Wraps a ready list in a new current state; with `mainThread`, a story handed over.
    void createStateByActions(ActionList actions, bool mainThread) override;
    /// Loads behaviour `scriptId` into a new state; false when it has no actions.
    bool createStateByName(const std::string& scriptId, bool makeCurrent);
    void excuteState() override;
    bool genRandomState();
    void randomTypeList(bool start);
    void resetCondition(AICandidates candidates = {});
    void transitionToState(std::shared_ptr<AIState> state);
    void destroyState();
    /// Drops the current behaviour and a next pick still waiting for its frame: another state
    /// directs the character now.
    void pause() override;
    void resume() override { randomState(); }
    /// Called by the current state when its list is empty.
    void stateFinish();
    void killCurrentState() override;
    void cleatStateList() { m_stateList = {}; }

    [[nodiscard]] std::string getCurBirdId() const { return m_birdId; }
    [[nodiscard]] int power() const { return m_power; }
    [[nodiscard]] const std::string& currentType() const { return m_currentType; }
    [[nodiscard]] const std::string& state() const { return m_state; }
    [[nodiscard]] const std::string& stateName() const { return m_stateName; }
    [[nodiscard]] CharacterState* getCurState() override { return m_currentState.get(); }
    [[nodiscard]] const std::shared_ptr<AIState>& currentState() const { return m_currentState; }
    [[nodiscard]] bool isMainThread() const { return m_isMainThread; }
    /// Whether `state` is the story handed over to this controller.
    [[nodiscard]] bool runsStory(const AIState& state) const {
        return m_todoMainThread && m_currentState.get() == &state;
    }

    /// Picks from `candidates` by `r` in [0, weight]: the first at which r minus the percents so far
    /// is at or below 0 (the last one when the percents fall short).
    [[nodiscard]] static size_t pickIndex(const std::vector<AICandidate>& candidates, int r);

private:
    [[nodiscard]] bool isLocked() const;
    /// Starts a trigger's candidates as the pending pick (nothing when there are none).
    void runTrigger(const std::string& trigger, AICandidates candidates);

    std::shared_ptr<const AICharacter> m_bird;
    std::string m_birdId;
    std::optional<GardenJson> m_stateConfig;
    std::weak_ptr<StoryActionHost> m_host;
    int m_power = START_POWER;
    std::string m_currentType;
    std::string m_state;
    AICandidates m_stateList;  // `stateList` with its `currentWeight`
    std::string m_stateName;
    AITypedCandidates m_allStatesList;
    std::shared_ptr<AIState> m_currentState;
    bool m_todoMainThread = false;
    bool m_isMainThread = false;
    int m_starting = 0;  // depth of excuteState calls on the stack
    AliveToken m_alive;
};

}  // namespace app
