// The stand-in game server the game itself starts when its configuration asks
// for it ("servers.standIn"), on the configured loopback port ("servers.standInPort",
// or a free one when another process holds it), with its state in the writable
// folder, so that a fresh machine plays with no network. The game's addresses
// follow the port it listens on (app/config/ServerHosts.h).
#pragma once

#include <memory>

#include "devserver/GameServer.h"

namespace devserver {

/// The started server, or nullptr when switched off or it cannot listen at all (logged).
[[nodiscard]] std::unique_ptr<GameServer> startConfiguredStandIn();

}  // namespace devserver
