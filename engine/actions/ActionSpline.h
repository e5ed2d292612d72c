// Moves along a cardinal spline through a list of points (in the parent's space).
// Tension 0 gives loose curves, 1 straight lines; Catmull-Rom is tension 0.5.
// The points are spread evenly over the duration, one segment per gap.
#pragma once

#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/Types.h"

namespace engine {

class CardinalSplineTo : public ActionInterval {
public:
    /// Needs at least one point (none: the action only waits).
    static std::shared_ptr<CardinalSplineTo> create(float durationSec, std::vector<Vec2> points, float tension);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    /// The same path walked from its last point back to its first.
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    [[nodiscard]] const std::vector<Vec2>& getPoints() const { return m_points; }
    [[nodiscard]] float getTension() const { return m_tension; }

protected:
    CardinalSplineTo() = default;
    void init(float durationSec, std::vector<Vec2> points, float tension);

    std::vector<Vec2> m_points;
    float m_tension = 0.f;
    Vec2 m_previous;     // where this action last put the target
    Vec2 m_accumulated;  // other actions' motion since the start
};

class CatmullRomTo : public CardinalSplineTo {
public:
    static std::shared_ptr<CatmullRomTo> create(float durationSec, std::vector<Vec2> points);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;

private:
    CatmullRomTo() = default;
};

/// The point of a cardinal segment from p1 to p2 (p0 and p3 shape it) at s in 0..1.
[[nodiscard]] Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension,
                                    float s);

}  // namespace engine
