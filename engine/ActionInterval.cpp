/*
 * Turns elapsed time into changes of a node's position, scale, rotation, opacity, colour or
 * visibility, and combines such actions into larger ones. A simple action records the node's state
 * in startWithTarget and computes each frame from the progress t in update. Sequence, Spawn and
 * Repeat work in seconds instead: both their step and their update lead to advance, which starts,
 * updates and stops the children. A child's call may stop the whole tree and clear m_target, so
 * the containers test it again after calling out.
 */
#include "engine/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {
// As in ActionInterval::step: float frames that add up to a boundary may fall
// short of it by a rounding error, and the boundary must still be crossed.
constexpr double kTimeEpsilon = TIME_EPSILON;
// A zero-length run cannot be repeated forever within one frame.
constexpr int kMaxRunsPerFrame = 10000;

// Exact at both ends, so a finished action lands on its end value.
float lerp(float a, float b, float t) { return t == 1.f ? b : a + (b - a) * t; }
Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

// Progress may overshoot under easing, so the value can leave the channel's range: fading from 0
// to 200 at t = -0.1 gives -20, which becomes 0. Casting such a float without the clamp would be
// undefined.
uint8_t toChannel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }


// The cast relies on a clone having its original's type; `action` must not be null.
FiniteTimeActionPtr cloneFinite(const FiniteTimeActionPtr& action) {
    return std::static_pointer_cast<FiniteTimeAction>(action->clone());
}

// An action that cannot be reversed gives null, and the cast keeps it null, so callers must test
// the result.
FiniteTimeActionPtr reverseFinite(const FiniteTimeActionPtr& action) {
    return std::static_pointer_cast<FiniteTimeAction>(action->reverse());
}

// Keeps the order of the rest, and lets the containers use their children without null tests.
std::vector<FiniteTimeActionPtr> nonNull(const std::vector<FiniteTimeActionPtr>& actions, const char* who) {
    std::vector<FiniteTimeActionPtr> out;
    for (const auto& a : actions) {
        if (a) out.push_back(a);
        else logWarning(who, "::create: a null action was skipped");
    }
    return out;
}
}  // namespace

// ---- MoveBy / MoveTo

std::shared_ptr<MoveBy> MoveBy::create(float durationSec, const Vec2& delta) {
    auto a = std::shared_ptr<MoveBy>(new MoveBy());
    a->initWithDuration(durationSec);
    a->m_delta = delta;
    return a;
}

