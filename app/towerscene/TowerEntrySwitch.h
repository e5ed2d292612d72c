// The development entry into the pig tower: the switch "towerEntry" ("true",
// in a development build, "isDebugHotUpdate") asks the server for the tower's
// season once the garden stands, hands its block to the player record, reads
// the player's floors and chests, then enters the tower from the garden. Only
// this entry reaches the tower: nothing in a release garden leads to it. A
// failed request is logged and leaves the player in the garden. "rank",
// "package" or "explain" in place of "true" also presses that HUD button once
// the tower has entered; "gallery" and "launcher" first build the HUD's trophy
// or test button, then press it.
#pragma once

#include <string>

namespace app {

/// Starts the switched entry the first time it is asked in this game; false when the switch
/// is not set (or, logged, malformed or in a build that is not a development one).
bool enterSwitchedTower();
/// The HUD button the switch presses on the tower's first entry ("" none); taken once.
[[nodiscard]] std::string takeSwitchedHudButton();

}  // namespace app
