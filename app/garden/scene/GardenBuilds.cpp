/*
 * Turns quest records into map elements and effects. A quest's state selects its "state_<state>"
 * record, whose repair steps name entries of the repair table; those entries hold the id lists to
 * add and remove. initBuilds sorts a chapter's quests and sends them through initRepair, then
 * initEffects, and initRepair is the one place where a step's lists are applied. The class keeps
 * no data of its own: results live in the element registry, the garden model and the current
 * world's effects, so the order of removals and additions decides what is left standing.
 */
#include "app/garden/scene/GardenBuilds.h"

#include <algorithm>

#include "app/garden/GardenFunc.h"
#include "app/garden/base/BuildBase.h"
#include "app/garden/base/ElementManager.h"
#include "app/seams/GardenCharacter.h"
#include "app/garden/effects/GardenSceneEffects.h"
#include "app/garden/GardenWorld.h"
#include "engine/Log.h"

namespace app {

namespace {

constexpr const char* LOCKING_ANIMATION = "rattan_loop";

std::string textOf(const GardenJson& record, const char* key) {
    auto it = record.find(key);
    return it == record.end() ? std::string() : gardenIdText(*it);
}

// Reads a number or flag as an int, with 0 for an absent key or another type. Fractions are cut
// (2.9 gives 2), true gives 1, and a number written as a string gives 0.
int numberOf(const GardenJson& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end()) return 0;
    if (it->is_number()) return static_cast<int>(it->get<double>());
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    return 0;
}

// The result points into `quest`, so it must not be kept after that record changes or goes.
const GardenJson* stateRecord(const GardenJson& quest, const std::string& state) {
    auto it = quest.find("state_" + state);
    return it == quest.end() || !it->is_object() ? nullptr : &*it;
}

// Walks state_<state>, then repair, then step. A missing or wrongly typed level gives an empty
// list, so callers need no checks of their own.
std::vector<std::string> stateSteps(const GardenJson& quest, const std::string& state) {
    std::vector<std::string> steps;
    const GardenJson* record = stateRecord(quest, state);
    if (!record) return steps;
    auto repair = record->find("repair");
    if (repair == record->end() || !repair->is_object()) return steps;
    auto list = repair->find("step");
    if (list != repair->end() && list->is_array())
        for (const auto& step : *list) steps.push_back(gardenIdText(step));
    return steps;
}

// Asks just for the "repair" key: a record whose repair has no steps still counts, although
// stateSteps is empty for it.
bool hasRepair(const GardenJson& quest, const std::string& state) {
    const GardenJson* record = stateRecord(quest, state);
    return record && record->contains("repair");
}

std::string firstStep(const GardenJson& quest, const std::string& state) {
    auto steps = stateSteps(quest, state);
    return steps.empty() ? std::string() : steps.front();
}

std::vector<std::string> stepList(const std::string& repairId, const std::string& step, const char* list) {
    return GetRepairStepIds(repairId, step, list).value_or(std::vector<std::string>{});
}

// Existing elements are left as they are, so applying the same list twice makes no duplicates.
void createMissing(const std::vector<std::string>& ids) {
    auto* elements = ElementManager::getInstance();
    for (const auto& id : ids)
        if (!elements->getElement(id)) (void)elements->createElement(id);
}

void removeExisting(const std::vector<std::string>& ids) {
    auto* elements = ElementManager::getInstance();
    for (const auto& id : ids)
        if (elements->getElement(id)) elements->removeElement(id);
}

}  // namespace

std::vector<std::string> GardenBuilds::getRepairBuildingByStep(const std::string& repairId, const std::string& step) {
    return stepList(repairId, step, "add");
}

std::vector<std::string> GardenBuilds::getRepairRemoveBuildingByStep(const std::string& repairId,
                                                                     const std::string& step) {
    return stepList(repairId, step, "remove");
}

std::vector<std::string> GardenBuilds::getInitRepairBuildingByStep(const std::string& repairId,
                                                                   const std::string& step) {
    return stepList(repairId, step, "init_add");
}

