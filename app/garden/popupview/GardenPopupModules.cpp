#include "app/garden/popupview/GardenPopupModules.h"

#include "app/ModuleRegistry.h"
#include "app/garden/popupview/DaliTry.h"
#include "app/garden/popupview/EditProfilePanel.h"
#include "app/garden/popupview/GardenBuildingAccePanel.h"
#include "app/garden/popupview/GardenFurniturePanel.h"
#include "app/garden/popupview/GardenIncomingLetter.h"
#include "app/garden/popupview/GardenRewardPanel.h"
#include "app/garden/popupview/InputBirdNamePanel.h"
#include "app/garden/popupview/InputNamePanel.h"
#include "app/garden/popupview/LetterActionPanel.h"
#include "app/garden/popupview/SettingPanel.h"
#include "app/garden/popupview/Settings.h"
#include "app/garden/popupview/silvershovel.h"

namespace app {

namespace {

template <typename Popup>
void popup(ModuleRegistry& registry) {
    registry.registerPopup(Popup::MODULE, [](const engine::Value& params) { return Popup::create(params); });
}

}  // namespace

void registerGardenPopupModules(ModuleRegistry& registry) {
    popup<InputNamePanel>(registry);
    popup<EditProfilePanel>(registry);
    popup<InputBirdNamePanel>(registry);
    popup<SettingPanel>(registry);
    popup<Settings>(registry);
    popup<GardenIncomingLetter>(registry);
    popup<LetterActionPanel>(registry);
    popup<GardenBuildingAccePanel>(registry);
    popup<DaliTry>(registry);
    popup<silvershovel>(registry);
    // Overlays their openers add themselves.
    registry.registerNode(GardenRewardPanel::MODULE,
                          [](const engine::Value& params) { return GardenRewardPanel::create(params); });
    registry.registerNode(GardenFurniturePanel::MODULE,
                          [](const engine::Value&) { return GardenFurniturePanel::create(); });
}

}  // namespace app
