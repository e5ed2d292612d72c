// The platform loop: starts SDL, opens the window (or runs headless), lets the
// game build its first scene, then pumps events and steps the director until
// the player quits or the asked number of frames has run.
//
// The loop only decides the director's dt: the frame's wall-clock time, capped
// (Director::frameDeltaFor) in a window, exactly 1/60 s a frame headless. That
// is animation time; the game's clock reads the wall clock itself, so a stall
// still counts whole in game time.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct AppOptions {
    bool showHelp = false;       // --help: print usage() and exit 0, nothing else runs
    bool headless = false;
    long frames = -1;            // -1: until quit
    std::string screenshotPath;  // saved from the last frame when set; always a ".png" name
    std::string writablePath;    // overrides the XDG data folder when set; exists and is writable
    std::string windowTitle;     // the application's name in the window's title bar
    std::string appFolderName;   // its folder under the XDG data folder; empty: the program's name
    int windowWidth = 1334, windowHeight = 750;
    bool windowSizeGiven = false;  // --window: that size; else the design's, fitted to the screen
};

/// The options, or why the arguments were refused (`error` empty on success).
struct AppOptionsResult {
    AppOptions options;
    std::string error;
    [[nodiscard]] bool ok() const { return error.empty(); }
};

class Application {
public:
    /// Sees every SDL event first; returning true consumes it, so the loop does not act
    /// on it (a consumed quit request keeps the game running).
    using EventHook = std::function<bool(const SDL_Event&)>;

    /// The largest window asked for or resized to, in pixels (a frame is four bytes a pixel,
    /// held a few times over).
    static constexpr int MAX_WINDOW_WIDTH = 7680;
    static constexpr int MAX_WINDOW_HEIGHT = 4320;

    /// Reads `--help`, `--headless`, `--frames N`, `--screenshot FILE`, `--writable DIR`,
    /// `--window WxH` (arguments without the program name). The screenshot must be a ".png"
    /// name; the writable folder is created when missing and refused when it cannot be written.
    [[nodiscard]] static AppOptionsResult parseOptions(const std::vector<std::string>& args);
    /// One line a option, for --help and error messages.
    [[nodiscard]] static std::string usage();
    /// The first window: `design` (pixels) when it fits the display's usable area, else the
    /// largest size of its shape that does, in whole pixels.
    [[nodiscard]] static std::pair<int, int> fitWindow(int designWidth, int designHeight, int usableWidth,
                                                       int usableHeight);
    /// Creates `path` when missing and checks that a file can be written in it; the reason
    /// when not, empty when it can be used.
    [[nodiscard]] static std::string prepareWritableFolder(const std::string& path);

    Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Runs the game; `startGame` builds and runs the first scene. Returns the process
    /// exit code (non-zero when start-up failed or the screenshot could not be saved).
    int run(const AppOptions& options, const std::function<void()>& startGame);

    void setEventHook(EventHook hook) { m_eventHook = std::move(hook); }
    /// Called when the window is asked to close (its close button, the desktop's quit), before
    /// the loop ends; the game's close road. A quit consumed by the event hook never gets here.
    void setCloseRequestHandler(std::function<void()> handler) { m_closeRequestHandler = std::move(handler); }
    /// Ends the loop after the current frame (safe from any thread).
    void requestQuit() { m_quitRequested = true; }
    /// The application whose run() is in progress, or nullptr.
    [[nodiscard]] static Application* current();
    /// Whether the running loop draws to a window (false headless).
    [[nodiscard]] bool hasWindow() const { return m_window != nullptr; }
    /// Frames stepped since run() began.
    [[nodiscard]] long getFrameCount() const { return m_frameCount; }

private:
    bool openWindow(const AppOptions& options);
    void pumpEvents();
    void onCloseRequest();
    void onWindowResized();
    void closePlatform();

    EventHook m_eventHook;
    std::function<void()> m_closeRequestHandler;
    std::atomic<bool> m_quitRequested{false};
    SDL_Window* m_window = nullptr;
    bool m_sdlStarted = false;
    long m_frameCount = 0;
};

}  // namespace engine
