/*
 * Links the module name of the strel notice to its create(), so that the popup can be opened by
 * name.
 */
#include "app/strel/StrelModules.h"

#include "app/ModuleRegistry.h"
#include "app/strel/StrelNotice.h"

namespace app {

void registerStrelModules(ModuleRegistry& registry) {
    registry.registerPopup(strel::StrelNotice::MODULE,
                           [](const engine::Value& params) { return strel::StrelNotice::create(params); });
}

}  // namespace app
