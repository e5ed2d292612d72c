// The application start: the file search path, the language, the packaged
// resource archive unpacked once per app version and build, then the start
// sequence (player record, logs, sound, the run counter) that ends in the
// title scene. Everything here runs once per launch on the game thread; the
// title scene may be built again later without any of it.
//
// One object for the run (main keeps it); its timers and unpack reports hold
// its alive token, so a late one after it ended does nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/utils/AliveToken.h"
#include "engine/nodes/Scene.h"

namespace app {

class StartProgressBar;

class MyApp {
public:
    static constexpr const char* UNZIP_KEY = "unzip";
    static constexpr const char* UNZIP_DEFAULT = "0.0.1-1";
    static constexpr const char* PUSH_TOWER_KEY = "push_pigTower";
    static constexpr const char* ARCHIVE = "zip/res.zip";
    static constexpr float AUDIO_DELAY_SEC = 0.1f;
    static constexpr float SWITCH_DELAY_SEC = 1.f;
    static constexpr int DEBUG_CONSOLE_PORT = 5678;
    static constexpr float HIDE_SPLASH_DELAY_SEC = 2.f;

    /// The folders of the search path, below the writable folder W.
    struct Folders {
        std::string writable;     // W, ending in "/"
        std::string update;       // W "update/" + app version + "/"
        std::string archive;      // W "zip/" + app version + "-" + build + "/"
        std::string gardenUpdate; // W "garden_update/"
    };

    /// The search path (addSearchPath), the language (initOtherOption), then the text
    /// lookup's wrapper (setLanguage).
    MyApp();
    MyApp(const MyApp&) = delete;
    MyApp& operator=(const MyApp&) = delete;
    ~MyApp();

    /// The development console, then the archive step for the platform, then the start.
    void run();

    [[nodiscard]] static std::string getAppVersion();
    /// The native build text up to its first "-".
    [[nodiscard]] static std::string getBuildVersion();
    [[nodiscard]] static Folders folders();
    /// The search order: the garden update, the hot update, W, `previous` (the package roots),
    /// the hot update's chapter folders, the unpacked archive, the package's sub-folders.
    /// A folder listed twice keeps its first place.
    [[nodiscard]] static std::vector<std::string> searchPathOrder(const Folders& folders,
                                                                  const std::vector<std::string>& previous);
    /// Whether the archive must be unpacked into `target`, given the "unzip" record.
    [[nodiscard]] static bool needsUnzip(const std::string& record, const std::string& target);

    void addSearchPath();
    /// Chooses the language ("en" unless the device language is switched on) and loads its
    /// string table.
    void initOtherOption();
    /// Wraps the native text lookup for the whole game: the native side is always asked (it
    /// records the key for the label offsets), then the string table's text wins.
    void setLanguage();
    /// Asks the activity to hide its splash screen 2 s later (nothing calls it: the desktop
    /// shows none).
    void hideSplash();
    void unzipResource(const std::string& archivePath, const std::string& parentFolder);
    void switchToStartScene();
    void delayToSwitch();
    void initData();
    void sendErrorLog();
    void initAudio(bool withMusic);
    /// A scene with the backdrop and the title.
    [[nodiscard]] static std::shared_ptr<engine::Scene> createSameScene();
    void regDebugListen();

    /// What starts the game again: a new start-up driver and its run (main installs it).
    static void setRestartHook(std::function<void()> hook);
    /// The start again, between frames (the older level picker's "reload"); nothing without a hook.
    static void requestRestart();

    [[nodiscard]] bool isStarted() const { return m_started; }
    [[nodiscard]] const std::shared_ptr<StartProgressBar>& unzipBar() const { return m_unzipBar; }

private:
    std::shared_ptr<engine::Scene> m_unzipScene;
    std::shared_ptr<StartProgressBar> m_unzipBar;
    bool m_started = false;
    AliveToken m_alive;
};

}  // namespace app
