// The seams the game is built with, plugged in one place: the online client as
// the game server, the cloud client as the cloud backend, and the garden
// model. main() and every test that plays the whole game call it, so that a
// seam plugged here reaches both.
#pragma once

namespace app {

class Game;

/// Plugs a new one of each of the game's own seams into `game`, in place of all it had.
void plugGameSeams(Game& game);

}  // namespace app
