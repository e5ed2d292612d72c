// What the garden scene asks of friends' gardens (the friends' garden data
// GardenFriendsData, built later) while it shows a friend's garden: the pig
// counts that start the banish-pig game. Plugged in by the game
// (Game::plugSeams); without one a friend's garden shows no mini-game.
#pragma once

#include <functional>
#include <string>

#include "engine/Value.h"

namespace app {

class FriendGardens {
public:
    /// The banish-pig counts {bigNum, littleNum} of a garden (missing counts count 0).
    using BanishInfoCallback = std::function<void(const engine::Value& counts)>;

    virtual ~FriendGardens() = default;
    /// The banish-pig state of the owner's garden (getFriendBanishInfo); `callback` may come later.
    virtual void getFriendBanishInfo(const std::string& accountId, BanishInfoCallback callback) = 0;
};

}  // namespace app
