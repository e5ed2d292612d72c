// The actions that take time: moves, scales, turns, fades, tints, delays, blinks,
// jumps and curves. The composites that arrange other actions in time have their
// own files (Sequence, Spawn, Repeat, RepeatForever, Speed, TargetedAction) and
// are included at the end, since most callers use both.
//
// All are made with create(...), fully set up, and can be run on any node;
// clone() gives a fresh copy to run elsewhere, reverse() the undoing action
// (nullptr when the kind has none). "To" actions read the target's state when
// they start; "By" actions add to it. Positions stack: two moves on one node
// at once add their motions, as classic engines do.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/Types.h"

namespace engine {

class Node;

/// A fresh copy of `action` with its own type.
template <typename T>
[[nodiscard]] std::shared_ptr<T> cloneAction(const T& action) {
    return std::static_pointer_cast<T>(action.clone());
}

class MoveBy : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(float durationSec, const Vec2& delta);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    /// Applies `position` (before stacking) and remembers it.
    void place(Vec2 position);

    Vec2 m_delta;
    Vec2 m_origin;    // the position at the start
    Vec2 m_start;     // the origin plus other actions' motion so far
    Vec2 m_previous;  // where this action last put the target; a difference is someone else's motion
};

class MoveTo : public MoveBy {
public:
    static std::shared_ptr<MoveTo> create(float durationSec, const Vec2& position);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 m_end;
};

class ScaleTo : public ActionInterval {
public:
    static std::shared_ptr<ScaleTo> create(float durationSec, float scale);
    static std::shared_ptr<ScaleTo> create(float durationSec, float scaleX, float scaleY);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;

    float m_endX = 1.f, m_endY = 1.f;
    float m_startX = 1.f, m_startY = 1.f;
};

/// Multiplies the scale by the factors.
class ScaleBy : public ScaleTo {
public:
    static std::shared_ptr<ScaleBy> create(float durationSec, float factor);
    static std::shared_ptr<ScaleBy> create(float durationSec, float factorX, float factorY);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    /// Divides by the factors (none when a factor is 0).
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;

private:
    float m_factorX = 1.f, m_factorY = 1.f;
};

/// Turns to an angle (degrees, clockwise) the short way round.
class RotateTo : public ActionInterval {
public:
    static std::shared_ptr<RotateTo> create(float durationSec, float degrees);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_end = 0.f;
    float m_start = 0.f;
    float m_diff = 0.f;
};

class RotateBy : public ActionInterval {
public:
    static std::shared_ptr<RotateBy> create(float durationSec, float degrees);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_angle = 0.f;
    float m_start = 0.f;
};

/// Changes the opacity (0..255) through Node::setOpacity.
class FadeTo : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(float durationSec, uint8_t opacity);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;

    uint8_t m_to = 255;
    uint8_t m_from = 255;
};

/// Fades to fully opaque; reversed, FadeOut.
class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(float durationSec);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
};

/// Fades to fully transparent; reversed, FadeIn.
class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(float durationSec);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
};

/// Changes the colour through Node::setColor.
class TintTo : public ActionInterval {
public:
    static std::shared_ptr<TintTo> create(float durationSec, const Color3B& color);
    static std::shared_ptr<TintTo> create(float durationSec, uint8_t r, uint8_t g, uint8_t b);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B m_to;
    Color3B m_from;
};

/// Adds signed amounts to each colour channel (clamped to 0..255).
class TintBy : public ActionInterval {
public:
    static std::shared_ptr<TintBy> create(float durationSec, int16_t dr, int16_t dg, int16_t db);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    int16_t m_dr = 0, m_dg = 0, m_db = 0;
    Color3B m_from;
};

/// Waits.
class DelayTime : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(float durationSec);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override { return clone(); }
};





/// Toggles visibility `times` times over the duration; the target ends as it began.
class Blink : public ActionInterval {
public:
    static std::shared_ptr<Blink> create(float durationSec, unsigned times);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    unsigned m_times = 1;
    bool m_originalVisible = true;
};

/// Moves by `delta` in `jumps` parabolic hops of `height` points.
class JumpBy : public ActionInterval {
public:
    static std::shared_ptr<JumpBy> create(float durationSec, const Vec2& delta, float height, unsigned jumps);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;
    /// The offset from the start at progress `t`.
    [[nodiscard]] Vec2 offsetAt(float t) const;
    void place(Vec2 position);

    Vec2 m_delta;
    float m_height = 0.f;
    unsigned m_jumps = 1;
    Vec2 m_origin;
    Vec2 m_start;
    Vec2 m_previous;
};

class JumpTo : public JumpBy {
public:
    static std::shared_ptr<JumpTo> create(float durationSec, const Vec2& position, float height, unsigned jumps);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 m_end;
};

/// A cubic curve: from the start through two control points to the end.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

/// Follows a cubic curve whose points are relative to the start.
class BezierBy : public ActionInterval {
public:
    static std::shared_ptr<BezierBy> create(float durationSec, const BezierConfig& config);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierBy() = default;

    /// Where the curve ends, given the motion of other actions so far.
    [[nodiscard]] virtual Vec2 endPosition() const;

    BezierConfig m_config;  // relative to m_start while running
    Vec2 m_origin;
    Vec2 m_start;
    Vec2 m_previous;
};

/// Follows a cubic curve whose points are in the parent's space.
class BezierTo : public BezierBy {
public:
    static std::shared_ptr<BezierTo> create(float durationSec, const BezierConfig& config);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    [[nodiscard]] Vec2 endPosition() const override;

    BezierConfig m_absolute;
};



}  // namespace engine

#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/Speed.h"
#include "engine/actions/TargetedAction.h"
