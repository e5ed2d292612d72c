/*
 * Runs one drama at a time by step requests. playStory copies the step records and makes the first
 * request; playNextStep reports the step to the story, then gives its record to the overlay. The
 * request that finds no record goes to doExit, and finishExit clears up once the overlay's exit
 * has ended. Messages run story actions before they return and may end or replace the drama, so
 * member state is set before a send and checked again after it.
 */
#include "app/garden/DramaMgr.h"

#include "app/garden/GardenWorld.h"
#include "app/garden/DramaLayer.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/BirdActionManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"

namespace app {

namespace {

constexpr const char* GARDEN_SCENE = "GardenScene";

/// The leading run of step records of `id`; nullopt when there is no drama table.
std::optional<std::vector<GardenJson>> stepsOf(const std::string& id) {
    // An unknown id gives an empty list, not nullopt: playStory calls the callback for the former
    // but not for the latter.
    const GardenManager* garden = GardenManager::getInstance();
    if (!garden) return std::nullopt;
    std::vector<GardenJson> steps;
    auto found = garden->dramaConfig().find(id);
    if (found == garden->dramaConfig().end() || !found->is_array()) return steps;
    for (const auto& step : *found) {
        // The first entry that is not an object ends the drama: object, object, string, object
        // gives two steps.
        if (!step.is_object()) break;
        steps.push_back(step);
    }
    return steps;
}

}  // namespace

DramaMgr* DramaMgr::getInstance() {
    auto* world = GardenWorld::current();
    return world ? &world->dramas() : nullptr;
}

ActionList* DramaMgr::story() { return BirdActionManager::getInstance()->getStoryActionList(); }

void DramaMgr::sendCheckPoint(int step) {
    engine::Value data = engine::Value::table();
    data.set("event", "drama");
    data.set("step", step);
    MessageCenter::getInstance()->SendMessage("BirdActionManager", "CheckPoint", data);
}

int DramaMgr::checkPointStep(const StoryAction& action) { return static_cast<int>(action.data.get("step").asInt(0)); }

void DramaMgr::releaseCheckPointsAbove(int stepCount, bool fromStart) {
    const ActionList* list = story();
    if (!list) return;
    std::vector<int> steps;
    for (size_t i = 0; i < list->size(); ++i) {
        const StoryAction& action = (*list)[i];
        // When a drama never gets going, its own StartDrama is still the head of the list and must
        // not stop the scan. With count 0 and the list StartDrama, checkpoint 1, checkpoint 4,
        // StartDrama, steps 1 and 4 are released.
        if (action.name == "StartDrama" && !(fromStart && i == 0)) break;
        if (isDramaCheckPoint(action) && checkPointStep(action) > stepCount) steps.push_back(checkPointStep(action));
    }
    // The list changes as each is released; the messages find their checkpoints afresh.
    for (int step : steps) sendCheckPoint(step);
}

const GardenJson* DramaMgr::getStep(int n) const {
    // Steps count from 1, so with three records n = 3 reads index 2, while 0 and 4 give nullptr.
    // playNextStep takes that nullptr as the end of the drama.
    if (!m_sData || n < 1 || n > static_cast<int>(m_sData->size())) return nullptr;
    return &(*m_sData)[static_cast<size_t>(n) - 1];
}

int DramaMgr::getDramaLength(const std::string& id) const {
    auto steps = stepsOf(id);
    return steps ? static_cast<int>(steps->size()) : 0;
}

void DramaMgr::playStory(const std::string& id, Callback callback) {
    // An overlay that left the scene with it (the scene was replaced) no longer runs a drama.
    if (m_storyLayer && !m_storyLayer->isRunning()) closeStory();
    if (m_storyLayer) {
        // Read before the slot is overwritten. With A running, B only fills the slot; C then
        // replaces B and sends A into its exit, unless A is already leaving.
        const bool hadPending = !m_nextDramaIds.empty();
        m_nextDramaIds = {id};
        if (hadPending && !m_leaving) doExit();
        return;
    }
    auto steps = stepsOf(id);
    if (!steps) {
        engine::logError("DramaMgr: no drama table; drama ", id, " is not played");
        releaseCheckPointsAbove(0, true);
        return;
    }
    if (steps->empty()) {
        releaseCheckPointsAbove(0, true);
        if (callback) callback();
        return;
    }
    m_dramaId = id;
    m_cakeAnim = false;
    m_sId = 1;
    m_sData = std::move(*steps);
    m_storyLayer = nullptr;
    m_callback = std::move(callback);
    m_ignoreDrama = false;
    m_cardData.clear();
    m_leaving = false;
    playNextStep();
}

void DramaMgr::removeCakeAnim() {
    // Cleared before the send, so a step request made while the message is handled does not send
    // it again.
    m_cakeAnim = false;
    MessageCenter::getInstance()->SendMessage(GARDEN_SCENE, "RemoveCakeAnim", "");
}

void DramaMgr::playNextStep() {
    if (!m_sData) return;
    const int n = m_sId;
    if (m_cakeAnim) removeCakeAnim();
    if (m_ignoreDrama) MessageCenter::getInstance()->SendMessage("BirdActionManager", "IgnoreDrama", "");
    else sendCheckPoint(n);
    // The checkpoint may have run story actions that ended or replaced this drama.
    if (!m_sData) return;
    const GardenJson* step = getStep(n);
    if (step) {
        auto cards = step->find("card");
        if (cards != step->end() && cards->is_array())
            for (const auto& card : *cards) m_cardData.push_back(card);
    }
    if (!step) {
        doExit();
        return;
    }
    // The overlay is made by the first step that has a record, and later steps reuse it.
    if (!m_storyLayer) {
        auto scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) {
            engine::logError("DramaMgr: no running scene for drama ", m_dramaId);
            return;
        }
        m_storyLayer = DramaLayer::create();
        scene->addChild(m_storyLayer, DRAMA_LAYER_Z);
    }
    m_storyLayer->showStory(*step);
}

