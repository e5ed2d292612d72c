// The stand-in game server the game itself starts when its configuration asks
// for it ("servers.standIn"), on the configured loopback port, with its state
// in the writable folder, so that a fresh machine plays with no network.
#pragma once

#include <memory>

#include "devserver/GameServer.h"

namespace devserver {

/// The started server, or nullptr when switched off or its port is taken (logged).
[[nodiscard]] std::unique_ptr<GameServer> startConfiguredStandIn();

}  // namespace devserver
