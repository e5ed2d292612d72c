// What the game asks of the cloud backend (built later): the leaderboards and
// the account update after a registration.
// Plugged in by the game (Game::plugSeams); none until then. Replies follow
// the contract of GameServer.h.
#pragma once

#include <string>

#include "app/seams/GameServer.h"

namespace app {

class CloudBackend {
public:
    virtual ~CloudBackend() = default;
    /// "leaderboard/get" for these account ids; ok with `rankInfo` (elements accountId, points).
    virtual void getLeaderboardByIds(const std::string& boardName, const engine::Value& accountIds, ServerReply ok,
                                     ServerReply fail) = 0;
    /// "updateAccountInfo" with the fields of `info` (such as `username`); ok gets the decoded reply.
    virtual void updateAccountInfo(const engine::Value& info, ServerReply ok, ServerReply fail) = 0;
};

}  // namespace app
