/*
 * Moves quests through their states and keeps story, characters and map in step. Messages and taps
 * come in through checkMessage, onSingleClick and onLongClick; completeQuest picks a story or a
 * repair by the quest's state, doRepair settles which step applies, and finishRepair records it
 * and updates the map. When a story ends, storyFinished shows a guide or looks for the next
 * opening story. m_currentQuestId is set by completeQuest and cleared once the story has ended.
 * Delayed callbacks carry a handle of m_alive, so they do nothing after this object is gone.
 */
#include "app/garden/quest/GardenQuests.h"

#include "app/utils/utils_garden.h"

#include <algorithm>
#include <set>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/garden/GardenAudioConfig.h"
#include "app/garden/scene/GardenBuilds.h"
#include "app/garden/quest/GardenCustomers.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/base/BuildBase.h"
#include "app/garden/base/ElementManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"

namespace app {

namespace {

constexpr const char* MAIN_CHARACTER = "reza";
constexpr const char* SHOW_UI_KEY = "GardenQuests.showUI";
constexpr const char* SPEED_CONFIRM_KEY = "GardenQuests.speedConfirm";
constexpr const char* NOTEBOOK = "ExtraFunctionPanel";
// Quests whose options are told apart by their highlight, not by the change effect.
const std::set<std::string> HIGHLIGHT_PREVIEW_QUESTS = {"ch1_pool_water", "ch2_decorate_wall", "ch1_pick_floor1",
                                                        "ch1_decorate_table1", "ch1_decorate_chair1"};

// A lasting null record, so that member can return a reference even when there is nothing to refer
// to.
const GardenJson NONE;

// A missing key or a record that is not an object gives the null record, so lookups can be nested
// without checks in between. The reference points into the given record and must not outlive it.
const GardenJson& member(const GardenJson& record, const std::string& key) {
    const GardenJson& none = NONE;
    if (!record.is_object()) return none;
    auto it = record.find(key);
    return it == record.end() ? none : *it;
}

std::string text(const GardenJson& record, const std::string& key) { return gardenIdText(member(record, key)); }

std::vector<std::string> ids(const GardenJson& list) {
    std::vector<std::string> result;
    if (list.is_array())
        for (const auto& id : list) result.push_back(gardenIdText(id));
    return result;
}

/// The state record's repair ({step: [...]}), or nullptr when the state has none.
const GardenJson* stateRepair(const GardenJson& quest, const std::string& state) {
    const GardenJson& repair = member(member(quest, "state_" + state), "repair");
    return repair.is_object() ? &repair : nullptr;
}

std::vector<std::string> steps(const GardenJson* repair) { return repair ? ids(member(*repair, "step")) : std::vector<std::string>{}; }

// Empty when the quest has no init repair or that repair lists no step.
std::string firstInitStep(const GardenJson& quest) {
    const auto list = steps(stateRepair(quest, "init"));
    return list.empty() ? std::string() : list.front();
}

GardenManager& model() { return *GardenManager::getInstance(); }

// nullptr covers three cases: no element manager, no such element, or an element that is not a
// building.
std::shared_ptr<BuildBase> building(const std::string& id) {
    auto* elements = ElementManager::getInstance();
    return elements ? std::dynamic_pointer_cast<BuildBase>(elements->getElement(id)) : nullptr;
}

void createMissing(const std::vector<std::string>& list) {
    auto* elements = ElementManager::getInstance();
    for (const auto& id : list)
        if (!elements->getElement(id)) elements->createElement(id);
}

void removeExisting(const std::vector<std::string>& list) {
    auto* elements = ElementManager::getInstance();
    for (const auto& id : list)
        if (elements->getElement(id)) elements->removeElement(id);
}

// Positions count from 1: in a, b, c the step b gives 2. A step not in the list gives 1, the same
// as the first.
int positionOf(const std::vector<std::string>& list, const std::string& step) {
    auto it = std::find(list.begin(), list.end(), step);
    return it == list.end() ? 1 : static_cast<int>(it - list.begin()) + 1;
}

// Works on a copy, so the two added ids do not end up in the model's repair record.
engine::Value repairParams(const GardenJson& quest, const GardenJson& repair) {
    GardenJson record = repair;
    record["id"] = text(quest, "repair_id");
    record["questId"] = text(quest, "id");
    return engine::Value::fromJson(record);
}

}  // namespace

// A timed quest that runs out returns through finishRepair, the same path as a repair the player
// picks, so both record and draw alike.
GardenQuests::GardenQuests(QuestStory& story, QuestCharacters& characters, QuestScene& scene)
    : m_story(story),
      m_characters(characters),
      m_scene(scene),
      m_timedQuests([this](const std::string& id, const std::string& state,
                           const std::string& step) { finishRepair(id, state, step); },
                    [this](const std::vector<std::string>& running, const std::vector<std::string>& finished) {
                        m_scene.updateTimeQuestView(running, finished);
                    }),
      m_customers([this](const std::string& id, bool arriving) { m_characters.executeCustomerAI(id, arriving); }) {}

// ---- Advancing a quest

void GardenQuests::sendUpdateTimeQuest() { MessageCenter::getInstance()->SendMessage("GardenScene", "UpdateTimeQuest"); }

// Dispatches on the message name. The point lambda reads pos only when a click branch calls it, so
// other messages need not carry one.
void GardenQuests::checkMessage(const std::string& message, const engine::Value& data) {
    auto point = [&data] {
        const engine::Value& pos = data.get("pos");
        return engine::Vec2(static_cast<float>(pos.get("x").asNumber()), static_cast<float>(pos.get("y").asNumber()));
    };
    if (message == "StoryFinished") {
        storyFinished();
    } else if (message == "SelectBuilding") {
        selectRepair(data.get("repairId").asString(), data.get("step").asString());
    } else if (message == "SingleClick") {
        onSingleClick(point());
    } else if (message == "LongClick") {
        onLongClick(point());
    } else if (message == "ChooseFurniture") {
        changeDesign(data.get("bid").asString());
    } else if (message == "UpdateTimeQuest") {
        m_timedQuests.update();
    } else if (message == "ShakeBtn") {
        m_scene.shakeScaleNoteBook();
    } else if (message == "CloseQuestPanel") {
        m_scene.showBtnWhenCloseQuestPanel();
    } else if (message == "HideBtn") {
        m_scene.hideBtnWhenPopupview();
    } else if (message == "ShowTips") {
        if (data.get("text").isString()) m_scene.showTips(data.get("text").asString());
    } else if (message == "BirdDramaTalkStart") {
        const std::string bird = data.get("birdId").asString();
        // A character already in a drama bubble goes on talking: clearing here would close that
        // very bubble along with the others.
        if (ElementManager::getInstance()->getElement(bird) && !m_characters.isTalkingInDrama(bird)) m_characters.clearAllTalkBubble();
    } else if (message == "ExitDrama") {
        m_characters.clearAllTalkBubble();
    } else if (message == "MoneyStatus") {
        m_scene.playCashAnimation(data.get("x").asNumber(), data.get("y").asNumber());
    } else if (message == "RemoveCakeAnim") {
        m_scene.removeCakeAnim();
    } else if (message == "UnloadImage") {
        m_scene.addToUnloadList(data);
    } else if (message == "ShowQuestCard") {
        m_scene.showQuestCard(data.get("card"));
    }
    // "ShowBtn", "HideQuestCard" and "ShowNewArea" change nothing in this build; other names are ignored.
}

// Advances a quest by its state. A timed quest in init plays its start story; one in start has its
// repair recorded as finish; one in finish, or an untimed one, plays its complete story. With
// fast, the repair is recorded as complete at once and the complete story follows.
void GardenQuests::completeQuest(const std::string& questId, bool fast) {
    const GardenJson* quest = model().getQuestById(questId);
    if (!quest) return;
    // The story's black screen loads a new part's sheets; quests bought one after another with
    // none between would otherwise build that part's pieces as placeholders.
    utils::checkResLoad();
    m_firstTimeQuestId.clear();
    m_currentQuestId = questId;
    // Both are copied before the model calls below change the record they come from.
    const std::string state = text(*quest, "state");
    const std::string step = text(*quest, "step");
    if (fast) {
        model().setQuestState(questId, "finish");
        m_scene.removeQuestEffects(questId);
        finishRepair(questId, "complete", step);
        playCompleteStory();
        sendUpdateTimeQuest();
        return;
    }
    // A missing, non-numeric or zero cost_time makes the quest untimed, so from init it goes
    // straight to its complete story.
    const bool timed = member(*quest, "cost_time").is_number() && member(*quest, "cost_time").get<double>() > 0;
    if (timed && state == "init") {
        playStartStory();
    } else if (state == "start") {
        finishRepair(questId, "finish", step);
        sendUpdateTimeQuest();
    } else if (state == "finish") {
        playCompleteStory();
        sendUpdateTimeQuest();
    } else {
        playCompleteStory();
    }
}

// Plays the story of state_start. It relies on m_currentQuestId, which completeQuest sets
// beforehand.
void GardenQuests::playStartStory() {
    const GardenJson* quest = model().getQuestById(m_currentQuestId);
    if (!quest) return;
    m_story.setStoryQuestId(m_currentQuestId);
    playStory(text(member(*quest, "state_start"), "story"));
}

void GardenQuests::playCompleteStory() {
    const GardenJson* quest = model().getQuestById(m_currentQuestId);
    if (!quest) return;
    m_story.setStoryQuestId(m_currentQuestId);
    playStory(text(member(*quest, "state_complete"), "story"));
}

// Clears the way before the script runs: the build selection goes, the main character's behaviour
// is finished and old actions are dropped. The placement is queued before the script adds its own
// actions, so the character and camera are set first.
void GardenQuests::playStory(const std::string& storyName) {
    m_scene.checkRemoveBuildSelect();
    m_characters.fastFinishMainCharacter();
    m_story.clearStoryQueue();
    m_story.setInStory(true);
    queueQuestPlacement(m_currentQuestId);
    // The in-story flag is already set, and onSingleClick ignores taps while it holds, so a
    // failure has to end the story and not merely return.
    if (storyName.empty() || !m_story.runStoryScript(storyName)) {
        engine::logError("GardenQuests: the story \"", storyName, "\" of ", m_currentQuestId,
                         " cannot be played; the story ends");
        m_story.exitStoryPlay();
        return;
    }
    m_story.startBirdAction();
}

// Queues commands instead of moving anything directly, so the placement takes its turn in the
// story's own action queue. Must follow clearStoryQueue, which would drop it.
void GardenQuests::queueQuestPlacement(const std::string& questId) {
    const GardenJson* quest = model().getQuestById(questId);
    if (!quest) return;
    auto place = [this](const GardenJson& point, const char* command) {
        if (!point.is_array() || point.size() < 2 || !point[0].is_number() || !point[1].is_number()) return;
        // A point of 0, 0 stands for no placement; 0, 120 is a valid one, since both numbers must
        // be zero to be skipped.
        if (point[0].get<double>() == 0 && point[1].get<double>() == 0) return;
        engine::Value where = engine::Value::table();
        where.set("x", point[0].get<double>());
        where.set("y", point[1].get<double>());
        m_story.addAction(MAIN_CHARACTER, command, where);
    };
    place(member(*quest, "dovaz_pos"), "SetBirdToPoint");
    place(member(*quest, "camera"), "SetCameraToPoint");
}

// Plays a quest's opening story. Unlike playStory it queues no placement and leaves
// m_currentQuestId alone; the quest is known only through the story's own quest id.
void GardenQuests::playInitStory(const std::string& storyName) {
    m_characters.fastFinishMainCharacter();
    m_story.clearStoryQueue();
    m_story.setInStory(true);
    // Cuts the last five characters without checking them: ch1_pool_water_init becomes
    // ch1_pool_water. A name of five characters or fewer is kept whole.
    m_story.setStoryQuestId(storyName.size() > 5 ? storyName.substr(0, storyName.size() - 5) : storyName);
    m_story.setPlayInit(false);
    const bool ran = m_story.runStoryScript(storyName);
    // Without its file the opening still records its init state (the engine adds that repair),
    // so it does not trigger again and again.
    if (!ran) engine::logError("GardenQuests: the opening story \"", storyName, "\" cannot be played");
    // The flag is on just for startBirdAction, which runs here even after a failed script.
    m_story.setPlayInit(true);
    m_story.startBirdAction();
    m_story.setPlayInit(false);
}

// ---- Repairs

void GardenQuests::abandonStory(const std::string& why) {
    engine::logError("GardenQuests: ", why, "; the story ends");
    // The running character state is ended before the story is left, the same order
    // cancelStoryDesignChoice uses.
    m_characters.killMainCharacterState();
    m_story.exitStoryPlay();
}

// Settles which step of a repair applies, then hands over to finishRepair. An init repair takes
// its first step; a quest with condition quests follows theirs; a timed completion reuses the
// stored step; several options open the choice panel. The continuation may therefore run later,
// after the player has chosen, and not at all when the choice is cancelled or the repair has no
// step.
void GardenQuests::doRepair(const std::string& questId, const std::string& state, Continuation continuation) {
    const GardenJson* found = model().getQuestById(questId);
    if (!found) return;
    const GardenJson quest = *found;  // the model rewrites its record as the repair goes on
    const bool timed = member(quest, "cost_time").is_number() && member(quest, "cost_time").get<double>() > 0;
    auto run = [&continuation] {
        if (continuation) continuation();
    };

    if (state == "init") {
        const std::string step = firstInitStep(quest);
        // checkTriggerStory passes over quests whose initStoryPlay is set, which keeps this
        // opening from being picked again.
        model().setInitStoryPlay(questId);
        if (m_story.isAutoCompleteBuilding()) m_scene.initRepair(questId, step, false);
        model().updateQuestFinished(questId, "init", std::nullopt);
        run();
        return;
    }
    if (state != "complete" && state != "start") return;

    const GardenJson* repair = stateRepair(quest, "complete");
    if (!repair) {
        run();
        model().updateQuestFinished(m_currentQuestId, state, std::nullopt);
        return;
    }
    const auto options = steps(repair);
    const auto conditions = ids(member(quest, "conditionQusetId"));
    if (!conditions.empty()) {
        auto& garden = model();
        // Empty for an unknown condition quest, so a bad id in the list does not break the loops
        // below.
        auto stepOf = [&garden](const std::string& id) {
            const GardenJson* c = garden.getQuestById(id);
            return c ? text(*c, "step") : std::string();
        };
        if (state == "complete") {
            auto* elements = ElementManager::getInstance();
            for (const auto& c : conditions) {
                const GardenJson* cq = garden.getQuestById(c);
                if (!cq) continue;
                for (const auto& id : GardenBuilds::getRepairBuildingByStep(text(*cq, "repair_id"), stepOf(c))) {
                    const ElementRecord* record = elements->getElementData(id);
                    // Only pieces whose record has a tinyname are taken off the map; the text nil
                    // counts as having none.
                    if (record && !record->tinyname.empty() && record->tinyname != "nil" && elements->getElement(id))
                        elements->removeElement(id);
                }
            }
            bool nothingReplaced = false;
            for (const auto& c : conditions) nothingReplaced = std::get<0>(garden.mergeQuestRepair(questId, c));
            if (nothingReplaced) garden.emptyAddRepairBuilding(questId);
            for (const auto& c : conditions) m_scene.initRepair(c, stepOf(c), false);
        } else {
            m_firstTimeQuestId = questId;
        }
        // With several options the player is not asked: the step of the last condition quest is
        // taken over. If that quest stands at step 2, this one gets step 2 as well.
        const std::string step = options.size() == 1 ? options.front() : stepOf(conditions.back());
        finishRepair(questId, state, step, continuation);
        return;
    }
    // The option was settled when the timed repair started, so the stored step is used and no
    // second choice is offered.
    if (state == "complete" && timed) {
        finishRepair(questId, "complete", text(quest, "step"), continuation);
        return;
    }
    if (options.empty()) {
        abandonStory("the repair of " + questId + " has no step");
        return;
    }
    // Returns while the repair is still open; the panel's callbacks carry the continuation and
    // finish the work.
    if (options.size() > 1) {
        openStoryDesignChoice(quest, state, std::move(continuation));
        return;
    }
    // Remembered until checkTriggerStory next finds no story to start, when it brings up the speed
    // box for this quest.
    if (state == "start") m_firstTimeQuestId = questId;
    finishRepair(questId, state, options.front(), continuation);
}

// Needs a complete repair with at least one step, because the repair is dereferenced and the first
// option preselected unchecked. doRepair tests both before calling.
void GardenQuests::openStoryDesignChoice(const GardenJson& quest, const std::string& state,
                                            Continuation continuation) {
    const GardenJson& repair = *stateRepair(quest, "complete");
    const auto options = steps(&repair);
    engine::Value params = engine::Value::table();
    params.set("select_step", options.front());
    params.set("repair", repairParams(quest, repair));
    if (state == "complete") {
        params.set("isGuide", model().isGuide);
        // The guide flag is spent on this one panel, so the next panel opens without it.
        model().isGuide = false;
    }
    const std::string questId = text(quest, "id");
    // The panel may call back after this object is gone. The lambdas therefore test the handle
    // first and hold copies of the quest data, not references to locals.
    auto alive = m_alive.handle();
    m_scene.openDesignChoice(
        params,
        [this, alive, questId, state, options, continuation](const std::string& step) {
            if (alive.expired()) return;
            // On completion the story is told the option's position, counted from 1; for a timed
            // start the quest is noted for the speed box instead.
            if (state == "complete") m_story.setSelectSkinId(positionOf(options, step));
            else m_firstTimeQuestId = questId;
            finishRepair(questId, state, step, continuation);
        },
        [this, alive, quest] {
            if (!alive.expired()) cancelStoryDesignChoice(quest);
        });
}

// Undoes the preview and leaves the story. The continuation is not run, so nothing that waits for
// the repair goes ahead.
void GardenQuests::cancelStoryDesignChoice(const GardenJson& quest) {
    model().lastCompleteQuestId.clear();
    const std::string repairId = text(quest, "repair_id");
    // Pieces of every option go first, then those selectRepair had taken away come back, and last
    // the quest's recorded state is drawn. Drawing earlier would let this removal take the
    // restored pieces off again.
    removeExisting(GardenBuilds::getAllBuildingWithRepairId(repairId));
    if (!m_lastPreviewStep.empty()) createMissing(GardenBuilds::getRepairRemoveBuildingByStep(repairId, m_lastPreviewStep));
    initBuildsWithQuest(text(quest, "id"));
    m_characters.killMainCharacterState();
    m_story.exitStoryPlay();
}

// The common end of a repair: records the step in the model, brings the map up to date and then
// runs the continuation. An unknown quest returns at once, without the continuation.
void GardenQuests::finishRepair(const std::string& questId, const std::string& state, const std::string& step,
                                   Continuation continuation) {
    const GardenJson* quest = model().getQuestById(questId);
    if (!quest) return;
    // The repair id and both lists are taken before updateQuestFinished, which may rewrite the
    // record that quest points to.
    const std::string repairId = text(*quest, "repair_id");
    const auto add = GardenBuilds::getRepairBuildingByStep(repairId, step);
    const auto remove = GardenBuilds::getRepairRemoveBuildingByStep(repairId, step);
    model().updateQuestFinished(questId, state, step);
    // A timed start goes on even with no pieces to add or remove, so the scene still hears of it
    // through initRepair.
    if (!add.empty() || !remove.empty() || state == "start") {
        if (m_story.isAutoCompleteBuilding()) {
            m_scene.initRepair(questId, step, false);
        } else {
            // The story builds the elements itself (BuildOn, RemoveOn).
            for (const auto& id : add)
                if (auto element = building(id); element && ElementManager::getInstance()->getElementObj(id))
                    element->isSelected(false);
        }
    }
    // Comes last, so whoever continues finds the model already updated; it also runs when the step
    // changes no pieces.
    if (continuation) continuation();
}

// Previews one option on the map without recording it in the model; finishRepair does that once
// the player confirms. The step is kept in m_lastPreviewStep so that a cancelled choice knows
// which removals to put back.
void GardenQuests::selectRepair(const std::string& repairId, const std::string& step) {
    auto* elements = ElementManager::getInstance();
    m_lastPreviewStep = step;
    removeExisting(GardenBuilds::getRepairRemoveBuildingByStep(repairId, step));
    const auto add = GardenBuilds::getRepairBuildingByStep(repairId, step);
    std::set<std::string> previewed;
    for (const auto& id : add) {
        if (!elements->getElement(id)) {
            auto created = elements->createElement(id);
            // An element can exist without a display object; asking for visibility covers that
            // case for a piece just created.
            if (created && !elements->getElementObj(id)) created->setObjVisible(true);
        }
        previewed.insert(id);
    }
    // The repair id is tested too, because m_currentQuestId is empty once a story has ended, as
    // when changeDesign opened the panel. Cutting the seven characters of _repair turns
    // ch1_pool_water_repair into ch1_pool_water.
    const bool highlight =
        HIGHLIGHT_PREVIEW_QUESTS.count(m_currentQuestId) ||
        (repairId.size() > 7 && repairId.ends_with("_repair") &&
         HIGHLIGHT_PREVIEW_QUESTS.count(repairId.substr(0, repairId.size() - 7)));
    if (highlight) {
        for (const auto& id : add) {
            auto element = building(id);
            if (!element || !elements->getElementObj(id)) continue;
            // Switched off before on, so a piece that is already highlighted has its highlight set
            // afresh.
            element->isSelected(false);
            element->isSelected(true);
        }
    } else {
        m_scene.playBuildEffect("dynamicChange", add);
    }
    // A piece created above may belong to the items hidden with the roof, so their opacity is set
    // to 0 again.
    if (m_scene.isRoofFaded()) {
        for (const auto& id : ids(member(model().hiddenInfo(), "hideItems")))
            if (auto object = elements->getElementObj(id)) object->setOpacity(0);
    }
    // Clears the other options' pieces but spares shared ones: if one option uses a and b and the
    // previewed one b and c, only a is removed.
    for (const auto& id : GardenBuilds::getAllBuildingWithRepairId(repairId))
        if (!previewed.count(id) && elements->getElement(id)) elements->removeElement(id);
    // Runs after all additions and removals, so the drawing order reflects the final set of
    // pieces.
    elements->updateElementZOrder();
}

// Draws a quest as the model records it: a complete quest with its stored step, any other state,
// start included, with the first init step. Without a repair for that case the map stays as it is.
void GardenQuests::initBuildsWithQuest(const std::string& questId) {
    const GardenJson* quest = model().getQuestById(questId);
    if (!quest || text(*quest, "repair_id").empty()) return;
    const bool complete = text(*quest, "state") == "complete";
    if (!stateRepair(*quest, complete ? "complete" : "init")) return;
    m_scene.initRepair(questId, complete ? text(*quest, "step") : firstInitStep(*quest), false);
}

// Reopens the choice for a piece already built. onLongClick passes whatever was touched, so an
// element that is not a building, has no quest info or belongs to a quest without a complete
// repair is quietly ignored.
void GardenQuests::changeDesign(const std::string& elementId) {
    auto element = building(elementId);
    if (!element || !element->getQuestInfo()) return;
    const std::string questId = element->getQuestInfo()->questId;
    const GardenJson* found = model().getQuestById(questId);
    const GardenJson* repair = found ? stateRepair(*found, "complete") : nullptr;
    if (!repair) return;
    // A copy, because the cancel callback uses it long after this call, when the model's record
    // may have changed.
    const GardenJson quest = *found;
    const auto options = steps(repair);
    m_scene.hideBtnWhenSelectBuilding();
    engine::Value params = engine::Value::table();
    params.set("fromDesign", true);
    params.set("select_step", element->getQuestInfo()->step);
    params.set("repair", repairParams(quest, *repair));
    params.set("isGuide", model().isGuide);
    model().isGuide = false;
    auto alive = m_alive.handle();
    m_scene.openDesignChoice(
        params,
        [this, alive, questId, options](const std::string& step) {
            if (alive.expired()) return;
            // Looked up again, since the quest's state can change while the panel is open. Passing
            // that state back means the choice alters the step and not the progress.
            const GardenJson* q = model().getQuestById(questId);
            if (!q) return;
            finishRepair(questId, text(*q, "state"), step);
            model().selectAvatar = positionOf(options, step);
            m_characters.changeAvatarOfAll(questId);
            m_scene.showBtnWhenSelectBuilding();
        },
        [this, alive, questId, quest] {
            if (alive.expired()) return;
            // Previewed pieces of all options are removed before the recorded design is drawn
            // again; the model never saw the preview, so it still holds the old step.
            removeExisting(GardenBuilds::getAllBuildingWithRepairId(text(quest, "repair_id")));
            initBuildsWithQuest(questId);
            m_characters.fastFinishMainCharacter();
            m_story.exitStoryPlay();
            m_scene.showBtnWhenSelectBuilding();
        });
}

// ---- The end of a story and the next one

void GardenQuests::storyFinished() {
    if (m_story.storyType() == "story") {
        engine::Director::getInstance()->getScheduler()->schedule(
            [this](float) {
                // checkTriggerStory, called below, may have started another story by the time this
                // fires; then the buttons stay hidden.
                if (!m_story.isInStory()) m_scene.showUIWhenStoryPlayEnd();
            },
            this, 0.f, 0, TIME_DELAY_SHOWUI_STORY_FINISHED, false, SHOW_UI_KEY, m_alive.handle());
    }
    // Must come before the story's quest id is cleared, because showNewbieGuide reads it. A guide
    // that starts holds back the search for the next opening story.
    const bool guided = showNewbieGuide();
    m_story.setStoryQuestId("");
    if (!guided) checkTriggerStory();
    m_scene.updateTopBarBox();
    // Cleared even when an opening has just started, since that one is tracked by the story's own
    // quest id.
    m_currentQuestId.clear();
}

// Starts the first opening story that is due, or puts the garden into its idle state when none is.
// Does nothing in a garden that is not the player's own.
void GardenQuests::checkTriggerStory() {
    auto& garden = model();
    if (!garden.isMineGarden()) return;
    const int chapter = garden.getCurChapterId();
    const auto candidates = garden.getAllTriggerQuestIds();
    bool started = false;
    // A story that ended inside the check that started it (it could not be handed over) would
    // start the same opening again and again: within such a check the garden only idles.
    const bool nested = m_checkingTriggers;
    m_checkingTriggers = true;
    for (const auto& id : nested ? std::vector<std::string>{} : candidates) {
        const GardenJson* quest = garden.getQuestById(id);
        // The chapter comes from the quest's name, and quests of other chapters wait.
        if (!quest || GardenManager::getChapterIdByQuestName(id) != chapter) continue;
        if (member(*quest, "init_scene").is_number() && member(*quest, "init_scene").get<double>() != 0) continue;
        const std::string story = text(member(*quest, "state_init"), "story");
        const GardenJson& played = member(*quest, "initStoryPlay");
        // An opening is due only if it has not played, has a story name and its quest is still in
        // init.
        if ((played.is_number() && played.get<double>() != 0) || story.empty() || text(*quest, "state") != "init")
            continue;
        playInitStory(story);
        started = true;
        break;
    }
    if (!started) {
        m_scene.showUIWhenStoryPlayEnd();
        m_scene.checkAutoBox();
        // The reaction to a level's result, won or lost, takes the place of the idle pick.
        if (auto won = m_scene.takeNormalWin()) m_characters.mainCharacterLevelAction(*won);
        else m_characters.mainCharacterIdle();
        // The id is copied into the callback before it is cleared, so the speed box is scheduled
        // once per started quest.
        if (!m_firstTimeQuestId.empty()) {
            sendUpdateTimeQuest();
            engine::Director::getInstance()->getScheduler()->schedule(
                [this, questId = m_firstTimeQuestId](float) { m_scene.showSpeedConfirmBox(questId, true); }, this, 0.f,
                0, SPEED_CONFIRM_DELAY_SEC, false, SPEED_CONFIRM_KEY, m_alive.handle());
            m_firstTimeQuestId.clear();
        }
    }
    // Restores the earlier value instead of false: a nested check must leave the flag set for the
    // outer one that is still running.
    m_checkingTriggers = nested;
    // Runs whether or not a story started. One candidate with show == 1 is enough, so the notebook
    // shakes at most once.
    for (const auto& id : candidates) {
        const GardenJson* quest = garden.getQuestById(id);
        const GardenJson& shown = quest ? member(*quest, "show") : NONE;
        if (shown.is_number() && shown.get<double>() == 1) {
            m_scene.shakeNoteBook();
            break;
        }
    }
}

// ---- Tutorials at a story's end, and customers

bool GardenQuests::showNewbieGuide() {
    // The guide depends on the quest whose story just ended and on the state it reached. The
    // result says whether a guide started, which storyFinished uses to decide about the next
    // opening.
    const std::string questId = m_story.storyQuestId();
    const GardenJson* quest = model().getQuestById(questId);
    if (!quest) return false;
    const std::string state = text(*quest, "state");
    auto alive = m_alive.handle();
    if (questId == "ch1_clean_up_the_shop" && state == "init") {
        const bool started = m_scene.checkGuideShow("newbie_guide_task1_init", engine::Value::table());
        // Step callbacks are set after checkGuideShow and regardless of its result; each tests the
        // handle, as the guide step may end much later.
        m_scene.setGuideStepCallBack("newbie_guide_task1_init", 1, [this, alive] {
            if (!alive.expired()) m_scene.popNoteBook();
        });
        m_scene.setGuideStepCallBack("newbie_guide_task1_init", 2, [this, alive] {
            if (alive.expired()) return;
            m_scene.closeNoteBook();
            // Goes on to the first new quest, as if the player had chosen it; with none, closing
            // the notebook is all that happens.
            if (auto quest = model().getFirstNewQuestId()) completeQuest(*quest);
        });
        return started;
    }
    if (questId == "ch1_clean_up_the_shop" && state == "complete") {
        const bool started = m_scene.checkGuideShow("newbie_guide_task1_complete", engine::Value::table());
        m_scene.setGuideStepCallBack("newbie_guide_task1_complete", 1, [this, alive] {
            if (!alive.expired()) m_scene.goNextLevel();
        });
        return started;
    }
    if (questId == QUEST_NAME_UNLOCK_BV && state == QUEST_STATE_UNLOCK_BV) {
        // storyFinished refreshes the bar only after this method returns, so it is brought up to
        // date here before the guide shows.
        m_scene.updateTopBarBox();
        const bool started = m_scene.checkGuideShow("newbie_guide_bv_start", engine::Value::table());
        m_scene.setGuideStepCallBack("newbie_guide_bv_start", 1, [this, alive] {
            if (!alive.expired()) m_scene.openBvPanel();
        });
        return started;
    }
    if (questId == QUEST_NAME_SHOW_CUSTOMER && state == QUEST_STATE_SHOW_CUSTOMER) return openVisit();
    return false;
}

bool GardenQuests::openVisit() {
    const auto point = m_characters.guidePointOf("olivia");
    // Without the character or her skeleton there is nothing to point at; returning false lets the
    // next opening story be looked for.
    if (!point) return false;
    engine::Value where = engine::Value::table();
    where.set("x", point->x);
    where.set("y", point->y);
    engine::Value step = engine::Value::table();
    step.set("hole_pos", where);
    // The opening in the guide's cover and the finger share the character's point.
    step.set("finger_pos", where);
    engine::Value overrides = engine::Value::array();
    overrides.push(step);
    auto openOrder = [this, alive = m_alive.handle()] {
        if (alive.expired()) return;
        // The guide's order, never below what the player holds already.
        auto& user = UserData::getInstance();
        // Raises amounts but never lowers them: if the guide lists 3, a player with 1 gets 3 and
        // one with 5 keeps 5. The ids must be numeric text, since stoi throws on anything else.
        for (const auto& [id, count] : VISIT_FLOWER_CONFIG_IN_GUIDE) {
            const int item = std::stoi(id);
            user.updateItemAmount(item, std::max(count, static_cast<int>(user.getItemAmount(item))));
        }
        engine::Value params = engine::Value::table();
        params.set("customerName", "olivia");
        params.set("isGuide", true);
        m_scene.openFlowerOrder(params);
    };
    const bool started = m_scene.checkGuideShow("newbie_guide_visitor_olivia_start", overrides);
    m_scene.setGuideStepCallBack("newbie_guide_visitor_olivia_start", 1, openOrder);
    // In a debug run the order opens at once when the guide does not start. The method still
    // returns false, so the search for an opening story goes on.
    if (!started && Game::current().runState().IsOpenHouseDebug) openOrder();
    return started;
}

void GardenQuests::moveCameraWhenCustomer(const std::string& customerName) {
    completeQuest("ch3_customer0");
    std::string name = customerName;
    // Without a name the customer who came first today is taken; with nobody present no order
    // opens.
    if (name.empty()) {
        const auto present = GardenCustomers::todayCustomerNames();
        if (present.empty()) return;
        name = present.front();
    }
    engine::Value params = engine::Value::table();
    params.set("customerName", name);
    m_scene.openFlowerOrder(params);
}

}  // namespace app

