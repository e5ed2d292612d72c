/*
 * Collects listeners in one place and calls them in a fixed order for touches, keys, wheel turns
 * and custom events. For the start of a touch and for non-touch events, orderedListeners builds a
 * snapshot, and canHear is asked again before each call because an earlier handler may have
 * changed things. Removing a listener only clears its flag; purge cleans the lists and merges
 * m_pending once m_dispatchDepth is back at 0. Touches have state: handleTouchBegan stores the
 * claimers in m_touches, and the later phases go to those claimers alone, without ordering the
 * scene again.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace engine {
namespace {

// Keeps the depth right however a dispatch ends; removals wait for depth 0.
class DispatchScope {
public:
    explicit DispatchScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~DispatchScope() { --m_depth; }
    // A copy would lower the shared depth a second time when destroyed.
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    // Refers to the dispatcher's own counter, so nested dispatches add up: a handler that
    // dispatches at depth 1 raises it to 2, and it is 1 again when the inner loop ends.
    int& m_depth;
};

// Numbers the nodes of the tree in draw order (children below zero, the node,
// the rest). Hidden subtrees, and for touches those refusing the point, get no number.
void numberInDrawOrder(Node* node, const Vec2* touchPoint, std::unordered_map<Node*, size_t>& order) {
    // Returning before the children leaves out the whole subtree, even a child that would accept
    // the point itself. Without a point nothing is left out here, so key and custom listeners on
    // hidden nodes get their number.
    if (touchPoint && (!node->isVisible() || !node->acceptsTouchAt(*touchPoint))) return;
    // The loop below stops at the first child with z order 0 or more, so it needs the children
    // sorted by now.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i].get(), touchPoint, order);
    // The map's size serves as the counter. With children at z -1 and 3, the first child gets 0,
    // the node 1 and the other child 2; listeners are then called in the order 2, 1, 0.
    order.emplace(node, order.size());
    for (; i < children.size(); ++i) numberInDrawOrder(children[i].get(), touchPoint, order);
}

// A handler may remove its own node and go on using it: the node lives until the call returns.
std::shared_ptr<Node> holdDuringCall(Node* node) { return node ? node->weak_from_this().lock() : nullptr; }

}  // namespace

EventDispatcher::~EventDispatcher() = default;

bool EventDispatcher::addListener(const ListenerPtr& listener, Node* node, int fixedPriority) {
    if (!listener) {
        logWarning("EventDispatcher: no listener given");
        return false;
    }
    // The registration state lives in the listener itself, so one that is registered with another
    // dispatcher is refused as well.
    if (listener->m_registered) {
        logWarning("EventDispatcher: listener '", listener->getListenerId(), "' is already registered");
        return false;
    }
    // Callbacks must be set before registering, because this is the one time they are asked for as
    // a condition.
    if (!listener->checkAvailable()) {
        logWarning("EventDispatcher: listener '", listener->getListenerId(), "' has no callback to call");
        return false;
    }
    listener->m_registered = true;
    // A pause left from an earlier registration does not carry over to the new one.
    listener->m_paused = false;
    listener->m_node = node;
    listener->m_fixedPriority = fixedPriority;
    listener->m_order = m_nextOrder++;
    (m_dispatchDepth > 0 ? m_pending : m_listeners).push_back(listener);
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(const std::shared_ptr<EventListener>& listener,
                                                             Node* node) {
    if (!node) {
        logWarning("EventDispatcher: a scene-graph listener needs a node");
        return;
    }
    // Priority 0 goes with a node, which is why the fixed-priority call refuses 0:
    // getFixedPriority() would otherwise not tell the two kinds apart.
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(const std::shared_ptr<EventListener>& listener,
                                                        int fixedPriority) {
    if (fixedPriority == 0) {
        logWarning("EventDispatcher: fixed priority 0 is kept for scene-graph listeners");
        return;
    }
    addListener(listener, nullptr, fixedPriority);
}

std::shared_ptr<EventListenerCustom> EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                                             EventListenerCustom::Callback callback) {
    auto listener = EventListenerCustom::create(eventName, std::move(callback));
    // The listener is returned even when it was refused, as with an empty name or callback;
    // isRegistered() tells the caller which it was.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Only marks the listener. Its entry stays in the lists until purge, but canHear already says no,
// so a running dispatch skips it.
void EventDispatcher::unregister(EventListener& listener) {
    listener.m_registered = false;
    listener.m_node = nullptr;  // the node may be going away; never look at it again
}

void EventDispatcher::removeEventListener(const std::shared_ptr<EventListener>& listener) {
    removeEventListener(listener.get());
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->m_registered) return;
    unregister(*listener);
    // If the lists held the last reference, the listener is destroyed in here, so the raw pointer
    // must not be used afterwards.
    purge();
}

// Both lists are being iterated while fn runs, so fn may change the listener's state but must not
// add or erase entries. The callers pass functions that set flags, and purge comes after the
// loops.
void EventDispatcher::forEachListenerOf(Node* node, bool recursive, const std::function<void(EventListener&)>& fn) {
    if (!node) return;
    // Every node that enters or leaves the tree comes here: the usual single target needs no set.
    std::unordered_set<const Node*> targets;
    // The descendants are gathered once, so each listener costs one lookup instead of a walk
    // through the tree.
    if (recursive) {
        targets.insert(node);
        node->enumerateDescendants([&](const Node::Ptr& child) {
            targets.insert(child.get());
            return false;
        });
    }
    auto isTarget = [&](const Node* n) { return n && (recursive ? targets.count(n) != 0 : n == node); };
    for (auto* list : {&m_listeners, &m_pending})
        for (auto& listener : *list)
            if (listener->m_registered && isTarget(listener->m_node)) fn(*listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    forEachListenerOf(node, recursive, [this](EventListener& listener) { unregister(listener); });
    purge();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    // Nothing leaves the lists, so no purge is needed. A dispatch in progress sees the flag before
    // its next call.
    forEachListenerOf(node, recursive, [](EventListener& listener) { listener.m_paused = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    forEachListenerOf(node, recursive, [](EventListener& listener) { listener.m_paused = false; });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // The type is compared along with the id, because a custom event may have the same name as the
    // fixed id of another kind.
    for (auto* list : {&m_listeners, &m_pending})
        for (auto& listener : *list)
            if (listener->m_type == EventListener::Type::Custom && listener->m_listenerId == eventName)
                unregister(*listener);
    purge();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto* list : {&m_listeners, &m_pending})
        for (auto& listener : *list) unregister(*listener);
    purge();
}

size_t EventDispatcher::getListenerCount() const {
    size_t count = 0;
    // The flags are counted, not the list sizes: listeners removed during a dispatch are still in
    // the lists.
    for (auto* list : {&m_listeners, &m_pending})
        for (auto& listener : *list) count += listener->m_registered ? 1 : 0;
    return count;
}

void EventDispatcher::purge() {
    // Each function that opens a DispatchScope calls purge after closing it, so a call skipped
    // here is made up for when the outermost dispatch ends.
    if (m_dispatchDepth > 0) return;
    // The dropped listeners die at the end of this function, after the lists are
    // consistent: their callbacks may hold the last handle on a node, whose
    // destructor comes back here.
    std::vector<ListenerPtr> dropped;
    // The partition is stable because listeners of equal rank are called in list order. The
    // parameter is generic since the claimers are vectors of another pointer type.
    auto drop = [&dropped](auto& list) {
        auto dead = std::stable_partition(list.begin(), list.end(), [](const auto& l) { return l->m_registered; });
        std::move(dead, list.end(), std::back_inserter(dropped));
        list.erase(dead, list.end());
    };
    drop(m_listeners);
    drop(m_pending);
    // Pending listeners go behind the older ones, which keeps the order of registration: A and a
    // removed B with C pending become A, C.
    std::move(m_pending.begin(), m_pending.end(), std::back_inserter(m_listeners));
    m_pending.clear();
    // A removed listener loses its claims too; otherwise the claim would keep it alive until the
    // touch ends. The touch itself stays active, even with no claimers left.
    for (auto& [id, active] : m_touches) drop(active.claimers);
}

// Asked when the snapshot is built and again right before a call. A listener without a node, at a
// fixed priority, depends on its flags alone.
bool EventDispatcher::canHear(const EventListener& listener) {
    if (!listener.m_registered || !listener.m_enabled || listener.m_paused) return false;
    return !listener.m_node || listener.m_node->isRunning();
}

std::vector<EventDispatcher::ListenerPtr> EventDispatcher::orderedListeners(EventListener::Type type,
                                                                            const std::string& id,
                                                                            const Vec2* touchPoint) {
    std::vector<ListenerPtr> before, graph, after;
    // m_pending is not searched, so a listener added by a handler also misses events that are
    // dispatched from inside that same handler.
    for (auto& listener : m_listeners) {
        if (!canHear(*listener) || listener->m_type != type || listener->m_listenerId != id) continue;
        if (listener->m_node)
            graph.push_back(listener);
        else
            (listener->m_fixedPriority < 0 ? before : after).push_back(listener);
    }
    // Compares nothing but the priority, and the stable sorts leave ties in list order: -1, -5, -1
    // becomes -5 followed by the two -1 listeners as they were registered.
    auto byPriority = [](const ListenerPtr& a, const ListenerPtr& b) { return a->m_fixedPriority < b->m_fixedPriority; };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    // Numbering walks through the scene, so it is skipped when no scene-graph listener matches.
    if (!graph.empty()) {
        std::unordered_map<Node*, size_t> order;
        if (auto scene = m_director.getRunningScene()) numberInDrawOrder(scene.get(), touchPoint, order);
        // A node without a number is outside the running scene or was left out for the point. With
        // no running scene the map is empty and all scene-graph listeners drop out.
        std::erase_if(graph, [&](const ListenerPtr& l) { return !order.count(l->m_node); });
        // The highest number was drawn last and lies on top, so it comes first. Each node left has
        // an entry, so the lookups with [] add nothing to the map.
        std::stable_sort(graph.begin(), graph.end(), [&](const ListenerPtr& a, const ListenerPtr& b) {
            return order[a->m_node] > order[b->m_node];
        });
    }

    // The result shares ownership of the listeners, so they outlive their removal while the caller
    // goes through it.
    std::vector<ListenerPtr> result = std::move(before);
    result.insert(result.end(), graph.begin(), graph.end());
    result.insert(result.end(), after.begin(), after.end());
    return result;
}

void EventDispatcher::callListener(EventListener& listener, Event& event) {
    auto holder = holdDuringCall(listener.m_node);
    event.setCurrentTarget(listener.m_node);
    // The casts below rely on dispatchEvent having picked listeners whose type matches the event.
    // Touch listeners do not come through here; they have their own loops.
    if (listener.m_type == EventListener::Type::Keyboard) {
        auto& keyboard = static_cast<EventListenerKeyboard&>(listener);
        auto& key = static_cast<EventKeyboard&>(event);
        // A keyboard listener may have just one of its two callbacks, so the chosen one can be
        // empty.
        const auto& callback = key.isPressed() ? keyboard.onKeyPressed : keyboard.onKeyReleased;
        if (callback) guardedCall(key.isPressed() ? "key pressed" : "key released", [&] { callback(key.getKeyCode(), &event); });
    } else if (listener.m_type == EventListener::Type::Mouse) {
        auto& mouse = static_cast<EventListenerMouse&>(listener);
        if (mouse.onMouseScroll) guardedCall("mouse scroll", [&] { mouse.onMouseScroll(static_cast<EventMouse*>(&event)); });
    } else if (listener.m_type == EventListener::Type::Custom) {
        auto& custom = static_cast<EventListenerCustom&>(listener);
        // Needs no check for an empty callback: registration refuses one, and it cannot be
        // replaced from outside.
        guardedCall("custom event '" + custom.getListenerId() + "'",
                    [&] { custom.m_callback(static_cast<EventCustom*>(&event)); });
    }
    event.setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !m_enabled) return;
    EventListener::Type type;
    std::string id;
    const Vec2* point = nullptr;  // the mouse's: scene-graph listeners hear it over their node
    switch (event->getType()) {
        case Event::Type::Touch:
            dispatchTouchEvent(*static_cast<EventTouch*>(event));
            return;
        case Event::Type::Keyboard:
            type = EventListener::Type::Keyboard;
            id = EventListenerKeyboard::LISTENER_ID;
            break;
        case Event::Type::Mouse:
            type = EventListener::Type::Mouse;
            id = EventListenerMouse::LISTENER_ID;
            // Points into the event, which the caller keeps alive until the dispatch is over.
            point = &static_cast<EventMouse*>(event)->getLocation();
            break;
        case Event::Type::Custom:
            type = EventListener::Type::Custom;
            id = static_cast<EventCustom*>(event)->getEventName();
            break;
        default:
            return;
    }
    {
        // The inner block ends before purge runs. Inside it the depth is still above 0 and purge
        // would return at once.
        DispatchScope scope(m_dispatchDepth);
        for (auto& listener : orderedListeners(type, id, point)) {
            // Tested before the first call too, so an event that arrives already stopped reaches
            // nobody.
            if (event->isStopped()) break;
            if (canHear(*listener)) callListener(*listener, *event);
        }
    }
    purge();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, const std::string& data) {
    // The event lives on the stack, so handlers must not keep the pointer they are given.
    EventCustom event(eventName, data);
    dispatchEvent(&event);
}

void EventDispatcher::handleKey(KeyCode key, bool pressed) {
    EventKeyboard event(key, pressed);
    dispatchEvent(&event);
}

bool EventDispatcher::handleMouseScroll(const Vec2& designPoint, float scrollY) {
    EventMouse event(designPoint, scrollY);
    dispatchEvent(&event);
    // True means stopped, not merely heard: a listener that scrolls without stopping the event
    // leaves this false.
    return event.isStopped();
}

// Handlers get a new Touch and EventTouch, not the ones passed in, so a stop made by a handler
// does not show on the caller's event. The result of a began is dropped.
void EventDispatcher::dispatchTouchEvent(EventTouch& event) {
    Touch* touch = event.getTouch();
    if (!touch) return;
    switch (event.getEventCode()) {
        case EventTouch::EventCode::Began:
            handleTouchBegan(touch->getId(), touch->getLocation(), touch->getPressure());
            break;
        case EventTouch::EventCode::Moved:
            handleTouchMoved(touch->getId(), touch->getLocation(), touch->getPressure());
            break;
        case EventTouch::EventCode::Ended:
            handleTouchEnded(touch->getId(), touch->getLocation(), touch->getPressure());
            break;
        case EventTouch::EventCode::Cancelled:
            handleTouchCancelled(touch->getId(), touch->getLocation(), touch->getPressure());
            break;
    }
}

bool EventDispatcher::handleTouchBegan(int id, const Vec2& designPoint, float pressure) {
    if (!m_enabled) return false;
    if (auto old = m_touches.find(id); old != m_touches.end()) {
        // The end of the old touch was lost; its claimers must not wait for it forever.
        handleTouchCancelled(id, old->second.touch->getLocation(), old->second.touch->getPressure());
    }
    auto touch = std::make_unique<Touch>(id, designPoint, pressure);
    Touch* current = touch.get();
    // Stored before any handler runs, so isTouchActive(id) is already true inside onTouchBegan.
    m_touches[id].touch = std::move(touch);

    // Claims are gathered here and stored after the loop. Until then a cancelTouchClaims call from
    // a handler finds no claims of this touch.
    std::vector<TouchListenerPtr> claimers;
    bool anyClaimed = false;
    {
        DispatchScope scope(m_dispatchDepth);
        EventTouch event(EventTouch::EventCode::Began, current);
        for (auto& listener : orderedListeners(EventListener::Type::TouchOneByOne, EventListenerTouchOneByOne::LISTENER_ID,
                                               &designPoint)) {
            if (!canHear(*listener)) continue;
            auto touchListener = std::static_pointer_cast<EventListenerTouchOneByOne>(listener);
            auto holder = holdDuringCall(listener->m_node);
            event.setCurrentTarget(listener->m_node);
            // Keeps this value if the handler throws before it returns.
            bool claimed = false;
            guardedCall("touch began", [&] { claimed = touchListener->onTouchBegan(current, &event); });
            event.setCurrentTarget(nullptr);
            if (claimed) {
                anyClaimed = true;
                // A listener removed by its own handler cannot hold the touch, but what it
                // swallowed stays swallowed: a popup closing on a tap must not pass the tap on.
                if (touchListener->m_registered) claimers.push_back(touchListener);
                // Swallowing counts only together with a claim. If A claims, B claims and
                // swallows, and C lies below, C is never asked and the claimers are A, B.
                if (touchListener->m_swallow) break;
            }
            if (event.isStopped()) break;
        }
    }
    // A handler may have ended or restarted this touch meanwhile; claims go to this one only.
    if (auto it = m_touches.find(id); it != m_touches.end() && it->second.touch.get() == current)
        it->second.claimers = std::move(claimers);
    // Must follow the storing of the claimers, so that one removed by a later handler is dropped
    // from them as well.
    purge();
    return anyClaimed;
}

// The claimers come as a copy, since a handler may end the touch or cancel claims and so change
// the vector in m_touches.
void EventDispatcher::dispatchToClaimers(EventTouch& event, std::vector<TouchListenerPtr> claimers,
                                         const int* touchId) {
    {
        DispatchScope scope(m_dispatchDepth);
        for (auto& listener : claimers) {
            if (event.isStopped()) break;
            if (!canHear(*listener)) continue;
            // Given for moves only. If the first claimer cancels the second one's claim while
            // handling a move, the second is skipped here. finishTouch has already erased the
            // entry, so with an id this test would skip everyone.
            if (touchId) {
                auto active = m_touches.find(*touchId);
                if (active == m_touches.end() ||
                    std::find(active->second.claimers.begin(), active->second.claimers.end(), listener) ==
                        active->second.claimers.end())
                    continue;
            }
            const EventListenerTouchOneByOne::TouchCallback* callback = nullptr;
            const char* where = "";
            switch (event.getEventCode()) {
                case EventTouch::EventCode::Moved: callback = &listener->onTouchMoved; where = "touch moved"; break;
                case EventTouch::EventCode::Ended: callback = &listener->onTouchEnded; where = "touch ended"; break;
                case EventTouch::EventCode::Cancelled: callback = &listener->onTouchCancelled; where = "touch cancelled"; break;
                case EventTouch::EventCode::Began: break;
            }
            // Only onTouchBegan is required, so a claimer may lack the callback for this phase.
            if (callback && *callback) {
                auto holder = holdDuringCall(listener->m_node);
                event.setCurrentTarget(listener->m_node);
                guardedCall(where, [&] { (*callback)(event.getTouch(), &event); });
                event.setCurrentTarget(nullptr);
            }
            // Claimers are called in the order they claimed; one that swallowed the began is last,
            // since that loop stopped at it.
            if (listener->m_swallow) break;
        }
    }
    purge();
}

void EventDispatcher::handleTouchMoved(int id, const Vec2& designPoint, float pressure) {
    if (!m_enabled) return;
    auto it = m_touches.find(id);
    if (it == m_touches.end()) return;
    // The same Touch object is updated in place, so handlers see one Touch from began to the end.
    // Its position is kept current even when nobody claimed it.
    it->second.touch->setTouchInfo(designPoint, pressure);
    EventTouch event(EventTouch::EventCode::Moved, it->second.touch.get());
    dispatchToClaimers(event, it->second.claimers, &id);
}

void EventDispatcher::cancelTouchClaims(int id, const std::function<bool(const EventListener&)>& which) {
    auto it = m_touches.find(id);
    if (it == m_touches.end() || !which) return;
    std::vector<TouchListenerPtr> cancelled;
    auto& claimers = it->second.claimers;
    // The choice is complete before anyone is told, so a handler cannot affect who is picked. The
    // function runs while the claimers are iterated and must not change them.
    for (auto& listener : claimers)
        if (which(*listener)) cancelled.push_back(listener);
    if (cancelled.empty()) return;
    // Taken out before the callbacks, so a nested cancel does not pick them again and a move being
    // handed out passes them by.
    std::erase_if(claimers, [&](const TouchListenerPtr& l) {
        return std::find(cancelled.begin(), cancelled.end(), l) != cancelled.end();
    });
    EventTouch event(EventTouch::EventCode::Cancelled, it->second.touch.get());
    {
        DispatchScope scope(m_dispatchDepth);
        // Every one of them is told, whatever the others swallow: each must let go of the touch.
        for (auto& listener : cancelled) {
            // A paused or disabled claimer loses its claim without being called.
            if (!canHear(*listener) || !listener->onTouchCancelled) continue;
            auto holder = holdDuringCall(listener->m_node);
            event.setCurrentTarget(listener->m_node);
            guardedCall("touch cancelled", [&] { listener->onTouchCancelled(event.getTouch(), &event); });
            event.setCurrentTarget(nullptr);
        }
    }
    purge();
}

void EventDispatcher::handleTouchEnded(int id, const Vec2& designPoint, float pressure) {
    finishTouch(id, designPoint, pressure, EventTouch::EventCode::Ended);
}

void EventDispatcher::handleTouchCancelled(int id, const Vec2& designPoint, float pressure) {
    finishTouch(id, designPoint, pressure, EventTouch::EventCode::Cancelled);
}

void EventDispatcher::finishTouch(int id, const Vec2& designPoint, float pressure, EventTouch::EventCode code) {
    if (!m_enabled) return;
    auto it = m_touches.find(id);
    if (it == m_touches.end()) return;
    // Out of the map before any callback runs: the touch is over whatever they do.
    ActiveTouch active = std::move(it->second);
    // Ended and cancelled handlers already find isTouchActive(id) false and may begin a new touch
    // with the same id. The local variable owns the old Touch until all callbacks have returned.
    m_touches.erase(it);
    active.touch->setTouchInfo(designPoint, pressure);
    EventTouch event(code, active.touch.get());
    dispatchToClaimers(event, std::move(active.claimers));
}

}  // namespace engine
