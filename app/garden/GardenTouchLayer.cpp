/*
 * Follows a press as a small state machine shared by the touch callbacks and a scheduled job.
 * onTouchBegan arms it through m_isLongTouch; longClickUpdate then adds up the held time and moves
 * through the bands of hit test, filling, squash and long click. Drift, release, cancel or the
 * finished second disarms it, and a release counts as a tap while it is still armed and unmoved.
 * Results leave as messages through the MessageCenter, and the bar lives no longer than the press.
 */
#include "app/garden/GardenTouchLayer.h"

#include <algorithm>
#include <cmath>

#include "app/AdministrateFrame.h"
#include "app/ModuleRegistry.h"
#include "app/config/config.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/base/BuildBase.h"
#include "app/garden/base/ElementManager.h"
#include "app/language/Language.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/Log.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Scene.h"
#include "engine/Scheduler.h"
#include "engine/ui/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "engine/input/Touch.h"

namespace app {

namespace {

// The job is found again by this key together with the layer as target, so scheduling and
// unscheduling must use the same pair.
constexpr const char* LONG_PRESS_JOB_KEY = "GardenTouchLayer.longClickUpdate";

engine::Value pointValue(const engine::Vec2& p) {
    engine::Value v = engine::Value::table();
    v.set("x", p.x);
    v.set("y", p.y);
    return v;
}

// The point sits one level down: (120, 80) becomes {pos = {x = 120, y = 80}}.
engine::Value posMessage(const engine::Vec2& p) {
    engine::Value data = engine::Value::table();
    data.set("pos", pointValue(p));
    return data;
}

}  // namespace

std::shared_ptr<GardenTouchLayer> GardenTouchLayer::create(const std::shared_ptr<engine::ScrollView>& scrollView,
                                                           std::shared_ptr<const StoryState> story) {
    // The job needs shared_from_this, which works once a shared_ptr owns the layer. Both set-up
    // steps therefore run here and not in the constructor.
    auto layer = std::make_shared<GardenTouchLayer>(scrollView, std::move(story));
    layer->addListener();
    layer->startLongLogic();
    return layer;
}

GardenTouchLayer::GardenTouchLayer(const std::shared_ptr<engine::ScrollView>& scrollView,
                                   std::shared_ptr<const StoryState> story)
    : m_scrollView(scrollView), m_story(std::move(story)) {
    setName(NODE_NAME);
}

void GardenTouchLayer::addListener() {
    auto listener = engine::EventListenerTouchOneByOne::create();
    // The node removes its listeners when it goes, so they may call it directly.
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    events->addEventListenerWithSceneGraphPriority(listener, this);
    auto wheel = engine::EventListenerMouse::create();
    wheel->onMouseScroll = [this](engine::EventMouse* e) { onMouseScroll(e); };
    events->addEventListenerWithSceneGraphPriority(wheel, this);
}

void GardenTouchLayer::onMouseScroll(engine::EventMouse* event) {
    // A desktop has no pinch: the wheel zooms instead, where a touch would reach the map.
    if (popupBlocksMap() || storyRuns()) return;
    auto view = m_scrollView.lock();
    if (!view || !view->isTouchEnabled() || !view->isPointInView(event->getLocation())) return;
    view->zoomByWheel(event->getLocation(), event->getScrollY());
    event->stopPropagation();
}

void GardenTouchLayer::startLongLogic() {
    // Held weakly, so the scheduled job does not keep the layer alive.
    std::weak_ptr<GardenTouchLayer> self = std::static_pointer_cast<GardenTouchLayer>(shared_from_this());
    engine::Director::getInstance()->getScheduler()->schedule(
        [self](float dt) {
            if (auto layer = self.lock()) layer->longClickUpdate(dt);
        },
        this, LONG_PRESS_INTERVAL_SEC, engine::Scheduler::REPEAT_FOREVER, 0.f, false, LONG_PRESS_JOB_KEY, self);
    m_longClickUpdate = true;
}

void GardenTouchLayer::onExit() {
    if (m_longClickUpdate) {
        // The layer may leave the tree while the engine shuts down, so the director is asked for
        // without creating it anew.
        if (auto* director = engine::Director::instanceIfAlive())
            director->getScheduler()->unschedule(LONG_PRESS_JOB_KEY, this);
        m_longClickUpdate = false;
    }
    engine::Layer::onExit();
}

bool GardenTouchLayer::popupBlocksMap() {
    auto* frame = AdministrateFrame::getInstance();
    // Tests for an empty list before front() is read, which must not be called on one.
    if (frame->getLayer().second <= 0 || frame->getTab().empty()) return false;
    return moduleShortName(frame->getTab().front()) != LETTER_POPUP;
}

bool GardenTouchLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    m_isMoved = false;
    if (popupBlocksMap()) return false;
    auto running = engine::Director::getInstance()->getRunningScene();
    const bool designStrip = running && running->getChildByName(DESIGN_STRIP);
    // With the design strip open or a story running the press is not armed, so it yields neither
    // tap nor long press. The touch is still claimed below, so its release reaches onTouchEnded
    // and can reset the zoom.
    if (!designStrip && !storyRuns()) m_isLongTouch = true;
    m_beginPos = touch->getLocation();
    m_startDur = 0.f;
    m_squashed = false;
    engine::logDebug("GardenTouchLayer onTouchBegin");
    return true;
}

void GardenTouchLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    auto view = m_scrollView.lock();
    if (!view || view->isTouchMoved() || !view->isDragging()) m_isMoved = true;
    const engine::Vec2 drift = touch->getLocation() - m_beginPos;
    // Each axis is checked by itself: a drift of (9, 9) keeps the press, (10, 0) ends it. Once
    // disarmed here, the press does not count as a tap either, even if the finger returns.
    if (m_isLongTouch && (std::abs(drift.x) >= DRIFT_LIMIT || std::abs(drift.y) >= DRIFT_LIMIT)) {
        m_isLongTouch = false;
        m_startDur = 0.f;
        removeBar();
    }
}

void GardenTouchLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Must come before the flags are reset. A press on a quest building released at 0.6 s is still
    // a tap; one that ended in "ShowTips" or a long click is not. The tap reports the release
    // point, the long click the starting point.
    if (!m_isMoved && m_isLongTouch) singleClick(touch->getLocation());
    m_isLongTouch = false;
    m_isMoved = false;
    removeBar();
    const float rest = gameState().INIT_SCALE;
    auto view = m_scrollView.lock();
    // A zoom above the resting scale is kept; one at or below it is set back.
    if (view && !storyRuns() && view->getZoomScale() <= rest) view->setZoomScale(rest, true);
}

void GardenTouchLayer::onTouchCancelled(engine::Touch*, engine::Event*) {
    m_isLongTouch = false;
    m_isMoved = false;
    m_startDur = 0.f;
    removeBar();
}

void GardenTouchLayer::singleClick(const engine::Vec2& point) {
    engine::logDebug("single-click");
    MessageCenter::getInstance()->SendMessage("GardenScene", "SingleClick", posMessage(point));
}

void GardenTouchLayer::longClick(const engine::Vec2& point) {
    engine::logDebug("long-click");
    MessageCenter::getInstance()->SendMessage("GardenScene", "LongClick", posMessage(point));
}

// The bands exclude their limits, so a call at exactly 0.5 s does nothing and the next one goes
// on. With steps of 0.0173 s the hit test comes at the 18th call, at about 0.311 s.
void GardenTouchLayer::longClickUpdate(float dt) {
    if (!m_isLongTouch || m_isMoved) {
        m_startDur = 0.f;
        return;
    }
    m_startDur += dt;
    const float t = m_startDur;
    if (t > HIT_TEST_FROM && t < FILL_FROM && !hasBar()) {
        auto* elements = ElementManager::getInstance();
        const auto id = elements->checkIsTouchElement(m_beginPos);
        auto building = id ? std::dynamic_pointer_cast<BuildBase>(elements->getElement(*id)) : nullptr;
        if (building && building->getQuestInfo()) {
            createBar(*id);
        } else {
            // Disarming here keeps the tip from being sent again at the next call and the press
            // from reaching the long click.
            m_isLongTouch = false;
            removeBar();
            if (id && elements->getElement(*id)) {
                engine::Value data = engine::Value::table();
                data.set("text", Language::getLocalString("GardenTouch_NoAction"));
                MessageCenter::getInstance()->SendMessage("GardenScene", "ShowTips", data);
            }
        }
    } else if (t > FILL_FROM && t < SQUASH_FROM && hasBar()) {
        // Maps 0.5 to 0.9 s onto 0 to 100 percent: at 0.7 s the bar is half full.
        m_progressBar->setPercentage(std::max(0.f, (t - FILL_FROM) / (SQUASH_FROM - FILL_FROM) * 100.f));
    } else if (t > SQUASH_FROM && t < LONG_PRESS_SEC && hasBar()) {
        // The job comes by several times within this band; without the flag each call would start
        // another sequence on the same node.
        if (!m_squashed) {
            m_squashed = true;
            m_progressNode->runAction(engine::Sequence::create(
                {engine::ScaleTo::create(5.f / 60, 0.8f, 1.2f), engine::ScaleTo::create(7.f / 60, 1.2f, 0.8f),
                 engine::ScaleTo::create(8.f / 60, 0.9f, 1.1f), engine::ScaleTo::create(8.f / 60, 1.1f, 0.9f),
                 engine::ScaleTo::create(0.15f, 1.f, 1.f)}));
        }
    } else if (t > LONG_PRESS_SEC) {
        // Cleared before the message goes out, so neither the next call nor the release sends a
        // second click for this press.
        m_isLongTouch = false;
        removeBar();
        longClick(m_beginPos);
    }
}

void GardenTouchLayer::createBar(const std::string& elementId) {
    if (!ElementManager::getInstance()->getElement(elementId)) return;
    removeBar();
    m_progressNode = engine::Node::create();
    m_progressNode->setName(BAR_NAME);
    m_progressNode->setPosition(convertToNodeSpace(m_beginPos) + engine::Vec2(0, BAR_RAISE));
    auto background = engine::Sprite::create("#house_bar_bg.png");
    background->setAnchorPoint({0.5f, 0.f});
    m_progressNode->addChild(background);
    m_progressBar = engine::ProgressTimer::create(engine::Sprite::create("#house_bar_fill.png"));
    m_progressBar->setType(engine::ProgressTimer::Type::Bar);
    // Midpoint at the bottom and change in y alone make the fill grow upwards at full width.
    // Background and fill share the bottom anchor, so they stay aligned.
    m_progressBar->setMidpoint({0.5f, 0.f});
    m_progressBar->setBarChangeRate({0.f, 1.f});
    m_progressBar->setAnchorPoint({0.5f, 0.f});
    m_progressBar->setPercentage(0.f);
    m_progressNode->addChild(m_progressBar);
    addChild(m_progressNode);
    m_createbarid = 1;
}

void GardenTouchLayer::removeBar() {
    if (m_progressNode) m_progressNode->removeFromParent();
    m_progressNode.reset();
    m_progressBar.reset();
    m_createbarid = 0;
}

}  // namespace app
