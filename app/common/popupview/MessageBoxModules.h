// The shared message boxes, registered under their module names: the network
// warning and its retry box, TipBox, UnknownErrorBox, the trade results and the
// update and rating prompts.
#pragma once

namespace app {

class ModuleRegistry;

void registerMessageBoxModules(ModuleRegistry& registry);

}  // namespace app
