// The stand-in's game commands: what each of the center, zone and log servers
// does with one action, as the client reads it in the replies. Each command
// runs inside the request's transaction; a code other than 1 undoes the whole
// request.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/config/ShopFile.h"
#include "devserver/CloudStore.h"
#include "devserver/GameServerStore.h"
#include "engine/Value.h"

namespace devserver {

enum class ServerRole { Center, Zone, Log };

struct GameServerOptions;
class TowerStore;

/// The outcome of one action: its code (1 done) and the members it adds to the reply's data.
struct CommandResult {
    double code = 1;
    std::string message;
    engine::Value data = engine::Value::table();
};

/// What a command knows of its request.
struct CommandContext {
    GameServerStore& store;
    const engine::Value& envelope;  // uuid, customerId, channel...
    std::string zoneUrl;            // server_url handed out: host:port/zone, without the scheme
    std::string serverName;
    int64_t now = 0;                // epoch seconds
    int64_t registrationLimit = -1; // accounts accepted by "global/reg"; -1 without limit
    std::string actionKey;          // the key of the action being run
    CloudStore* cloud = nullptr;    // the cloud backend's orders, on the same connection
    const engine::Value* diamondShop = nullptr;  // shop key -> {id, money, package}
    const std::map<int, app::ShopRow>* shop = nullptr;  // "shop/buy"'s rows by server id
    const engine::Value* bvStages = nullptr;     // Bv stage key -> {life_max, level_rewards, ...}
    const GameServerOptions* options = nullptr;  // the tower's seasons, tasks and rivals
    TowerStore* tower = nullptr;                 // the tower's tables, on `store`'s connection
};

/// Codes the client knows (registration) and the stand-in's own.
inline constexpr double CODE_DONE = 1;
inline constexpr double CODE_REG_ALREADY_EXITS = 31002;
inline constexpr double CODE_GETSERVER_NOT_EXITS = 31004;
inline constexpr double CODE_CREATE_ALREADY_EXITS = 31005;
inline constexpr double CODE_INIT_NOT_EXITS = 31010;
inline constexpr double CODE_REG_LIMIT = 31506;
inline constexpr double CODE_UNKNOWN_COMMAND = 10404;
inline constexpr double CODE_BAD_ARGUMENTS = 10400;
inline constexpr double CODE_NOT_THIS_DEVICE = 10403;  // the uuid's account was registered by another device

/// Whether `command` only reads: it is answered afresh every time, while every other
/// action is applied once per player and stamp.
[[nodiscard]] bool isReadOnlyCommand(const std::string& command);

/// Runs `then` with the uid of the envelope's player, or refuses with 31010 when the zone
/// does not know the player.
[[nodiscard]] CommandResult needUser(CommandContext& context,
                                     const std::function<CommandResult(const std::string& uid)>& then);

/// Runs one action (`action` = [command, arguments...]) for the server `role`.
[[nodiscard]] CommandResult runCommand(ServerRole role, const engine::Value& action, CommandContext& context);

}  // namespace devserver
