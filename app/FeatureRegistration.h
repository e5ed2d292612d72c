// Every feature folder registers its scenes and popups in one call of its own
// (registerXModules(registry)), next to the classes it registers; the game
// calls them all, here, when it starts. Explicit calls, not static
// self-registration: a static library drops objects nothing refers to.
#pragma once

namespace app {

class ModuleRegistry;

/// Registers every feature folder's scenes and popups (Game's constructor).
void registerFeatures(ModuleRegistry& registry);

}  // namespace app
