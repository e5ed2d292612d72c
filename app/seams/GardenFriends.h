// What the banish-pig mini-game tells the friends' gardens (GardenFriendsData
// and the friends strip, built later) when a pig is banished and when the game
// ends. Plugged in by the game (Game::plugSeams); without one each call is
// logged once and skipped, and the game still ends.
#pragma once

#include <string>

namespace app {

class GardenFriends {
public:
    virtual ~GardenFriends() = default;
    /// One pig of `kind` (1 little, 2 big) off the friend's count (GardenFriendsData.deleteBanishPig).
    virtual void deleteBanishPig(const std::string& accountId, int kind) = 0;
    /// The strip re-reads every friend's pig counts (updateFriendsEventInfo_BanishPig).
    virtual void updateFriendsEventInfo_BanishPig() = 0;
    /// The strip hides the friend's pig dot (hideFriendGardenEventDot).
    virtual void hideFriendGardenEventDot(const std::string& accountId) = 0;
};

}  // namespace app
