#include "app/data/SyncCommand.h"

#include "app/data/DataClock.h"

namespace app {

using engine::Value;

SyncCommand SyncCommand::create(const std::string& command, std::vector<Value> arguments, int serverType) {
    SyncCommand result;
    result.serverType = serverType;
    result.addAction(command, std::move(arguments));
    return result;
}

void SyncCommand::addAction(const std::string& command, std::vector<Value> arguments) {
    Value action = Value::array();
    action.push(command);
    for (auto& argument : arguments) action.push(std::move(argument));
    actions.set(data::clock::getTimeStamp(), std::move(action));
}

SyncCommand SyncCommand::changeItemsCommand(const std::map<int, double>& items, const std::string& reason) {
    Value counts = Value::table();
    for (const auto& [id, count] : items) counts.set(std::to_string(id), count);
    return create("shop/changeItem", {std::move(counts), reason});
}

SyncCommand SyncCommand::createLevelUpdateCommand(double state, double level, double score, double stars,
                                                  Value boosters, Value removed, Value passData, Value rewards) {
    return create("score/newLevelUpdate", {state, level, score, stars, std::move(boosters), std::move(removed),
                                           std::move(passData), std::move(rewards)});
}

SyncCommand SyncCommand::useHpJar(double id) { return create("Items/AddLife", {id}); }

Value SyncCommand::toValue() const {
    Value stored = Value::table();
    stored.set("serverType", serverType);
    stored.set("actions", actions);
    return stored;
}

SyncCommand SyncCommand::fromValue(const Value& stored) {
    SyncCommand command;
    command.serverType = static_cast<int>(stored.get("serverType").asInt(ZONE_SERVER));
    if (stored.get("actions").isTable()) command.actions = stored.get("actions");
    return command;
}

std::vector<std::string> SyncCommand::commandNames() const {
    std::vector<std::string> names;
    for (const auto& [stamp, action] : actions.numberMembers()) names.push_back(action.get(1).asString());
    for (const auto& [stamp, action] : actions.textMembers()) names.push_back(action.get(1).asString());
    return names;
}

}  // namespace app
