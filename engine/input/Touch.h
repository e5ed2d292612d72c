// One finger (or the mouse's left button) on the screen, from began to ended.
// Locations are in design points, origin bottom left.
#pragma once

#include "engine/Types.h"

namespace engine {

class Touch {
public:
    /// A touch that starts at `location`; a mouse presses with pressure 1.
    Touch(int id, const Vec2& location, float pressure = 1.f)
        : m_id(id), m_start(location), m_previous(location), m_location(location), m_pressure(pressure) {}

    [[nodiscard]] int getId() const { return m_id; }
    [[nodiscard]] Vec2 getLocation() const { return m_location; }
    /// Where the touch was before the latest move (its start before any move).
    [[nodiscard]] Vec2 getPreviousLocation() const { return m_previous; }
    [[nodiscard]] Vec2 getStartLocation() const { return m_start; }
    /// The latest move: location minus previous location.
    [[nodiscard]] Vec2 getDelta() const { return m_location - m_previous; }
    [[nodiscard]] float getPressure() const { return m_pressure; }

    /// Moves the touch; the old location becomes the previous one.
    void setTouchInfo(const Vec2& location, float pressure) {
        m_previous = m_location;
        m_location = location;
        m_pressure = pressure;
    }

private:
    int m_id;
    Vec2 m_start;
    Vec2 m_previous;
    Vec2 m_location;
    float m_pressure;
};

}  // namespace engine
