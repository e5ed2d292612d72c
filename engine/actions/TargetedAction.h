// TargetedAction: runs an action on another node.
#pragma once

#include <memory>

#include "engine/actions/Action.h"

namespace engine {

class Node;

/// Runs an action on another node than the one it is run on. The other node is
/// held weakly: once it is gone the action does nothing to it.
class TargetedAction : public ActionInterval {
public:
    static std::shared_ptr<TargetedAction> create(const std::shared_ptr<Node>& target,
                                                  const FiniteTimeActionPtr& action);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    TargetedAction() = default;

    std::weak_ptr<Node> m_forced;
    FiniteTimeActionPtr m_inner;
    bool m_innerStarted = false;
};

}  // namespace engine
