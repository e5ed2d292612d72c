// The events the dispatcher hands to listeners: touches, keys, the mouse
// wheel and custom events named by a text with a text payload (the match-3
// board's events, typed text). Events live on the stack of the dispatch; a listener must not
// keep the pointer it is given.
#pragma once

#include <string>

#include "engine/input/Touch.h"

namespace engine {

class Node;

/// Keys the game reacts to; everything else arrives as Other. Escape (and the
/// phone's back button) is Back.
enum class KeyCode { Back, Menu, Enter, Backspace, Delete, Left, Right, Up, Down, Home, End, Tab, Space, Other };

class Event {
public:
    enum class Type { Touch, Keyboard, Mouse, Custom };

    explicit Event(Type type) : m_type(type) {}
    virtual ~Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Type getType() const { return m_type; }
    /// No further listener gets this event (a touch claimed so far stays claimed).
    void stopPropagation() { m_stopped = true; }
    [[nodiscard]] bool isStopped() const { return m_stopped; }
    /// The node of the scene-graph listener being called; nullptr for fixed-priority listeners.
    [[nodiscard]] Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* node) { m_currentTarget = node; }

private:
    Type m_type;
    bool m_stopped = false;
    Node* m_currentTarget = nullptr;  // non-owning, valid during the call only
};

class EventTouch : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };

    EventTouch(EventCode code, Touch* touch) : Event(Type::Touch), m_code(code), m_touch(touch) {}
    [[nodiscard]] EventCode getEventCode() const { return m_code; }
    [[nodiscard]] Touch* getTouch() const { return m_touch; }

private:
    EventCode m_code;
    Touch* m_touch;  // non-owning: the dispatcher keeps the touch while it is down
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), m_key(key), m_pressed(pressed) {}
    [[nodiscard]] KeyCode getKeyCode() const { return m_key; }
    [[nodiscard]] bool isPressed() const { return m_pressed; }

private:
    KeyCode m_key;
    bool m_pressed;
};

/// A turn of the mouse wheel over a design point: positive `scrollY` away from the player.
class EventMouse : public Event {
public:
    EventMouse(const Vec2& location, float scrollY) : Event(Type::Mouse), m_location(location), m_scrollY(scrollY) {}
    [[nodiscard]] const Vec2& getLocation() const { return m_location; }
    [[nodiscard]] float getScrollY() const { return m_scrollY; }

private:
    Vec2 m_location;
    float m_scrollY;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, std::string data = {})
        : Event(Type::Custom), m_name(std::move(name)), m_data(std::move(data)) {}
    [[nodiscard]] const std::string& getEventName() const { return m_name; }
    /// The text payload (JSON or plain text, as the sender chose; may be empty).
    [[nodiscard]] const std::string& getData() const { return m_data; }
    void setData(std::string data) { m_data = std::move(data); }

private:
    std::string m_name;
    std::string m_data;
};

}  // namespace engine
