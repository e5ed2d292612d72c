/*
 * Decides whether a tutorial may start, then either puts its overlay on the scene at once or holds
 * the request while popups stand over the HUD. A held request is polled by a scheduled check,
 * which later goes through the same createGuide as an immediate start. The running flag, the guide
 * id, the weak overlay pointer and the waiting record describe the run: both paths set flag and
 * id, and closing or leaving clears the flag but keeps the id. Done marks live in UserData, apart
 * from this state.
 */
#include "app/guide/GardenGuideManager.h"

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/guide/GardenGuideLayer.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"

namespace app {

GardenGuideManager& GardenGuideManager::getInstance() { return Game::current().gardenGuides(); }

GardenGuideManager& Manager() { return GardenGuideManager::getInstance(); }

GardenGuideManager::GardenGuideManager() = default;
GardenGuideManager::~GardenGuideManager() {
    if (m_waiting) stopWaiting();
}

const GardenGuideConfig& GardenGuideManager::config() {
    if (!m_config) m_config = std::make_unique<GardenGuideConfig>(engine::Director::getInstance()->getVisibleSize());
    return *m_config;
}

std::optional<bool> GardenGuideManager::checkGuideShow(const std::string& id, const engine::Value& overrides) {
    return checkGuideShow(GardenGuideParams{id}, overrides);
}

std::optional<bool> GardenGuideManager::checkHudGuideShow(const std::string& id, const engine::Value& overrides) {
    GardenGuideParams params{id};
    params.overHud = true;
    return checkGuideShow(params, overrides);
}

std::optional<bool> GardenGuideManager::checkGuideShow(const GardenGuideParams& params,
                                                       const engine::Value& overrides) {
    // These gates come before the done check, so an empty result means the request was not judged,
    // while false means the tutorial is done or a prerequisite is still open.
    if (Game::current().runState().IsOpenHouseDebug) return std::nullopt;
    if (m_isSkip) return std::nullopt;
    if (getGuideStatus()) return std::nullopt;
    if (params.id.empty() || !config().getConfigById(params.id)) return std::nullopt;
    // Repeat overrides both halves of checkGuide: a finished tutorial, or one with an open
    // prerequisite, still starts.
    if (checkGuide(params.id) || m_isRepeat) {
        if (params.overHud && AdministrateFrame::getInstance()->getLayer().second > 0) {
            // Its hole would lie over a hidden button under a box the overlay keeps from every tap.
            waitForPopups(params, overrides);
            return true;
        }
        if (!createGuide(params, overrides)) return std::nullopt;
        return true;
    }
    return false;
}

std::shared_ptr<GardenGuideLayer> GardenGuideManager::createGuide(GardenGuideParams params,
                                                                  const engine::Value& overrides) {
    engine::Node::Ptr parent = params.parent;
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    auto entry = config().getConfigById(params.id);
    if (!parent || !entry) {
        engine::logError("GardenGuideManager: tutorial \"", params.id, "\" has ", parent ? "no entry" : "no parent",
                         "; nothing is shown");
        return nullptr;
    }
    auto layer = GardenGuideLayer::create(params.id, std::move(*entry), this, overrides);
    if (!layer) return nullptr;
    parent->addChild(layer, params.zorder.value_or(DEFAULT_ZORDER));
    // Run state is written only once the overlay exists, so a failed creation leaves the earlier
    // flag and id in place.
    m_guideLayer = layer;
    m_guideId = params.id;
    m_isRunning = true;
    return layer;
}

void GardenGuideManager::waitForPopups(GardenGuideParams params, const engine::Value& overrides) {
    engine::Node::Ptr parent = params.parent;
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    engine::logInfo("GardenGuideManager: tutorial \"", params.id, "\" waits for the popups over the HUD to close");
    // Id and flag are set before any overlay exists: the flag makes getGuideStatus block other
    // requests, and the id lets setGuideStepCallBackById accept the actions the caller attaches
    // right after getting true.
    m_guideId = params.id;
    m_isRunning = true;
    m_waiting = Waiting{std::move(params), overrides, parent, {}};
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { checkWaiting(); }, this, 0.f,
                                                              engine::Scheduler::REPEAT_FOREVER, 0.f, false, WAIT_KEY,
                                                              aliveHandle());
}