std::vector<std::string> GardenBuilds::getAllBuildingWithRepairId(const std::string& repairId) {
    std::vector<std::string> ids;
    const GardenManager* garden = GardenManager::getInstance();
    if (!garden) return ids;
    auto repair = garden->repairs().find(repairId);
    if (repair == garden->repairs().end() || !repair->is_object()) return ids;
    // The repair's keys are its step names. Ids are appended as they come, so an id that two steps
    // add appears twice in the result.
    for (auto step = repair->begin(); step != repair->end(); ++step) {
        auto add = getRepairBuildingByStep(repairId, step.key());
        ids.insert(ids.end(), add.begin(), add.end());
    }
    return ids;
}

void GardenBuilds::removeCompleteStateBuildings(const GardenJson& quest) {
    const std::string repairId = textOf(quest, "repair_id");
    // A completed step is undone by swapping its lists. If an option adds b2 and removes b1, b2 is
    // taken off the map and b1 is made again; ids already in the wanted state are passed over.
    for (const auto& step : stateSteps(quest, "complete")) {
        removeExisting(getRepairBuildingByStep(repairId, step));
        createMissing(getRepairRemoveBuildingByStep(repairId, step));
    }
}

void GardenBuilds::initRepair(const GardenJson& quest, const std::string& stepIn, bool skipDepth) {
    const std::string id = textOf(quest, "id");
    const std::string state = textOf(quest, "state");
    const std::string repairId = textOf(quest, "repair_id");
    // More than one step under "complete" means the player has designs to choose from, and the
    // buildings placed below are then bound to the quest and step.
    const bool options = state == "complete" && stateSteps(quest, "complete").size() > 1;
    const std::string initStep = firstStep(quest, "init");
    std::string step = stepIn;
    // A started quest, or a finished one whose completion is not to be shown, looks as it did at
    // first: the step passed in is replaced by the first initial step. The completed designs are
    // cleared first, so none stays beside the old buildings. With state "finish" and
    // is_show_complete 1, the caller's step is kept.
    if (state == "start" || (state == "finish" && numberOf(quest, "is_show_complete") == 0)) {
        step = initStep;
        removeCompleteStateBuildings(quest);
    }
    if (state == "complete" && quest.contains("cost_time"))
        if (auto* world = GardenWorld::current()) world->effects().removeEffectByQuestId(id);
    const bool openingPlayed = numberOf(quest, "initStoryPlay") == 1;
    // The opening story's extra buildings are made before the step's lists run, so the step can
    // still remove them.
    if (openingPlayed) createMissing(getInitRepairBuildingByStep(repairId, initStep));
    // Removal comes before the additions: an id found in both lists of the step is taken away and
    // then made again, and ends up on the map.
    removeExisting(getRepairRemoveBuildingByStep(repairId, step));

    auto* elements = ElementManager::getInstance();
    for (const auto& elementId : getRepairBuildingByStep(repairId, step)) {
        std::shared_ptr<BaseElement> element = elements->getElement(elementId);
        if (!element) element = elements->createElement(elementId);
        auto build = std::dynamic_pointer_cast<BuildBase>(element);
        // Covers both an element that could not be made and one that is not a building; neither
        // can be selected or bound.
        if (!build) continue;
        build->isSelected(false);
        if (options) build->bindQuestInfo(id, step);
    }
    // Runs after the additions, so once the opening has played, an id on the initial step's remove
    // list is gone even if the current step has just added it.
    if (openingPlayed) removeExisting(getRepairRemoveBuildingByStep(repairId, initStep));
    if (!skipDepth) elements->updateElementZOrder();
}

void GardenBuilds::initBuildsWithQuest(const std::string& questId) {
    const GardenManager* garden = GardenManager::getInstance();
    const GardenJson* quest = garden ? garden->getQuestById(questId) : nullptr;
    if (!quest) return;
    // Anything but "complete" is checked against the initial record here. initRepair still reads
    // the quest's real state, so it may replace the step given to it.
    const std::string state = textOf(*quest, "state") == "complete" ? "complete" : "init";
    if (textOf(*quest, "repair_id").empty() || !hasRepair(*quest, state)) return;
    initRepair(*quest, state == "complete" ? textOf(*quest, "step") : firstStep(*quest, "init"));
}

