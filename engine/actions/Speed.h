// Speed: runs an interval action faster or slower.
#pragma once

#include <memory>

#include "engine/actions/Action.h"

namespace engine {

/// Runs an interval action with its time scaled by `speed` (0 holds it).
class Speed : public Action {
public:
    static std::shared_ptr<Speed> create(const std::shared_ptr<ActionInterval>& action, float speed);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;

    /// Negative speeds count as 0.
    void setSpeed(float speed) { m_speed = speed > 0.f ? speed : 0.f; }
    [[nodiscard]] float getSpeed() const { return m_speed; }
    [[nodiscard]] ActionInterval* getInnerAction() const { return m_inner.get(); }

private:
    Speed() = default;

    std::shared_ptr<ActionInterval> m_inner;
    float m_speed = 1.f;
};

}  // namespace engine
