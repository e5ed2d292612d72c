/*
 * Serves the fixed reward, icon and offer tables and sets up the run-time switches. Each table is
 * a function-local static, built on the first call and returned by const reference, so callers
 * share one copy they can't change. House debug mode passes the same development-build test
 * whether the configuration or the toggle asks for it.
 */
#include "app/config/config.h"

#include "app/config/DevTools.h"

#include "app/Game.h"
#include "engine/Log.h"
#include "velk/AppGameConfig.h"
#include "velk/GameConfig.h"

namespace app {

// The diamond rows start at counter 0, so they take part in the first roll. Drawing the step 10
// row puts all three at 10, and they return after ten other draws bring them to 0.
const std::vector<CustomerRewardRow>& CUSTOMER_REWARD_CONFIG() {
    static const std::vector<CustomerRewardRow> rows = {
        {1200, 0, 0, false, {{USER_PROP_HP_JAR_SMALL, 1}}},
        {600, 0, 0, false, {{USER_PROP_HP_JAR_BIG, 1}}},
        {200, 0, 0, false, {{USER_PROP_HP_JAR_SMALL, 5}}},
        {100, 10, 10, true, {{USER_COIN_GOLD, 10}}},
        {150, 15, 15, true, {{USER_COIN_GOLD, 10}}},
        {150, 20, 20, true, {{USER_COIN_GOLD, 10}}},
        {800, 0, 0, false, {{USER_COIN_SILVER, 150}}},
        {500, 0, 0, false, {{USER_COIN_SILVER, 200}}},
        {250, 0, 0, false, {{USER_COIN_SILVER, 300}}},
    };
    return rows;
}

// Look ids up with find or at, as operator[] doesn't compile on a const map; 1286, for one, has no
// entry.
const std::map<std::string, RewardImage>& REWARD_IMG_ARR() {
    static const std::map<std::string, RewardImage> images = {
        {"1279", {"reward_06", 1.f}},   {"1280", {"reward_08", 1.f}},   {"1281", {"reward_09", 0.9f}},
        {"1282", {"reward_02", 0.9f}},  {"1283", {"reward_01", 0.9f}},  {"1284", {"reward_03", 0.9f}},
        {"1285", {"reward_04", 0.9f}},  {"1539", {"reward_05", 1.f}},   {"1541", {"reward_07", 1.f}},
    };
    return images;
}

const ActivityOffer& activityProject() {
    static const ActivityOffer offer{2, 571, 150, {{"1285", 0}, {"1286", 0}, {"gold", 0}}, "#prop.png", "", "$0.99"};
    return offer;
}

namespace {

// A release build has no house debug mode whatever its switches say: the tools it opens are not in it.
bool isDevelopmentBuild() { return DevTools::kBuilt && velk::AppGameConfig::GetIsDebugHotUpdate(); }

}  // namespace

GameRunState GameRunState::fromConfig() {
    GameRunState state;
    auto& config = velk::GameConfig::getInstance();
    // Taken as configured in every build, unlike the house switch below.
    state.IsNoServerDebug = config.getBool("debug.isNoServerDebug");
    const bool houseDebug = config.getBool("debug.isOpenHouseDebug");
    if (houseDebug && !isDevelopmentBuild())
        engine::logWarning("debug.isOpenHouseDebug is ignored: house debug mode needs a development build");
    state.IsOpenHouseDebug = houseDebug && isDevelopmentBuild();
    state.PLIMM_ENABLE = velk::AppGameConfig::GetIsEnablePlimm();
    return state;
}

bool GameRunState::toggleOpenHouseDebug() {
    // Only switching on is tested; switching off works in any build.
    if (!IsOpenHouseDebug && !isDevelopmentBuild()) {
        engine::logWarning("house debug mode is only for development builds");
        return IsOpenHouseDebug;
    }
    IsOpenHouseDebug = !IsOpenHouseDebug;
    return IsOpenHouseDebug;
}

// Follows whichever Game is current at the call.
GameRunState& gameState() { return Game::current().runState(); }

void resetGameState() { Game::current().resetRunState(); }

}  // namespace app
