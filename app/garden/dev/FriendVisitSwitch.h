// Development starts of the friends' gardens, which no road of the game
// reaches (development builds only, "isDebugHotUpdate"): "gardenFriends"
// builds the secondary interface and the friends strip past their stops and
// slides the friends button in; "gardenFriendVisit" (a list position from 1,
// or "pigs" for the first friend with pigs) then opens the strip and taps
// that friend's cell once the friend list is known, as a player would
// ("open" only opens the strip);
// "gardenSeed" fixes the garden's random draws (the pig deal, the pig places).
#pragma once

namespace app {

class GardenScene;
class GardenWorld;

/// True when the friends' gardens are switched on in a development build.
[[nodiscard]] bool gardenFriendsSwitched();
/// Fixes the deal's and `world`'s random draws when "gardenSeed" is set (a development build).
void applySwitchedGardenSeed(GardenWorld& world);
/// Slides the friends button in and, once a game, starts the switched visit; false when not switched.
bool startSwitchedFriendVisit(GardenScene& scene);

}  // namespace app
