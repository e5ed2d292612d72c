// The game's entry. Until the game's own start-up exists it shows a demo scene
// of engine nodes and a popup.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AdministrateFrame.h"
#include "app/garden/GardenMapPreview.h"
#include "app/test/DemoScene.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/SdlInput.h"
#include "velk/AppGameConfig.h"
#include "velk/GameConfig.h"

namespace {

// Development overrides of the configuration and the build switches
// ("--config-override key=value", "--switch name=value") are taken out of the
// arguments here; the rest are the platform loop's.
std::vector<std::string> applyDevelopmentOverrides(int argc, char** argv, std::string& error) {
    if (auto failed = velk::GameConfig::getInstance().applyCommandLine(argc, argv)) {
        error = *failed;
        return {};
    }
    if (auto failed = velk::AppGameConfig::applyCommandLine(argc, argv)) {
        error = *failed;
        return {};
    }
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--config-override" || arg == "--switch") ++i;
        else rest.push_back(arg);
    }
    return rest;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::vector<std::string> args = applyDevelopmentOverrides(argc, argv, error);
    auto parsed = engine::Application::parseOptions(args);
    if (!error.empty() || !parsed.ok()) {
        std::fprintf(stderr,
                     "flower-garden: %s\n%s"
                     "  --config-override KEY=VALUE  override a key of res/game_config.json\n"
                     "  --switch NAME=VALUE          set a build switch (development)\n",
                     (error.empty() ? parsed.error : error).c_str(), engine::Application::usage().c_str());
        return 2;
    }
    // The package root (the game's resources, and the folder that holds the string tables
    // under app/), next to the sources until the game is installed elsewhere.
    engine::FileUtils::getInstance()->addSearchPath(std::string(GAME_SOURCE_DIR) + "/res");
    engine::FileUtils::getInstance()->addSearchPath(GAME_SOURCE_DIR);
    engine::Application app;
    app.setEventHook([](const SDL_Event& event) {
        auto* director = engine::Director::getInstance();
        return engine::translateSdlEvent(event, *director->getEventDispatcher(), *director);
    });
    int status = app.run(parsed.options, [] {
        if (!app::showGardenMapPreviewIfSwitched()) app::showDemoScene();
    });
    // Services go in order, before the process's static objects (the caches the director
    // empties on its way out among them) are destroyed.
    app::AdministrateFrame::getInstance()->clear();
    engine::Director::resetInstance();
    return status;
}
