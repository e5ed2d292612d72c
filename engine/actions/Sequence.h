// Sequence: runs actions one after another.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionListCreators.h"
#include "engine/Types.h"

namespace engine {

/// Runs actions one after another. An instant action runs in the frame its time
/// comes; a frame that spans several steps runs them all, in order.
class Sequence : public ActionInterval, public ActionListCreators<Sequence> {
public:
    /// Null entries are skipped with a warning.
    static std::shared_ptr<Sequence> create(const std::vector<FiniteTimeActionPtr>& actions);
    using ActionListCreators<Sequence>::create;

    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    /// The reversed steps in reverse order; none if a step has no reverse.
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    [[nodiscard]] size_t getActionCount() const { return m_actions.size(); }

    /// The frame of step(dt) when it stays inside the running timed step and the sequence is not
    /// done then (most frames): that step's update and nothing else. Returns false, changing
    /// nothing, when the frame needs the whole walk of step().
    bool stepInsideRunningStep(float dt) {
        if (!m_nextStarted || !m_target) return false;  // started implies m_next < size()
        const Item& item = m_actions[m_next];
        double elapsed = m_elapsed + dt;
        if (elapsed + TIME_EPSILON >= m_duration || item.length <= TIME_EPSILON) return false;
        double time = std::max(0.0, elapsed);
        if (m_next != m_lastTimed && time + TIME_EPSILON >= item.start + item.length) return false;
        m_elapsed = elapsed;
        item.action->update(static_cast<float>((time - item.start) / item.length));
        return true;
    }

private:
    struct Item {
        FiniteTimeActionPtr action;
        double start = 0.0;   // seconds from the sequence's start
        double length = 0.0;  // 0 for instant actions
    };
    Sequence() = default;
    /// Brings the steps to `time` seconds; `final` finishes them all.
    void advance(double time, bool final);

    std::vector<Item, NodeAllocator<Item>> m_actions;  // beside the actions, as each step reads it
    size_t m_lastTimed = 0;    // the last step that takes time (size() when none does)
    size_t m_next = 0;         // first step not finished
    bool m_nextStarted = false;
};

}  // namespace engine
