// The scene the executable shows until the game's own start-up exists: engine
// nodes of every kind at work, and a popup opened through the popup manager.
#pragma once

namespace app {

class ModuleRegistry;

/// The folder's popups: "DemoWelcomePopup".
void registerTestModules(ModuleRegistry& registry);
/// Loads the English string table and runs the demo scene on the director.
void showDemoScene();

}  // namespace app
