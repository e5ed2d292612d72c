// The actions that happen at once: calls, visibility, placing and removal.
// Each acts in its first step (or, inside a Sequence, in the frame its turn comes).
#pragma once

#include <functional>
#include <memory>

#include "engine/actions/Action.h"
#include "engine/Types.h"

namespace engine {

class Node;

class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create();
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;  // Hide
    void update(float t) override;

private:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create();
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;  // Show
    void update(float t) override;

private:
    Hide() = default;
};

class ToggleVisibility : public ActionInstant {
public:
    static std::shared_ptr<ToggleVisibility> create();
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override { return clone(); }
    void update(float t) override;

private:
    ToggleVisibility() = default;
};

/// Removes the target from its parent, stopping its actions and timers for good
/// (with `cleanup`, the default). Safe as the last step of the target's own sequence.
class RemoveSelf : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void update(float t) override;

private:
    RemoveSelf() = default;

    bool m_cleanup = true;
};

/// Sets the position.
class Place : public ActionInstant {
public:
    static std::shared_ptr<Place> create(const Vec2& position);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void update(float t) override;

private:
    Place() = default;

    Vec2 m_position;
};

/// Calls a function. An exception from it is reported through the error
/// boundary and the rest of an enclosing sequence still runs. Reversed, the
/// same call (it then comes at the mirrored time).
class CallFunc : public ActionInstant {
public:
    using Callback = std::function<void()>;
    static std::shared_ptr<CallFunc> create(Callback callback);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override { return clone(); }
    void update(float t) override;

private:
    CallFunc() = default;

    Callback m_callback;
};

/// Calls a function with the target node (never null when called).
class CallFuncN : public ActionInstant {
public:
    using Callback = std::function<void(Node*)>;
    static std::shared_ptr<CallFuncN> create(Callback callback);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override { return clone(); }
    void update(float t) override;

private:
    CallFuncN() = default;

    Callback m_callback;
};

}  // namespace engine
