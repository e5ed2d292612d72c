/*
 * Takes the price from the player's coins first and settles the purchase afterwards, so the top
 * bar shows the new sum without waiting for a reply. A failed request falls back to the same queue
 * step as a missing server, while a refusal undoes the opening steps.
 */
#include "app/garden/effects/DesignOptionPurchase.h"

#include "app/Game.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/SyncCommand.h"
#include "app/data/UserData.h"
#include "app/garden/MessageCenter.h"
#include "app/seams/GameServer.h"
#include "engine/Log.h"

namespace app {

namespace {

constexpr int GOLD_COIN_ITEM = 1280;

void refreshCoins() { MessageCenter::getInstance()->SendMessage("GardenScene", "UpdateCoinIcon"); }

}  // namespace

void DesignOptionPurchase::buy(int price, Done done) {
    UserData& user = UserData::getInstance();
    user.updateDailyQuestData(DAILY_QUEST_ID_BUY_FURNITURE);
    user.setGoldCoin(user.getGoldCoin() - price);
    refreshCoins();
    // An empty callback becomes one that does nothing, so the lambdas below can call done without
    // a test.
    if (!done) done = [](Outcome) {};
    GameServer* server = Game::current().gameServer();
    if (gameState().IsNoServerDebug) {
        done(Outcome::Bought);
        return;
    }
    // The change is negative: a price of 300 asks for -300 of the coin item.
    const SyncCommand command = SyncCommand::changeItemsCommand({{GOLD_COIN_ITEM, -price}}, REASON);
    auto queue = [command, done](const engine::Value&) {
        UserData::getInstance().addSyncCommand(command);
        done(Outcome::Queued);
    };
    if (!server) {
        queue(engine::Value());
        return;
    }
    std::weak_ptr<void> game = Game::current().aliveHandle();
    server->sendQueueableCommand(
        command, [done](const engine::Value&) { done(Outcome::Bought); },
        [price, done, game](const engine::Value& reply) {
            // A reply may come after the game has ended; then the player's data is left alone.
            if (game.expired()) return;
            engine::logWarning("design option refused by the server: ", reply.toJsonText());
            UserData& player = UserData::getInstance();
            player.setGoldCoin(player.getGoldCoin() + price);
            player.revertDailyQuestData(DAILY_QUEST_ID_BUY_FURNITURE);
            refreshCoins();
            done(Outcome::Refused);
        },
        [queue, game](const engine::Value& failure) {
            if (!game.expired()) queue(failure);
        });
}

}  // namespace app
