// A development scene of engine nodes of every kind at work, and a popup
// opened through the popup manager (any popup, by the switch "demoPopup").
// Like every game scene it hands the back key (Escape) to the popup manager
// first, and it lays itself out again when the window changes shape.
#pragma once

#include <memory>

#include "app/GameScreen.h"
#include "engine/nodes/Scene.h"

namespace app {

class ModuleRegistry;

/// The folder's popups: "DemoWelcomePopup".
void registerTestModules(ModuleRegistry& registry);

class DemoScene : public engine::Scene, public GameScreen {
public:
    /// Seconds after the start at which the welcome popup opens (in a development build, the
    /// popup of the switch "demoPopup" instead, with the JSON parameters of "demoPopupParams").
    static constexpr float POPUP_DELAY_SEC = 2.f;
    /// The popup's module name.
    static constexpr const char* POPUP_NAME = "DemoWelcomePopup";

    /// The scene laid out for the current canvas, attached to the game as its screen, with the
    /// popup timer started.
    static std::shared_ptr<DemoScene> create();

    /// The popup manager takes the key (closing the top popup); the demo has nothing else to do.
    void onKeyback() override;

private:
    /// Builds the demo's nodes for the visible size, replacing the ones laid out before.
    void layOut();
};

/// Whether a development build asks for the demo scene (the switch "demoPopup" names a popup,
/// "DemoWelcomePopup" for the demo's own) in place of the game's start.
[[nodiscard]] bool isDemoSceneSwitched();
/// Loads the English string table and runs the demo scene on the director.
void showDemoScene();

}  // namespace app
