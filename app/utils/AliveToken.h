// The handle a reply or timer callback captures along with `this`: it expires
// when its owner is destroyed, so a late call (after a new game, a closed
// popup) checks it and does nothing. A member of the owner; a copied owner
// gets a token of its own.
//
//     server->getScores([this, alive = m_alive.handle()](const Value& reply) {
//         if (alive.expired()) return;
//         ...
//     }, ...);
#pragma once

#include <memory>

namespace app {

class AliveToken {
public:
    AliveToken() = default;
    AliveToken(const AliveToken&) {}
    AliveToken& operator=(const AliveToken&) { return *this; }

    [[nodiscard]] std::weak_ptr<void> handle() const { return m_token; }

private:
    std::shared_ptr<char> m_token = std::make_shared<char>(0);
};

}  // namespace app
