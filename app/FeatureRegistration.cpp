/*
 * Fills the given registry by calling each feature's register function in turn, with the
 * development scenes and panels added only when FG_DEV_TOOLS is defined. A popup must be
 * registered here before AdministrateFrame can open it by name.
 */
#include "app/FeatureRegistration.h"

#include "app/StartAndUpdateScene.h"
#ifdef FG_DEV_TOOLS
#include "app/TempWorldMap.h"
#include "app/garden/popupview/SelectChapterPanel.h"
#include "app/mapscene/popupview/DigPanel.h"
#include "app/test/PopTestBox.h"
#endif
#include "app/battlescene/BattleScene.h"
#include "app/towerscene/PigTowerScene.h"
#include "app/common/CommonModules.h"
#include "app/garden/GardenScene.h"
#include "app/garden/popupview/GardenPopupModules.h"
#include "app/mapscene/popupview/MapPopupModules.h"
#include "app/strel/StrelModules.h"
#include "app/test/DemoScene.h"

namespace app {

void registerFeatures(ModuleRegistry& registry) {
    // One line a feature folder, as each comes.
    registerTestModules(registry);
    registerCommonModules(registry);
    registerStrelModules(registry);
    registerGardenPopupModules(registry);
    registerStartModules(registry);
    registerGardenModules(registry);
    registerBattleModules(registry);
    registerTowerModules(registry);
    mapscene::registerMapPopupModules(registry);
#ifdef FG_DEV_TOOLS
    // The headers declaring these four calls are included under the same condition, so a new
    // development module needs its include and its call inside the matching blocks.
    registerTempWorldMap(registry);
    registerPopTestBox(registry);
    registerGardenTestPanels(registry);
    registerDigPanel(registry);
#endif
}

}  // namespace app