void GardenBuilds::initBuilds(int chapter) {
    const GardenManager* garden = GardenManager::getInstance();
    if (!garden) return;
    // These point into the garden's quest table and hold only while that table is not rewritten,
    // so nothing in the loops below may add or remove quests.
    std::vector<const GardenJson*> quests;
    for (auto it = garden->quests().begin(); it != garden->quests().end(); ++it)
        if (GardenManager::getChapterIdByQuestName(it.key()) == chapter) quests.push_back(&it.value());
    // Lower depths are applied first, so a deeper quest has the last word on a shared element. The
    // stable sort keeps table order among equals: depths 2, 0, 2 become 0, then the two 2s as they
    // stood.
    std::stable_sort(quests.begin(), quests.end(), [](const GardenJson* a, const GardenJson* b) {
        return numberOf(*a, "depth") < numberOf(*b, "depth");
    });

    for (const GardenJson* quest : quests) {
        const std::string state = textOf(*quest, "state");
        const std::string id = textOf(*quest, "id");
        std::string step = state == "start" ? firstStep(*quest, "start") : textOf(*quest, "step");
        if (!state.empty() && !textOf(*quest, "repair_id").empty() && hasRepair(*quest, state)) {
            // A non-zero init_scene asks for the first initial step whatever the state, even for a
            // completed quest.
            if (state == "init" || numberOf(*quest, "init_scene") != 0) step = firstStep(*quest, "init");
            // The depth pass is skipped for each quest and done once after the loop, when the
            // chapter's elements are in place.
            initRepair(*quest, step, true);
        }
        const GardenJson* record = nullptr;
        // An untouched quest shows effects only once its opening has played. "finish" shares the
        // record of "start", so those effects stay until the quest is complete.
        if (state == "init" && numberOf(*quest, "initStoryPlay") == 1) record = stateRecord(*quest, "init");
        if (state == "start" || state == "finish") record = stateRecord(*quest, "start");
        if (state == "complete") record = stateRecord(*quest, "complete");
        if (!record) continue;
        auto effects = record->find("effects");
        if (effects != record->end() && effects->is_array() && !effects->empty()) initEffects(*effects, id);
    }
    ElementManager::getInstance()->updateElementZOrder();
}

void GardenBuilds::initEffects(const GardenJson& effects, const std::string& questId) {
    if (!effects.is_array()) return;
    auto* elements = ElementManager::getInstance();
    auto* world = GardenWorld::current();
    // With no current world, effects of types 2 and 3 are skipped, while character animations
    // still run because they go through the element registry.
    GardenSceneEffects* shown = world ? &world->effects() : nullptr;
    for (const auto& entry : effects) {
        if (!entry.is_object()) continue;
        const int type = numberOf(entry, "effectType");
        if (type == 1) {
            const std::string character = textOf(entry, "objectId");
            // An empty or one-character objectId is taken as naming no character.
            if (character.size() <= 1) continue;
            auto bird = std::dynamic_pointer_cast<GardenCharacter>(elements->getElement(character));
            if (!bird) continue;
            const std::string animation = textOf(entry, "animation");
            engine::Value options = engine::Value::table();
            options.set("animation", animation);
            options.set("loop", 1);
            bird->playAnimation(options);
            // This looping animation also locks the bird in the garden model; other animations
            // leave the lock alone.
            if (animation == LOCKING_ANIMATION)
                if (auto* garden = GardenManager::getInstance()) garden->setBirdLock(character, true);
        } else if (type == 2 || type == 3) {
            // The entry is const and belongs to the quest record, so the quest id is added to a
            // copy.
            GardenJson withQuest = entry;
            withQuest["questId"] = questId;
            if (!shown) continue;
            if (type == 2)
                shown->createQuestEffect(engine::Value::fromJson(withQuest));
            else
                shown->playParticleEffect(engine::Value::fromJson(withQuest));
        }
    }
}

}  // namespace app
