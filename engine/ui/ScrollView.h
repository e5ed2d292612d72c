// A window onto a larger content: the view (this node's content size) shows
// part of an inner container that touches drag, fling and pinch.
//
// The content offset is the container's position in the view's space: content
// point P shows at P * zoom + offset. The offset is kept between
// minContainerOffset() and maxContainerOffset(); a content smaller than the view
// rests at its bottom left. A rectangle of the content can also be kept in
// view: a drag never leaves it off screen. While a drag pulls past an edge of a bouncing view
// the content follows at half rate, and on release it springs back.
//
// Touches: a touch that begins inside the view reaches both the scroll view and
// the nodes in the content. Once it moves more than DRAG_THRESHOLD points it is
// a drag: the content's own listeners get onTouchCancelled and hear no more of
// it, so a button inside fires on a tap but not at the end of a drag. Children
// outside the view neither draw nor take touches.
//
// Children added with addChild go into the container.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "engine/nodes/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

class ScrollView : public Node {
public:
    enum class Direction { None, Horizontal, Vertical, Both };
    /// Called after the offset (scroll) or the zoom changed, from any cause.
    using Callback = std::function<void(ScrollView& view)>;

    /// Points a touch may wander before it counts as a drag.
    static constexpr float DRAG_THRESHOLD = 8.f;
    /// The least part of the view's width and height that a kept rectangle fills.
    static constexpr float KEEP_IN_VIEW_FRACTION = 0.25f;
    /// The zoom's factor for one notch of the mouse wheel.
    static constexpr float WHEEL_ZOOM_FACTOR = 1.1f;
    /// Seconds of the spring back after a release past an edge, and of the animated set calls.
    static constexpr float BOUNCE_DURATION = 0.15f;
    /// Fraction of the fling speed kept per 1/60 s.
    static constexpr float DECELERATION_RATE = 0.95f;

    /// A view of `viewSize` points onto `container` (a new empty node when null; its anchor
    /// becomes (0,0)). Scrolls both ways, bounces, swallows touches, zoom limited to 1..1.
    static std::shared_ptr<ScrollView> create(const Size& viewSize, const Node::Ptr& container = nullptr);
    ScrollView();
    ~ScrollView() override;

    // View and content
    /// The visible window; the same as the node's content size.
    void setViewSize(const Size& size);
    [[nodiscard]] const Size& getViewSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;
    /// The container's unscaled size. Keeps the offset, clamped to the new limits.
    virtual void setInnerContainerSize(const Size& size);
    [[nodiscard]] const Size& getInnerContainerSize() const;
    [[nodiscard]] const Node::Ptr& getContainer() const { return m_container; }

    using Node::addChild;
    void addChild(const Ptr& child, int localZOrder) override;
    void removeAllChildren(bool cleanup = true) override;

    // Offset
    /// Moves the content at once, or over BOUNCE_DURATION when `animated`; the target is
    /// clamped to the limits. Stops a fling or an earlier animation.
    void setContentOffset(const Vec2& offset, bool animated = false);
    /// Moves the content linearly to the (clamped) offset in `durationSec`.
    void setContentOffsetInDuration(const Vec2& offset, float durationSec);
    [[nodiscard]] Vec2 getContentOffset() const;
    /// The lowest offset: the content's top right at the view's top right (or higher, to keep
    /// the kept rectangle in view).
    [[nodiscard]] Vec2 minContainerOffset() const;
    /// The highest offset: the content's bottom left at the view's bottom left, i.e. (0, 0)
    /// (or lower, to keep the kept rectangle in view).
    [[nodiscard]] Vec2 maxContainerOffset() const;
    /// Keeps `rect` (the container's space) in view: it fills at least KEEP_IN_VIEW_FRACTION
    /// of the view's width and height (all of itself when smaller), while the view stays on
    /// the content; where both cannot hold, the view stays on the content. nullopt (the
    /// default): only the content's edges. The offset is clamped anew.
    void setKeepInView(const std::optional<Rect>& rect);
    [[nodiscard]] const std::optional<Rect>& getKeepInView() const { return m_keepInView; }
    /// The nearest offset within the limits (a content smaller than the view gets the maximum).
    [[nodiscard]] Vec2 clampOffset(const Vec2& offset) const;

    // Zoom
    /// Zooms about the view's centre (about the pinch centre during a pinch), limited to
    /// getMinScale()..getMaxScale(); animated: over BOUNCE_DURATION.
    void setZoomScale(float scale, bool animated = false);
    /// Zooms linearly to `scale` in `durationSec` about the view's centre.
    void setZoomScaleInDuration(float scale, float durationSec);
    /// Zooms so that the content under `pivot` (the view's space) stays under it.
    void setZoomScaleAboutPoint(float scale, const Vec2& pivot);
    /// The mouse wheel turned by `notches` over `worldPoint`: zooms in (positive, away from
    /// the player) or out by WHEEL_ZOOM_FACTOR a notch about that point, within the limits.
    void zoomByWheel(const Vec2& worldPoint, float notches);
    [[nodiscard]] float getZoomScale() const;
    void setMinScale(float scale) { m_minScale = scale; }
    void setMaxScale(float scale) { m_maxScale = scale; }
    [[nodiscard]] float getMinScale() const { return m_minScale; }
    [[nodiscard]] float getMaxScale() const { return m_maxScale; }

