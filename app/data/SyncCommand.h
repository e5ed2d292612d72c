// One queued game-server request: the server it goes to and its actions, each
// keyed by a unique time stamp (0.1 ms, a number) and holding the command name
// followed by its arguments. In the save file a command is exactly
// {serverType = ..., actions = {...}}.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace app {

struct SyncCommand {
    static constexpr int CENTER_SERVER = 0;
    static constexpr int ZONE_SERVER = 1;

    int serverType = ZONE_SERVER;
    engine::Value actions = engine::Value::table();  // stamp -> {command, args...}

    /// A command with one action under a fresh time stamp.
    static SyncCommand create(const std::string& command, std::vector<engine::Value> arguments,
                              int serverType = ZONE_SERVER);
    /// Adds one more action under a fresh time stamp.
    void addAction(const std::string& command, std::vector<engine::Value> arguments);

    /// "shop/changeItem" with {item id as text: count} and the reason.
    static SyncCommand changeItemsCommand(const std::map<int, double>& items, const std::string& reason);
    /// "score/newLevelUpdate" with the level's result.
    static SyncCommand createLevelUpdateCommand(double state, double level, double score, double stars,
                                                engine::Value boosters, engine::Value removed,
                                                engine::Value passData, engine::Value rewards);
    /// "Items/AddLife" with the life jar's id.
    static SyncCommand useHpJar(double id);
    /// "shop/prebuy" with the booster's server id (bought with gold coins).
    static SyncCommand buyItemWithSilver(const engine::Value& serverItemId);
    /// Center "global/bindEmail" with the address and "".
    static SyncCommand createMailBindCommand(const std::string& address);
    static SyncCommand buyGold(const engine::Value& argument);        // "shop/gold"
    static SyncCommand createGetScoresCommand();                       // "score/getScores"
    static SyncCommand createSendLivesCommand(const engine::Value& a, const engine::Value& b);
    static SyncCommand createReceiveLivesCommand(const engine::Value& a, const engine::Value& b);
    static SyncCommand createRequestLivesCommand(const engine::Value& friends);
    static SyncCommand createSendFriendLivesCommand(const engine::Value& friends);
    static SyncCommand createReturnLivesCommand(const engine::Value& argument);
    /// "User/UpdateExtraSimpleInfo" with 11 for the pig's name, else 10, and the name.
    static SyncCommand updateShopName(const std::string& name, bool pigName);
    static SyncCommand createRegCommand();                             // center "global/reg"
    static SyncCommand createCreateCommand(const engine::Value& argument);  // "user/create"
    /// Copies the other command's actions into `first` when both go to the same server.
    static void mergeSyncCommand(SyncCommand& first, const SyncCommand& other);
    /// Copies each action of `from` under its key into `into` (both action tables).
    static void copyActions(engine::Value& into, const engine::Value& from);
    /// The reduced envelope {uuid, configVersion, appVersion, platform, bindPlatform, openId,
    /// deviceId, actions} around this command's actions.
    [[nodiscard]] engine::Value getData() const;
    /// Only stores the score for the cloud-gaming edition.
    static void submitLevelScorePlimm(int level, double score);

    /// The stored form {serverType, actions}.
    [[nodiscard]] engine::Value toValue() const;
    /// From the stored form (a missing serverType is the zone server).
    static SyncCommand fromValue(const engine::Value& stored);
    /// The command names in stamp order (tests, logs).
    [[nodiscard]] std::vector<std::string> commandNames() const;
};

}  // namespace app
