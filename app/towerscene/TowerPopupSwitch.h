// The development switch towerLaunch=N: once towerEntry=launcher has pressed
// the HUD's test button, the launcher presses its N-th button (development
// builds, "isDebugHotUpdate").
#pragma once

#include <memory>

namespace engine {
class Scene;
}

namespace app {

/// Presses the switched launcher button of the launcher open on `scene` (nothing when the
/// switch is not set or no launcher stands).
void pressSwitchedLauncherButton(const std::shared_ptr<engine::Scene>& scene);

}  // namespace app
