// RepeatForever: runs an interval action again and again.
#pragma once

#include <memory>

#include "engine/actions/Action.h"

namespace engine {

class Sequence;

/// Runs an interval action again and again; never done. Time left over at the
/// end of a run goes into the next one.
class RepeatForever : public ActionInterval {
public:
    static std::shared_ptr<RepeatForever> create(const std::shared_ptr<ActionInterval>& action);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    /// Never, unless it was made without an action.
    [[nodiscard]] bool isDone() const override { return !m_inner; }
    [[nodiscard]] ActionInterval* getInnerAction() const { return m_inner.get(); }

private:
    RepeatForever() = default;

    std::shared_ptr<ActionInterval> m_inner;
    Sequence* m_innerSequence = nullptr;  // m_inner when it is a sequence
};

}  // namespace engine
