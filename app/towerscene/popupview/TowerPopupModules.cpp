/*
 * Fills a module registry with factories for the tower's popups, so that code can open one by its
 * module name without including its class. Nothing is built here: a popup comes into being when
 * its factory runs with the params it is handed.
 */
#include "app/towerscene/popupview/TowerPopupModules.h"

#include "app/ModuleRegistry.h"
#include "app/battlescene/popupview/PiggyTowerRank.h"
#include "app/battlescene/popupview/PiggyTowerWin.h"
#include "app/mapscene/popupview/CheckListPanel.h"
#include "app/mapscene/popupview/PigTowerPassGuide.h"
#include "app/mapscene/popupview/PiggyLastLeaderboard.h"
#include "app/mapscene/popupview/TowerRankReward.h"
#include "app/mapscene/popupview/TowerUnlockPanel.h"
#include "app/towerscene/popupview/ChestPanel.h"
#include "app/towerscene/popupview/ChestRewardPanel.h"
#include "app/towerscene/popupview/ExplainPanel.h"
#include "app/towerscene/popupview/GalleryPanel.h"
#include "app/towerscene/popupview/LevelRewardBox.h"
#include "app/towerscene/popupview/TowerLeaderBoardPanel.h"
#include "app/towerscene/popupview/popBoxTest.h"

namespace app {

namespace {
// Popup must offer a static MODULE and a static create that accepts an engine::Value; a class
// lacking either fails to compile here. The lambda captures nothing, so it can outlive this call.
template <typename Popup>
void add(ModuleRegistry& registry) {
    registry.registerPopup(Popup::MODULE, [](const engine::Value& params) { return Popup::create(params); });
}
}  // namespace

void registerTowerPopups(ModuleRegistry& registry) {
    add<PiggyTowerWin>(registry);
    add<PiggyTowerRank>(registry);
    add<ChestPanel>(registry);
    add<ChestRewardPanel>(registry);
    add<LevelRewardBox>(registry);
    add<TowerLeaderBoardPanel>(registry);
    add<PiggyLastLeaderboard>(registry);
    add<TowerRankReward>(registry);
    add<TowerUnlockPanel>(registry);
    add<CheckListPanel>(registry);
    add<PigTowerPassGuide>(registry);
    add<ExplainPanel>(registry);
    add<GalleryPanel>(registry);
#ifdef FG_DEV_TOOLS
    // Registered in FG_DEV_TOOLS builds only.
    add<popBoxTest>(registry);
#endif
}

}  // namespace app
