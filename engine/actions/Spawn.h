// Spawn: runs actions together.
#pragma once

#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionListCreators.h"

namespace engine {

/// Runs actions together; lasts as long as the longest.
class Spawn : public ActionInterval, public ActionListCreators<Spawn> {
public:
    /// Null entries are skipped with a warning.
    static std::shared_ptr<Spawn> create(const std::vector<FiniteTimeActionPtr>& actions);
    using ActionListCreators<Spawn>::create;

    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

private:
    Spawn() = default;
    void advance(double time, bool final);

    std::vector<FiniteTimeActionPtr, NodeAllocator<FiniteTimeActionPtr>> m_actions;  // beside the actions
    std::vector<bool> m_finished;
};

}  // namespace engine
