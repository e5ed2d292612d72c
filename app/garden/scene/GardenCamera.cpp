/*
 * Moves the garden scroll view by working out content offsets from map points. A glide is computed
 * in full before it starts: moveCamera finds the target offset, startCameraMoveAndZoom turns it
 * into one entry per frame, and tweenStep plays the entries from a scheduled job. setCameraScale
 * takes another path, an action on the scroll view itself. The view is held weakly and locked at
 * each use, so calls made after it has gone move nothing. m_cameraUpdate is true exactly while the
 * glide job is scheduled.
 */
#include "app/garden/scene/GardenCamera.h"

#include <algorithm>
#include <cmath>

#include "app/config/config.h"
#include "app/garden/base/TiledMapLayer.h"
#include "app/garden/base/TiledMapManager.h"
#include "app/utils/EaseCurves.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/ui/ScrollView.h"
#include "engine/actions/Sequence.h"

namespace app {

namespace {

// The scroll view's zoom from one value to another (the scroll view zooms about its centre).
class ZoomTo : public engine::ActionInterval {
public:
    static std::shared_ptr<ZoomTo> create(float durationSec, float from, float to) {
        auto action = std::shared_ptr<ZoomTo>(new ZoomTo());
        action->initWithDuration(durationSec);
        action->m_from = from;
        action->m_to = to;
        return action;
    }
    // The copy has the same range and duration but starts unplayed.
    [[nodiscard]] std::shared_ptr<engine::Action> clone() const override { return create(m_duration, m_from, m_to); }
    void update(float t) override {
        // Linear in t; the easing comes from the action wrapped around this one. From 1 to 0.6, t
        // = 0.25 gives 0.9. A target that is not a scroll view is left alone.
        if (auto* view = dynamic_cast<engine::ScrollView*>(m_target)) view->setZoomScale(m_from + (m_to - m_from) * t);
    }

private:
    ZoomTo() = default;
    float m_from = 1.f;
    float m_to = 1.f;
};

// Keeps an absent field apart from a zero, so the caller's defaults apply only when nothing usable
// was given.
std::optional<float> optionalNumber(const engine::Value& value) {
    auto number = value.toNumber();
    return number ? std::optional<float>(static_cast<float>(*number)) : std::nullopt;
}

}  // namespace

GardenCamera::GardenCamera(const std::shared_ptr<engine::ScrollView>& scrollView) : m_scrollView(scrollView) {}

GardenCamera::~GardenCamera() { stop(); }

engine::Vec2 GardenCamera::viewCentre() const {
    auto view = m_scrollView.lock();
    if (!view) return {};
    return {view->getViewSize().width / 2, view->getViewSize().height / 2};
}

// A content point p shows at offset + p * zoom, solved here for the offset. With the centre at
// 400, a point at 1000 and zoom 0.5, the offset is 400 - 500 = -100. The result is not clamped to
// the content's edges.
engine::Vec2 GardenCamera::centringOffset(const engine::Vec2& contentPoint, float zoom) const {
    const engine::Vec2 centre = viewCentre();
    return {centre.x - contentPoint.x * zoom, centre.y - contentPoint.y * zoom};
}

void GardenCamera::setCamera(const MapPoint& target, std::optional<float> canvScale) {
    auto view = m_scrollView.lock();
    if (!view) return;
    view->setContentOffset(view->clampOffset(centringOffset(mapcoords::mapToContent(target), view->getZoomScale())));
    if (canvScale) view->setZoomScale(*canvScale);
}

void GardenCamera::moveCamera(const MapPoint& target, std::optional<float> timeSec, std::optional<float> canvScale) {
    auto view = m_scrollView.lock();
    if (!view) return;
    const float time = timeSec.value_or(DEFAULT_MOVE_SEC);
    // Ends actions on the container, which would otherwise write its position or scale during the
    // glide.
    view->getContainer()->stopAllActions();
    // Worked out at the present zoom, not the target zoom; the tween factors and m_targetContent
    // both rely on that.
    const engine::Vec2 offset = centringOffset(mapcoords::mapToContent(target), view->getZoomScale());
    const float zoom = canvScale ? std::min(*canvScale, TWEEN_MAX_ZOOM) : gameState().INIT_SCALE;
    // The default 2 seconds become 120 frames. A time under 1/60 second gives 0 frames, and then
    // no glide starts.
    startCameraMoveAndZoom(offset, zoom, std::floor(time * FRAMES_PER_SEC));
    auto* maps = TiledMapManager::getInstance();
    if (auto map = maps ? maps->getTiledMapLayer() : nullptr) map->reloadMapBg();
}

void GardenCamera::moveCamera(const engine::Value& data) {
    moveCamera(MapPoint{static_cast<float>(data.get("x").asNumber()), static_cast<float>(data.get("y").asNumber())},
               optionalNumber(data.get("time")), optionalNumber(data.get("canvScale")));
}

void GardenCamera::startCameraMoveAndZoom(const engine::Vec2& targetOffset, float targetZoom, float frames) {
    // The old job must go before the entries and index are replaced, and before m_cameraUpdate is
    // set again for the new one.
    stop();
    auto view = m_scrollView.lock();
    if (!view) return;
    const int n = static_cast<int>(std::floor(frames));
    m_currentIndex = 1;
    m_vpos = view->getContentOffset();
    const float z0 = view->getZoomScale();
    const engine::Vec2 delta = targetOffset - m_vpos;
    m_tweenFactor = getTweenFactor(n, z0, delta.x, delta.y, targetZoom - z0);
    // The offset was worked out at the starting zoom: this is the point it centres.
    const engine::Vec2 centre = viewCentre();
    // The inverse of centringOffset: centre 400, offset -100 and zoom 0.5 give (400 + 100) / 0.5 =
    // 1000. It is kept as a content point because an offset is right for one zoom only, and the
    // glide may end at another.
    m_targetContent = {(centre.x - targetOffset.x) / z0, (centre.y - targetOffset.y) / z0};
    if (m_tweenFactor.empty()) return;
    m_cameraUpdate = true;
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float) { tweenStep(); }, this, TWEEN_INTERVAL_SEC, engine::Scheduler::REPEAT_FOREVER, 0.f, false,
        TWEEN_JOB, m_alive.handle());
}

