/*
 * Hands the game's server operations to ServerProxy or, for garden submits, birds and purchases,
 * to ServerCommands, and keeps no state of its own. Where a method only forwards, its callbacks
 * are moved on as they came, empty ones included, so the callee decides what an empty one means.
 * The zone request, the bird update, the task command, the purchase and the queueable command are
 * the ones that reshape arguments or replies on the way.
 */
#include "app/network/OnlineClient.h"

#include "app/data/UserData.h"
#include "app/network/ServerCommands.h"
#include "app/network/ServerProxy.h"
#include "engine/Log.h"

namespace app::network {

using engine::Value;

void OnlineClient::logUserInfoERR(const std::string& typeName, double local, double server) {
    ServerProxy::logUserInfoERR(typeName, local, server);
}

void OnlineClient::logUserItemERR(const Value& itemId, double local, double server) {
    ServerProxy::logUserItemERR(itemId, local, server);
}

void OnlineClient::logLevelDataERR(double local, double server) { ServerProxy::logLevelDataERR(local, server); }

void OnlineClient::logFriendsDataERR(const std::string& type, double localCount, double serverCount) {
    ServerProxy::logFriendsDataERR(type, localCount, serverCount);
}

void OnlineClient::sendCommandLog() { ServerProxy::sendCommandLog(); }

// The zone server is read from the player record at each call, so a changed server takes effect
// with the next request. The caller learns no outcome: reply and failure are only logged.
// installOnlineServices gives the player record's hook the same request and log texts, so a change
// here usually belongs there too.
void OnlineClient::sendZoneRequest(const Value& request) {
    ServerProxy::runNetRequest(
        UserData::getInstance().getZoneServer(), request,
        [](const Value& reply) { engine::logInfo("level catch-up: ", reply.get("data").get("code").asString()); },
        [](const Value& failure) { engine::logInfo("level catch-up failed: ", failure.toJsonText()); });
}

void OnlineClient::getScores(ServerReply ok, ServerReply fail) { ServerProxy::getScores(std::move(ok), std::move(fail)); }

void OnlineClient::getServerFriends(ServerReply ok, ServerReply fail) {
    ServerProxy::getServerFriends(std::move(ok), std::move(fail));
}

void OnlineClient::submitGardenData(const engine::Value& merged, ServerReply ok, ServerReply fail) {
    ServerCommands::submitGardenData(merged, std::move(ok), std::move(fail));
}

void OnlineClient::getManualBirds(ServerReply ok, ServerReply fail) {
    ServerCommands::getManualBirds(std::move(ok), std::move(fail));
}

void OnlineClient::updateManualBirds(const engine::Value& bird, ServerReply ok, ServerReply fail) {
    // The command takes a list of arguments, so the single bird is wrapped in a list of one.
    ServerCommands::send(Command::updateManualBirds, engine::Value::list({bird}), std::move(ok),
                         std::move(fail));
}

void OnlineClient::pullAllGardenData(const std::string& accountId, ServerReply ok, ServerReply fail) {
    ServerProxy::pullAllGardenData(accountId, std::move(ok), std::move(fail));
}

void OnlineClient::receiveLife(const Value& requestId, bool flag, ServerReply ok, ServerReply fail) {
    ServerProxy::receiveLife(requestId, flag, std::move(ok), std::move(fail));
}

void OnlineClient::getRequestLife(ServerReply ok, ServerReply fail) {
    ServerProxy::getRequestLife(std::move(ok), std::move(fail));
}

void OnlineClient::sendLife(const Value& requestId, bool give, ServerReply ok, ServerReply fail) {
    ServerProxy::sendLife(requestId, give, std::move(ok), std::move(fail));
}

void OnlineClient::requestLifes(const Value& friends, ServerReply ok, ServerReply fail) {
    ServerProxy::requestLifes(friends, std::move(ok), std::move(fail));
}

void OnlineClient::sendFriendLivesCommand(const Value& friends, ServerReply ok, ServerReply fail) {
    ServerProxy::sendFriendLivesCommand(friends, std::move(ok), std::move(fail));
}

void OnlineClient::useHpJar(const Value& itemId, ServerReply ok, ServerReply fail) {
    ServerProxy::useHpJar(itemId, std::move(ok), std::move(fail));
}

void OnlineClient::getDailySignReward(ServerReply ok, ServerReply fail) {
    ServerProxy::getDailySignReward(std::move(ok), std::move(fail));
}

void OnlineClient::getBvDailyReward(ServerReply ok, ServerReply fail) {
    ServerProxy::getBvDailyReward(std::move(ok), std::move(fail));
}

void OnlineClient::bvGradeUp(int grade, ServerReply ok, ServerReply fail) {
    ServerProxy::bvGradeUp(grade, std::move(ok), std::move(fail));
}

void OnlineClient::initBvSystem(ServerReply ok, ServerReply fail) {
    ServerProxy::initBvSystem(std::move(ok), std::move(fail));
}

void OnlineClient::getDailyTaskList(ServerReply ok, ServerReply fail) {
    ServerProxy::getDailyTaskList(std::move(ok), std::move(fail));
}

void OnlineClient::getDailyInit(ServerReply ok, ServerReply fail) {
    ServerProxy::getDailyInit(std::move(ok), std::move(fail));
}

void OnlineClient::updateUserName(const std::string& name, ServerReply ok, ServerReply fail) {
    ServerProxy::updateUserName(name, std::move(ok), std::move(fail));
}

void OnlineClient::getDailyTaskReward(const Value& id, const std::string& kind, ServerReply ok, ServerReply fail) {
    ServerProxy::getDailyTaskReward(id, kind, std::move(ok), std::move(fail));
}

void OnlineClient::sendTaskCommand(const std::string& command, const Value& args, ServerReply ok, ServerReply fail) {
    // The arguments go in order: a list as it is, a record's values by name.
    Value arguments = Value::array();
    // Only the values of a record are sent, so their order carries the meaning: {"id": 7, "kind":
    // "day"} goes out as [7, "day"]. Renaming a member can therefore move its value to another
    // position. With no elements and no named members the command goes out with an empty list.
    if (args.length() > 0) arguments = args;
    else
        for (const auto& [name, value] : args.textMembers()) arguments.push(value);
    // The task screens read the reply's data.
    ServerProxy::runZoneCommand(
        command, arguments,
        [ok = std::move(ok)](const Value& reply) {
            // Only the reply's "data" member reaches the caller, so the rest of the reply is not
            // visible to it. An empty ok is skipped here, since calling an empty std::function
            // throws; fail is passed on untouched and gets the whole failure value.
            if (ok) ok(reply.get("data"));
        },
        std::move(fail));
}

// Unpacks the purchase into DiamondPurchase by position, so the order of the three values must
// match that struct's fields. serverId stays a Value, while info and activityName are turned into
// text. One callback, onResult, serves for the result instead of an ok and fail pair.
void OnlineClient::buyDiamond(const Value& purchase, ServerReply onResult) {
    ServerCommands::buyDiamond(DiamondPurchase{purchase.get("serverId"), purchase.get("info").asString(),
                                               purchase.get("activityName").asString(), std::move(onResult)});
}

// Folds the queue runner's single failure callback, which also carries a FailureKind, into the two
// callbacks of the seam.
void OnlineClient::sendQueueableCommand(const SyncCommand& command, ServerReply ok, ServerReply refused,
                                        ServerReply unreachable) {
    // Replaces an empty callback by one that does nothing, so the code below can call each without
    // a test; an empty std::function would throw when called.
    auto orNothing = [](ServerReply reply) { return reply ? reply : [](const Value&) {}; };
    ServerProxy::runSyncCommand(command, orNothing(std::move(ok)),
                                [refused = orNothing(std::move(refused)), unreachable = orNothing(std::move(unreachable))](
                                    const Value& failure, FailureKind kind) {
                                    // Only Refused goes to `refused`. Any other kind, including
                                    // one added to FailureKind later, ends in `unreachable`, which
                                    // tells the caller that the command was not carried out.
                                    if (kind == FailureKind::Refused) refused(failure);
                                    else unreachable(failure);
                                });
}

}  // namespace app::network