    // Behaviour
    virtual void setDirection(Direction direction) { m_direction = direction; }
    [[nodiscard]] Direction getDirection() const { return m_direction; }
    void setBounceable(bool bounce) { m_bounceable = bounce; }
    [[nodiscard]] bool isBounceable() const { return m_bounceable; }
    /// Clips drawing and touches to the view (on by default).
    void setClippingToBounds(bool clipping) { m_clipping = clipping; }
    [[nodiscard]] bool isClippingToBounds() const { return m_clipping; }
    /// Off: touches pass to the content and below as if the view were not there.
    void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return m_touchEnabled; }
    /// On (default): a touch that begins in the view reaches nothing drawn below it.
    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    [[nodiscard]] bool isSwallowTouches() const { return m_swallowTouches; }

    // State
    /// True while one touch that began in the view is down (before and during a drag).
    [[nodiscard]] bool isDragging() const { return m_dragging; }
    /// True once the current touch has moved past DRAG_THRESHOLD.
    [[nodiscard]] bool isTouchMoved() const { return m_touchMoved; }
    /// True while a fling slows down or an animated offset or zoom runs.
    [[nodiscard]] bool isScrolling() const { return m_decelerating || m_animation.active; }
    /// Whether the world point lies in the view.
    [[nodiscard]] bool isPointInView(const Vec2& worldPoint) const { return hitTest(worldPoint); }

    void setScrollCallback(Callback callback) { m_scrollCallback = std::move(callback); }
    void setZoomCallback(Callback callback) { m_zoomCallback = std::move(callback); }

    /// Forgets the touches that are down: their ends will not reach a view out of the tree.
    void onExit() override;
    [[nodiscard]] bool acceptsTouchAt(const Vec2& worldPoint) const override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    /// Sets up the view; create() of subclasses calls it once on the new node.
    void initScrollView(const Size& viewSize, const Node::Ptr& container);

    // Touch hooks, heard before the content's own listeners. Overrides call the base.
    /// Claims touches that begin in the view (at most two).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    /// After every change of the offset (before the scroll callback).
    virtual void onScrolled() {}
    /// After every change of the zoom (before the zoom callback).
    virtual void onZoomed() {}

    /// Places the container without clamping or stopping anything; tells the listeners.
    void applyOffset(const Vec2& offset);
    /// Springs back within the limits (animated) or snaps there.
    void relocateContainer(bool animated);
    void stopScrolling();

private:
    struct Animation {
        bool active = false;
        bool zoom = false;  // zoom about `pivot`, else offset
        Vec2 fromOffset, toOffset;
        float fromScale = 1.f, toScale = 1.f;
        Vec2 pivot;
        float duration = 0.f;
        double elapsed = 0.0;
    };

    void startAnimation(const Animation& animation);
    /// Runs the per-frame step of the animation and the fling until both are over.
    void ensureTicking();
    void stepAnimation(float dt);
    void stepDeceleration(float dt);
    void endTouch(Touch* touch, bool cancelled);
    void forgetTouches();
    /// Cancels the content's claims on touch `id`.
    void takeOverTouch(int id);
    [[nodiscard]] bool isInContent(const Node* node) const;
    [[nodiscard]] Vec2 maskByDirection(const Vec2& delta) const;
    void notifyScroll();
    void notifyZoom();
    /// The offset limits per axis, the container's and the kept rectangle's together.
    void offsetLimits(Vec2& lo, Vec2& hi) const;

    Node::Ptr m_container;
    Node::Ptr m_touchNode;  // above the container, so its listener hears touches before the content
    std::shared_ptr<EventListenerTouchOneByOne> m_listener;      // drags and pinches
    std::shared_ptr<EventListenerTouchOneByOne> m_swallowGuard;  // on this node: keeps touches from below

    Direction m_direction = Direction::Both;
    bool m_bounceable = true;
    bool m_clipping = true;
    bool m_touchEnabled = true;
    bool m_swallowTouches = true;
    float m_minScale = 1.f;
    float m_maxScale = 1.f;
    std::optional<Rect> m_keepInView;

    std::map<int, Vec2> m_touches;  // touch id -> world location, at most two
    bool m_dragging = false;
    bool m_touchMoved = false;
    bool m_pinching = false;
    float m_pinchStartLength = 0.f;
    float m_pinchStartScale = 1.f;
    Vec2 m_pinchCentre;  // in the view's space
    Vec2 m_velocity;     // view points per second, from the last move
    double m_lastMoveTime = 0.0;  // director clock

    bool m_decelerating = false;
    Animation m_animation;

    Callback m_scrollCallback;
    Callback m_zoomCallback;
};

}  // namespace engine
