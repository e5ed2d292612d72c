// What the game asks of the cloud backend (app/network/CloudClient): the
// leaderboards and the account's display name. Plugged in by the game
// (Game::plugSeams). Replies follow the contract of GameServer.h, except that a
// cloud reply carries its `code` at the top level.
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
    /// "user/update" with the `username` and `thirdIco` that `info` holds.
    virtual void updateAccountInfo(const engine::Value& info, ServerReply ok, ServerReply fail) = 0;
};

}  // namespace app
