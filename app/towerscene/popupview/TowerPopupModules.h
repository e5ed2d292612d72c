// Registers the tower's popups under their module names: the floor result and
// the rank rise, the chest and box popups, the leaderboards, the rank reward,
// the entry and rule popups, the gallery and the launcher.
#pragma once

namespace app {

class ModuleRegistry;

void registerTowerPopups(ModuleRegistry& registry);

}  // namespace app
