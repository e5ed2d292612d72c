#include "devserver/StandIn.h"

#include <filesystem>

#include "app/utils/utils.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/Value.h"
#include "velk/GameConfig.h"

namespace devserver {

std::unique_ptr<GameServer> startConfiguredStandIn() {
    auto& config = velk::GameConfig::getInstance();
    if (!config.getBool("servers.standIn")) return nullptr;
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath() + "devserver/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    GameServerOptions options;
    options.databasePath = folder + "game_server.sqlite";
    options.port = static_cast<int>(engine::Value(config.getString("servers.standInPort")).asInt(0));
    options.commandKey = config.getString("servers.commandKey");
    options.cipher = config.getBool("servers.cipher");
    options.sdkTokenKey = config.getString("sdk.tokenKey");
    if (auto shop = app::utils::json2lua("json/goldShop.json"); shop && shop->is_object())
        options.diamondShop = engine::Value::fromJson(*shop);
    const int wanted = options.port;
    auto server = std::make_unique<GameServer>(options);
    if (server->start()) return server;
    // Another process holds the port: a free one serves as well, since the game's addresses
    // follow the port the stand-in listens on.
    options.port = 0;
    server = std::make_unique<GameServer>(options);
    if (wanted > 0 && server->start()) {
        engine::logWarning("stand-in game server: 127.0.0.1:", wanted, " is taken; listening on 127.0.0.1:",
                           server->port(), " instead");
        return server;
    }
    engine::logWarning("stand-in game server: cannot start on 127.0.0.1; the game plays without a server and "
                       "keeps its commands queued");
    return nullptr;
}

}  // namespace devserver
