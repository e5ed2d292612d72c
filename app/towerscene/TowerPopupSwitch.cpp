/*
 * Reads the launcher switch, finds the test launcher on the scene, checks the button number
 * against its table and presses that button after a short delay. Without the developer tools a set
 * switch is just logged.
 */
#include "app/towerscene/TowerPopupSwitch.h"

#include <charconv>

#include "app/towerscene/TowerSceneUI.h"
#include "app/towerscene/popupview/popBoxTest.h"
#include "engine/Log.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Scene.h"
#include "velk/AppGameConfig.h"

namespace app {

namespace {

constexpr float LAUNCH_DELAY_SEC = 0.5f;  // the launcher's opening

}  // namespace

void pressSwitchedLauncherButton(const std::shared_ptr<engine::Scene>& scene) {
    const std::string launch = velk::AppGameConfig::GetTowerLaunch();
    if (!scene || launch.empty()) return;
#ifdef FG_DEV_TOOLS
    auto launcher = std::dynamic_pointer_cast<popBoxTest>(scene->getChildByName(TowerSceneUI::TEST_LAUNCHER));
    if (!launcher) {
        engine::logWarning("towerLaunch: no tower launcher stands; ignored");
        return;
    }
    int n = 0;
    const auto [end, ec] = std::from_chars(launch.data(), launch.data() + launch.size(), n);
    // The end check refuses trailing text: "3x" parses as 3 but stops before the x. "0" fails the
    // lower bound, and a number past the table's size the upper one.
    if (ec != std::errc() || end != launch.data() + launch.size() || n < 1 ||
        n > static_cast<int>(launcher->table().size())) {
        engine::logWarning("towerLaunch: not a launcher button 1..10: ", launch, "; ignored");
        return;
    }
    // The launcher holds the action and the action holds this closure, so a strong pointer would
    // make the launcher keep itself alive.
    std::weak_ptr<popBoxTest> weak = launcher;
    launcher->runAction(engine::Sequence::create(
        {engine::DelayTime::create(LAUNCH_DELAY_SEC), engine::CallFunc::create([weak, n] {
             if (auto self = weak.lock()) self->launch(static_cast<size_t>(n));
         })}));
#else
    engine::logWarning("towerLaunch: the launcher is built only with the developer tools");
#endif
}

}  // namespace app