// The offset delta is measured at startZoom, so each share is scaled by zoom / startZoom to cover
// the same stretch of content. For 2 frames, zoom 0.5 to 1 and deltaX 100, E is 0, 0.5, 1: entry 1
// has zoom 0.75 and moves 0.5 * 100 * 1.5 = 75, entry 2 has zoom 1 and moves 100. No frames or a
// zero startZoom gives an empty list.
std::vector<GardenCamera::TweenEntry> GardenCamera::getTweenFactor(int frames, float startZoom, float deltaX,
                                                                   float deltaY, float deltaZoom) {
    std::vector<TweenEntry> entries;
    if (frames <= 0 || startZoom == 0.f) return entries;
    auto ease = [frames](int i) { return sineEaseInOut(static_cast<float>(i), 0.f, 1.f, static_cast<float>(frames)); };
    entries.reserve(static_cast<size_t>(frames));
    for (int i = 1; i <= frames; ++i) {
        const float step = ease(i) - ease(i - 1);
        TweenEntry entry;
        entry.zoom = startZoom + deltaZoom * ease(i);
        entry.deltaX = step * deltaX * entry.zoom / startZoom;
        entry.deltaY = step * deltaY * entry.zoom / startZoom;
        entries.push_back(entry);
    }
    return entries;
}

void GardenCamera::tweenStep() {
    auto view = m_scrollView.lock();
    const int n = static_cast<int>(m_tweenFactor.size());
    // m_currentIndex counts from 1, so entry n is the last valid one. A view that has gone ends
    // the job here.
    if (!view || m_currentIndex > n) {
        stop();
        return;
    }
    const TweenEntry& entry = m_tweenFactor[static_cast<size_t>(m_currentIndex - 1)];
    const engine::Node::Ptr& container = view->getContainer();
    // Scaling comes first, and its correction is added to the position together with the glide's
    // own step. Without the correction the content would drift away from the centre as the zoom
    // changes.
    const engine::Vec2 correction = setZoomScale(entry.zoom, true);
    m_vpos = container->getPosition() + correction;
    container->setPosition(view->clampOffset(m_vpos + engine::Vec2(entry.deltaX, entry.deltaY)));
    if (m_currentIndex == n) {
        // The last frame lands on the target exactly: the zoom through the scroll view (its
        // limits), the point at the centre as near as the edges allow.
        view->setZoomScale(entry.zoom);
        view->setContentOffset(view->clampOffset(centringOffset(m_targetContent, view->getZoomScale())));
        stop();
        return;
    }
    ++m_currentIndex;
}

engine::Vec2 GardenCamera::setZoomScale(float zoom, bool apply) {
    auto view = m_scrollView.lock();
    if (!view) return {};
    const engine::Node::Ptr& container = view->getContainer();
    if (container->getScaleX() == zoom) return {};
    const engine::Vec2 centre = view->convertToWorldSpace(viewCentre());
    // The content point under the view's centre is noted before scaling; how far it has shifted
    // afterwards is the move to return. The caller must apply that move, as the position is not
    // touched here.
    const engine::Vec2 held = container->convertToNodeSpace(centre);
    if (apply) container->setScale(std::clamp(zoom, TWEEN_MIN_ZOOM, TWEEN_MAX_ZOOM));
    return centre - container->convertToWorldSpace(held);
}

void GardenCamera::setCameraScale(std::optional<float> scale, float durSec, std::optional<float> delaySec,
                                  std::function<void()> done) {
    auto view = m_scrollView.lock();
    if (!view) {
        // The callback also runs when there is no view, so a story waiting on it goes on.
        if (done) done();
        return;
    }
    std::vector<engine::FiniteTimeActionPtr> steps;
    steps.push_back(engine::EaseSineIn::create(
        ZoomTo::create(std::max(0.f, durSec), view->getZoomScale(), scale.value_or(gameState().INIT_SCALE))));
    if (delaySec) steps.push_back(engine::DelayTime::create(std::max(0.f, *delaySec)));
    steps.push_back(engine::CallFunc::create([done = std::move(done)] {
        if (done) done();
    }));
    // The action runs on the scroll view, not on its container, so moveCamera's stopAllActions
    // does not end it.
    view->runAction(engine::Sequence::create(steps));
}

void GardenCamera::stop() {
    if (!m_cameraUpdate) return;
    m_cameraUpdate = false;
    // The destructor also comes through here, possibly after the director has gone, so the
    // director is asked for without creating one.
    if (auto* director = engine::Director::instanceIfAlive()) director->getScheduler()->unschedule(TWEEN_JOB, this);
}

float GardenCamera::sineEaseInOut(float t, float b, float c, float d) {
    return easeFrom(engine::EaseKind::SineInOut, t, b, c, d);
}

float GardenCamera::cubicEaseIn(float t, float b, float c, float d) {
    return easeFrom(engine::EaseKind::CubicIn, t, b, c, d);
}

float GardenCamera::sineIn(float t, float b, float c, float d) { return easeFrom(engine::EaseKind::SineIn, t, b, c, d); }

}  // namespace app
