#include "app/FeatureRegistration.h"

#include "app/common/popupview/CommonPopupModules.h"
#include "app/test/DemoScene.h"

namespace app {

void registerFeatures(ModuleRegistry& registry) {
    // One line a feature folder, as each comes.
    registerCommonPopupModules(registry);
    registerTestModules(registry);
}

}  // namespace app
