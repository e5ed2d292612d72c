#include "devserver/StandIn.h"

#include <atomic>
#include <ctime>
#include <filesystem>

#include "app/Game.h"
#include "app/config/ShopFile.h"
#include "app/data/PiggyTowerTables.h"
#include "app/utils/utils.h"
#include "devserver/SeedFriends.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/Value.h"
#include "velk/GameConfig.h"

namespace devserver {

namespace {

// The game clock as the server thread reads it: the main loop writes it every frame.
std::atomic<int64_t> g_gameClock{0};

/// The game's "now"; the system clock when no game runs (a stand-in started on its own).
int64_t gameNow() {
    return app::Game::currentIfAlive() ? static_cast<int64_t>(app::utils::now()) : static_cast<int64_t>(std::time(nullptr));
}

void readTowerContent(GameServerOptions& options) {
    if (auto checklist = app::PiggyTowerTables::loadChecklist())
        for (const auto& [season, requirement] : *checklist) options.towerSeasons.push_back(season);
    auto text = engine::FileUtils::getInstance()->getStringFromFile(app::PiggyTowerTables::TASK_FILE);
    std::string error;
    if (auto tasks = text ? app::PiggyTowerTables::readBounded(*text, &error) : std::nullopt)
        options.towerTasks = std::move(*tasks);
}

}  // namespace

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
    options.shop = app::ShopFile::read();
    if (auto stages = app::utils::json2lua("json/vip_level.json"); stages && stages->is_object())
        options.bvStages = engine::Value::fromJson(*stages);
    readTowerContent(options);
    g_gameClock = gameNow();
    options.clock = [] { return g_gameClock.load(); };
    options.loadSeedFriends = [] { return builtInSeedFriends(); };
    // A wall clock set back during a run moves neither the game's "now" nor the tower's.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(
        [](float) { g_gameClock = gameNow(); }, &g_gameClock, 0, false);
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
