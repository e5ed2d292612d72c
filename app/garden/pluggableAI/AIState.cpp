/*
 * Plays a list of story commands one at a time: the front command stays in the queue while it runs
 * and is dropped when its completion arrives. excuteAction turns a command name into calls on the
 * host and then either moves on inside the same call, hands the host a completion, or sets a
 * timer. Commands that move on at once therefore run nested in one call, up to the first that
 * waits. A serial number ties completions to their command, and a weak host pointer lets the
 * garden go away first. Settled commands take a shortcut that applies lasting results without the
 * performance.
 */
#include "app/garden/pluggableAI/AIState.h"

#include <cmath>
#include <set>

#include "app/garden/GardenManager.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/pluggableAI/AIStateController.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/actions/Sequence.h"

namespace app {

namespace {

using engine::Value;

/// The option as a number (numbers may arrive as texts).
std::optional<double> numberOption(const Value& options, const char* key) { return options.get(key).toNumber(); }

// An option counts as present even when it is 0 or an empty text; only nil, or options that are no
// table, make it absent.
bool has(const Value& options, const char* key) { return options.isTable() && !options.get(key).isNil(); }

/// Nearest whole second, halves up.
double roundedSeconds(double seconds) { return std::floor(seconds + 0.5); }

bool isSpawn(const Value& options) { return options.get("spawn").isTruthy(); }

/// The commands a character performs; every other command belongs to the story and needs no character.
bool isCharacterCommand(const std::string& name) {
    // Consulted only when a command names no character. WalkToPoint without one is skipped, while
    // StartDrama or BlackScreen without one runs normally.
    static const std::set<std::string> commands = {"SetBirdToPoint", "WalkToPoint", "PlayAnimation", "ShowText",
                                                   "ShowChatImage", "AddBird", "RemoveBird", "SetRoleVisible"};
    return commands.count(name) > 0;
}

}  // namespace

AIState::AIState(ActionList actions, AIStateController* controller, std::weak_ptr<StoryActionHost> host)
    : m_ActionQueue(std::move(actions)), m_stateController(controller), m_host(std::move(host)) {}

// After destroy() the controller is gone and the result is empty.
std::string AIState::ownBirdId() const { return m_stateController ? m_stateController->getCurBirdId() : std::string(); }

void AIState::doAction() { excuteActionQueue(); }

void AIState::excuteActionQueue() {
    if (!m_ActionQueue.empty()) {
        // A copy, because the command may advance the list and pop the front element while its
        // name and data are still in use.
        const StoryAction head = m_ActionQueue.front();
        excuteAction(head.bird, head.name, head.data);
        return;
    }
    // The controller drops this state when told; keep it alive until the call returns.
    auto self = shared_from_this();
    // A destroyed state has no controller, so reaching the end of its emptied list reports
    // nothing.
    if (m_stateController) m_stateController->stateFinish();
}

void AIState::doNextAction() {
    if (!m_ActionQueue.empty()) {
        const StoryAction finished = std::move(m_ActionQueue.front());
        m_ActionQueue.pop_front();
        // The story record keeps how far a story got, so that a quit cannot leave it half-played.
        auto host = m_host.lock();
        // The host gets the finished command and what is left after it, so the pop has to come
        // first. Only the handed-over story is recorded; a daily behaviour advances without it.
        if (host && m_stateController && m_stateController->runsStory(*this)) host->storyAdvanced(finished, m_ActionQueue);
    }
    excuteActionQueue();
}

AIState::Completion AIState::nextAction() {
    // The serial is read now, while the command is starting. If command 5 finishes twice, the
    // first call starts command 6 and raises the serial, so the second call no longer matches and
    // cannot skip command 6. The weak pointer makes a call after the state's death harmless to the
    // list.
    return [weak = weak_from_this(), serial = m_headSerial] {
        auto self = weak.lock();
        if (self && self->m_headSerial == serial) self->doNextAction();
    };
}

// The completion is taken before the timer is set, so a timer that outlives its command is ignored
// like any other late completion. Negative times are raised to 0.
void AIState::advanceAfter(const std::string& birdId, double seconds) {
    auto done = nextAction();
    auto host = m_host.lock();
    engine::Node::Ptr node = host ? host->birdActionNode(birdId) : nullptr;
    if (node) {
        node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(static_cast<float>(std::max(0.0, seconds))), engine::CallFunc::create(done)}));
        return;
    }
    // A character without a node (removed meanwhile) still lets the list go on, in a later frame.
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    // The serial makes the key different for each command of this state, so a timer left from an
    // earlier command does not share a key with the new one.
    const std::string key = "AIStateAdvance" + std::to_string(m_headSerial);
    scheduler->schedule([done](float) { done(); }, this, 0.f, 0, static_cast<float>(std::max(0.0, seconds)), false,
                        key, weak_from_this());
}

