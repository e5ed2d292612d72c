/*
 * Switches to the level and garden scenes. A level's record travels twice, as the scene argument
 * and as the object kept in HandedLevel, so that takeLevelRecord can return the original instead
 * of rebuilding it.
 */
#include "app/SceneRoads.h"

#include <optional>

#include "app/Game.h"
#include "app/GameTables.h"
#include "app/GlobalErrorHandler.h"
#include "app/LoadingScene.h"
#include "app/config/config.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"

namespace app {

namespace {

struct HandedLevel {
    std::optional<LevelData> record;  // the record of the last switch to a level, until taken
};

HandedLevel& handed() { return Game::current().tables().get<HandedLevel>(); }

}  // namespace

bool switchToLevel(const LevelData& record) {
    engine::Value args = engine::Value::array();
    args.set(1.0, record.record());
    // Stored before the switch so that it is there if the scene is built during the call; a
    // refused switch clears it again.
    handed().record = record;
    if (LoadingScene::getInstance()->replaceScene(LoadingScene::BATTLE_SCENE, args)) return true;
    handed().record.reset();
    return false;
}

bool switchToCurrentLevel(const std::string& caller) {
    auto* levels = MapFactory::getInstance();
    const auto record = levels->getLevelData();
    if (!record) {
        onUncaughtError(caller + ".runBattleScene", "no level record for level " + std::to_string(levels->getLevel()));
        return false;
    }
    if (!switchToLevel(*record)) return false;
    // Reached only after an accepted switch, so a failed one leaves the level difficulty data
    // alone.
    UserData::getInstance().updateLevelDiff(levels->getLevel());
    return true;
}

// The kept record is used up by this call. If it does not equal the argument, it belongs to
// another switch and the argument is parsed instead.
LevelData takeLevelRecord(const engine::Value& argument) {
    std::optional<LevelData> record = std::move(handed().record);
    handed().record.reset();
    if (record && record->record() == argument) return std::move(*record);
    return LevelData::fromRecord(argument);
}

bool switchToGarden(const engine::Value& params) {
    engine::Value args = engine::Value::array();
    if (!params.isNil()) args.set(1.0, params);
    if (gameState().IsOpenHouseDebug) return LoadingScene::getInstance()->replaceScene(TEMP_WORLD_MAP_SCENE, args);
    MapFactory::getInstance()->init(std::nullopt, "normal");
    return LoadingScene::getInstance()->replaceScene(LoadingScene::GARDEN_SCENE, args);
}

}  // namespace app