void DramaMgr::doExit() {
    MessageCenter::getInstance()->SendMessage(GARDEN_SCENE, "ExitDrama");
    if (!m_storyLayer || m_leaving) return;
    // Set before the release below, which may run story actions: a StartDrama among them then only
    // waits in the slot, and a nested doExit stops at the check above.
    m_leaving = true;
    releaseCheckPointsAbove(getStepCount(), false);
    if (!m_storyLayer) return;  // the release closed it
    // The overlay may keep this callback, so it holds the overlay weakly; a strong pointer would
    // make the overlay own itself. The comparison inside also ignores an exit whose overlay was
    // closed or replaced meanwhile.
    std::weak_ptr<DramaLayer> layer = m_storyLayer;
    m_storyLayer->exitTalkStory([this, alive = m_alive.handle(), layer] {
        // Only the exit of the overlay still in charge finishes the drama.
        if (alive.expired()) return;
        if (m_storyLayer && layer.lock() == m_storyLayer) finishExit();
    });
}

void DramaMgr::finishExit() {
    // The local pointer keeps the overlay alive after its removal, because finishPendingHide is
    // still called on it at the end.
    auto layer = std::move(m_storyLayer);
    m_storyLayer = nullptr;
    layer->removeFromParent();
    // The drama is over before anything runs: the callback may start the next one.
    m_leaving = false;
    m_sData.reset();
    auto callback = std::move(m_callback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    m_callback = nullptr;
    auto cards = std::move(m_cardData);
    m_cardData.clear();
    std::optional<std::string> next;
    // Taken out before the callback runs. If the callback starts a drama itself, the playStory at
    // the end finds that drama's overlay and queues this id behind it.
    if (!m_nextDramaIds.empty()) next = m_nextDramaIds.front();
    m_nextDramaIds.clear();

    if (callback) callback();
    if (!cards.empty()) {
        engine::Value list = engine::Value::array();
        for (const auto& card : cards) list.push(engine::Value::fromJson(card));
        engine::Value data = engine::Value::table();
        data.set("card", list);
        MessageCenter::getInstance()->SendMessage(GARDEN_SCENE, "ShowQuestCard", data);
    }
    layer->finishPendingHide();
    if (next) playStory(*next);
}

// Dropping m_storyLayer also disarms an exit callback that is still to come. Collected cards are
// not sent; the next start clears them.
void DramaMgr::closeStory() {
    if (m_storyLayer) m_storyLayer->removeFromParent();
    m_storyLayer = nullptr;
    m_sData.reset();
    m_callback = nullptr;
    m_nextDramaIds.clear();
    m_leaving = false;
}

}  // namespace app