// Copies the parameters and not the progress: the clone starts afresh on whatever node it is
// given.
std::shared_ptr<Action> MoveBy::clone() const { return create(m_duration, m_delta); }
std::shared_ptr<Action> MoveBy::reverse() const { return create(m_duration, -m_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Three copies with different fates: m_origin keeps the starting point, m_start drifts with
    // motion from other actions, and m_previous is the position this action wrote last.
    m_origin = m_start = m_previous = target->getPosition();
}

void MoveBy::place(Vec2 position) {
    // Another action moved the target since our last frame: carry its motion along.
    Vec2 current = m_target->getPosition();
    // Whatever differs from our last write came from elsewhere. If we wrote x = 10, another action
    // moved the node to 13 and we now want 20, the shift is 3 and we write 23.
    Vec2 shift = current - m_previous;
    // Stored in m_start so that later frames include the shift; `position` was computed from the
    // old start and needs it separately.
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
    // Covers the shifts of earlier frames, while place adds the newest one. Going from 0 to 100
    // with another action adding 5 ends at 105; alone, the lerp from m_origin lands on exactly
    // 100.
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

// Writes absolute values with no carrying of outside changes as in MoveBy::place, so a second
// scaling action on the same node is overwritten.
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

std::shared_ptr<Action> ScaleBy::clone() const { return create(m_duration, m_factorX, m_factorY); }

std::shared_ptr<Action> ScaleBy::reverse() const {
    // A zero factor has no inverse, so there is no reverse; a Sequence or Spawn holding this
    // action then has none either.
    if (m_factorX == 0.f || m_factorY == 0.f) return nullptr;
    return create(m_duration, 1.f / m_factorX, 1.f / m_factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Turns the factors into end values, so the base start must have read the scale first: a node
    // at 0.5 with factor 2 ends at 1.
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
    // From 350 to 10 the difference is -340, which becomes +20, so the node turns on to 370
    // instead of back through 340 degrees. The final number may thus differ from m_end by whole
    // turns.
    m_diff = m_end - m_start;
    // m_end can be any number of degrees, and one correction of 360 is enough only after this:
    // 1000 from 0 leaves 280, then -80.
    m_diff = std::fmod(m_diff, 360.f);
    if (m_diff > 180.f) m_diff -= 360.f;
    if (m_diff < -180.f) m_diff += 360.f;
}

void RotateTo::update(float t) {
    if (!m_target) return;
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
    // The angle is not reduced, so 720 makes two full turns.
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
    m_target->setOpacity(toChannel(lerp(m_from, m_to, t)));
}

// Only the end is fixed: a node at opacity 200 goes from 200 to 255, and one already at 255 shows
// no change.
std::shared_ptr<FadeIn> FadeIn::create(float durationSec) {
    auto a = std::shared_ptr<FadeIn>(new FadeIn());
    a->initWithDuration(durationSec);
    a->m_to = 255;
    return a;
}

std::shared_ptr<Action> FadeIn::clone() const { return create(m_duration); }
// The opposite fade goes to 0, not back to the opacity from which this one started.
std::shared_ptr<Action> FadeIn::reverse() const { return FadeOut::create(m_duration); }

std::shared_ptr<FadeOut> FadeOut::create(float durationSec) {
    auto a = std::shared_ptr<FadeOut>(new FadeOut());
    a->initWithDuration(durationSec);
    a->m_to = 0;
    return a;
}

std::shared_ptr<Action> FadeOut::clone() const { return create(m_duration); }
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

// The deltas are signed so that a channel can fall as well as rise.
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
    return create(m_duration, static_cast<int16_t>(-m_dr), static_cast<int16_t>(-m_dg), static_cast<int16_t>(-m_db));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

// Clamping loses what goes past the range: red 200 with a delta of 100 ends at 255, and the
// reversed action then brings it to 155, not to 200.
void TintBy::update(float t) {
    if (!m_target) return;
    m_target->setColor(Color3B(toChannel(m_from.r + m_dr * t), toChannel(m_from.g + m_dg * t),
                               toChannel(m_from.b + m_db * t)));
}

// ---- DelayTime

std::shared_ptr<DelayTime> DelayTime::create(float durationSec) {
    // Carries nothing but a duration; inside a Sequence that length moves the start of the later
    // steps.
    auto a = std::shared_ptr<DelayTime>(new DelayTime());
    a->initWithDuration(durationSec);
    return a;
}

std::shared_ptr<Action> DelayTime::clone() const { return create(m_duration); }

// ---- Sequence

std::shared_ptr<Sequence> Sequence::create(const std::vector<FiniteTimeActionPtr>& actions) {
    auto seq = std::shared_ptr<Sequence>(new Sequence());
    // Summed in double so that the start offsets of a long sequence do not gather float rounding.
    double total = 0.0;
    for (auto& a : nonNull(actions, "Sequence")) {
        // An instant action has no length; an interval of length 0 was given a tiny one.
        double length = dynamic_cast<ActionInterval*>(a.get()) ? a->getDuration() : 0.0;
        // Steps of 1 s, an instant call and 2 s get starts 0, 1, 1 and lengths 1, 0, 2, with a
        // total of 3.
        seq->m_actions.push_back(Item{a, total, length});
        total += length;
    }
    // The size stands for "no timed step", which advance tests for; otherwise the loop leaves the
    // index of the last step with a real length.
    seq->m_lastTimed = seq->m_actions.size();
    for (size_t i = 0; i < seq->m_actions.size(); ++i)
        if (seq->m_actions[i].length > kTimeEpsilon) seq->m_lastTimed = i;
    seq->initWithDuration(static_cast<float>(total));
    return seq;
}

std::shared_ptr<Action> Sequence::clone() const {
    std::vector<FiniteTimeActionPtr> copies;
    // Children hold running state such as their target and start values, so two sequences must not
    // share them.
    for (auto& item : m_actions) copies.push_back(cloneFinite(item.action));
    return create(copies);
}

std::shared_ptr<Action> Sequence::reverse() const {
    std::vector<FiniteTimeActionPtr> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        auto r = reverseFinite(it->action);
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The children are not started here but when their turn comes, so that a second move reads the
    // position the first one left.
    m_next = 0;
    m_nextStarted = false;
}

void Sequence::stop() {
    // At most the current child is running: those before it were stopped when they finished, and
    // those after it have not started.
    if (m_next < m_actions.size() && m_nextStarted) {
        // Cleared before the call, so that a nested stop does not stop the child twice.
        m_nextStarted = false;
        m_actions[m_next].action->stop();
    }
    ActionInterval::stop();
}

void Sequence::step(float dt) {
    // Kept in seconds rather than through t, so that step boundaries are met exactly.
    m_elapsed += dt;
    // When done, the children get exactly the duration, not the overshoot of a long frame.
    bool done = isDone();
    advance(done ? m_duration : std::max(0.0, m_elapsed), done);
}

// Used when another action drives this one. An eased t may pass 1 and come back, so only exactly 1
// counts as the end.
void Sequence::update(float t) { advance(static_cast<double>(t) * m_duration, t == 1.f); }

// One call may finish several steps. With steps of 1 s, an instant call and 2 s, a first frame at
// 1.5 s completes the first, runs the call, then starts the third and gives it (1.5 - 1) / 2 =
// 0.25. Finished steps are not reopened if time runs backwards.
void Sequence::advance(double time, bool final) {
    // A step may stop this sequence (a call that removes the node): m_target is then null.
    while (m_target && m_next < m_actions.size()) {
        Item& item = m_actions[m_next];
        bool instant = item.length <= kTimeEpsilon;
        bool last = m_next == m_lastTimed;
        bool trailing = m_lastTimed < m_actions.size() && m_next > m_lastTimed;
        // The last timed step stays open until the very end, so that an eased overshoot past 1
        // still moves it; the instant steps after it wait for the end too.
        if (instant && !final && (trailing || time + kTimeEpsilon < item.start)) return;
        if (!m_nextStarted) {
            // Set before the child starts, so that a stop coming from inside its start still
            // reaches it.
            m_nextStarted = true;
            item.action->startWithTarget(m_target);
            if (!m_target) return;
        }
        bool finishes = final || instant || (!last && time + kTimeEpsilon >= item.start + item.length);
        if (!finishes) {
            // The division is sound because a step no longer than the epsilon has already counted
            // as finishing. The fraction can be below 0 or above 1 under easing.
            item.action->update(static_cast<float>((time - item.start) / item.length));
            return;
        }
        auto action = item.action;  // the step may clear this sequence
        // Lands the child on its end value even if the frame jumped past its end.
        action->update(1.f);
        if (!m_target) return;
        // The cursor moves on before the child's stop is called, so a stop of the sequence from in
        // there does not reach this child again.
        m_nextStarted = false;
        ++m_next;
        action->stop();
    }
}

// ---- Spawn

std::shared_ptr<Spawn> Spawn::create(const std::vector<FiniteTimeActionPtr>& actions) {
    auto spawn = std::shared_ptr<Spawn>(new Spawn());
    spawn->m_actions = nonNull(actions, "Spawn");
    float longest = 0.f;
    for (auto& a : spawn->m_actions) longest = std::max(longest, a->getDuration());
    spawn->initWithDuration(longest);
    return spawn;
}

std::shared_ptr<Action> Spawn::clone() const {
    std::vector<FiniteTimeActionPtr> copies;
    for (auto& a : m_actions) copies.push_back(cloneFinite(a));
    return create(copies);
}

std::shared_ptr<Action> Spawn::reverse() const {
    // Each part reversed, delayed so that they all end together as they all began together.
    std::vector<FiniteTimeActionPtr> reversed;
    for (auto& a : m_actions) {
        auto r = reverseFinite(a);
        if (!r) return nullptr;
        // With parts of 3 s and 1 s, the reversed short part waits 2 s so that both end at 3 s.
        float wait = m_duration - a->getDuration();
        if (wait > static_cast<float>(kTimeEpsilon)) r = Sequence::create(DelayTime::create(wait), r);
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Reset before the children start, since a start may lead to stop(), which reads these flags.
    m_finished.assign(m_actions.size(), false);
    for (auto& a : m_actions) {
        a->startWithTarget(target);
        if (!m_target) return;
    }
}

void Spawn::stop() {
    // The second bound covers a spawn that was never started, whose flag list is still empty.
    for (size_t i = 0; i < m_actions.size() && i < m_finished.size(); ++i)
        if (!m_finished[i]) {
            m_finished[i] = true;
            m_actions[i]->stop();
        }
    ActionInterval::stop();
}

void Spawn::step(float dt) {
    m_elapsed += dt;
    bool done = isDone();
    advance(done ? m_duration : std::max(0.0, m_elapsed), done);
}

void Spawn::update(float t) { advance(static_cast<double>(t) * m_duration, t == 1.f); }

void Spawn::advance(double time, bool final) {
    for (size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_finished[i]) continue;
        // Holds the child through its own calls, in case they release this spawn's list.
        auto action = m_actions[i];
        double length = action->getDuration();
        bool instant = length <= kTimeEpsilon;
        // Shorter children end at their own length, while those as long as the spawn stay open
        // until the final call and so still receive overshoot. With 1 s and 3 s parts at 2 s, the
        // first is finished and the second gets about 0.67.
        bool ends = final || instant || (length < m_duration && time + kTimeEpsilon >= length);
        if (!ends) {
            action->update(static_cast<float>(time / length));
            continue;
        }
        action->update(1.f);
        if (!m_target) return;
        m_finished[i] = true;
        action->stop();
    }
}

// ---- Repeat

std::shared_ptr<Repeat> Repeat::create(const FiniteTimeActionPtr& action, unsigned times) {
    auto rep = std::shared_ptr<Repeat>(new Repeat());
    if (!action) logWarning("Repeat::create: no action");
    rep->m_inner = action;
    // Without an action there are no runs, whatever count was asked for.
    rep->m_times = action ? times : 0;
    rep->initWithDuration(action ? action->getDuration() * static_cast<float>(times) : 0.f);
    return rep;
}

std::shared_ptr<Action> Repeat::clone() const { return create(m_inner ? cloneFinite(m_inner) : nullptr, m_times); }

std::shared_ptr<Action> Repeat::reverse() const {
    if (!m_inner) return nullptr;
    auto r = reverseFinite(m_inner);
    return r ? create(r, m_times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_doneRuns = 0;
    m_runStarted = false;
}

void Repeat::stop() {
    // The flag is set only after advance has found m_inner present, so no null test is needed.
    if (m_runStarted) {
        m_runStarted = false;
        m_inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::step(float dt) {
    m_elapsed += dt;
    bool done = isDone();
    advance(done ? m_duration : std::max(0.0, m_elapsed), done);
}

void Repeat::update(float t) { advance(static_cast<double>(t) * m_duration, t == 1.f); }

void Repeat::advance(double time, bool final) {
    if (!m_inner) return;
    // An instant action counts as length 0, and all its runs then happen in one call.
    double length = dynamic_cast<ActionInterval*>(m_inner.get()) ? m_inner->getDuration() : 0.0;
    bool instant = length <= kTimeEpsilon;
    while (m_target && m_doneRuns < m_times) {
        if (!m_runStarted) {
            m_runStarted = true;
            m_inner->startWithTarget(m_target);
            if (!m_target) return;
        }
        // The last run waits for the final call so that an eased overshoot still moves it, as with
        // the last timed step of a Sequence.
        bool last = m_doneRuns + 1 == m_times;
        // Multiplied rather than accumulated, so rounding does not build up. With 0.5 s runs at
        // 1.2 s, runs 0 and 1 are complete, and run 2 began at 1.0 and gets 0.4.
        double runStart = m_doneRuns * length;
        bool finishes = final || instant || (!last && time + kTimeEpsilon >= runStart + length);
        if (!finishes) {
            m_inner->update(static_cast<float>((time - runStart) / length));
            return;
        }
        m_inner->update(1.f);
        if (!m_target) return;
        m_runStarted = false;
        ++m_doneRuns;
        m_inner->stop();
    }
}

// ---- RepeatForever

std::shared_ptr<RepeatForever> RepeatForever::create(const std::shared_ptr<ActionInterval>& action) {
    auto rep = std::shared_ptr<RepeatForever>(new RepeatForever());
    if (!action) logWarning("RepeatForever::create: no action");
    rep->m_inner = action;
    rep->initWithDuration(action ? action->getDuration() : 0.f);
    return rep;
}

std::shared_ptr<Action> RepeatForever::clone() const {
    return create(m_inner ? std::static_pointer_cast<ActionInterval>(m_inner->clone()) : nullptr);
}

std::shared_ptr<Action> RepeatForever::reverse() const {
    if (!m_inner) return nullptr;
    auto r = std::static_pointer_cast<ActionInterval>(m_inner->reverse());
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_inner) m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    // m_target is set only while running, so a second stop does not reach the inner action.
    if (m_inner && m_target) m_inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!m_inner) return;
    m_inner->step(dt);
    for (int runs = 0; m_target && m_inner->isDone(); ++runs) {
        // The time past the end goes into the next run, which keeps the rhythm independent of
        // frame length: a 1 s run found at 1.25 s restarts and is stepped by 0.25 s. It must be
        // read before the stop and restart.
        double over = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        if (!m_target) return;
        m_inner->startWithTarget(m_target);
        // Ends the catching up when no time is left, when a run is too short to use any up, or at
        // the cap; in the last two cases the remaining time is dropped.
        if (over <= kTimeEpsilon || m_inner->getDuration() <= kTimeEpsilon || runs >= kMaxRunsPerFrame) return;
        m_inner->step(static_cast<float>(over));
    }
}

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
    // Restores visibility while the target is still set, so that a blink cut short does not leave
    // the node hidden.
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!m_target) return;
    // A count of zero must leave here, before the slice is computed by dividing by it.
    if (t >= 1.f || m_times == 0) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    // Each blink is one slice: the first half in the original state, the second half toggled.
    float slice = 1.f / static_cast<float>(m_times);
    // With two blinks a slice is 0.5: t = 0.3 lies past its middle at 0.25 and is toggled, while t
    // = 0.6 is 0.1 into the second slice and shows the original state.
    float inSlice = std::fmod(t, slice);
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
std::shared_ptr<Action> JumpBy::reverse() const { return create(m_duration, -m_delta, m_height, m_jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_origin = m_start = m_previous = target->getPosition();
}

Vec2 JumpBy::offsetAt(float t) const {
    // The position within the current hop, from 0 up to 1; it returns to 0 at each landing.
    float frac = std::fmod(t * static_cast<float>(m_jumps), 1.f);
    // The parabola 4f(1 - f) is 0 at both ends of a hop and 1 in its middle. With height 40 and
    // two jumps, t = 0.25 is the first peak: 40 plus a quarter of the vertical delta.
    float y = m_height * 4.f * frac * (1.f - frac) + m_delta.y * t;
    return {m_delta.x * t, y};
}

void JumpBy::place(Vec2 position) {
    // Carries along motion from other actions in the same way as MoveBy::place.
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
    // Needs the start position that the base has just read; offsetAt works from this delta.
    m_delta = m_end - m_start;
}

void JumpTo::update(float t) {
    if (!m_target) return;
    Vec2 shift = m_start - m_origin;
    // At the end m_end is used itself, since the start plus the difference may miss it by
    // rounding.
    place((t == 1.f ? m_end : m_origin + offsetAt(t)) + shift);
}

// ---- BezierBy / BezierTo

namespace {
// The cubic Bernstein form, with weights 1/8, 3/8, 3/8 and 1/8 at t = 0.5. Callers pass 0 for `a`,
// which makes the result an offset from the start.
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
    // On one axis, an end of 100 with controls 20 and 70 becomes an end of -100 with controls -30
    // and -80.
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
    Vec2 shift = m_target->getPosition() - m_previous;
    // Must come before the position is computed, because endPosition() and the offset sum both
    // build on the shifted start.
    m_start += shift;
    Vec2 position = t == 1.f ? endPosition() : m_start + offset;
    m_target->setPosition(position);
    m_previous = position;
}

std::shared_ptr<BezierTo> BezierTo::create(float durationSec, const BezierConfig& config) {
    auto a = std::shared_ptr<BezierTo>(new BezierTo());
    a->initWithDuration(durationSec);
    a->m_absolute = config;
    return a;
}

std::shared_ptr<Action> BezierTo::clone() const { return create(m_duration, m_absolute); }

// The absolute end plus the drift from other actions; without drift it is exactly the requested
// point.
Vec2 BezierTo::endPosition() const { return m_absolute.endPosition + (m_start - m_origin); }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // The curve is evaluated in offsets, so the absolute points are converted on each start.
    // m_absolute stays unchanged, which lets a restart from another position or a clone work from
    // the requested points.
    m_config.endPosition = m_absolute.endPosition - m_start;
    m_config.controlPoint1 = m_absolute.controlPoint1 - m_start;
    m_config.controlPoint2 = m_absolute.controlPoint2 - m_start;
}

// ---- Speed

std::shared_ptr<Speed> Speed::create(const std::shared_ptr<ActionInterval>& action, float speed) {
    auto a = std::shared_ptr<Speed>(new Speed());
    if (!action) logWarning("Speed::create: no action");
    a->m_inner = action;
    a->setSpeed(speed);
    return a;
}

std::shared_ptr<Action> Speed::clone() const {
    return create(m_inner ? std::static_pointer_cast<ActionInterval>(m_inner->clone()) : nullptr, m_speed);
}

std::shared_ptr<Action> Speed::reverse() const {
    if (!m_inner) return nullptr;
    auto r = std::static_pointer_cast<ActionInterval>(m_inner->reverse());
    return r ? create(r, m_speed) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    // Goes to Action directly: this wrapper has no duration of its own and asks the inner action
    // whether it is done.
    Action::startWithTarget(target);
    if (m_inner) m_inner->startWithTarget(target);
}

void Speed::stop() {
    if (m_inner && m_target) m_inner->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // Scaling the frame time lets the speed change in mid-run without a jump: at speed 2 a frame
    // of 0.1 s advances the inner action by 0.2 s, and speed 0 holds it still.
    if (m_inner) m_inner->step(dt * m_speed);
}

bool Speed::isDone() const { return !m_inner || m_inner->isDone(); }

// ---- TargetedAction

std::shared_ptr<TargetedAction> TargetedAction::create(const std::shared_ptr<Node>& target,
                                                       const FiniteTimeActionPtr& action) {
    auto a = std::shared_ptr<TargetedAction>(new TargetedAction());
    if (!target || !action) logWarning("TargetedAction::create: ", !target ? "no target" : "no action");
    // Held weakly, so this action does not keep the node alive and each use has to check that it
    // still exists.
    a->m_forced = target;
    a->m_inner = action;
    a->initWithDuration(action ? action->getDuration() : 0.f);
    return a;
}

std::shared_ptr<Action> TargetedAction::clone() const {
    return create(m_forced.lock(), m_inner ? cloneFinite(m_inner) : nullptr);
}

std::shared_ptr<Action> TargetedAction::reverse() const {
    if (!m_inner) return nullptr;
    auto r = reverseFinite(m_inner);
    return r ? create(m_forced.lock(), r) : nullptr;
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_innerStarted = false;
    if (auto forced = m_forced.lock(); forced && m_inner) {
        // The inner action plays on the forced node; the target passed in serves the base class
        // alone.
        m_inner->startWithTarget(forced.get());
        m_innerStarted = true;
    }
}

void TargetedAction::stop() {
    if (m_innerStarted) {
        m_innerStarted = false;
        // The inner action was started with a raw pointer to the node, so it is not called once
        // the node is gone.
        if (!m_forced.expired()) m_inner->stop();
    }
    ActionInterval::stop();
}

void TargetedAction::update(float t) {
    if (!m_innerStarted) return;
    auto forced = m_forced.lock();  // held for the call: the inner action may remove it
    if (!forced) {
        // With the flag cleared, later frames return at once and stop() leaves the inner action
        // alone.
        m_innerStarted = false;
        return;
    }
    m_inner->update(t);
}

}  // namespace engine
