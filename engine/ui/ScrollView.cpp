/*
 * Moves and scales one inner container under a fixed view, driven by touches, wheel notches and
 * direct calls. Offset changes pass through applyOffset, which tells the listeners, while callers
 * decide beforehand whether to clamp, since a bouncing drag may overshoot. Scale changes pass
 * through setZoomScaleAboutPoint, which then corrects the offset. A drag leaves its speed in
 * m_velocity, and the release either hands it to a fling or starts a spring back. Flings and timed
 * animations share one per-frame tick, and stopScrolling ends both. initScrollView must run before
 * the rest is used, because most methods use m_container unchecked.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/Renderer.h"
#include "engine/input/Touch.h"

namespace engine {
namespace {

// One key for both the animation and the fling, so at most one tick is scheduled per view.
constexpr const char* TICK_KEY = "ScrollView.tick";
// Moves come about once a frame, so the last move's delta is the speed of one frame.
constexpr float FRAMES_PER_SECOND = 60.f;
// Below this speed (points per second) a fling has stopped.
constexpr float MIN_FLING_SPEED = 60.f;
// A drag past an edge moves the content at this fraction of the finger's speed.
constexpr float OVERSHOOT_RESISTANCE = 0.5f;
// A release later than this after the last move is no fling.
constexpr double FLING_WINDOW_SEC = 0.1;

// The order matters: max first, then min, lets hi win when the range is inverted. View 100,
// content 60 gives lo 40, hi 0; a value of 20 becomes 40, then 0. std::clamp is undefined for lo >
// hi.
float clampAxis(float value, float lo, float hi) {
    // A content smaller than the view has lo > hi; it rests at hi.
    return std::min(std::max(value, lo), hi);
}

}  // namespace

// Setup is a separate step after construction because initScrollView calls shared_from_this(),
// which needs a shared_ptr that already owns the object.
std::shared_ptr<ScrollView> ScrollView::create(const Size& viewSize, const Node::Ptr& container) {
    auto view = std::make_shared<ScrollView>();
    view->initScrollView(viewSize, container);
    return view;
}

ScrollView::ScrollView() { useOwnVisit(); }

ScrollView::~ScrollView() {
    // The touch node may outlive this view in someone's hands; its listener must not.
    if (Director* director = Director::instanceIfAlive()) {
        if (m_listener) director->getEventDispatcher()->removeEventListener(m_listener);
    }
}

void ScrollView::initScrollView(const Size& viewSize, const Node::Ptr& container) {
    Node::setContentSize(viewSize);
    m_container = container ? container : Node::create();
    // With the anchor at the bottom left, the container's position is the content's bottom left
    // corner and scaling grows from it. The formulas in offsetLimits rely on this.
    m_container->setAnchorPoint({0.f, 0.f});
    m_container->setIgnoreAnchorPointForPosition(false);
    m_container->setPosition(0.f, 0.f);
    // The qualified call is needed: this class's own addChild would put the container inside
    // itself. The touch node below is added the same way, so it sits beside the content and not in
    // it.
    Node::addChild(m_container, 0);
    m_touchNode = Node::create();
    Node::addChild(m_touchNode, INT_MAX);

    // The view owns its listeners, so a shared_ptr captured in their callbacks would be a cycle
    // that keeps the view alive. Once the view is gone, lock() yields null and a touch is not
    // claimed.
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    m_listener = EventListenerTouchOneByOne::create();
    m_listener->onTouchBegan = [weak](Touch* touch, Event* event) {
        auto self = weak.lock();
        return self && self->onTouchBegan(touch, event);
    };
    m_listener->onTouchMoved = [weak](Touch* touch, Event* event) {
        if (auto self = weak.lock()) self->onTouchMoved(touch, event);
    };
    m_listener->onTouchEnded = [weak](Touch* touch, Event* event) {
        if (auto self = weak.lock()) self->onTouchEnded(touch, event);
    };
    m_listener->onTouchCancelled = [weak](Touch* touch, Event* event) {
        if (auto self = weak.lock()) self->onTouchCancelled(touch, event);
    };

    // Heard after the content: claims (and swallows) what the content left, so that
    // nothing below the view reacts to a touch on it.
    m_swallowGuard = EventListenerTouchOneByOne::create();
    m_swallowGuard->setSwallowTouches(true);
    // The flags are read when a touch begins, so setSwallowTouches and setTouchEnabled need not
    // touch this listener; a change applies from the next touch on.
    m_swallowGuard->onTouchBegan = [weak](Touch* touch, Event*) {
        auto self = weak.lock();
        return self && self->m_touchEnabled && self->m_swallowTouches && self->isPointInView(touch->getLocation());
    };

    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    events->addEventListenerWithSceneGraphPriority(m_listener, m_touchNode.get());
    events->addEventListenerWithSceneGraphPriority(m_swallowGuard, this);
}

// ---- view and content

void ScrollView::setViewSize(const Size& size) {
    Node::setContentSize(size);
    // A new view size shifts the limits, so the old offset may now lie outside them. The container
    // is still null if a size is set before initScrollView.
    if (m_container) applyOffset(clampOffset(getContentOffset()));
}

void ScrollView::setContentSize(const Size& size) { setViewSize(size); }

void ScrollView::setInnerContainerSize(const Size& size) {
    m_container->setContentSize(size);
    applyOffset(clampOffset(getContentOffset()));
}

const Size& ScrollView::getInnerContainerSize() const { return m_container->getContentSize(); }

void ScrollView::addChild(const Ptr& child, int localZOrder) {
    if (!m_container) {
        Node::addChild(child, localZOrder);
        return;
    }
    m_container->addChild(child, localZOrder);
}

void ScrollView::removeAllChildren(bool cleanup) { m_container->removeAllChildren(cleanup); }

// ---- offset

Vec2 ScrollView::getContentOffset() const { return m_container->getPosition(); }

// Per axis, view 100 and content 300 at scale 1 give lo = 100 - 300 = -200 and hi = 0; at scale 2,
// lo is -500. A content smaller than the view gives lo > hi, which clampAxis resolves.
void ScrollView::offsetLimits(Vec2& lo, Vec2& hi) const {
    const Size& view = getViewSize();
    const Size& inner = m_container->getContentSize();
    const float sx = m_container->getScaleX(), sy = m_container->getScaleY();
    lo = {view.width - inner.width * sx, view.height - inner.height * sy};
    hi = {0.f, 0.f};
    if (!m_keepInView) return;
    const Rect& r = *m_keepInView;
    // The rectangle's far edge no nearer the view's near edge than the fraction, and the same
    // for its near edge and the view's far edge.
    const float f = KEEP_IN_VIEW_FRACTION;
    // Example with view 100, content 300, scale 1 and a rectangle from 100 to 150: keptLo = 25 -
    // 150 = -125 and keptHi = 75 - 100 = -25. At -125 the rectangle shows from -25 to 25, at -25
    // from 75 to 125, so a quarter of the view is filled at both ends.
    const Vec2 keptLo{f * view.width - r.getMaxX() * sx, f * view.height - r.getMaxY() * sy};
    const Vec2 keptHi{(1 - f) * view.width - r.getMinX() * sx, (1 - f) * view.height - r.getMinY() * sy};
    auto narrow = [](float& l, float& h, float kl, float kh) {
        // Also keeps std::clamp below within its precondition that the lower bound is not above
        // the upper one.
        if (l > h) return;  // a content smaller than the view rests where it rests
        // The kept range, within the content's: its edges win where the two disagree.
        const float nl = std::clamp(kl, l, h), nh = std::clamp(kh, l, h);
        l = nl, h = nh;
    };
    narrow(lo.x, hi.x, keptLo.x, keptHi.x);
    narrow(lo.y, hi.y, keptLo.y, keptHi.y);
}

Vec2 ScrollView::maxContainerOffset() const {
    Vec2 lo, hi;
    offsetLimits(lo, hi);
    return hi;
}

Vec2 ScrollView::minContainerOffset() const {
    Vec2 lo, hi;
    offsetLimits(lo, hi);
    return lo;
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 lo, hi;
    offsetLimits(lo, hi);
    return {clampAxis(offset.x, lo.x, hi.x), clampAxis(offset.y, lo.y, hi.y)};
}

void ScrollView::setKeepInView(const std::optional<Rect>& rect) {
    m_keepInView = rect;
    applyOffset(clampOffset(getContentOffset()));
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, BOUNCE_DURATION);
        return;
    }
    stopScrolling();
    applyOffset(clampOffset(offset));
}

// The target is clamped once, here, and the start is wherever the content stands after stopping. A
// duration of 0 or less lands on the target before this returns.
void ScrollView::setContentOffsetInDuration(const Vec2& offset, float durationSec) {
    stopScrolling();
    Animation animation;
    animation.fromOffset = getContentOffset();
    animation.toOffset = clampOffset(offset);
    animation.duration = durationSec;
    startAnimation(animation);
}

// Does nothing for an unchanged offset, so callers may apply a clamped offset freely without
// causing empty scroll notifications.
void ScrollView::applyOffset(const Vec2& offset) {
    if (m_container->getPosition() == offset) return;
    m_container->setPosition(offset);
    notifyScroll();
}

// ---- zoom

float ScrollView::getZoomScale() const { return m_container->getScaleX(); }

void ScrollView::setZoomScale(float scale, bool animated) {
    if (animated) {
        setZoomScaleInDuration(scale, BOUNCE_DURATION);
        return;
    }
    Vec2 pivot = m_pinching ? m_pinchCentre : Vec2(getViewSize().width / 2, getViewSize().height / 2);
    setZoomScaleAboutPoint(scale, pivot);
}

void ScrollView::setZoomScaleInDuration(float scale, float durationSec) {
    stopScrolling();
    Animation animation;
    animation.zoom = true;
    animation.fromScale = getZoomScale();
    // The inner max keeps the bounds ordered if the minimum is set above the maximum; the minimum
    // then wins. With min 2 and max 1 the scale becomes 2.
    animation.toScale = std::clamp(scale, m_minScale, std::max(m_minScale, m_maxScale));
    animation.pivot = {getViewSize().width / 2, getViewSize().height / 2};
    animation.duration = durationSec;
    startAnimation(animation);
}

void ScrollView::setZoomScaleAboutPoint(float scale, const Vec2& pivot) {
    scale = std::clamp(scale, m_minScale, std::max(m_minScale, m_maxScale));
    if (scale == getZoomScale()) return;
    // Must be taken before the scale changes. Example on one axis: offset 0, scale 1, pivot 50
    // gives content point 50. At scale 2 that point lands at 100, so the offset becomes 0 + (50 -
    // 100) = -50 and the point shows at 50 again. Near an edge the clamp wins over holding the
    // pivot.
    Vec2 contentPoint = m_container->getParentToNodeTransform().apply(pivot);
    m_container->setScale(scale);
    Vec2 moved = m_container->getNodeToParentTransform().apply(contentPoint);
    notifyZoom();
    Vec2 offset = clampOffset(getContentOffset() + (pivot - moved));
    // applyOffset would stay silent for an equal offset, so the scroll notification is sent
    // directly.
    if (offset == getContentOffset())
        notifyScroll();  // the content moved under the view all the same
    else
        applyOffset(offset);
}

void ScrollView::zoomByWheel(const Vec2& worldPoint, float notches) {
    if (notches == 0.f) return;
    stopScrolling();
    // The factor is a power, so notches compound and undo each other: two notches give 1.21, and
    // one in followed by one out returns to the same scale, unless a limit cut it off.
    setZoomScaleAboutPoint(getZoomScale() * std::pow(WHEEL_ZOOM_FACTOR, notches), convertToNodeSpace(worldPoint));
}

// ---- animation and fling, on the director's clock

void ScrollView::stopScrolling() {
    m_decelerating = false;
    m_animation.active = false;
    m_velocity = {};
    unschedule(TICK_KEY);
}

void ScrollView::startAnimation(const Animation& animation) {
    m_animation = animation;
    m_animation.active = true;
    // No tick is scheduled for an instant change; stepAnimation treats a duration of 0 or less as
    // finished and applies the end value at once.
    if (m_animation.duration <= 0.f) {
        stepAnimation(0.f);
        return;
    }
    ensureTicking();
}

void ScrollView::ensureTicking() {
    if (isScheduled(TICK_KEY)) return;
    schedule([this](float dt) {
        if (m_animation.active) stepAnimation(dt);
        if (m_decelerating) stepDeceleration(dt);
        // Tested after both steps, because a fling that ends past an edge starts its spring back
        // inside stepDeceleration and relies on this same tick to go on running.
        if (!m_animation.active && !m_decelerating) unschedule(TICK_KEY);
    }, 0.f, TICK_KEY);
}

void ScrollView::stepAnimation(float dt) {
    Animation& a = m_animation;
    a.elapsed += dt;
    // Progress is linear: after 0.05 s of 0.15 s, t is 1/3. The duration test comes first and also
    // prevents a division by zero.
    float t = a.duration <= 0.f || a.elapsed + TIME_EPSILON >= a.duration
                  ? 1.f
                  : static_cast<float>(a.elapsed / a.duration);
    if (t >= 1.f) a.active = false;  // before applying: a callback may start another
    if (a.zoom) {
        float scale = a.fromScale + (a.toScale - a.fromScale) * t;
        setZoomScaleAboutPoint(scale, a.pivot);
    } else {
        // The last step uses the target itself, so rounding in the interpolation cannot leave the
        // content slightly off it.
        Vec2 offset = t >= 1.f ? a.toOffset : a.fromOffset + (a.toOffset - a.fromOffset) * t;
        applyOffset(offset);
    }
}

void ScrollView::stepDeceleration(float dt) {
    Vec2 offset = getContentOffset() + m_velocity * dt;
    Vec2 clamped = clampOffset(offset);
    // Scaling the exponent by dt makes the slowdown independent of the frame rate: a frame of 1/60
    // s keeps 0.95 of the speed, one of 1/30 s keeps 0.95 squared, 0.9025.
    m_velocity = m_velocity * std::pow(DECELERATION_RATE, dt * FRAMES_PER_SECOND);
    if (!m_bounceable) {
        // Against an edge the fling stops on that axis.
        if (clamped.x != offset.x) m_velocity.x = 0.f;
        if (clamped.y != offset.y) m_velocity.y = 0.f;
        offset = clamped;
    }
    applyOffset(offset);
    // A bouncing fling may pass the edge by one step; it ends there and relocateContainer brings
    // the content back.
    bool outside = clampOffset(getContentOffset()) != getContentOffset();
    if (outside || m_velocity.length() < MIN_FLING_SPEED) {
        m_decelerating = false;
        m_velocity = {};
        relocateContainer(true);
    }
}

// Starts nothing when the content is already within the limits. It does not end a fling itself, so
// stepDeceleration clears m_decelerating before calling it.
void ScrollView::relocateContainer(bool animated) {
    Vec2 target = clampOffset(getContentOffset());
    if (target == getContentOffset()) return;
    if (!animated) {
        applyOffset(target);
        return;
    }
    Animation animation;
    animation.fromOffset = getContentOffset();
    animation.toOffset = target;
    animation.duration = BOUNCE_DURATION;
    startAnimation(animation);
}

// ---- touches

void ScrollView::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
    if (m_listener) m_listener->setEnabled(enabled);
    if (!enabled) forgetTouches();
}

void ScrollView::forgetTouches() {
    m_touches.clear();
    m_dragging = m_touchMoved = m_pinching = false;
    // A pinch may have turned swallowing on; left on, it would keep the next single touch from the
    // content.
    if (m_listener) m_listener->setSwallowTouches(false);
}

void ScrollView::onExit() {
    Node::onExit();
    forgetTouches();
}

bool ScrollView::isInContent(const Node* node) const {
    for (; node; node = node->getParent())
        if (node == m_container.get()) return true;
    return false;
}

void ScrollView::takeOverTouch(int id) {
    // The filter spares this view's own claims: m_touchNode is the container's sibling and the
    // swallow guard belongs to the view, so neither counts as content.
    Director::getInstance()->getEventDispatcher()->cancelTouchClaims(id, [this](const EventListener& listener) {
        return isInContent(listener.getAssociatedNode());
    });
}

// Applies to finger drags only; offsets set by call and pinches may still move the content on both
// axes. With None a drag yields no movement.
Vec2 ScrollView::maskByDirection(const Vec2& delta) const {
    switch (m_direction) {
        case Direction::Horizontal: return {delta.x, 0.f};
        case Direction::Vertical: return {0.f, delta.y};
        case Direction::Both: return delta;
        case Direction::None: break;
    }
    return {};
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!m_touchEnabled || !isVisible() || m_touches.size() >= 2) return false;
    if (!isPointInView(touch->getLocation())) return false;
    m_touches[touch->getId()] = touch->getLocation();
    if (m_touches.size() == 1) {
        stopScrolling();
        m_dragging = true;
        m_touchMoved = false;
        m_pinching = false;
    } else {
        // Two fingers: a pinch about their middle; neither is a tap for the content any more.
        Vec2 a = m_touches.begin()->second;
        Vec2 b = std::next(m_touches.begin())->second;
        m_pinching = true;
        m_dragging = false;
        // The pinch keeps its starting distance, scale and centre, and each move is measured
        // against them, so rounding does not build up from move to move.
        m_pinchStartLength = a.distance(b);
        m_pinchStartScale = getZoomScale();
        m_pinchCentre = convertToNodeSpace((a + b) / 2);
        for (const auto& [id, location] : m_touches) takeOverTouch(id);
        // The second finger must not reach the content at all; let go when the pinch ends.
        m_listener->setSwallowTouches(true);
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    auto it = m_touches.find(touch->getId());
    if (it == m_touches.end()) return;
    it->second = touch->getLocation();

    if (m_pinching) {
        // When one finger of a pinch lifts, m_pinching stays set, so the remaining finger neither
        // zooms nor drags. Two fingers that began on one point have length 0, which cannot be
        // divided by.
        if (m_touches.size() < 2 || m_pinchStartLength <= 0.f) return;
        Vec2 a = m_touches.begin()->second;
        Vec2 b = std::next(m_touches.begin())->second;
        // Fingers that began 100 apart at scale 1.5 and are now 200 apart ask for scale 3, which
        // is then limited to the allowed range.
        setZoomScaleAboutPoint(m_pinchStartScale * a.distance(b) / m_pinchStartLength, m_pinchCentre);
        return;
    }
    if (!m_dragging) return;

    if (!m_touchMoved) {
        // Once passed, the threshold is not tested again for this touch, even if the finger
        // returns to its start. The distance used up before is not made good, so the content does
        // not jump.
        if (touch->getLocation().distance(touch->getStartLocation()) <= DRAG_THRESHOLD) return;
        m_touchMoved = true;
        takeOverTouch(touch->getId());
    }
    // Both points are converted, not their difference, so the content follows the finger when the
    // view itself is scaled or moved by its parents.
    Vec2 delta = maskByDirection(convertToNodeSpace(touch->getLocation()) -
                                 convertToNodeSpace(touch->getPreviousLocation()));
    Vec2 current = getContentOffset();
    Vec2 next = current + delta;
    if (m_bounceable) {
        // Past an edge the content lags behind the finger.
        Vec2 inside = clampOffset(current);
        // Each axis is slowed on its own, and the whole step is halved if it starts or ends
        // outside. With the edge at 0, offset -2 and delta 10, the full step would reach 8, so the
        // content goes to 3.
        if (current.x != inside.x || clampOffset(next).x != next.x) next.x = current.x + delta.x * OVERSHOOT_RESISTANCE;
        if (current.y != inside.y || clampOffset(next).y != next.y) next.y = current.y + delta.y * OVERSHOOT_RESISTANCE;
    } else {
        next = clampOffset(next);
    }
    // Taken from the step actually made, including the resistance or clamp: 5 points in one move
    // count as 300 points per second.
    m_velocity = (next - current) * FRAMES_PER_SECOND;
    m_lastMoveTime = Director::getInstance()->getTotalTime();
    applyOffset(next);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) { endTouch(touch, false); }

void ScrollView::onTouchCancelled(Touch* touch, Event*) { endTouch(touch, true); }

void ScrollView::endTouch(Touch* touch, bool cancelled) {
    // A touch already dropped by forgetTouches, or one never claimed, ends here without effect.
    if (m_touches.erase(touch->getId()) == 0) return;
    // A finger that stood still before lifting throws nothing.
    bool recent = Director::getInstance()->getTotalTime() - m_lastMoveTime <= FLING_WINDOW_SEC;
    // Must be worked out before the flags below are reset. Since m_pinching holds until the last
    // finger is up, a pinch does not turn into a fling.
    bool fling = !cancelled && !m_pinching && m_touchMoved && recent && m_velocity.length() >= MIN_FLING_SPEED;
    if (!m_touches.empty()) return;  // the other finger of a pinch is still down
    m_listener->setSwallowTouches(false);
    m_dragging = false;
    m_touchMoved = false;
    m_pinching = false;
    // A release past an edge does not fling, however fast; it springs back.
    if (fling && clampOffset(getContentOffset()) == getContentOffset()) {
        m_decelerating = true;
        ensureTicking();
    } else {
        m_velocity = {};
        relocateContainer(true);
    }
}

// ---- notification, clipping

void ScrollView::notifyScroll() {
    onScrolled();
    if (m_scrollCallback) guardedCall("scroll view scrolled", [this] { m_scrollCallback(*this); });
}

void ScrollView::notifyZoom() {
    onZoomed();
    if (m_zoomCallback) guardedCall("scroll view zoomed", [this] { m_zoomCallback(*this); });
}

// Without clipping, children outside the view can take touches too. Drags still have to begin
// inside, as onTouchBegan tests isPointInView itself.
bool ScrollView::acceptsTouchAt(const Vec2& worldPoint) const { return !m_clipping || hitTest(worldPoint); }

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!m_clipping) {
        Node::visit(renderer, parentTransform);
        return;
    }
    AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    const Size& view = getViewSize();
    // The clip rectangle is the view's area carried through the parents' transform and its own.
    // The push must be matched by the pop after the children are drawn, or the clip would stay on
    // for nodes drawn later.
    renderer.pushClipRect(world.applyToRect(Rect(0, 0, view.width, view.height)));
    Node::visit(renderer, parentTransform);
    renderer.popClipRect();
}

}  // namespace engine
