/*
 * Fills the player record's service hooks and the friends data's report hook with calls into
 * ServerProxy, and clears them again. Both functions work on shared objects, so installing twice
 * just overwrites the same hooks.
 */
#include "app/network/OnlineServices.h"

#include "app/data/FriendsData.h"
#include "app/data/UserData.h"
#include "app/network/ServerProxy.h"
#include "engine/Log.h"

namespace app::network {

using engine::Value;

void installOnlineServices() {
    UserDataServices& services = UserData::getInstance().services();
    services.logUserInfoERR = ServerProxy::logUserInfoERR;
    services.logUserItemERR = ServerProxy::logUserItemERR;
    services.logLevelDataERR = ServerProxy::logLevelDataERR;
    // Does the same as OnlineClient::sendZoneRequest, with the zone server read when the request
    // is sent, not when the hook is installed.
    services.sendZoneRequest = [](const Value& request) {
        ServerProxy::runNetRequest(
            UserData::getInstance().getZoneServer(), request,
            [](const Value& reply) { engine::logInfo("level catch-up: ", reply.get("data").get("code").asString()); },
            [](const Value& failure) { engine::logInfo("level catch-up failed: ", failure.toJsonText()); });
    };
    services.getScores = [](UserDataServices::Reply ok, UserDataServices::Reply fail) {
        ServerProxy::getScores(std::move(ok), std::move(fail));
    };
    services.sendCommandLog = [] { ServerProxy::sendCommandLog(); };
    friendsRequests().logFriendsDataERR = ServerProxy::logFriendsDataERR;
}

void removeOnlineServices() {
    // Resets the whole services record, including hooks that installOnlineServices did not set.
    UserData::getInstance().setServices({});
    friendsRequests().logFriendsDataERR = nullptr;
}

}  // namespace app::network
