#include "app/FeatureRegistration.h"

#include "app/common/popupview/CommonPopupModules.h"
#include "app/common/popupview/MessageBoxModules.h"
#include "app/test/DemoScene.h"

namespace app {

void registerFeatures(ModuleRegistry& registry) {
    // One line a feature folder, as each comes.
    registerCommonPopupModules(registry);
    registerTestModules(registry);
    registerMessageBoxModules(registry);
}

}  // namespace app
