// What the wait overlays need of the game-server client (the online
// subsystem): the reply callback type, the request operation an overlay runs,
// and the one request the task overlay sends itself. The client is plugged in
// at start-up (setGameServerRequests); tests plug in doubles.
//
// Contract of every request operation: it sends, and later (on the main
// thread) calls exactly one of `ok(reply)` or `fail(result)`; a failure result
// carries `data` with `code` and `message`.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Value.h"

namespace app {

using ServerReply = std::function<void(const engine::Value& result)>;

/// A request operation: func(params, ok, fail); operations without parameters get nil.
using ServerRequestFunc = std::function<void(const engine::Value& params, ServerReply ok, ServerReply fail)>;

class GameServerRequests {
public:
    virtual ~GameServerRequests() = default;
    /// "task/rewardByType" with [id, kind]; kind is "daily" or "weekly".
    virtual void getDailyTaskReward(const engine::Value& id, const std::string& kind, ServerReply ok,
                                    ServerReply fail) = 0;
};

/// nullptr until the online subsystem plugs its client in.
[[nodiscard]] GameServerRequests* gameServerRequests();
void setGameServerRequests(std::shared_ptr<GameServerRequests> requests);

/// The failure result {data = {code, message}} the overlays hand on for a local failure.
[[nodiscard]] engine::Value makeFailureResult(double code, const std::string& message);

}  // namespace app
