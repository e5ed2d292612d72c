// The game as ./play runs it, for the benchmarks that measure it whole: its
// development switches, a fresh writable folder (removed afterwards), the search
// paths on the sources, the package and the drawn art, the stand-in server in the
// same process, headless for at most a number of frames. Needs the compile
// definitions GAME_SOURCE_DIR, GAME_PACKAGE_DIR and GAME_ART_DIR.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameSeams.h"
#include "app/MyApp.h"
#include "devserver/StandIn.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "velk/AppGameConfig.h"
#include "velk/AsyncUnzip.h"
#include "velk/VelkDebug.h"

namespace bench {

struct PlayedGame {
    std::string name;                   // the program's, for messages and the folder
    std::vector<std::string> switches;  // "NAME=VALUE"
    long frames = 0;
    bool screenshot = false;  // draws on the software renderer, as ./play's screenshots do
    /// Once the game has started, before its first frame.
    std::function<void()> started;
    /// After the loop, the game and its director still standing; returns the exit status.
    std::function<int(engine::Application& application, int status)> ended;

    /// Runs it; the exit status (2: the switches were refused, 1: no folder or the run failed).
    int run() const {
        using namespace engine;
        std::vector<std::string> configArgs{name};
        for (const auto& s : switches) configArgs.insert(configArgs.end(), {"--switch", s});
        std::vector<char*> configArgv;
        for (auto& a : configArgs) configArgv.push_back(a.data());
        if (auto failed = velk::AppGameConfig::applyCommandLine(int(configArgv.size()), configArgv.data())) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), failed->c_str());
            return 2;
        }
        const auto writable = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(writable);
        if (auto refused = Application::prepareWritableFolder(writable.string()); !refused.empty()) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), refused.c_str());
            return 1;
        }
        FileUtils::getInstance()->addSearchPath(std::string(GAME_SOURCE_DIR) + "/res");
        FileUtils::getInstance()->addSearchPath(GAME_SOURCE_DIR);
        FileUtils::getInstance()->addSearchPath(GAME_PACKAGE_DIR);
        FileUtils::getInstance()->addSearchPath(GAME_ART_DIR);
        AppOptions options;
        options.headless = true;
        options.frames = frames;
        options.writablePath = writable.string();
        options.appFolderName = name;
        if (screenshot) options.screenshotPath = (writable / "reached.png").string();
        int status = 0;
        {
            app::Game game;
            std::unique_ptr<devserver::GameServer> standIn;
            std::unique_ptr<app::MyApp> start;
            Application application;
            status = application.run(options, [&] {
                standIn = devserver::startConfiguredStandIn();
                if (standIn) app::gameState().standInPort = standIn->port();
                app::plugGameSeams(game);
                if (standIn) HttpClient::setReachabilityOverride(true);
                start = std::make_unique<app::MyApp>();
                start->run();
                if (started) started();
            });
            if (ended) status = ended(application, status);
            velk::AsyncUnzip::resetInstance();
            velk::VelkDebug::reset();
            Director::resetInstance();
            start.reset();
            standIn.reset();
        }
        std::filesystem::remove_all(writable);
        return status;
    }
};

}  // namespace bench
