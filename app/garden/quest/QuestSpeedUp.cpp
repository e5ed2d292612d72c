/*
 * Prices the time left on a timed quest in diamonds and carries out the purchase. The purchase
 * shows the wait overlay, sends the change and hands the outcome to one local closure, which also
 * serves a world without a server. The caller works out the price beforehand, as buying charges
 * the amount it is given.
 */
#include "app/garden/quest/QuestSpeedUp.h"

#include <cmath>
#include <memory>

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/data/SyncCommand.h"
#include "app/data/UserData.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/quest/GardenQuests.h"
#include "app/seams/GameServer.h"

namespace app {

int QuestSpeedUp::price(double remainingSec) {
    // Adding 0.5 before the floor rounds to nearest: 5400 s gives 30, so the price is 31, and 0 s
    // still costs 1.
    return static_cast<int>(std::floor(remainingSec * DIAMONDS_PER_HOUR / 3600 + 0.5)) + 1;
}

void QuestSpeedUp::buy(GardenWorld& world, int price, const std::string& questId) {
    const SyncCommand change = SyncCommand::changeItemsCommand({{DIAMONDS_ITEM, -static_cast<double>(price)}}, REASON);
    if (auto screen = Game::current().runningScreen()) screen->showLoading();
    // The answer acts on the garden running then (the one asked may be gone).
    auto finish = [price, questId](bool taken, const SyncCommand& command) {
        if (auto screen = Game::current().runningScreen()) screen->hideLoading();
        if (auto* running = GardenWorld::current())
            if (auto* quests = running->quests()) quests->completeQuest(questId, true);
        UserData& user = UserData::getInstance();
        user.addDiamondCoin(-price);
        // Queued only when not taken, since queueing an accepted change would deduct the diamonds
        // twice.
        if (!taken) user.addSyncCommand(command);
        MessageCenter::getInstance()->SendMessage("GardenScene", "UpdateCoinIcon");
    };
    auto* server = world.server();
    if (!server) return finish(false, change);
    server->sendQueueableCommand(
        change, [finish, change](const engine::Value&) { finish(true, change); },
        [finish, change](const engine::Value&) { finish(false, change); },
        [finish, change](const engine::Value&) { finish(false, change); });
}

}  // namespace app
