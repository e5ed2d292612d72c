// The game server's credit of a paid diamond package ("shop/gold"): it reads
// the cloud backend's order in the shared store, so only an order that the
// backend verified, that belongs to the player and that names this package is
// credited, and each order once: a second credit answers 40001. The client's
// `skip_pay` is never honoured.
#pragma once

#include <string>

#include "devserver/GameCommands.h"

namespace devserver {

inline constexpr double CODE_CREDITED_BEFORE = 40001;
inline constexpr double CODE_ORDER_NOT_PAID = 40002;     // no verified order of this player by that id
inline constexpr double CODE_PACKAGE_MISMATCH = 40003;   // the order bought another package
inline constexpr double CODE_UNKNOWN_PACKAGE = 40004;

/// "shop/gold" [shop key, {order_id, ...}] for the zone's player `uid`; data.package on success.
[[nodiscard]] CommandResult creditDiamondPackage(const engine::Value& action, CommandContext& context,
                                                 const std::string& uid);

}  // namespace devserver
