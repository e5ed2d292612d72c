/*
 * Plays a garden story scene from queued script actions and keeps a record on disk, so that a
 * scene cut short can be undone or settled later. Loading fills m_actionQueue; startBirdAction
 * adjusts and records it, then handOver gives it to the main character, whose own list is the live
 * one from then on. storyAdvanced updates the record as actions finish, and exitStoryPlay drops
 * it. After an interruption restoreInterruptedScene has to run before resumeInterruptedScene,
 * since it fills the m_pendingResume that the other consumes.
 */
#include "app/garden/BirdActionManager.h"

#include <algorithm>
#include <cmath>

#include "app/garden/DramaMgr.h"
#include "app/garden/GardenAudioConfig.h"
#include "app/garden/GardenManager.h"
#include "app/garden/scene/GardenSceneStory.h"
#include "app/garden/GardenWorld.h"
#include "app/data/UserData.h"
#include "app/garden/HouseMontageLayer.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/story/StoryLanguage.h"
#include "app/garden/StoryPlayFunc.h"
#include "app/garden/base/BuildBase.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/bird/BirdBase.h"
#include "app/utils/utils_garden.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"
#include "velk/SoundPlayer.h"

namespace app {

namespace {

constexpr const char* DRAMA_EVENT = "drama";
// What the story record keeps of each character when a scene starts.
constexpr const char* CAST_FIELDS[] = {"pos", "show", "skin"};

using engine::jsonInt;

std::vector<std::string> textList(const engine::Value& list) {
    std::vector<std::string> out;
    for (const auto& [key, item] : list.numberMembers()) out.push_back(item.asString());
    return out;
}

}  // namespace

// Null while there is no current garden world, so callers have to check the result.
BirdActionManager* BirdActionManager::getInstance() {
    auto* world = GardenWorld::current();
    return world ? world->story().get() : nullptr;
}

// Null without a garden world, without a main character, or when that character is not a BirdBase.
std::shared_ptr<BirdBase> G_Dovaz() {
    auto* story = BirdActionManager::getInstance();
    return story ? std::dynamic_pointer_cast<BirdBase>(story->getMainCharacter()) : nullptr;
}

BirdActionManager::BirdActionManager(GardenWorld& world) : m_world(world) {}

// An empty id is stored as no quest at all, so that checkHaveInitRepair does not put an empty
// questId into the repair it adds.
void BirdActionManager::setStoryQuestId(const std::string& id) {
    if (id.empty()) questId.reset();
    else questId = id;
}

void BirdActionManager::addAction(const std::string& bird, const std::string& name, engine::Value data) {
    m_actionQueue.push_back({bird, name, std::move(data)});
}

ScriptLoad BirdActionManager::loadSceneScript(const std::string& sceneName) {
    m_sceneName = sceneName;
    ScriptLoad result = storyplay::loadStoryScript(*this, STORY_PLAY_FOLDER, sceneName);
    if (result == ScriptLoad::Refused) {
        // Half a scene must not play: drop what was queued and end the story cleanly.
        clear();
        // This returns at once unless inStory is set, so a refused script announces a finished
        // story only if one was open.
        exitStoryPlay();
    }
    return result;
}

// ---- the story run ----

void BirdActionManager::startBirdAction(const std::string& /*birdId*/, const engine::Value& options) {
    // The order counts: the record has to hold the queue with the added repair and end barrier and
    // without the dropped checkpoints, and handOver empties that queue.
    if (isPlayInit) checkHaveInitRepair();
    guardDramaBarriers();
    if (inStory) recordScene();
    handOver(options);
}

// Shared by a fresh start and a resume. Options without a text "type", as in a resume, give
// "story", which makes exitStoryPlay hide the quest card too.
void BirdActionManager::handOver(const engine::Value& options) {
    selectSkinId = 1;
    if (inStory) {
        if (auto* scene = m_world.sceneStory()) scene->hideUIWhenStoryPlayStart();
    }
    type = options.get("type").isString() ? options.get("type").asString() : "story";
    storyBirdId = MAIN_CHARACTER;
    // Only the first repair counts; if it has no "state", storyState keeps the value it had.
    for (const StoryAction& action : m_actionQueue) {
        if (action.name == "ExcuteRepair") {
            if (action.data.has("state")) storyState = action.data.get("state").asString();
            break;
        }
    }
    // The queue is copied and cleared before the character gets the scene, so the clear cannot
    // drop anything queued while createStateByActions runs.
    ActionList scene = m_actionQueue;
    m_actionQueue.clear();
    auto dovaz = G_Dovaz();
    if (!dovaz) {
        // Nobody can play the scene: end it rather than leave the garden waiting for it.
        engine::logError("BirdActionManager: no main character to play the story");
        exitStoryPlay();
        return;
    }
    dovaz->createStateByActions(std::move(scene), true);
}

// ---- the story record on disk

void BirdActionManager::recordScene() {
    auto* garden = m_world.model();
    // No record is made outside the player's own garden; storyAdvanced and endRecordedScene then
    // find m_record empty and do nothing.
    if (!garden || !garden->isMineGarden()) return;
    StoryRecord record;
    record.account = m_world.user().getGameUUID();
    record.scene = m_sceneName;
    record.questId = questId.value_or("");
    for (auto it = garden->birds().begin(); it != garden->birds().end(); ++it) {
        GardenJson found = GardenJson::object();
        // A field the bird lacks is left out of the copy, which later tells
        // restoreInterruptedScene to erase it rather than give it a value.
        for (const char* field : CAST_FIELDS)
            if (auto value = it.value().find(field); value != it.value().end()) found[field] = *value;
        record.cast[it.key()] = std::move(found);
    }
    // Notes how the first repair's quest stood before the scene, so that repairRecorded can later
    // tell whether the repair was saved. A repair without a questId uses the scene's quest; for a
    // quest the garden does not know, nothing is noted.
    for (const StoryAction& action : m_actionQueue) {
        if (action.name != "ExcuteRepair") continue;
        std::string repairQuest = action.data.get("questId").asString();
        if (repairQuest.empty()) repairQuest = record.questId;
        if (const GardenJson* quest = garden->getQuestById(repairQuest))
            record.repair = StoryRecord::RepairBefore{repairQuest, quest->value("state", std::string("init")),
                                                      jsonInt(quest->value("initStoryPlay", GardenJson(0))).value_or(0)};
        break;
    }
    // Until the repair only the scene's start is kept: a quit before it gives the cast back.
    record.rest = m_actionQueue;
    record.write();
    m_record = std::move(record);
}

// Before the repair, finished actions change nothing on disk. With StartDrama, ExcuteRepair,
// StartDrama queued, the first leaves the record alone, and the repair marks it repaired with the
// last StartDrama as its rest.
void BirdActionManager::storyAdvanced(const StoryAction& finished, const ActionList& rest) {
    if (!m_record) return;
    if (!m_record->repaired) {
        if (finished.name != "ExcuteRepair") return;
        m_record->repaired = true;
    } else if (!leavesSomethingBehind(finished)) {
        // Dialogue, waits and effects left in the record are passed over when it is played again.
        return;
    }
    m_record->rest = rest;
    m_record->write();
}

void BirdActionManager::endRecordedScene() {
    // Without a record of this run the one on disk is left alone.
    if (!m_record) return;
    m_record.reset();
    StoryRecord::clear();
}

namespace {

/// Whether the quest has left the state in which the scene found it (its repair was recorded).
bool repairRecorded(const StoryRecord::RepairBefore& before) {
    auto* garden = GardenManager::getInstance();
    const GardenJson* quest = garden ? garden->getQuestById(before.questId) : nullptr;
    // An unknown quest counts as not repaired, which leads to the cast being put back.
    if (!quest) return false;
    // A change in either field is enough: "init" with 0 before and "init" with 1 now counts as
    // repaired. The defaults must match those in recordScene, or a missing field would look like a
    // change.
    return quest->value("state", std::string("init")) != before.state ||
           jsonInt(quest->value("initStoryPlay", GardenJson(0))).value_or(0) != before.initStoryPlay;
}

}  // namespace

// Decides what becomes of a scene that was cut short. Another account's record is dropped, one
// past its repair waits in m_pendingResume, and one before its repair has its cast put back.
void BirdActionManager::restoreInterruptedScene() {
    // A garden being built has no story running: one of a scene that has gone is dropped.
    inStory = false;
    m_actionQueue.clear();
    questId.reset();
    storyState.reset();
    autoCompleteBuilding = true;
    selectSkinId = 1;
    m_record.reset();
    m_pendingResume.reset();
    auto* garden = m_world.model();
    std::optional<StoryRecord> record = StoryRecord::read();
    // Without a garden model the record stays on disk, so a later call can still deal with it.
    if (!record || !garden) return;
    if (record->account != m_world.user().getGameUUID()) {
        engine::logInfo("BirdActionManager: the unfinished scene ", record->scene, " is another account's; dropped");
        StoryRecord::clear();
        return;
    }
    if (!record->repaired && record->repair && repairRecorded(*record->repair)) {
        // The quit came between the repair's save and the record's: the repair is done.
        auto repair = std::find_if(record->rest.begin(), record->rest.end(),
                                   [](const StoryAction& action) { return action.name == "ExcuteRepair"; });
        // Everything up to and including the repair goes: StartDrama, ExcuteRepair, AddCheckPoint
        // leaves AddCheckPoint. If no repair is found, the whole rest goes, and the test avoids
        // stepping past end().
        record->rest.erase(record->rest.begin(), repair == record->rest.end() ? repair : repair + 1);
        record->repaired = true;
    }
    if (record->repaired) {
        m_pendingResume = std::move(record);
        return;
    }
    // Cut short before its repair: the garden goes back to the cast the scene found.
    engine::logInfo("BirdActionManager: the scene ", record->scene, " was cut short before its repair; its cast goes back");
    for (auto it = record->cast.begin(); it != record->cast.end(); ++it) {
        auto bird = garden->birds().find(it.key());
        // Birds that the garden no longer has are skipped, not created again.
        if (bird == garden->birds().end() || !it.value().is_object()) continue;
        for (const char* field : CAST_FIELDS) {
            if (auto value = it.value().find(field); value != it.value().end()) (*bird)[field] = *value;
            else bird->erase(field);
        }
    }
    // Saved before the record is cleared: a quit between the two only repeats the same restore,
    // while the other order could lose the old cast.
    garden->saveBirdDataToDB();
    StoryRecord::clear();
}

// Returns false when nothing is pending. The record is moved out first, so a second call does not
// play the rest again.
bool BirdActionManager::resumeInterruptedScene() {
    if (!m_pendingResume) return false;
    StoryRecord record = std::move(*m_pendingResume);
    m_pendingResume.reset();
    engine::logInfo("BirdActionManager: the scene ", record.scene, " was cut short after its repair; its rest is settled");
    if (auto dovaz = G_Dovaz()) dovaz->fastFinishCurrentBehaviuor();
    m_actionQueue.clear();
    for (StoryAction& action : record.rest) {
        // The mark needs a table to sit in, so data of any other kind is replaced by an empty one.
        if (!action.data.isTable()) action.data = engine::Value::table();
        action.data.set(SETTLE_MARK, true);
        m_actionQueue.push_back(std::move(action));
    }
    // Has to be set before handOver: if there is no main character, handOver calls exitStoryPlay,
    // which does nothing while inStory is false.
    inStory = true;
    isPlayInit = false;
    if (record.questId.empty()) questId.reset();
    else questId = record.questId;
    m_sceneName = record.scene;
    // The marked actions are written back with the record still flagged as repaired, so another
    // quit during the settling can be resumed as well.
    record.rest = m_actionQueue;
    record.write();
    m_record = std::move(record);
    // Skips startBirdAction on purpose of order: its recordScene would replace this record with a
    // new one that takes the present cast as the scene's start and is not yet repaired.
    handOver({});
    return true;
}

// Adjusts the queue so that the scene does not wait on a drama without steps, and does wait for
// the end of its first drama if that has any.
void BirdActionManager::guardDramaBarriers() {
    DramaMgr& dialogue = m_world.dramas();
    auto dramaLength = [&](const StoryAction& action) { return dialogue.getDramaLength(action.data.get("id").asString()); };
    // A drama without steps reports no step, so no checkpoint of it would ever be released.
    bool firstDrama = true;
    bool addEndBarrier = false;
    int endStep = 0;
    for (size_t i = 0; i < m_actionQueue.size(); ++i) {
        if (m_actionQueue[i].name != "StartDrama") continue;
        int steps = dramaLength(m_actionQueue[i]);
        // Only the first drama decides about the end barrier. With 5 steps it gets a barrier at
        // step 6, one past its last; with none there is no barrier, even if later dramas have
        // steps.
        if (firstDrama) {
            firstDrama = false;
            addEndBarrier = steps > 0;
            endStep = steps + 1;
        }
        if (steps > 0) continue;
        engine::logError("BirdActionManager: drama \"", m_actionQueue[i].data.get("id").asString(),
                         "\" has no steps; its checkpoints are let go");
        // The checkpoints up to the next StartDrama are taken as this drama's. After an erase j
        // stays put, because the next action has moved into its place.
        for (size_t j = i + 1; j < m_actionQueue.size() && m_actionQueue[j].name != "StartDrama";) {
            if (isDramaCheckPoint(m_actionQueue[j])) m_actionQueue.erase(m_actionQueue.begin() + static_cast<long>(j));
            else ++j;
        }
    }
    if (!addEndBarrier) return;
    // A script that already queues a checkpoint with the info "end" keeps its own, and no second
    // one is added.
    for (const StoryAction& action : m_actionQueue)
        if (action.name == "AddCheckPoint" && action.data.get("info").asString() == "end") return;
    engine::Value barrier = engine::Value::table();
    barrier.set("event", DRAMA_EVENT);
    barrier.set("step", endStep);
    storyplay::runCommand(*this, "AddCheckPoint", MAIN_CHARACTER, std::move(barrier));
}

// Any repair already queued is enough, whatever its state. Otherwise one with the state "init"
// goes to the end of the queue, after the script's own actions.
void BirdActionManager::checkHaveInitRepair() {
    for (const StoryAction& action : m_actionQueue)
        if (action.name == "ExcuteRepair") return;
    engine::Value data = engine::Value::table();
    data.set("state", "init");
    if (questId) data.set("questId", *questId);
    addAction(MAIN_CHARACTER, "ExcuteRepair", std::move(data));
}

void BirdActionManager::exitStoryPlay() {
    // This makes a repeated call harmless to the messages: StoryFinished goes out once for each
    // story.
    if (!inStory) return;
    endRecordedScene();
    storyState.reset();
    autoCompleteBuilding = true;
    if (auto* garden = m_world.model()) garden->saveBirdDataToDB();
    // The story is marked as over and its queue emptied before the messages go out, so whoever
    // reacts to them finds no story running.
    inStory = false;
    m_actionQueue.clear();
    selectSkinId = 1;
    MessageCenter& messages = m_world.messages();
    messages.SendMessage("GardenScene", "StoryFinished");
    if (type == "story") messages.SendMessage("GardenScene", "HideQuestCard");
}

// ---- checkpoints ----

void BirdActionManager::checkMessage(const std::string& message, const engine::Value& data) {
    if (message == "CheckPoint") checkPoint(data);
    else if (message == "IgnoreDrama") ignoreDrama();
}

std::shared_ptr<BirdBase> BirdActionManager::storyCharacter() const {
    auto dovaz = G_Dovaz();
    if (dovaz && dovaz->getBirdName() == storyBirdId) return dovaz;
    return std::dynamic_pointer_cast<BirdBase>(m_world.elements().getElement(storyBirdId));
}

// Lets go of the first checkpoint that matches both event and step. At the head of the list the
// story is waiting on it, so the state moves on; further down the message came early, and the
// checkpoint is erased so the story will not stop there later.
void BirdActionManager::checkPoint(const engine::Value& message) {
    auto character = storyCharacter();
    ActionList* list = character ? character->getCurActionList() : nullptr;
    if (!list) return;
    const std::string event = message.get("event").asString();
    const std::string step = message.get("step").asString();
    for (size_t i = 0; i < list->size(); ++i) {
        const StoryAction& action = (*list)[i];
        if (action.name != "AddCheckPoint") continue;
        if (action.data.get("event").asString() != event || action.data.get("step").asString() != step) continue;
        if (i == 0) {
            if (auto* state = character->getCurState()) state->doNextAction();
        } else {
            list->erase(list->begin() + static_cast<long>(i));
        }
        // Leaving at once also matters because doNextAction may have changed the list being
        // walked.
        return;
    }
}

void BirdActionManager::ignoreDrama() {
    auto character = storyCharacter();
    ActionList* list = character ? character->getCurActionList() : nullptr;
    if (!list || list->empty()) return;
    // The head is remembered and spared by the loop, which runs backwards so that an erase does
    // not shift entries still to be checked. It is let go last, when no other drama checkpoint is
    // left for the story to stop at.
    bool atHead = isDramaCheckPoint(list->front());
    for (size_t i = list->size(); i-- > 1;)
        if (isDramaCheckPoint((*list)[i])) list->erase(list->begin() + static_cast<long>(i));
    if (atHead) {
        if (auto* state = character->getCurState()) state->doNextAction();
    }
}

// ---- behaviour scripts ----

ActionList BirdActionManager::getActionListByStoryId(const std::string& birdId, const std::string& scriptId) {
    // Uses m_actionQueue as its work space and loses what was queued there, so it must not be
    // called between loading a scene and starting it.
    m_actionQueue.clear();
    storyplay::loadStoryScript(*this, STORY_LOGIC_FOLDER, scriptId);
    // Other birds keep their own actions and those that name no bird; the main character gets the
    // full list.
    if (birdId != MAIN_CHARACTER) {
        std::erase_if(m_actionQueue,
                      [&](const StoryAction& action) { return !action.bird.empty() && action.bird != birdId; });
    }
    return m_actionQueue;
}

void BirdActionManager::checkCreateBird(const std::string& birdId) {
    if (birdId.empty() || m_world.elements().getElement(birdId)) return;
    if (auto* scene = m_world.sceneStory()) scene->addBird(birdId);
}

// ---- helpers of the executor ----

void BirdActionManager::startDrama(const engine::Value& options, const Done& done) {
    // The story moves on as soon as the dialogue is started; it is the checkpoints in the list
    // that make it wait for a step.
    m_world.dramas().playStory(options.get("id").asString());
    if (done) done();
}

void BirdActionManager::showBuildingEffect(const std::vector<std::string>& elementIds, const Done& done) {
    auto& elements = m_world.elements();
    // Shared by all the buildings' listeners, so the first "run" to complete calls it and empties
    // it for the others.
    auto doneOnce = std::make_shared<Done>(done);
    bool anyRun = false;
    for (const std::string& id : elementIds) {
        // The building's skeleton is the chapter's effect file of its record.
        auto building = std::dynamic_pointer_cast<BuildBase>(elements.getElement(id));
        if (!building || building->getBuildType() != ElementRecord::Type::Spine) continue;
        auto spine = std::dynamic_pointer_cast<velk::SkeletonNode>(building->getObject());
        const auto* data = spine ? spine->getSkeletonData().get() : nullptr;
        if (!data || !data->findAnimation("run")) continue;
        // "loop" is preferred to "stop"; with neither, no further animation is set after "run".
        const std::string after = data->findAnimation("loop") ? "loop" : data->findAnimation("stop") ? "stop" : "";
        spine->clearTracks();
        spine->setAnimation(0, "run", false);
        if (auto sound = AudioSpineEffectParse(building->getSpineName(), "run"))
            velk::SoundPlayer::getInstance()->playEffect(*sound);
        anyRun = true;
        // The spine stores this listener, so a shared pointer to itself would keep it alive.
        std::weak_ptr<velk::SkeletonNode> weakSpine = spine;
        spine->setCompleteListener([weakSpine, after, doneOnce](const velk::SkeletonEvent& event) {
            auto held = weakSpine.lock();
            if (!held || event.animation != "run") return;
            if (!after.empty()) held->setAnimation(0, after, true);
            held->setCompleteListener(nullptr);
            if (*doneOnce) {
                Done call = std::move(*doneOnce);
                *doneOnce = nullptr;
                call();
            }
        });
    }
    // If no building could play "run", no listener will ever report, so the story is let on here.
    if (!anyRun && done) done();
}

void BirdActionManager::blackScreen(const engine::Value& options, const Done& done) {
    HouseMontageParams params;
    params.stayTime = static_cast<float>(options.get("stayTime").toNumber().value_or(1.0));
    // Each phase of the wipe sends a "blackscreen" checkpoint with step 1, 2 or 3. The action
    // itself is done at once, so a script that should wait for a phase needs an AddCheckPoint for
    // that step.
    auto phase = [](int step) {
        return [step] {
            engine::Value checkPoint = engine::Value::table();
            checkPoint.set("event", "blackscreen");
            checkPoint.set("step", static_cast<double>(step));
            MessageCenter::getInstance()->SendMessage("BirdActionManager", "CheckPoint", checkPoint);
        };
    };
    params.callback1 = phase(1);
    params.callback2 = phase(2);
    params.callback3 = phase(3);
    auto wipe = HouseMontageLayer::create(std::move(params));
    if (auto scene = engine::Director::getInstance()->getRunningScene())
        scene->addChild(wipe, HouseMontageLayer::STORY_Z_ORDER);
    else
        engine::logError("BirdActionManager: no running scene for the black screen");
    wipe->showMaskAnimation();
    if (done) done();
    utils::checkResLoad();
}

void BirdActionManager::setBuildingVisible(const engine::Value& options, const Done& done) {
    auto& elements = m_world.elements();
    for (const std::string& id : textList(options.get("show")))
        if (auto node = elements.getElementObj(id)) node->setVisible(true);
    // Hiding comes second, so an id in both lists ends up hidden.
    for (const std::string& id : textList(options.get("hide")))
        if (auto node = elements.getElementObj(id)) node->setVisible(false);
    if (done) done();
}

void BirdActionManager::setShade(const engine::Value& options, const Done& done) {
    m_world.messages().SendMessage("GardenScene", "ShowRooftopMask", options);
    if (done) done();
}

void BirdActionManager::moveCameraToPoint(const engine::Value& options, const Done& done) {
    m_world.messages().SendMessage("GardenScene", "MoveCameraToPoint", options);
    auto node = getActionNode();
    // Without a node to run the delay on, the story goes on at once instead of waiting for good.
    if (!node) {
        if (done) done();
        return;
    }
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(static_cast<float>(roundedDelaySec(options.get("delay")))),
        engine::CallFunc::create([done, alive = m_alive.handle()] {
            if (!alive.expired() && done) done();
        })));
}

// The head of the list is the action the story is at, so this tells whether it is now held by a
// drama checkpoint.
bool BirdActionManager::checkIsDramaPoint() const {
    const ActionList* list = getStoryActionList();
    return list && !list->empty() && isDramaCheckPoint(list->front());
}

// The list belongs to the character and changes as the story advances, so fetch it anew for each
// use and expect null when there is no character.
ActionList* BirdActionManager::getStoryActionList() const {
    auto character = storyCharacter();
    return character ? character->getCurActionList() : nullptr;
}

void BirdActionManager::showText(const engine::Value& options, const Done& done) {
    if (auto dovaz = G_Dovaz()) dovaz->showText(options, done);
}

}  // namespace app