void AIState::checkCreateBird(const std::string& birdId) {
    auto host = m_host.lock();
    // Commands without a character and characters already on the map pass through unchanged, so
    // callers may repeat this before every command.
    if (birdId.empty() || !host || host->hasBirdOnMap(birdId)) return;
    host->addBird(birdId);
}

void AIState::stopCurrentBirdsAction() {
    auto host = m_host.lock();
    if (!host) return;
    std::set<std::string> stopped;
    // The running command is still at the front of the list, so its character is included. The set
    // makes sure that a character named in several commands is finished once.
    for (const auto& action : m_ActionQueue)
        if (!action.bird.empty() && stopped.insert(action.bird).second) host->fastFinishBird(action.bird);
}

// Clearing the list, the controller and the serial first means that whatever resuming a character
// sets off finds this state already inert. Call stopCurrentBirdsAction before this, since it reads
// the list that is emptied here.
void AIState::destroy() {
    m_ActionQueue.clear();
    m_stateController = nullptr;
    ++m_headSerial;
    // Taken out of the member before the loop, so a nested call to destroy() finds no characters
    // to resume twice. Those removed from the map during the scene are left out below.
    auto paused = std::move(m_otherBirds);
    m_otherBirds.clear();
    if (auto host = m_host.lock())
        for (const auto& id : paused)
            if (host->hasBirdOnMap(id)) host->resumeBird(id);
}

void AIState::applyAnimationLook(const std::string& birdId, const Value& options) {
    auto host = m_host.lock();
    auto* garden = GardenManager::getInstance();
    // Every animation decides the lock anew: "rattan_loop" sets it and any other animation clears
    // it, which lets the controller's triggers through again.
    if (garden) garden->setBirdLock(birdId, options.get("animation").asString() == "rattan_loop");
    // A missing skin or "default" leaves the stored skin as it is; any other value is saved and so
    // outlasts the scene.
    if (!has(options, "skin") || options.get("skin").asString() == "default") return;
    const std::string skin = options.get("skin").asString();
    if (garden) {
        garden->birds()[birdId]["skin"] = skin;
        garden->saveBirdDataToDB();
    }
    if (host) host->setBirdSkin(birdId, skin);
}

// Returning true means the list has already been advanced, so the caller must not touch the
// command again. Returning false means nothing was done and the command has to be played normally.
// The host must be alive, which excuteAction checks beforehand.
bool AIState::settle(const std::string& birdId, const std::string& name, const Value& options) {
    static const char* const AS_PLAYED[] = {"AddBird", "RemoveBird", "SetRoleVisible", "ExcuteRepair",
                                            "SetBirdName", "SetUserName", "BuildOn", "RemoveOn"};
    for (const char* played : AS_PLAYED)
        if (name == played) return false;
    auto host = m_host.lock();
    if (name == "WalkToPoint" || name == "SetBirdToPoint") {
        // Where the walk would have ended; the look of a placement is of the moment only.
        checkCreateBird(birdId);
        host->setBirdPoint(birdId, options.get("x").asNumber(), options.get("y").asNumber());
        if (auto* garden = GardenManager::getInstance()) garden->saveBirdDataToDB();
    } else if (name == "PlayAnimation") {
        checkCreateBird(birdId);
        applyAnimationLook(birdId, options);
        // A looping animation is the character's look from then on; one played once is not.
        if (numberOption(options, "loop") == 1.0) {
            // Works on a copy without the delay and passes no completion, because the list is
            // advanced below and must not wait for the loop.
            Value looping = options;
            looping.erase("delay");
            host->playAnimation(birdId, looping, nullptr);
        }
    } else if (name == "SetBuildingVisible") {
        host->setBuildingVisible(options);
    }
    // Anything else is dialogue, a wait, the camera, a sound or an effect: passed over.
    doNextAction();
    return true;
}

