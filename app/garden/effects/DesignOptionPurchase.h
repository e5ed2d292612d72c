// Buying a design option with gold coins (the soft currency, item 1280). The
// price is charged when the purchase is sent, with the daily-quest count of
// bought furniture (100010) and a top-bar refresh ("UpdateCoinIcon"):
//  - the server carries it out: Bought;
//  - it cannot be asked (offline, no game server, no reply): the same change
//    waits in the player's command queue for a later run, and counts: Queued;
//  - it refuses (a decoded reply with another code): the coins and the count
//    are given back and the top bar refreshed: Refused.
// Under the no-server debug switch the purchase counts at once.
#pragma once

#include <functional>

namespace app {

class DesignOptionPurchase {
public:
    enum class Outcome { Bought, Queued, Refused };
    using Done = std::function<void(Outcome)>;

    static constexpr const char* REASON = "buy_build";

    /// Charges `price` now and calls `done` once with the outcome (later, on the game thread,
    /// when a request is sent). The caller checks the coins first.
    static void buy(int price, Done done);
};

}  // namespace app
