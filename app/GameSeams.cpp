/*
 * Makes a new online client, cloud client and garden manager and hands the three to the game in
 * one Seams record, moved in.
 */
#include "app/GameSeams.h"

#include <memory>

#include "app/Game.h"
#include "app/garden/GardenManager.h"
#include "app/network/CloudClient.h"
#include "app/network/OnlineClient.h"

namespace app {

void plugGameSeams(Game& game) {
    Game::Seams seams;
    seams.gameServer = std::make_shared<network::OnlineClient>();
    seams.cloudBackend = std::make_shared<network::CloudClient>();
    seams.gardenModel = std::make_shared<GardenManager>();
    game.plugSeams(std::move(seams));
}

}  // namespace app