void AIState::excuteAction(const std::string& birdId, const std::string& name, const Value& given) {
    // An operation may end this state (a removed character, an ended story) before it returns.
    auto self = shared_from_this();
    // Raised before anything else, so completions of the previous command are stale from here on
    // and nextAction() below captures the number of this one.
    ++m_headSerial;
    auto host = m_host.lock();
    auto* garden = GardenManager::getInstance();
    if (!host || !m_stateController) return;
    // A named character must be in the garden's bird table, whatever the command; without a garden
    // every named character is unknown. With no name, only the character commands are refused.
    const bool unknown = birdId.empty() ? isCharacterCommand(name) : !garden || !garden->birds().contains(birdId);
    if (unknown) {
        // A script may name a character the bird table lacks (or none at all): it cannot be shown, so its
        // line is skipped.
        if (birdId.empty()) engine::logWarning("AIState: ", name, " names no character and is skipped");
        else engine::logWarning("AIState: ", name, " for ", birdId, " is skipped: no such character");
        // Skipping has to advance, otherwise one bad line would hold the list for good.
        doNextAction();
        return;
    }
    // Guests in the scene are paused so that their own behaviour does not compete with it. This
    // runs for each of their commands, but the set keeps one entry per character, and destroy()
    // lets them go on.
    if (!birdId.empty() && birdId != ownBirdId()) {
        checkCreateBird(birdId);
        host->pauseBird(birdId);
        m_otherBirds.insert(birdId);
    }
    Value options = given;
    if (isSettled(options) && settle(birdId, name, options)) return;
    const bool spawn = isSpawn(options);
    // Captures a bare pointer, which is enough because it is called only within this function,
    // while self holds the state. Anything that completes later must use nextAction().
    auto now = [this] { doNextAction(); };

    if (name == "WalkToPoint") {
        checkCreateBird(birdId);
        const auto delay = numberOption(options, "delay");
        // Three timings: spawn starts the next command at once and wins over a delay; a delay of 2
        // starts it after 2 seconds, whether or not the walk has ended; otherwise the end of the
        // walk starts it.
        if (spawn) {
            host->walkToPoint(birdId, options, nullptr);
            now();
        } else if (delay && *delay > 0) {
            host->walkToPoint(birdId, options, nullptr);
            advanceAfter(birdId, *delay);
        } else {
            host->walkToPoint(birdId, options, nextAction());
        }
    } else if (name == "PlayAnimation") {
        checkCreateBird(birdId);
        // The lock and skin are applied before the animation starts, with or without spawn.
        applyAnimationLook(birdId, options);
        if (spawn) {
            host->playAnimation(birdId, options, nullptr);
            now();
        } else {
            host->playAnimation(birdId, options, nextAction());
        }
    } else if (name == "ShowText" || name == "ShowChatImage") {
        checkCreateBird(birdId);
        if (name == "ShowChatImage") options.set("isImage", true);
        // Only a text with a delay holds the list, and then the host's completion releases it.
        // With spawn or without a delay the next command starts while the text is being shown.
        if (!spawn && has(options, "delay")) {
            host->showText(birdId, options, nextAction());
        } else {
            host->showText(birdId, options, nullptr);
            now();
        }
    } else if (name == "StartDrama") {
        host->startDrama(options);
        now();
    } else if (name == "AddCheckPoint") {
        // Released by a "CheckPoint" message through the story engine.
    } else if (name == "MoveCameraToPoint") {
        checkCreateBird(birdId);
        MessageCenter::getInstance()->SendMessage("GardenScene", "MoveCameraToPoint", options);
        // The pause is in whole seconds: 2.5 becomes 3, and 0.4 becomes 0, which still waits for a
        // later frame.
        advanceAfter(birdId, roundedSeconds(numberOption(options, "delay").value_or(0.0)));
    } else if (name == "SetBirdToPoint") {
        checkCreateBird(birdId);
        if (has(options, "skin") && !options.get("skin").asString().empty())
            host->setBirdSkin(birdId, options.get("skin").asString());
        host->setBirdPoint(birdId, options.get("x").asNumber(), options.get("y").asNumber());
        if (garden) garden->saveBirdDataToDB();
        now();
    } else if (name == "ExcuteRepair") {
        std::string questId = options.get("questId").asString();
        if (questId.empty()) questId = host->storyQuestId();
        // Automatic completion is on unless the option reads "false", so leaving it out means on.
        // It is set before the quest is looked up and thus applies even when the quest is not
        // found.
        host->setAutoCompleteBuilding(options.get("auto").asString() != "false");
        if (!garden || !garden->getQuestById(questId)) {
            engine::logError("AIState: ExcuteRepair names no quest (", questId, "); the story goes on without it");
            now();
            return;
        }
        host->doRepair(questId, options.get("state").asString("complete"), nextAction());
    } else if (name == "SetCameraToPoint") {
        host->setCamera(options);
        now();
    } else if (name == "BlackScreen") {
        host->blackScreen(options);
        now();
    } else if (name == "ExitStory") {
        // No command queues it; it ends the list rather than holding the story for ever.
        m_ActionQueue.clear();
        excuteActionQueue();
    } else if (name == "Wait") {
        advanceAfter(birdId, numberOption(options, "delay").value_or(0.0));
    } else if (name == "AddBird") {
        host->addBird(birdId);
        now();
    } else if (name == "RemoveBird") {
        host->removeBird(birdId);
        now();
    } else if (name == "PlayBuildingEffect") {
        // The effects may sit in their own table or be the options themselves.
        const Value entries = has(options, "effects") ? options.get("effects") : options;
        const auto delay = numberOption(options, "delay");
        // With nothing to play no completion could be expected, so the list moves on. In the
        // branches below a delay takes precedence over spawn, the reverse of WalkToPoint.
        if (entries.empty()) {
            now();
        } else if (has(options, "delay")) {
            host->playBuildEffects(entries, nullptr);
            advanceAfter(birdId, delay.value_or(0.0));
        } else if (spawn) {
            host->playBuildEffects(entries, nullptr);
            now();
        } else {
            host->playBuildEffects(entries, nextAction());
        }
    } else if (name == "PlayEffect" || name == "PlayTopEffect") {
        // The host receives the running story's quest, replacing any questId the script gave.
        options.set("questId", host->storyQuestId());
        if (name == "PlayTopEffect") host->playTopEffect(options);
        else if (options.get("type").asString() == "spine") host->playQuestEffect(options);
        else host->playParticleEffect(options);
        // These effects get no completion: only a delay without spawn holds the list.
        if (has(options, "delay") && !spawn) advanceAfter(birdId, numberOption(options, "delay").value_or(0.0));
        else now();
    } else if (name == "SetCameraScale") {
        host->setCameraScale(options, nextAction());
    } else if (name == "ShowBuildingEffect") {
        const Value& ids = options.get("id");
        if (has(options, "delay")) {
            host->showBuildingEffect(ids, nullptr);
            advanceAfter(birdId, numberOption(options, "delay").value_or(0.0));
        } else if (spawn) {
            host->showBuildingEffect(ids, nullptr);
            now();
        } else {
            host->showBuildingEffect(ids, nextAction());
        }
    } else if (name == "DarkNight") {
        // The delay is the time given to the host, 1 when absent, and does not hold the list.
        host->shadyGradient(numberOption(options, "delay").value_or(1.0));
        now();
    } else if (name == "ShowLetterInStory") {
        host->showLetter(nextAction());
    } else if (name == "CallWindows") {
        host->callWindows(options, nextAction());
    } else if (name == "ClearFog") {
        // Area numbers start at 1: a missing value or 0 gives 1, and 2.5 gives 3.
        host->unlockFogArea(static_cast<int>(std::max(1.0, roundedSeconds(numberOption(options, "area_id").value_or(1)))));
        now();
    } else if (name == "SetBirdName") {
        host->updateShopName(nextAction());
    } else if (name == "SetUserName") {
        host->updatePigName(nextAction());
    } else if (name == "MoneyStatus") {
        host->playCashAnimation(options.get("x").asNumber(), options.get("y").asNumber());
        now();
    } else if (name == "ShowDrama" || name == "HideDrama") {
        // A false result means the host will not hold the list, so it advances here. Should the
        // completion passed along still be called, its serial is out of date and it does nothing.
        const bool shown = name == "ShowDrama" ? host->showDrama(nextAction()) : host->hideDrama(nextAction());
        if (!shown) now();
    } else if (name == "SetBuildingVisible") {
        host->setBuildingVisible(options);
        if (has(options, "delay")) advanceAfter(birdId, numberOption(options, "delay").value_or(0.0));
        else now();
    } else if (name == "SetShade") {
        host->setShade(options);
        now();
    } else if (name == "setAsideSpine") {
        if (has(options, "delay")) {
            host->setAsideSpine(options, nullptr);
            advanceAfter(birdId, numberOption(options, "delay").value_or(0.0));
        } else if (spawn) {
            host->setAsideSpine(options, nullptr);
            now();
        } else {
            host->setAsideSpine(options, nextAction());
        }
    } else if (name == "SetRoleVisible") {
        host->setRoleVisible(birdId, options);
        now();
    } else if (name == "BuildOn") {
        host->toBuildInStory(options.get("buildId"));
        now();
    } else if (name == "RemoveOn") {
        host->toRemoveInStory(options.get("removeId"));
        now();
    } else if (name == "WriteAnimation" || name == "PlayAudio") {
        if (name == "WriteAnimation") host->writeAnimation(options);
        else host->playAudio(options.get("id").asString());
        if (has(options, "delay")) advanceAfter(birdId, numberOption(options, "delay").value_or(0.0));
        else now();
    } else {
        // An unrecognised command is passed over silently, so a script containing one still
        // reaches its end.
        now();
    }
}

}  // namespace app
