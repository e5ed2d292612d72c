// The game's entry and its composition root: the engine's loop, the global
// error handler, then the one game (app::Game) that owns the game-level
// services for the run, and the application start (app::MyApp), which ends in
// the title scene. Development switches show the demo scene or the garden map
// preview instead.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AdministrateFrame.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/GameSeams.h"
#include "app/GlobalErrorHandler.h"
#include "app/MyApp.h"
#include "app/battlescene/BoardPreview.h"
#include "app/config/config.h"
#include "app/garden/dev/DramaPreview.h"
#include "app/garden/dev/GardenMapPreview.h"
#include "app/test/DemoScene.h"
#include "devserver/StandIn.h"
#ifdef FG_DEV_TOOLS
#include "app/mapscene/WorldMapPreview.h"
#include "devserver/DevHost.h"
#endif
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/input/SdlInput.h"
#include "velk/AppGameConfig.h"
#include "velk/AsyncUnzip.h"
#include "velk/GameConfig.h"
#include "velk/VelkDebug.h"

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
    if (error.empty() && parsed.ok() && parsed.options.showHelp) {
        std::printf("%s", app::commandLineHelp().c_str());
        return 0;
    }
    if (!error.empty() || !parsed.ok()) {
        std::fprintf(stderr, "%s: %s\n%s", app::PROGRAM_NAME, (error.empty() ? parsed.error : error).c_str(),
                     app::commandLineHelp().c_str());
        return 2;
    }
    // The package root (the game's resources, and the folder that holds the string tables
    // under app/), next to the sources until the game is installed elsewhere.
    engine::FileUtils::getInstance()->addSearchPath(std::string(GAME_SOURCE_DIR) + "/res");
    engine::FileUtils::getInstance()->addSearchPath(GAME_SOURCE_DIR);
    // What the build packs beside the sources: the resource archive, and the art and sound the
    // generators draw (behind every update folder, which MyApp puts in front).
    engine::FileUtils::getInstance()->addSearchPath(GAME_PACKAGE_DIR);
    engine::FileUtils::getInstance()->addSearchPath(GAME_ART_DIR);
    parsed.options.windowTitle = app::WINDOW_TITLE;
    parsed.options.appFolderName = app::APP_FOLDER_NAME;
    engine::Application app;
    app.setEventHook([](const SDL_Event& event) {
        auto* director = engine::Director::getInstance();
        return engine::translateSdlEvent(event, *director->getEventDispatcher(), *director);
    });
    app.setCloseRequestHandler(app::onGameClose);
    app::installGlobalErrorHandler();
    int status = 0;
    {
        app::Game game;
        // The loopback stand-in game server, once the writable folder is known (its state lives there).
        std::unique_ptr<devserver::GameServer> standIn;
        std::unique_ptr<app::MyApp> start;
#ifdef FG_DEV_TOOLS
        std::unique_ptr<devserver::DevHost> devHost;  // the developer tools' stand-in host, when configured
#endif
        status = app.run(parsed.options, [&] {
            standIn = devserver::startConfiguredStandIn();
#ifdef FG_DEV_TOOLS
            devHost = devserver::startConfiguredDevHost();
#endif
            // The addresses the configuration leaves empty follow it; without it there is no server.
            if (standIn) app::gameState().standInPort = standIn->port();
            app::plugGameSeams(game);
            // The configured servers are then on loopback: reachable with no network at all.
            if (standIn) engine::HttpClient::setReachabilityOverride(true);
            if (app::showGardenMapPreviewIfSwitched() || app::showDramaPreviewIfSwitched() ||
                app::showBoardPreviewIfSwitched())
                return;
#ifdef FG_DEV_TOOLS
            if (app::mapscene::showWorldMapPreviewIfSwitched()) return;
#endif
            if (app::isDemoSceneSwitched()) {
                app::showDemoScene();
                return;
            }
            // An error here stops the start where it happened; the handler has reported it.
            auto startGame = [&start] {
                app::runGuardedStart([&start] {
                    start.reset();  // the old driver ends first: its alive token stops its timers
                    start = std::make_unique<app::MyApp>();
                    start->run();
                });
            };
            app::MyApp::setRestartHook(startGame);
            startGame();
        });
        // The scenes end while the game they call still runs; then the game's services go in
        // their declared order, all before the process's static objects (the caches the
        // director empties on its way out among them).
        // The unpacking worker and the console post to the director: they stop first.
        velk::AsyncUnzip::resetInstance();
        velk::VelkDebug::reset();
        engine::Director::resetInstance();
        app::MyApp::setRestartHook(nullptr);
        start.reset();
        standIn.reset();
#ifdef FG_DEV_TOOLS
        devHost.reset();
#endif
    }
    return status;
}
