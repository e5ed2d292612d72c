/*
 * Moves a node along a smooth path through a list of points. Creation stores the points and the
 * tension, a start records where the target stands, and each update turns the time into a segment
 * and a place within it, evaluates the curve there and adds the motion others gave the target
 * meanwhile.
 */
#include "engine/actions/ActionSpline.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

// The four weights add up to 1 for every s. They are 0, 1, 0, 0 at s = 0 and 0, 0, 1, 0 at s = 1,
// so neighbouring segments meet exactly at their shared point.
Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float s) {
    float s2 = s * s;
    float s3 = s2 * s;
    float k = (1.f - tension) / 2.f;
    float b1 = k * (-s3 + 2.f * s2 - s);
    float b2 = k * (-s3 + s2) + (2.f * s3 - 3.f * s2 + 1.f);
    float b3 = k * (s3 - 2.f * s2 + s) + (-2.f * s3 + 3.f * s2);
    float b4 = k * (s3 - s2);
    return {p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4};
}

std::shared_ptr<CardinalSplineTo> CardinalSplineTo::create(float durationSec, std::vector<Vec2> points,
                                                           float tension) {
    auto a = std::shared_ptr<CardinalSplineTo>(new CardinalSplineTo());
    a->init(durationSec, std::move(points), tension);
    return a;
}

void CardinalSplineTo::init(float durationSec, std::vector<Vec2> points, float tension) {
    if (points.empty()) logWarning("CardinalSplineTo::create: no points");
    initWithDuration(durationSec);
    m_points = std::move(points);
    m_tension = tension;
}

std::shared_ptr<Action> CardinalSplineTo::clone() const { return create(m_duration, m_points, m_tension); }

std::shared_ptr<Action> CardinalSplineTo::reverse() const {
    return create(m_duration, std::vector<Vec2>(m_points.rbegin(), m_points.rend()), m_tension);
}

void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_previous = target->getPosition();
    // A second run must not inherit the drift gathered in the first.
    m_accumulated = Vec2();
}

void CardinalSplineTo::update(float t) {
    if (!m_target || m_points.empty()) return;
    const int last = static_cast<int>(m_points.size()) - 1;
    auto at = [&](int i) { return m_points[static_cast<size_t>(std::clamp(i, 0, last))]; };
    Vec2 position;
    if (last == 0) {
        position = m_points[0];
    } else {
        // Past the ends an eased t would index outside the path: hold the end segments.
        float clamped = std::clamp(t, 0.f, 1.f);
        // With 5 points last is 4, so t = 0.6 gives 2.4: segment 2 at s = 0.4, shaped by points 1
        // to 4. At t = 1 the plain product would name a segment past the last one.
        int segment = clamped >= 1.f ? last - 1 : static_cast<int>(clamped * static_cast<float>(last));
        float s = clamped >= 1.f ? 1.f : clamped * static_cast<float>(last) - static_cast<float>(segment);
        position = cardinalSplineAt(at(segment - 1), at(segment), at(segment + 1), at(segment + 2), m_tension, s);
        if (clamped >= 1.f) position = m_points[static_cast<size_t>(last)];
    }
    // If this action left the target at x = 10 and it now stands at 13, the shift of 3 joins the
    // sum and is added to every later position, so both motions show.
    Vec2 shift = m_target->getPosition() - m_previous;
    m_accumulated += shift;
    position += m_accumulated;
    m_target->setPosition(position);
    m_previous = position;
}

std::shared_ptr<CatmullRomTo> CatmullRomTo::create(float durationSec, std::vector<Vec2> points) {
    auto a = std::shared_ptr<CatmullRomTo>(new CatmullRomTo());
    a->init(durationSec, std::move(points), 0.5f);
    return a;
}

// Without this override a copy would be a plain CardinalSplineTo.
std::shared_ptr<Action> CatmullRomTo::clone() const { return create(m_duration, m_points); }

std::shared_ptr<Action> CatmullRomTo::reverse() const {
    return create(m_duration, std::vector<Vec2>(m_points.rbegin(), m_points.rend()));
}

}  // namespace engine