void GardenGuideManager::stopWaiting() {
    m_waiting.reset();
    if (auto* director = engine::Director::instanceIfAlive()) director->getScheduler()->unschedule(WAIT_KEY, this);
}

void GardenGuideManager::checkWaiting() {
    if (!m_waiting) return stopWaiting();
    auto parent = m_waiting->parent.lock();
    if (!parent || !parent->isRunning()) {
        // Like an overlay whose scene left: it comes again on its next occasion.
        engine::logInfo("GardenGuideManager: tutorial \"", m_waiting->params.id,
                        "\" left with its screen before it started");
        m_isRunning = false;
        return stopWaiting();
    }
    if (AdministrateFrame::getInstance()->getLayer().second > 0) return;
    // The record is moved out first because stopWaiting destroys it, and with it the params,
    // overrides and step actions still needed below.
    Waiting waiting = std::move(*m_waiting);
    stopWaiting();
    // createGuide raises the flag again on success; on failure it stays down, so the next request
    // is not blocked.
    m_isRunning = false;
    waiting.params.parent = parent;
    auto layer = createGuide(waiting.params, waiting.overrides);
    if (!layer) return;
    // Actions collected during the wait reach the overlay here. The map holds one per step, so if
    // step 2 was set twice, only the later action is passed on.
    for (auto& [step, action] : waiting.actions) layer->setStepCallBack(step, std::move(action));
}

std::shared_ptr<GardenGuideLayer> GardenGuideManager::getCurrentGuideLayer() const { return m_guideLayer.lock(); }

std::optional<std::string> GardenGuideManager::getCurrentGuideId() const { return m_guideId; }

std::optional<std::string> GardenGuideManager::getGuideStatus() const {
    if (!m_isRunning) return std::nullopt;
    // A running flag with no id, possible through setGuideStatus, gives an empty text rather than
    // nothing, so checkGuideShow still sees a run.
    return m_guideId.value_or("");
}

bool GardenGuideManager::checkGuide(const std::string& id) const {
    return !checkGuideComplete(id) && checkPreGuideComplete(id);
}

bool GardenGuideManager::checkPreGuideComplete(const std::string& id) const {
    // The table is built before any caller can ask: checkGuideShow builds it.
    if (!m_config) return true;
    for (const auto& pre : m_config->getPreGuideIds(id))
        if (!checkGuideComplete(pre)) return false;
    return true;
}

bool GardenGuideManager::checkGuideComplete(const std::string& id) const {
    return UserData::getInstance().getGuideSign(engine::Value(id));
}

void GardenGuideManager::completeGuide(const std::string& id) { UserData::getInstance().setGuideSign(engine::Value(id), true); }

void GardenGuideManager::setGuideStepCallBackById(const std::string& id, int step, std::function<void()> action) {
    // The id outlives its run, so a match alone does not prove that an overlay lives; hence the
    // lock below.
    if (m_isSkip || !m_guideId || *m_guideId != id) return;
    if (m_waiting) {
        m_waiting->actions[step] = std::move(action);
        return;
    }
    if (auto layer = m_guideLayer.lock()) layer->setStepCallBack(step, std::move(action));
}

void GardenGuideManager::closeCurrentGuide() {
    if (!m_guideId) return;
    completeGuide(*m_guideId);
    // The flag drops before closeSelf, so if closing reports back through overlayLeft, that call
    // returns at once and the run is not logged as abandoned.
    m_isRunning = false;
    if (m_waiting) return stopWaiting();
    if (auto layer = m_guideLayer.lock()) layer->closeSelf();
}

void GardenGuideManager::overlayLeft(const GardenGuideLayer& layer) {
    // While an overlay is being destroyed the weak pointer has already expired, so its report is
    // accepted; a report from an older overlay is dropped while a newer one lives.
    if (m_guideLayer.lock().get() != &layer && !m_guideLayer.expired()) return;
    if (!m_isRunning || layer.hasFinished()) return;
    engine::logInfo("GardenGuideManager: tutorial \"", layer.tag(), "\" left the screen at step ", layer.currentStep(),
                    " of ", layer.guideSteps(), "; it shows again on its next occasion");
    m_isRunning = false;
}

}  // namespace app
