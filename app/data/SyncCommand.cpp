/*
 * Builds queued server requests and converts them to and from their stored form. The factories of
 * named commands go through create, which sets the server and lets addAction stamp and round the
 * action. Commands for one server can be merged into one, since their actions are told apart by
 * stamp alone. toValue and fromValue carry a command through the save, and getData wraps its
 * actions for sending in a cut-down envelope.
 */
#include "app/data/SyncCommand.h"

#include "app/data/DataClock.h"
#include "app/data/UserData.h"
#include "app/network/ServerProxy.h"
#include "app/utils/SaveText.h"
#include "engine/Log.h"

namespace app {

using engine::Value;

SyncCommand SyncCommand::create(const std::string& command, std::vector<Value> arguments, int serverType) {
    SyncCommand result;
    result.serverType = serverType;
    result.addAction(command, std::move(arguments));
    return result;
}

// Lays the action out by position: the name at 1 and the arguments from 2 on, in the order given.
// commandNames depends on the name being first.
void SyncCommand::addAction(const std::string& command, std::vector<Value> arguments) {
    Value action = Value::array();
    action.push(command);
    for (auto& argument : arguments) action.push(std::move(argument));
    // As the queue's save will read it back: a command sent again after a restart must be the
    // same command, or the server, which applies a stamp's command once, takes it for another.
    utils::roundAsSaved(action);
    // The stamp is the action's key, so it must differ for each action; a repeated one would
    // replace the earlier action.
    actions.set(data::clock::getTimeStamp(), std::move(action));
}

SyncCommand SyncCommand::changeItemsCommand(const std::map<int, double>& items, const std::string& reason) {
    Value counts = Value::table();
    // Ids become text keys, so item 1279 with count 2 is sent as member "1279" with value 2.
    for (const auto& [id, count] : items) counts.set(std::to_string(id), count);
    return create("shop/changeItem", {std::move(counts), reason});
}

// The arguments are told apart only by place: state sits at position 2 of the action and rewards
// at 9, so changing their order changes what the server reads.
SyncCommand SyncCommand::createLevelUpdateCommand(double state, double level, double score, double stars,
                                                  Value boosters, Value removed, Value passData, Value rewards) {
    return create("score/newLevelUpdate", {state, level, score, stars, std::move(boosters), std::move(removed),
                                           std::move(passData), std::move(rewards)});
}

SyncCommand SyncCommand::useHpJar(double id) { return create("Items/AddLife", {id}); }

SyncCommand SyncCommand::buyItemWithSilver(const Value& serverItemId) { return create("shop/prebuy", {serverItemId}); }
SyncCommand SyncCommand::createMailBindCommand(const std::string& address) {
    // The server type must be named here, because create falls back to the zone server.
    return create("global/bindEmail", {address, ""}, CENTER_SERVER);
}
SyncCommand SyncCommand::buyGold(const Value& argument) { return create("shop/gold", {argument}); }
// With no arguments the action holds just its name.
SyncCommand SyncCommand::createGetScoresCommand() { return create("score/getScores", {}); }
SyncCommand SyncCommand::createSendLivesCommand(const Value& a, const Value& b) {
    return create("friends/sendLives", {a, b});
}
SyncCommand SyncCommand::createReceiveLivesCommand(const Value& a, const Value& b) {
    return create("friends/receiveLives", {a, b});
}
SyncCommand SyncCommand::createRequestLivesCommand(const Value& friends) {
    return create("friends/requestLives", {friends});
}
SyncCommand SyncCommand::createSendFriendLivesCommand(const Value& friends) {
    return create("friends/sendLivesDirectly", {friends});
}
SyncCommand SyncCommand::createReturnLivesCommand(const Value& argument) {
    return create("friends/returnLives", {argument});
}
SyncCommand SyncCommand::updateShopName(const std::string& name, bool pigName) {
    return create("User/UpdateExtraSimpleInfo", {pigName ? 11 : 10, name});
}
SyncCommand SyncCommand::createRegCommand() { return create("global/reg", {}, CENTER_SERVER); }
SyncCommand SyncCommand::createCreateCommand(const Value& argument) { return create("user/create", {argument}); }

// Leaves other untouched. A command has a single serverType, so actions for another server cannot
// join it; in that case first stays as it was and the caller learns of it only from the log, so
// other must not be dropped on the assumption that it was merged.
void SyncCommand::mergeSyncCommand(SyncCommand& first, const SyncCommand& other) {
    if (first.serverType != other.serverType) {
        engine::logInfo("mergeSyncCommand: the server types differ; nothing merged");
        return;
    }
    copyActions(first.actions, other.actions);
}

// An action already in into under the same key is replaced by the one from from. Both kinds of key
// are copied because fromValue accepts a stored table without checking its keys.
void SyncCommand::copyActions(Value& into, const Value& from) {
    for (const auto& [key, action] : from.numberMembers()) into.set(key, action);
    for (const auto& [key, action] : from.textMembers()) into.set(key, action);
}

// Has ServerProxy build the full envelope, then copies only the listed members, so a new envelope
// field does not appear here until its name is added.
Value SyncCommand::getData() const {
    const Value full = network::ServerProxy::buildSyncEnvelope(*this);
    Value reduced = Value::table();
    for (const char* member : {"uuid", "configVersion", "appVersion", "platform", "bindPlatform", "openId", "deviceId",
                               "actions"})
        reduced.set(member, full.get(member));
    return reduced;
}

// Makes no command and queues nothing; the score goes straight to the player record.
void SyncCommand::submitLevelScorePlimm(int level, double score) {
    UserData::getInstance().addLevelScorePlimm(level, score);
}

Value SyncCommand::toValue() const {
    Value stored = Value::table();
    stored.set("serverType", serverType);
    stored.set("actions", actions);
    return stored;
}

// Accepts incomplete data: without a table under actions the command comes back with an empty one,
// not with nil.
SyncCommand SyncCommand::fromValue(const Value& stored) {
    SyncCommand command;
    command.serverType = static_cast<int>(stored.get("serverType").asInt(ZONE_SERVER));
    if (stored.get("actions").isTable()) command.actions = stored.get("actions");
    return command;
}

// Number-keyed actions come first and text-keyed ones after them, whatever their stamps.
std::vector<std::string> SyncCommand::commandNames() const {
    std::vector<std::string> names;
    for (const auto& [stamp, action] : actions.numberMembers()) names.push_back(action.get(1).asString());
    for (const auto& [stamp, action] : actions.textMembers()) names.push_back(action.get(1).asString());
    return names;
}

}  // namespace app
