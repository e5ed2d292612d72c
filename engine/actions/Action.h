// The base classes of actions: an action changes its target over time and is
// stepped by the director's ActionManager once per frame with that frame's dt.
//
// Timing: an interval action adds each frame's dt to its elapsed time, from the
// first frame on, so a 1 s action added before a step of 1 s ends in that step.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/nodes/NodeStorage.h"

namespace engine {

class Node;

class Action : public std::enable_shared_from_this<Action> {
public:
    static constexpr int INVALID_TAG = -1;

    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    // Actions live in the node storage: a frame steps them one after another, so those made
    // together should lie together, away from the strings and vectors made between them.
    static void* operator new(size_t bytes) { return node_storage::allocate(bytes); }
    static void operator delete(void* block, size_t bytes) noexcept { node_storage::deallocate(block, bytes); }

    /// A fresh copy, not started, with the same settings.
    [[nodiscard]] virtual std::shared_ptr<Action> clone() const = 0;
    /// The action that undoes this one, or nullptr when it has none.
    [[nodiscard]] virtual std::shared_ptr<Action> reverse() const { return nullptr; }

    /// Called once before the first step. Overrides call the base.
    virtual void startWithTarget(Node* target);
    /// Called when the action is done or removed. Overrides call the base.
    virtual void stop();
    /// Advances by `dt` seconds.
    virtual void step(float dt) = 0;
    /// Applies progress `t` (0..1; easings may overshoot).
    virtual void update(float t) { (void)t; }
    [[nodiscard]] virtual bool isDone() const { return true; }

    [[nodiscard]] Node* getTarget() const { return m_target; }
    [[nodiscard]] Node* getOriginalTarget() const { return m_originalTarget; }
    void setTarget(Node* target) { m_target = target; }
    [[nodiscard]] int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;          // non-owning: the action manager keeps the target alive while stepping
    Node* m_originalTarget = nullptr;  // non-owning, as above
    int m_tag = INVALID_TAG;
};

/// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }

protected:
    float m_duration = 0.f;
};

using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;

/// An action that takes time: update(t) with t = elapsed / duration, clamped to 0..1.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] double getElapsed() const { return m_elapsed; }

protected:
    /// Sets the duration; 0 becomes a tiny one so that t is defined.
    void initWithDuration(float seconds);

    double m_elapsed = 0.0;  // double: long runs of small steps stay exact enough
};

/// An action that happens at once, in its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return m_done; }

private:
    bool m_done = false;
};

}  // namespace engine
