// The development switches that open the tower's popups once the tower stands
// (development builds, "isDebugHotUpdate"): towerEntry=gallery opens the medal
// gallery and towerEntry=launcher the test launcher, as the HUD's trophy and
// test buttons open them; towerLaunch=N then presses the launcher's N-th
// button. Once a game.
#pragma once

#include <memory>

namespace engine {
class Scene;
}

namespace app {

/// Opens the switched popup over `scene` (nothing when no such switch is set).
void openSwitchedTowerPopup(const std::shared_ptr<engine::Scene>& scene);

}  // namespace app
