/*
 * Decides what a garden character does next and owns the one state that does it. A daily pick or a
 * trigger fills the candidate list, genRandomState draws from it until a script loads, and
 * excuteState starts the result. When the state's list runs out it calls stateFinish, which either
 * ends a story or leads to the next daily pick. Replacing a state goes through destroyState, which
 * silences the old one, so a dropped state never reports as finished.
 */
#include "app/garden/pluggableAI/AIStateController.h"

#include <cmath>

#include "app/garden/story/GardenRandom.h"
#include "app/garden/pluggableAI/AICondition.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"

namespace app {

namespace {

constexpr const char* NEXT_PICK_KEY = "AIStateController.nextPick";
constexpr const char* MAIN_CHARACTER = "reza";

// The decision functions take a pointer, with null standing for a character that has no
// configuration.
const GardenJson* configOf(const std::optional<GardenJson>& config) { return config ? &*config : nullptr; }

}  // namespace

// The bird must not be null, as its id is read at once. With a configuration the first type pick
// is prepared but not started; if a type is found, power drops from 500 to 380.
AIStateController::AIStateController(std::shared_ptr<const AICharacter> bird, const GardenJson* config,
                                     std::weak_ptr<StoryActionHost> host)
    : m_bird(std::move(bird)), m_birdId(m_bird->getBirdId()), m_host(std::move(host)) {
    if (config) {
        m_stateConfig = *config;
        m_allStatesList = AIDecisions::DailyDecision(&*m_stateConfig);
        randomTypeList(false);
    }
    GardenRandom::getInstance().reseed();
}

AIStateController::~AIStateController() {
    // The pending pick holds a bare pointer to this controller, so it is withdrawn here.
    if (auto* director = engine::Director::getInstance()) director->getScheduler()->unschedule(NEXT_PICK_KEY, this);
    // Cuts the state's pointer back to this controller, since another holder may keep the state
    // alive longer.
    if (m_currentState) m_currentState->destroy();
}

bool AIStateController::isLocked() const {
    auto* garden = GardenManager::getInstance();
    return garden && garden->getIsBirdLock(m_birdId);
}

void AIStateController::randomState() {
    if (isLocked()) return;
    m_allStatesList = AIDecisions::DailyDecision(configOf(m_stateConfig));
    randomTypeList(true);
}

void AIStateController::randomTypeList(bool start) {
    const AICandidates* taken = nullptr;
    // The order of TypeCost is the priority: the first type that has candidates and is affordable
    // wins, even if later ones would fit too.
    for (const auto& [type, cost] : TypeCost) {
        auto it = m_allStatesList.find(type);
        if (it == m_allStatesList.end() || it->second.lists.empty() || cost > m_power) continue;
        taken = &it->second;
        m_currentType = std::string(type);
        break;
    }
    if (!taken) {
        m_currentType.clear();
        return;
    }
    // Starting at 500, successive picks leave 380, 260, 140 and 20; the next would give -100 and
    // so returns to 500. After a story, 510 leads to 390.
    m_power -= PICK_POWER;
    if (m_power < 0) m_power = START_POWER;
    m_state = std::string(AICondition::DAILY);
    destroyState();
    // Passes a copy, so scripts struck from the pick later remain in the full list.
    resetCondition(*taken);
    if (start) excuteState();
}

void AIStateController::resetCondition(AICandidates candidates) { m_stateList = std::move(candidates); }

void AIStateController::runTrigger(const std::string& trigger, AICandidates candidates) {
    // Checked before anything is torn down: a trigger with no candidates leaves the running
    // behaviour alone.
    if (candidates.lists.empty()) return;
    m_state = trigger;
    destroyState();
    resetCondition(std::move(candidates));
    excuteState();
}

void AIStateController::levelAI(bool won) {
    // While a level reaction is running, a further result does not restart it; stateFinish clears
    // m_state and allows the next one.
    if (isLocked() || m_state == AICondition::LEVEL) return;
    runTrigger(std::string(AICondition::LEVEL), AIDecisions::LevelDecision(configOf(m_stateConfig), won));
}

void AIStateController::leaderAI() {
    if (isLocked() || m_state == AICondition::LEADER || m_currentType == AICondition::COMPLETE) return;
    runTrigger(std::string(AICondition::LEADER), AIDecisions::LeaderDecision(configOf(m_stateConfig), m_birdId));
}

void AIStateController::changeAvatar(const std::string& questId) {
    // Unlike the other triggers, this does not look at m_state, so a second design choice replaces
    // the reaction to the first.
    if (isLocked()) return;
    runTrigger(std::string(AICondition::CHANGE_SKIN), AIDecisions::AvatarDecision(configOf(m_stateConfig), questId));
}

void AIStateController::clickBuilding(const std::string& elementId) {
    if (isLocked() || m_state == AICondition::CLICK || m_currentType == AICondition::COMPLETE) return;
    runTrigger(std::string(AICondition::CLICK), AIDecisions::ClickDecision(configOf(m_stateConfig), elementId));
}

void AIStateController::doCustomerAction(bool coming) {
    m_allStatesList = AIDecisions::CustomerDecision(configOf(m_stateConfig));
    auto it = m_allStatesList.find(AICondition::DAILY);
    if (it == m_allStatesList.end() || it->second.lists.empty()) return;
    m_state = std::string(AICondition::DAILY);
    destroyState();
    AICandidates list = it->second;
    list.weight = 0;
    resetCondition(list);
    // The visit scripts are fixed by position, first for coming and second for leaving, with no
    // random draw. The old behaviour has been dropped by now, even if the wanted entry turns out
    // to be missing.
    const size_t index = coming ? 0 : 1;
    if (index >= list.lists.size() || list.lists[index].id.empty()) return;
    if (createStateByName(list.lists[index].id, true) && m_currentState) {
        ++m_starting;
        auto state = m_currentState;
        state->doAction();
        --m_starting;
    }
}

void AIStateController::createStateByActions(ActionList actions, bool mainThread) {
    // Only announces the story. excuteState turns this into m_isMainThread when the state is
    // really started.
    if (mainThread) m_todoMainThread = true;
    transitionToState(std::make_shared<AIState>(std::move(actions), this, m_host));
}

bool AIStateController::createStateByName(const std::string& scriptId, bool makeCurrent) {
    auto host = m_host.lock();
    if (!host) return false;
    ActionList actions = host->getActionListByStoryId(m_birdId, scriptId);
    if (actions.empty()) return false;
    // The rounded value only decides whether to wait; the wait itself uses the exact one. A delay
    // of 0.4 rounds to 0 and adds nothing, while 0.6 adds a wait of 0.6 seconds.
    const double delay = std::floor(m_bird->getActionDelay() + 0.5);
    if (m_currentType != AICondition::COMPLETE && m_birdId == MAIN_CHARACTER && delay > 0) {
        engine::Value wait = engine::Value::table();
        wait.set("delay", m_bird->getActionDelay());
        actions.push_front(StoryAction{MAIN_CHARACTER, "Wait", std::move(wait)});
    }
    auto state = std::make_shared<AIState>(std::move(actions), this, m_host);
    state->name = scriptId;
    // Without makeCurrent the new state is discarded and the result only tells that the script has
    // actions.
    if (makeCurrent) transitionToState(std::move(state));
    return true;
}

void AIStateController::excuteState() {
    if (m_stateList.lists.empty() && !m_currentState) return;
    if (!genRandomState()) {
        m_state.clear();
        return;
    }
    // Set before doAction, because a story whose commands all complete at once reaches stateFinish
    // inside that call and must be recognised as a story there.
    if (m_todoMainThread) m_isMainThread = true;
    if (!m_currentState) return;
    // Tells stateFinish that the state ended within its own start.
    ++m_starting;
    auto state = m_currentState;  // held: the state may finish and be dropped inside doAction
    state->doAction();
    --m_starting;
}

size_t AIStateController::pickIndex(const std::vector<AICandidate>& candidates, int r) {
    // With percents 30, 50 and 20, r = 30 leaves 0 and takes the first, r = 31 leaves 1, then -49,
    // and takes the second, and r = 90 takes the third.
    double left = r;
    for (size_t i = 0; i < candidates.size(); ++i) {
        left -= candidates[i].percent;
        if (left <= 0) return i;
    }
    return candidates.empty() ? 0 : candidates.size() - 1;
}

bool AIStateController::genRandomState() {
    if (m_stateList.lists.empty() && !m_todoMainThread) return false;
    // A state already in place, such as a story handed over, is kept and nothing is drawn.
    if (m_currentState) return true;
    // Each failed load removes one candidate, so the loop ends. If a script worth 30 of 100 fails,
    // the next draw runs from 0 to 70.
    while (!m_stateList.lists.empty()) {
        const int weight = static_cast<int>(std::floor(std::max(0.0, m_stateList.weight)));
        const int r = GardenRandom::getInstance().randomInt(0, weight);
        const size_t index = pickIndex(m_stateList.lists, r);
        const AICandidate picked = m_stateList.lists[index];
        m_stateName = picked.id;
        if (createStateByName(picked.id, true)) return true;
        // A missing or empty script leaves the pick; the rest share what is left of the weight.
        m_stateList.weight -= picked.percent;
        m_stateList.lists.erase(m_stateList.lists.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return false;
}

void AIStateController::transitionToState(std::shared_ptr<AIState> state) {
    destroyState();
    m_currentState = std::move(state);
}

void AIStateController::destroyState() {
    if (!m_currentState) return;
    // Moved out first, so calls that come back here during the teardown find no current state.
    // Stopping comes before destroy(), which empties the list that stopping reads.
    auto state = std::move(m_currentState);
    m_currentState = nullptr;
    state->stopCurrentBirdsAction();
    state->destroy();
}

void AIStateController::stateFinish() {
    // The story flags are cleared before the host is told, so the controller is already free if
    // exitStoryPlay calls back into it. No daily pick follows here.
    const bool story = m_isMainThread;
    destroyState();
    m_state.clear();
    if (story) {
        m_todoMainThread = false;
        m_isMainThread = false;
        m_power = POWER_AFTER_STORY;
        if (auto host = m_host.lock()) host->exitStoryPlay();
        return;
    }
    // The state ended in a later completion, so no start is on the stack and the next behaviour
    // can be picked directly.
    if (m_starting == 0) {
        randomState();
        return;
    }
    // A behaviour that ended inside the call that started it (no action waited): the next pick
    // waits a frame, so a behaviour without waits cannot start itself again and again in one call.
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { randomState(); }, this, 0.f, 0, 0.f,
                                                              false, NEXT_PICK_KEY, m_alive.handle());
}

void AIStateController::pause() {
    // Without this, a pick scheduled by stateFinish would start a daily behaviour after the pause.
    engine::Director::getInstance()->getScheduler()->unschedule(NEXT_PICK_KEY, this);
    destroyState();
}

void AIStateController::killCurrentState() {
    // Drops a story without reporting its end to the host, because a destroyed state does not
    // reach stateFinish.
    destroyState();
    m_todoMainThread = false;
    m_isMainThread = false;
    m_state.clear();
}

}  // namespace app
