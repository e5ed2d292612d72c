// The creators of an action made of a list of actions (Sequence, Spawn): from
// an initializer list or from the actions themselves, each passed on to the
// action's own create from a vector. The action derives from this and brings
// the creators in with a using-declaration beside its own.
#pragma once

#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

template <typename ListAction>
class ActionListCreators {
public:
    static std::shared_ptr<ListAction> create(std::initializer_list<FiniteTimeActionPtr> actions) {
        return ListAction::create(std::vector<FiniteTimeActionPtr>(actions));
    }
    template <typename... A>
        requires(sizeof...(A) >= 1 && (std::is_base_of_v<FiniteTimeAction, A> && ...))
    static std::shared_ptr<ListAction> create(const std::shared_ptr<A>&... actions) {
        return ListAction::create(std::vector<FiniteTimeActionPtr>{actions...});
    }
};

}  // namespace engine
