// What the wait overlays need of the game-server client: the reply callback
// type (GameServer.h), the request operation an overlay runs, and the failure
// result of a local failure. The task overlay sends its own request through
// the game's GameServer seam.
//
// Contract of every request operation: it sends, and later (on the main
// thread) calls exactly one of `ok(reply)` or `fail(result)`; a failure result
// carries `data` with `code` and `message`.
#pragma once

#include <functional>
#include <string>

#include "app/seams/GameServer.h"
#include "engine/Value.h"

namespace app {

/// A request operation: func(params, ok, fail); operations without parameters get nil.
using ServerRequestFunc = std::function<void(const engine::Value& params, ServerReply ok, ServerReply fail)>;

/// The failure result {data = {code, message}} the overlays hand on for a local failure.
[[nodiscard]] engine::Value makeFailureResult(double code, const std::string& message);

}  // namespace app
