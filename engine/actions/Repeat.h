// Repeat: runs an action a number of times.
#pragma once

#include <memory>

#include "engine/actions/Action.h"

namespace engine {

/// Runs an action `times` times, one after another; each run starts afresh
/// from where the last one left the target.
class Repeat : public ActionInterval {
public:
    static std::shared_ptr<Repeat> create(const FiniteTimeActionPtr& action, unsigned times);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    [[nodiscard]] unsigned getTimes() const { return m_times; }

private:
    Repeat() = default;
    void advance(double time, bool final);

    FiniteTimeActionPtr m_inner;
    unsigned m_times = 1;
    unsigned m_doneRuns = 0;
    bool m_runStarted = false;
};

}  // namespace engine
