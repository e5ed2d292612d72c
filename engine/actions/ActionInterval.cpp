/*
 * Turns a progress value t, 0 at the start and 1 at the end, into node properties. The factories
 * store the settings, startWithTarget captures the node's state, and update computes each value
 * from that captured state instead of adding up frame by frame, so it must not run before
 * startWithTarget. The moves, jumps and curves also compare the node's position with the one they
 * last set and carry any difference along, while scale, rotation, opacity and colour are simply
 * overwritten. Clones and reverses are built from the settings, so they capture their own start
 * when they run.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {
namespace {
// Exact at both ends, so a finished action lands on its end value.
float lerp(float a, float b, float t) { return t == 1.f ? b : a + (b - a) * t; }
Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

// Rounds to the nearest integer and clamps before narrowing, as a bare cast would wrap: 300 would
// become 44 and -20 would become 236. The bounds are long because lround returns long and
// std::clamp needs one type.
uint8_t toChannel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

// ---- MoveBy / MoveTo

std::shared_ptr<MoveBy> MoveBy::create(float durationSec, const Vec2& delta) {
    auto a = std::shared_ptr<MoveBy>(new MoveBy());
    a->initWithDuration(durationSec);
    a->m_delta = delta;
    return a;
}

std::shared_ptr<Action> MoveBy::clone() const { return create(m_duration, m_delta); }
// The offset is relative to wherever the reverse starts, so run right after the original it leads
// back to the first position.
std::shared_ptr<Action> MoveBy::reverse() const { return create(m_duration, -m_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // All three start equal, so the first place() sees no shift unless something moves the node in
    // between.
    m_origin = m_start = m_previous = target->getPosition();
}

// The caller worked out position from the old m_start, so the shift goes into both: into position
// for this frame and into m_start for later ones. With a start of 0, a last placement at 40 and
// the node now at 50, the shift is 10; a requested 50 becomes 60 and m_start becomes 10. A direct
// setPosition from outside counts as such motion too.
void MoveBy::place(Vec2 position) {
    // Another action moved the target since our last frame: carry its motion along.
    Vec2 current = m_target->getPosition();
    Vec2 shift = current - m_previous;
    m_start += shift;
    position += shift;
    m_target->setPosition(position);
    m_previous = position;
}

void MoveBy::update(float t) {
    if (!m_target) return;
    place(m_start + m_delta * t);
}

std::shared_ptr<MoveTo> MoveTo::create(float durationSec, const Vec2& position) {
    auto a = std::shared_ptr<MoveTo>(new MoveTo());
    a->initWithDuration(durationSec);
    a->m_end = position;
    return a;
}

std::shared_ptr<Action> MoveTo::clone() const { return create(m_duration, m_end); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_delta = m_end - m_start;
}

void MoveTo::update(float t) {
    if (!m_target) return;
    // Must be read before place(), which adds this frame's new shift to both m_start and the
    // position. Interpolating from m_origin to m_end keeps the end exact; if others moved the node
    // by 10 in all, a move to 100 ends at 110.
    Vec2 shift = m_start - m_origin;  // stacked motion so far; exactly zero when alone
    place(lerp(m_origin, m_end, t) + shift);
}

// ---- ScaleTo / ScaleBy

std::shared_ptr<ScaleTo> ScaleTo::create(float durationSec, float scale) { return create(durationSec, scale, scale); }

std::shared_ptr<ScaleTo> ScaleTo::create(float durationSec, float scaleX, float scaleY) {
    auto a = std::shared_ptr<ScaleTo>(new ScaleTo());
    a->initWithDuration(durationSec);
    a->m_endX = scaleX;
    a->m_endY = scaleY;
    return a;
}

std::shared_ptr<Action> ScaleTo::clone() const { return create(m_duration, m_endX, m_endY); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

// Unlike positions, scales do not stack: both axes are written from the captured start, so a
// change made by another action between frames is lost.
void ScaleTo::update(float t) {
    if (!m_target) return;
    m_target->setScaleX(lerp(m_startX, m_endX, t));
    m_target->setScaleY(lerp(m_startY, m_endY, t));
}

std::shared_ptr<ScaleBy> ScaleBy::create(float durationSec, float factor) {
    return create(durationSec, factor, factor);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float durationSec, float factorX, float factorY) {
    auto a = std::shared_ptr<ScaleBy>(new ScaleBy());
    a->initWithDuration(durationSec);
    a->m_factorX = factorX;
    a->m_factorY = factorY;
    return a;
}

// Passes on the factors, not the inherited end values, which depend on the node the action was
// started on.
std::shared_ptr<Action> ScaleBy::clone() const { return create(m_duration, m_factorX, m_factorY); }

std::shared_ptr<Action> ScaleBy::reverse() const {
    // A scale multiplied by 0 cannot be brought back by any factor, and 1 / 0 would give infinity.
    if (m_factorX == 0.f || m_factorY == 0.f) return nullptr;
    return create(m_duration, 1.f / m_factorX, 1.f / m_factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start scale just captured by the base call. From 1.5 with a factor of 2 the end is
    // 3, and the inherited update interpolates towards it.
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

// ---- RotateTo / RotateBy

std::shared_ptr<RotateTo> RotateTo::create(float durationSec, float degrees) {
    auto a = std::shared_ptr<RotateTo>(new RotateTo());
    a->initWithDuration(durationSec);
    a->m_end = degrees;
    return a;
}

std::shared_ptr<Action> RotateTo::clone() const { return create(m_duration, m_end); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Bring the start into (-360, 360) and turn by at most half a turn either way.
    m_start = std::fmod(target->getRotation(), 360.f);
    // From 350 to 10 the difference is -340, which becomes +20; from 10 to 350 it is 340, which
    // becomes -20. The fmod drops whole turns first, so one correction by 360 is enough. A
    // difference of exactly 180 or -180 keeps its direction.
    m_diff = m_end - m_start;
    m_diff = std::fmod(m_diff, 360.f);
    if (m_diff > 180.f) m_diff -= 360.f;
    if (m_diff < -180.f) m_diff += 360.f;
}

void RotateTo::update(float t) {
    if (!m_target) return;
    // The final value can differ from m_end by whole turns: going from 350 to 10 ends at 370, the
    // same direction on screen.
    m_target->setRotation(lerp(m_start, m_start + m_diff, t));
}

std::shared_ptr<RotateBy> RotateBy::create(float durationSec, float degrees) {
    auto a = std::shared_ptr<RotateBy>(new RotateBy());
    a->initWithDuration(durationSec);
    a->m_angle = degrees;
    return a;
}

std::shared_ptr<Action> RotateBy::clone() const { return create(m_duration, m_angle); }
std::shared_ptr<Action> RotateBy::reverse() const { return create(m_duration, -m_angle); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (!m_target) return;
    // The angle is not reduced to one turn, so 720 spins the node round twice.
    m_target->setRotation(m_start + m_angle * t);
}

// ---- FadeTo / FadeIn / FadeOut

std::shared_ptr<FadeTo> FadeTo::create(float durationSec, uint8_t opacity) {
    auto a = std::shared_ptr<FadeTo>(new FadeTo());
    a->initWithDuration(durationSec);
    a->m_to = opacity;
    return a;
}

std::shared_ptr<Action> FadeTo::clone() const { return create(m_duration, m_to); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) return;
    // Interpolated as float and then rounded: halfway from 255 to 0 is 127.5, which is set as 128.
    m_target->setOpacity(toChannel(lerp(m_from, m_to, t)));
}

std::shared_ptr<FadeIn> FadeIn::create(float durationSec) {
    auto a = std::shared_ptr<FadeIn>(new FadeIn());
    a->initWithDuration(durationSec);
    // Just the end is fixed; the fade starts from the node's current opacity, so a node already at
    // 255 shows no change.
    a->m_to = 255;
    return a;
}

std::shared_ptr<Action> FadeIn::clone() const { return create(m_duration); }
std::shared_ptr<Action> FadeIn::reverse() const { return FadeOut::create(m_duration); }

std::shared_ptr<FadeOut> FadeOut::create(float durationSec) {
    auto a = std::shared_ptr<FadeOut>(new FadeOut());
    a->initWithDuration(durationSec);
    a->m_to = 0;
    return a;
}

std::shared_ptr<Action> FadeOut::clone() const { return create(m_duration); }
// Goes to 255, not back to the opacity the node had before it faded out.
std::shared_ptr<Action> FadeOut::reverse() const { return FadeIn::create(m_duration); }

// ---- TintTo / TintBy

std::shared_ptr<TintTo> TintTo::create(float durationSec, const Color3B& color) {
    auto a = std::shared_ptr<TintTo>(new TintTo());
    a->initWithDuration(durationSec);
    a->m_to = color;
    return a;
}

std::shared_ptr<TintTo> TintTo::create(float durationSec, uint8_t r, uint8_t g, uint8_t b) {
    return create(durationSec, Color3B(r, g, b));
}

std::shared_ptr<Action> TintTo::clone() const { return create(m_duration, m_to); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) return;
    m_target->setColor(Color3B(toChannel(lerp(m_from.r, m_to.r, t)), toChannel(lerp(m_from.g, m_to.g, t)),
                               toChannel(lerp(m_from.b, m_to.b, t))));
}

std::shared_ptr<TintBy> TintBy::create(float durationSec, int16_t dr, int16_t dg, int16_t db) {
    auto a = std::shared_ptr<TintBy>(new TintBy());
    a->initWithDuration(durationSec);
    a->m_dr = dr;
    a->m_dg = dg;
    a->m_db = db;
    return a;
}

std::shared_ptr<Action> TintBy::clone() const { return create(m_duration, m_dr, m_dg, m_db); }

std::shared_ptr<Action> TintBy::reverse() const {
    // Negating an int16_t yields an int, hence the casts. The reverse starts from the colour then
    // shown, so clamped amounts are not recovered: 200 plus 100 stops at 255, and the reverse ends
    // at 155.
    return create(m_duration, static_cast<int16_t>(-m_dr), static_cast<int16_t>(-m_dg), static_cast<int16_t>(-m_db));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintBy::update(float t) {
    if (!m_target) return;
    // The sum is formed unclamped and limited just for display, so a channel going from 200 by
    // +100 reaches 255 at about t = 0.55 and stays there.
    m_target->setColor(Color3B(toChannel(m_from.r + m_dr * t), toChannel(m_from.g + m_dg * t),
                               toChannel(m_from.b + m_db * t)));
}

// ---- DelayTime

std::shared_ptr<DelayTime> DelayTime::create(float durationSec) {
    // There is no update of its own; the duration is all that makes the wait.
    auto a = std::shared_ptr<DelayTime>(new DelayTime());
    a->initWithDuration(durationSec);
    return a;
}

std::shared_ptr<Action> DelayTime::clone() const { return create(m_duration); }

// ---- Blink

std::shared_ptr<Blink> Blink::create(float durationSec, unsigned times) {
    auto a = std::shared_ptr<Blink>(new Blink());
    a->initWithDuration(durationSec);
    a->m_times = times;
    return a;
}

std::shared_ptr<Action> Blink::clone() const { return create(m_duration, m_times); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::stop() {
    // A blink stopped in a toggled half would leave the node in the wrong state. The restore needs
    // m_target, so it comes before the base stop.
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!m_target) return;
    // The end is handled apart because rounding in fmod could leave t = 1 in a toggled half. Zero
    // blinks leave before the division by m_times below.
    if (t >= 1.f || m_times == 0) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    // Each blink is one slice: the first half in the original state, the second half toggled.
    float slice = 1.f / static_cast<float>(m_times);
    float inSlice = std::fmod(t, slice);
    // With 2 blinks a slice is 0.5: t = 0.3 is past 0.25 and toggled, while t = 0.6 is 0.1 into
    // the second slice and is not.
    bool toggled = inSlice > slice / 2.f;
    m_target->setVisible(toggled != m_originalVisible);
}

// ---- JumpBy / JumpTo

std::shared_ptr<JumpBy> JumpBy::create(float durationSec, const Vec2& delta, float height, unsigned jumps) {
    auto a = std::shared_ptr<JumpBy>(new JumpBy());
    a->initWithDuration(durationSec);
    a->m_delta = delta;
    a->m_height = height;
    a->m_jumps = jumps;
    return a;
}

std::shared_ptr<Action> JumpBy::clone() const { return create(m_duration, m_delta, m_height, m_jumps); }
// The height keeps its sign, so the way back hops in the same direction as the way out.
std::shared_ptr<Action> JumpBy::reverse() const { return create(m_duration, -m_delta, m_height, m_jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_origin = m_start = m_previous = target->getPosition();
}

Vec2 JumpBy::offsetAt(float t) const {
    // The fraction is the progress within the current hop, and 4 * frac * (1 - frac) is 0 at its
    // ends and 1 in its middle. With 2 jumps, t = 0.25 gives frac 0.5 and the full height. The
    // climb or drop of m_delta.y is added evenly on top. With 0 jumps the fraction stays 0 and the
    // path is a straight line.
    float frac = std::fmod(t * static_cast<float>(m_jumps), 1.f);
    float y = m_height * 4.f * frac * (1.f - frac) + m_delta.y * t;
    return {m_delta.x * t, y};
}

void JumpBy::place(Vec2 position) {
    // Same stacking as MoveBy::place: the shift goes into m_start for later frames and into the
    // position for this one.
    Vec2 shift = m_target->getPosition() - m_previous;
    m_start += shift;
    position += shift;
    m_target->setPosition(position);
    m_previous = position;
}

void JumpBy::update(float t) {
    if (!m_target) return;
    place(t == 1.f ? m_start + m_delta : m_start + offsetAt(t));
}

std::shared_ptr<JumpTo> JumpTo::create(float durationSec, const Vec2& position, float height, unsigned jumps) {
    auto a = std::shared_ptr<JumpTo>(new JumpTo());
    a->initWithDuration(durationSec);
    a->m_end = position;
    a->m_height = height;
    a->m_jumps = jumps;
    return a;
}

std::shared_ptr<Action> JumpTo::clone() const { return create(m_duration, m_end, m_height, m_jumps); }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Turns the absolute end into the offset that offsetAt expects, so it must follow the base
    // call that sets m_start.
    m_delta = m_end - m_start;
}

void JumpTo::update(float t) {
    if (!m_target) return;
    // Taken before place() changes m_start. The last frame uses m_end itself, since adding m_delta
    // back to m_origin could miss it by a rounding error.
    Vec2 shift = m_start - m_origin;
    place((t == 1.f ? m_end : m_origin + offsetAt(t)) + shift);
}

// ---- BezierBy / BezierTo

namespace {
// One coordinate of a cubic Bezier curve, giving a at t = 0 and d at t = 1. The four weights add
// up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125, so the points 0, 0, 100, 100 give
// 50.
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1.f - t;
    return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}
}  // namespace

std::shared_ptr<BezierBy> BezierBy::create(float durationSec, const BezierConfig& config) {
    auto a = std::shared_ptr<BezierBy>(new BezierBy());
    a->initWithDuration(durationSec);
    a->m_config = config;
    return a;
}

std::shared_ptr<Action> BezierBy::clone() const { return create(m_duration, m_config); }

std::shared_ptr<Action> BezierBy::reverse() const {
    // The same curve walked from its end: control points swap, all relative to the new start.
    BezierConfig r;
    // On one axis, an end of 100 with control points 20 and 70 becomes an end of -100 with control
    // points -30 and -80. Seen from the new start at 100, these are the old places 70, 20 and 0.
    r.endPosition = -m_config.endPosition;
    r.controlPoint1 = m_config.controlPoint2 - m_config.endPosition;
    r.controlPoint2 = m_config.controlPoint1 - m_config.endPosition;
    return create(m_duration, r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_origin = m_start = m_previous = target->getPosition();
}

Vec2 BezierBy::endPosition() const { return m_start + m_config.endPosition; }

void BezierBy::update(float t) {
    if (!m_target) return;
    const BezierConfig& c = m_config;
    Vec2 offset = t == 1.f ? c.endPosition
                           : Vec2(bezierAt(0.f, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t),
                                  bezierAt(0.f, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t));
    // Here m_start takes the shift before the position is computed, so the shift is not added a
    // second time as in JumpBy::place. endPosition() reads m_start too, so it must be called after
    // this.
    Vec2 shift = m_target->getPosition() - m_previous;
    m_start += shift;
    Vec2 position = t == 1.f ? endPosition() : m_start + offset;
    m_target->setPosition(position);
    m_previous = position;
}

std::shared_ptr<BezierTo> BezierTo::create(float durationSec, const BezierConfig& config) {
    auto a = std::shared_ptr<BezierTo>(new BezierTo());
    a->initWithDuration(durationSec);
    a->m_absolute = config;
    // Kept apart from m_config, which each start rewrites relative to the node; that way clones
    // and later runs still have the absolute points.
    return a;
}

std::shared_ptr<Action> BezierTo::clone() const { return create(m_duration, m_absolute); }

// Starts from the absolute end instead of adding the relative one back to m_start, so with no
// outside motion the curve ends exactly there.
Vec2 BezierTo::endPosition() const { return m_absolute.endPosition + (m_start - m_origin); }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // The inherited update works with offsets from the start, so the points are converted once
    // m_start is known. A start at 30 and an end at 100 give an offset of 70.
    m_config.endPosition = m_absolute.endPosition - m_start;
    m_config.controlPoint1 = m_absolute.controlPoint1 - m_start;
    m_config.controlPoint2 = m_absolute.controlPoint2 - m_start;
}

}  // namespace engine
