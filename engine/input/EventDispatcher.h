// Hands touches, keys, the mouse wheel and custom events to listeners, on the
// main thread.
//
// Order: fixed priorities below zero (lowest first), then scene-graph
// listeners with the topmost node first (reverse of draw order: z order, then
// arrival), then fixed priorities above zero. Equal places keep the order of
// registration.
//
// A scene-graph listener is heard only while its node is running in the
// running scene and not paused. For touches the node and all its ancestors
// must also be visible and accept the point (Node::acceptsTouchAt).
//
// Changing listeners from inside a callback is safe: a listener added during
// a dispatch hears only later events; a removed one is silent at once. Every
// callback runs through the error boundary; a throwing onTouchBegan does not
// claim the touch.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Event.h"
#include "engine/input/EventListener.h"
#include "engine/Types.h"

namespace engine {

class Director;
class Node;

class EventDispatcher {
public:
    /// Scene-graph listeners are ordered within `director`'s running scene.
    explicit EventDispatcher(const Director& director) : m_director(director) {}
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Registration. A listener can be registered once; a listener without its
    // callbacks, a second registration or a fixed priority of 0 is refused with a warning.
    void addEventListenerWithSceneGraphPriority(const std::shared_ptr<EventListener>& listener, Node* node);
    void addEventListenerWithFixedPriority(const std::shared_ptr<EventListener>& listener, int fixedPriority);
    /// A custom listener at fixed priority 1.
    std::shared_ptr<EventListenerCustom> addCustomEventListener(const std::string& eventName,
                                                                EventListenerCustom::Callback callback);

    void removeEventListener(const std::shared_ptr<EventListener>& listener);
    void removeEventListener(EventListener* listener);
    /// The node's listeners, and with `recursive` those of its descendants.
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    /// Pauses (resumes) the node's listeners, and with `recursive` its descendants'.
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    /// A disabled dispatcher drops every event (on by default).
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }

    // Dispatch
    /// Keyboard and custom events go to their listeners; a touch event is handled
    /// as the matching handleTouch call with its touch's id, location and pressure.
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, const std::string& data = {});

    // Input from the platform loop and tests. Points are design points.
    /// Returns true when some listener claimed the touch. A began for an id that
    /// is still down cancels the old touch first.
    bool handleTouchBegan(int id, const Vec2& designPoint, float pressure = 1.f);
    void handleTouchMoved(int id, const Vec2& designPoint, float pressure = 1.f);
    void handleTouchEnded(int id, const Vec2& designPoint, float pressure = 1.f);
    void handleTouchCancelled(int id, const Vec2& designPoint, float pressure = 1.f);
    void handleKey(KeyCode key, bool pressed);
    /// The mouse wheel turned by `scrollY` notches over the design point (topmost first, as
    /// touches); returns true when a listener stopped its propagation.
    bool handleMouseScroll(const Vec2& designPoint, float scrollY);
    /// Ends touch `id` early for the claimers that `which` picks: each gets onTouchCancelled
    /// now and hears nothing more of the touch (a scroll view taking over a touch that became
    /// a drag). The other claimers keep it.
    void cancelTouchClaims(int id, const std::function<bool(const EventListener&)>& which);

    /// Whether touch `id` is down (between began and ended or cancelled).
    [[nodiscard]] bool isTouchActive(int id) const { return m_touches.count(id) != 0; }
    /// Registered listeners, counting those added during the current dispatch.
    [[nodiscard]] size_t getListenerCount() const;

private:
    using ListenerPtr = std::shared_ptr<EventListener>;
    using TouchListenerPtr = std::shared_ptr<EventListenerTouchOneByOne>;

    struct ActiveTouch {
        std::unique_ptr<Touch> touch;
        std::vector<TouchListenerPtr> claimers;  // in the order they claimed
    };

    bool addListener(const ListenerPtr& listener, Node* node, int fixedPriority);
    void unregister(EventListener& listener);
    /// Drops unregistered listeners and merges the ones added during dispatch (outside dispatch only).
    void purge();
    /// The listeners that hear an event of this type and id now, in calling order.
    /// With `touchPoint`, scene-graph listeners also need visible nodes that accept the point.
    std::vector<ListenerPtr> orderedListeners(EventListener::Type type, const std::string& id,
                                              const Vec2* touchPoint);
    /// Registered, enabled, not paused and (for a node) running.
    [[nodiscard]] static bool canHear(const EventListener& listener);

    void dispatchTouchEvent(EventTouch& event);
    /// With `touchId`, a claimer dropped from that touch meanwhile (cancelTouchClaims) is skipped.
    void dispatchToClaimers(EventTouch& event, std::vector<TouchListenerPtr> claimers, const int* touchId = nullptr);
    /// Ends touch `id` (ended or cancelled) and tells its claimers.
    void finishTouch(int id, const Vec2& designPoint, float pressure, EventTouch::EventCode code);
    void callListener(EventListener& listener, Event& event);
    /// Calls `fn` on every registered listener of `node` (and its descendants with `recursive`).
    void forEachListenerOf(Node* node, bool recursive, const std::function<void(EventListener&)>& fn);

    const Director& m_director;  // the owner; outlives the dispatcher
    std::vector<ListenerPtr> m_listeners;
    std::vector<ListenerPtr> m_pending;  // added during a dispatch, heard from the next event
    std::map<int, ActiveTouch> m_touches;
    int m_dispatchDepth = 0;
    bool m_enabled = true;
    uint64_t m_nextOrder = 0;
};

}  // namespace engine
