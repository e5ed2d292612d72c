// Spawn: runs actions together.
#pragma once

#include <memory>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "engine/Action.h"

namespace engine {

/// Runs actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static std::shared_ptr<Spawn> create(const std::vector<FiniteTimeActionPtr>& actions);
    // Lets callers write create({a, b}); the pointers are copied into a vector for the overload
    // above.
    static std::shared_ptr<Spawn> create(std::initializer_list<FiniteTimeActionPtr> actions) {
        return create(std::vector<FiniteTimeActionPtr>(actions));
    }
    // Lets callers pass pointers to different action classes without braces; each converts to
    // FiniteTimeActionPtr in the vector. The constraint demands at least one argument and that
    // every class derive from FiniteTimeAction, so a wrong type is refused at the call.
    template <typename... A>
        requires(sizeof...(A) >= 1 && (std::is_base_of_v<FiniteTimeAction, A> && ...))
    static std::shared_ptr<Spawn> create(const std::shared_ptr<A>&... actions) {
        return create(std::vector<FiniteTimeActionPtr>{actions...});
    }

    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

private:
    // Private, so that outside code has to go through create and gets a shared_ptr.
    Spawn() = default;
    void advance(double time, bool final);

    std::vector<FiniteTimeActionPtr, NodeAllocator<FiniteTimeActionPtr>> m_actions;  // beside the actions
    std::vector<bool> m_finished;
};

}  // namespace engine