namespace app {

// Taps count only outside stories and while the notebook is closed. Customers open their flower
// order, other characters react themselves, and animated buildings play their tap animation.
void GardenQuests::onSingleClick(const engine::Vec2& screenPoint) {
    if (m_story.isInStory() || AdministrateFrame::getInstance()->hadBox(NOTEBOOK)) return;
    auto* elements = ElementManager::getInstance();
    const auto id = elements->checkIsTouchElement(screenPoint);
    auto element = id ? elements->getElement(*id) : nullptr;
    if (!element) return;
    if (element->isBird()) {
        // A character counts as a customer by its id being in the name list, whether or not
        // today's record holds it.
        const bool customer = std::find(CUSTOMER_NAME_LIST.begin(), CUSTOMER_NAME_LIST.end(), *id) !=
                              CUSTOMER_NAME_LIST.end();
        if (customer) moveCameraWhenCustomer(*id);
        else m_characters.tapCharacter(*id);
        return;
    }
    auto build = std::dynamic_pointer_cast<BuildBase>(element);
    if (!build || build->getBuildType() != ElementRecord::Type::Spine) return;
    auto spine = std::dynamic_pointer_cast<velk::SkeletonNode>(elements->getElementObj(*id));
    if (!spine) return;
    // The tap animation plays once, and the loop queued behind it on the same track brings the
    // building back to its resting motion.
    spine->setAnimation(0, build->getTapName(), false);
    // Not every animation has a sound; without one the tap stays silent.
    if (auto sound = AudioSpineEffectParse(build->getSpineName(), build->getTapName()))
        velk::SoundPlayer::getInstance()->playEffect(*sound);
    spine->addAnimation(0, build->getLoopName(), true);
}

void GardenQuests::onLongClick(const engine::Vec2& screenPoint) {
    // Any touched element is passed on, as changeDesign itself sorts out those that have no design
    // to change.
    if (const auto id = ElementManager::getInstance()->checkIsTouchElement(screenPoint)) changeDesign(*id);
}

}  // namespace app
