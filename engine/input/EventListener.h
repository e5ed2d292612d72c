// Listeners: what a node or a system registers with the event dispatcher to
// hear touches, keys, the mouse wheel or custom events. Listeners are shared-owned and made
// with create(); the dispatcher keeps them while they are registered.
//
// A listener is attached either to a node (scene-graph priority: heard while
// the node is running in the running scene, topmost node first) or to a fixed
// priority (negative: before every scene-graph listener, positive: after).
// A callback left empty is simply not called.
#pragma once

#include <functional>
#include <memory>
#include <cstdint>
#include <string>

#include "engine/input/Event.h"

namespace engine {

class EventDispatcher;
class Node;

class EventListener {
public:
    enum class Type { TouchOneByOne, Keyboard, Mouse, Custom };

    virtual ~EventListener() = default;
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    [[nodiscard]] Type getType() const { return m_type; }
    /// The custom event name for custom listeners; a fixed id for the others.
    [[nodiscard]] const std::string& getListenerId() const { return m_listenerId; }

    /// A disabled listener stays registered but hears nothing (on by default).
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    /// True from being added to a dispatcher until it is removed.
    [[nodiscard]] bool isRegistered() const { return m_registered; }
    /// Paused with its node (Node::pause, or leaving the tree).
    [[nodiscard]] bool isPaused() const { return m_paused; }

    /// The node of a scene-graph listener, or nullptr.
    [[nodiscard]] Node* getAssociatedNode() const { return m_node; }
    /// The fixed priority, or 0 for a scene-graph listener.
    [[nodiscard]] int getFixedPriority() const { return m_fixedPriority; }

    /// Whether the callbacks this listener needs are set (a listener without them is refused).
    [[nodiscard]] virtual bool checkAvailable() const = 0;

protected:
    EventListener(Type type, std::string listenerId) : m_type(type), m_listenerId(std::move(listenerId)) {}

private:
    friend class EventDispatcher;

    Type m_type;
    std::string m_listenerId;
    bool m_enabled = true;
    bool m_registered = false;
    bool m_paused = false;
    Node* m_node = nullptr;  // non-owning: the node's destructor removes its listeners
    int m_fixedPriority = 0;
    uint64_t m_order = 0;    // registration order, keeps equal priorities stable
};

/// Touches one at a time. onTouchBegan returns true to claim the touch: only
/// claimers get its moved, ended and cancelled calls. A swallowing claimer
/// keeps the touch from every listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using TouchCallback = std::function<void(Touch*, Event*)>;
    static constexpr const char* LISTENER_ID = "__engine_touch_one_by_one";

    static std::shared_ptr<EventListenerTouchOneByOne> create();
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne, LISTENER_ID) {}

    BeganCallback onTouchBegan;
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;
    TouchCallback onTouchCancelled;

    /// Off by default.
    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    [[nodiscard]] bool isSwallowTouches() const { return m_swallow; }

    /// Needs onTouchBegan: without it the listener could never claim a touch.
    [[nodiscard]] bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

private:
    friend class EventDispatcher;
    bool m_swallow = false;
};

class EventListenerKeyboard : public EventListener {
public:
    using KeyCallback = std::function<void(KeyCode, Event*)>;
    static constexpr const char* LISTENER_ID = "__engine_keyboard";

    static std::shared_ptr<EventListenerKeyboard> create();
    EventListenerKeyboard() : EventListener(Type::Keyboard, LISTENER_ID) {}

    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;

    [[nodiscard]] bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
};

/// Hears the mouse wheel. A scene-graph listener hears it only over its node (as a touch
/// there would be heard); one that handles it stops its propagation.
class EventListenerMouse : public EventListener {
public:
    using ScrollCallback = std::function<void(EventMouse*)>;
    static constexpr const char* LISTENER_ID = "__engine_mouse";

    static std::shared_ptr<EventListenerMouse> create();
    EventListenerMouse() : EventListener(Type::Mouse, LISTENER_ID) {}

    ScrollCallback onMouseScroll;

    [[nodiscard]] bool checkAvailable() const override { return static_cast<bool>(onMouseScroll); }
};

/// Hears the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static std::shared_ptr<EventListenerCustom> create(const std::string& eventName, Callback callback);
    EventListenerCustom(const std::string& eventName, Callback callback)
        : EventListener(Type::Custom, eventName), m_callback(std::move(callback)) {}

    [[nodiscard]] bool checkAvailable() const override { return static_cast<bool>(m_callback) && !getListenerId().empty(); }

private:
    friend class EventDispatcher;
    Callback m_callback;
};

}  // namespace engine
