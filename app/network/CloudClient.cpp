/*
 * Forwards both calls unchanged to ServerManager's static functions. The class adds no state of
 * its own, and the callbacks are moved on, not kept here.
 */
#include "app/network/CloudClient.h"

#include "app/network/ServerManager.h"

namespace app::network {

void CloudClient::getLeaderboardByIds(const std::string& boardName, const engine::Value& accountIds, ServerReply ok,
                                      ServerReply fail) {
    ServerManager::getLeaderboardByIds(boardName, accountIds, std::move(ok), std::move(fail));
}

void CloudClient::updateAccountInfo(const engine::Value& info, ServerReply ok, ServerReply fail) {
    ServerManager::updateAccountInfo(info, std::move(ok), std::move(fail));
}

}  // namespace app::network
