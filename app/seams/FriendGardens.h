// What the garden scene asks of friends' gardens (the friends' garden data
// GardenFriendsData and the banish-pig mini-game BanishPigLayer, built later)
// while it shows a friend's garden. Plugged in by the game (Game::plugSeams);
// without one a friend's garden shows no mini-game.
#pragma once

#include <functional>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/Value.h"

namespace app {

class FriendGardens {
public:
    /// The banish-pig counts {bigNum, littleNum} of a garden (missing counts count 0).
    using BanishInfoCallback = std::function<void(const engine::Value& counts)>;

    virtual ~FriendGardens() = default;
    /// The banish-pig state of the owner's garden (getFriendBanishInfo); `callback` may come later.
    virtual void getFriendBanishInfo(const std::string& accountId, BanishInfoCallback callback) = 0;
    /// The mini-game layer started with those counts (BanishPigLayer), covering the whole scene.
    [[nodiscard]] virtual engine::Node::Ptr createBanishPigLayer(const engine::Value& counts) = 0;
};

}  // namespace app
