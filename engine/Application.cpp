/*
 * Runs the game from parsed command-line options to an exit code. It tries to open a window and
 * falls back to running headless when there is no display, window or renderer. Director gets its
 * renderer before the start callback runs; after that the loop pumps events, steps the director
 * and paces the frames until a quit request or the frame limit. The optional screenshot is saved
 * before closePlatform, which drops the renderer.
 */
#include "engine/Application.h"

#include <SDL2/SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "engine/Director.h"
#include "engine/ui/EditBox.h"
#include "engine/ErrorBoundary.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

/// What the last frame drew from: the placeholders it drew and the textures held, in MB of RGBA.
std::string textureSummary(Director& director) {
    size_t bytes = 0, count = 0;
    for (const auto& t : director.getTextureCache()->getCachedTextureInfo()) {
        // The cast comes first so that the product is worked out in size_t. A 2048x2048 texture
        // counts as 16777216 bytes, shown as 16.0 MB.
        bytes += static_cast<size_t>(t.width) * t.height * 4;
        ++count;
    }
    char text[160];
    std::snprintf(text, sizeof text, "%zu placeholders; %zu textures, %.1f MB",
                  director.getRenderer()->lastFrameStats().placeholders, count,
                  static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// Both the fixed time step of a headless frame and the frame length that paced runs aim for.
constexpr double kFrameSec = 1.0 / 60.0;

// Set by run on entry and cleared before it returns, so current() gives null outside a run.
Application* g_current = nullptr;

// True only if the whole text is one number that fits a long. "12x" fails because parsing stops
// before the end, and from_chars takes no leading space or plus sign. The output may have been
// written even when this returns false.
bool parseWhole(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "800x600" splits at the first x into 800 and 600. "800x600x2" fails, as "600x2" is not a whole
// number. Width and height are written only on success, so a refused text leaves the earlier size
// in place.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long w = 0, h = 0;
    if (!parseWhole(text.substr(0, x), w) || !parseWhole(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > Application::MAX_WINDOW_WIDTH || h > Application::MAX_WINDOW_HEIGHT) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool endsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    // Lower-casing lets "shot.PNG" pass too. The unsigned char parameter matters: tolower is
    // undefined for negative values, which plain char can give for non-ASCII bytes.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".png";
}

double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

std::string Application::usage() {
    return "options:\n"
           "  --help             print these options and exit\n"
           "  --headless         run without a window\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  save the last frame as PNG (FILE ends in .png)\n"
           "  --writable DIR     keep saves and downloads in DIR (made when missing)\n"
           "  --window WxH       window size in pixels (default 1334x750, shrunk to fit the screen;\n"
           "                     at most " +
           std::to_string(MAX_WINDOW_WIDTH) + "x" + std::to_string(MAX_WINDOW_HEIGHT) + ")\n";
}

// Returns an empty string when the folder exists or was made and a file could be created in it;
// otherwise returns the reason as text for the user.
std::string Application::prepareWritableFolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir(path);
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return "'" + path + "' is not a folder";
    fs::create_directories(dir, ec);
    if (ec) return "cannot create the folder '" + path + "': " + ec.message();
    // Permission bits do not tell the whole story (a read-only mount, root): writing a file does.
    std::string probe = (dir / ".write-test-XXXXXX").string();
    // mkstemp replaces the X characters inside probe itself, so afterwards probe names the very
    // file that has to be removed.
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return "cannot write in the folder '" + path + "': " + std::generic_category().message(errno);
    ::close(fd);
    fs::remove(probe, ec);
    return {};
}

// Stops at the first error and returns it with the options read so far; an empty error means
// success. Help returns at once, before later arguments are looked at and before any folder is
// made. A repeated option overwrites the earlier value.
AppOptionsResult Application::parseOptions(const std::vector<std::string>& args) {
    AppOptionsResult result;
    AppOptions& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.showHelp = true;
            return result;
        }
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return false;
            }
            // Moves the loop's own index forward, so the value is not read again as an option.
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            if (!value(v)) return result;
            // Zero and negative counts are refused here because run takes a negative frame count
            // to mean no limit.
            if (!parseWhole(v, o.frames) || o.frames < 1) {
                result.error = "--frames needs a whole number of frames, at least 1 (got '" + v + "')";
                return result;
            }
        } else if (arg == "--screenshot" || arg == "--writable") {
            if (!value(v)) return result;
            if (v.empty()) {
                result.error = arg + " needs a non-empty path";
                return result;
            }
            if (arg == "--screenshot" && !endsWithPng(v)) {
                // The frame is only ever written as PNG; another extension would lie about it.
                result.error = "--screenshot saves PNG images only: give a name ending in .png (got '" + v + "')";
                return result;
            }
            (arg == "--screenshot" ? o.screenshotPath : o.writablePath) = v;
        } else if (arg == "--window") {
            if (!value(v)) return result;
            if (!parseWindowSize(v, o.windowWidth, o.windowHeight)) {
                result.error = "--window needs WIDTHxHEIGHT in pixels, at most " + std::to_string(MAX_WINDOW_WIDTH) +
                               "x" + std::to_string(MAX_WINDOW_HEIGHT) + " (got '" + v + "')";
                return result;
            }
            // Tells openWindow to use this size as it is, without shrinking it to the screen.
            o.windowSizeGiven = true;
        } else {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    // Done after all arguments have parsed, so a mistake in any of them leaves the disk untouched.
    if (!o.writablePath.empty()) {
        std::string why = prepareWritableFolder(o.writablePath);
        if (!why.empty()) result.error = "--writable: " + why;
    }
    return result;
}

Application* Application::current() { return g_current; }

// A size that already fits is returned unchanged: 1334x750 stays so in an area of 1920x1080. It is
// also kept when the area is empty, since there is nothing to fit it to. Otherwise the result lies
// between 1 and the usable size on both axes.
std::pair<int, int> Application::fitWindow(int designWidth, int designHeight, int usableWidth, int usableHeight) {
    if (designWidth <= usableWidth && designHeight <= usableHeight) return {designWidth, designHeight};
    if (usableWidth < 1 || usableHeight < 1) return {designWidth, designHeight};
    const Rect fitted = fitCentred({static_cast<float>(designWidth), static_cast<float>(designHeight)},
                                   {static_cast<float>(usableWidth), static_cast<float>(usableHeight)});
    // Whole pixels, never past the area.
    return {std::max(1, std::min(usableWidth, static_cast<int>(fitted.size.width))),
            std::max(1, std::min(usableHeight, static_cast<int>(fitted.size.height)))};
}

// On failure m_window is null again and the director's renderer has not been touched, so run can
// carry on headless. The caller must have started SDL's video subsystem and shuts it down if this
// returns false.
bool Application::openWindow(const AppOptions& options) {
    int width = options.windowWidth, height = options.windowHeight;
    SDL_Rect usable{0, 0, 0, 0};
    // The bounds are asked for only when the user gave no size. If SDL cannot tell them, the size
    // from the options is used and the border check below is skipped too.
    const bool knowsUsable = !options.windowSizeGiven && SDL_GetDisplayUsableBounds(0, &usable) == 0;
    if (knowsUsable) std::tie(width, height) = fitWindow(width, height, usable.w, usable.h);
    m_window = SDL_CreateWindow(options.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        logWarning("cannot open a window (", SDL_GetError(), "); running headless");
        return false;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    // Border sizes can be asked only once the window exists, hence this second fitting. In a
    // usable height of 1040, a window 1040 high with a 30 pixel title bar is fitted again into
    // 1010.
    if (knowsUsable && SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) == 0 &&
        (width + left + right > usable.w || height + top + bottom > usable.h)) {
        // The title bar and frame take room of their own.
        std::tie(width, height) = fitWindow(width, height, usable.w - left - right, usable.h - top - bottom);
        SDL_SetWindowSize(m_window, width, height);
        SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    auto renderer = SdlRenderer::createForWindow(m_window, true);
    if (!renderer) {
        logWarning("cannot draw in the window; running headless");
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        return false;
    }
    SDL_Point pixels = renderer->getOutputSize();
    // The bound is on drawn pixels; a high-density screen draws more of them than its window size says.
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    // For example, 2668 drawn pixels across a window 1334 wide give a density of 2, which halves
    // the largest window size allowed. An unknown width, or no extra pixels, gives 1.
    const double density = windowWidth > 0 && pixels.x > windowWidth ? double(pixels.x) / windowWidth : 1.0;
    SDL_SetWindowMaximumSize(m_window, static_cast<int>(MAX_WINDOW_WIDTH / density),
                             static_cast<int>(MAX_WINDOW_HEIGHT / density));
    Director* director = Director::getInstance();
    director->setFrameSize({static_cast<float>(pixels.x), static_cast<float>(pixels.y)});
    director->setRenderer(std::move(renderer));
    return true;
}

void Application::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        bool consumed = false;
        // The hook sees each event first. One that it consumes goes no further, and that includes
        // SDL_QUIT, so the hook can hold back a close request.
        if (m_eventHook) guardedCall("event hook", [&] { consumed = m_eventHook(event); });
        if (consumed) continue;
        if (event.type == SDL_QUIT) {
            onCloseRequest();
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && m_window) {
            onWindowResized();
        }
    }
}

void Application::onCloseRequest() {
    // The game hears the request, and the window closes whatever it does with it: a close
    // button that only closed a popup would leave the player no way out while a lock is set.
    if (m_closeRequestHandler) guardedCall("close request", m_closeRequestHandler);
    m_quitRequested = true;
}

void Application::onWindowResized() {
    // The drawable may be larger than the window on high-density screens.
    auto* renderer = dynamic_cast<SdlRenderer*>(Director::getInstance()->getRenderer());
    SDL_Point pixels{0, 0};
    // Without an SDL renderer there is no drawable size to ask for, so the window's own size
    // stands in.
    if (renderer) pixels = renderer->getOutputSize();
    else SDL_GetWindowSize(m_window, &pixels.x, &pixels.y);
    // The scenes keep the canvas they were laid out on; the picture is fitted and centred.
    Director::getInstance()->setWindowSize({static_cast<float>(pixels.x), static_cast<float>(pixels.y)});
}

// Undoes whatever run managed to start, so the early error returns use it as well. The members are
// reset as they are released, which makes a second call skip those steps.
void Application::closePlatform() {
    EditBox::setTextInputHook({}, {});
    // The renderer goes before the window it draws on.
    if (Director* director = Director::instanceIfAlive()) director->setRenderer(nullptr);
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        // Tied to m_window because run has already shut the video subsystem down itself wherever
        // it gave up on a window after starting it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (m_sdlStarted) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
        m_sdlStarted = false;
    }
}

// Returns 0 after a normal end. It returns 1 when the headless renderer for a screenshot cannot be
// made, when the start callback throws a std::exception, or when the screenshot could not be
// saved.
int Application::run(const AppOptions& options, const std::function<void()>& startGame) {
    g_current = this;
    m_quitRequested = false;
    m_frameCount = 0;
    if (!options.appFolderName.empty()) FileUtils::getInstance()->setAppFolderName(options.appFolderName);
    if (!options.writablePath.empty()) FileUtils::getInstance()->setWritablePath(options.writablePath);

    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0) m_sdlStarted = true;
    else logWarning("SDL events unavailable: ", SDL_GetError());

    // From here on this only ever turns from true to false. Each fallback after video has started
    // also stops the video subsystem, so the code below can rely on the flag alone.
    bool windowed = !options.headless;
    if (windowed && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        logWarning("no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running headless");
        windowed = false;
    }
    if (windowed && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logWarning("no display (", SDL_GetError(), "); running headless");
        windowed = false;
    }
    // A driver named in SDL_VIDEODRIVER is taken as the user's choice, so even "dummy" then counts
    // as a display.
    if (windowed && !std::getenv("SDL_VIDEODRIVER")) {
        // With no reachable display SDL may still start a driver that shows nothing.
        const char* driver = SDL_GetCurrentVideoDriver();
        std::string name = driver ? driver : "";
        if (name == "offscreen" || name == "dummy") {
            logWarning("no display (SDL found only its '", name, "' video driver); running headless");
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            windowed = false;
        }
    }
    if (windowed && !openWindow(options)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        windowed = false;
    }
    if (windowed) {
        // SDL starts with text input on; typing is wanted only while an edit box edits.
        SDL_StopTextInput();
        EditBox::setTextInputHook([] { SDL_StartTextInput(); }, [] { SDL_StopTextInput(); });
    }

    Director* director = Director::getInstance();
    if (!windowed) {
        director->setFrameSize({static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)});
        // Only a screenshot needs real pixels, so other headless runs get a renderer that needs no
        // SDL drawing. With no software renderer the requested file could not be made, so the run
        // ends here instead of playing on.
        if (!options.screenshotPath.empty()) {
            auto renderer = SdlRenderer::createSoftware(options.windowWidth, options.windowHeight);
            if (!renderer) {
                logError("cannot draw headless for the screenshot");
                closePlatform();
                g_current = nullptr;
                return 1;
            }
            director->setRenderer(std::move(renderer));
        } else {
            director->setRenderer(std::make_unique<NullRenderer>());
        }
    }

    try {
        if (startGame) startGame();
    } catch (const std::exception& e) {
        logError("the game failed to start: ", e.what());
        closePlatform();
        g_current = nullptr;
        return 1;
    }

    bool vsync = false;
    // The cast gives null for any other renderer, which leaves vsync false.
    if (auto* sdl = dynamic_cast<SdlRenderer*>(director->getRenderer())) vsync = windowed && sdl->hasVsync();
    // Headless with a frame count runs flat out; otherwise frames keep to real time.
    const bool paced = windowed ? !vsync : options.frames < 0;
    // A saved headless frame must not depend on how fast this machine decodes: each step
    // waits for the loads at the workers, as if every one took less than a frame.
    const bool settleLoads = !windowed && !options.screenshotPath.empty();
    // Taken after the start callback, so the time spent loading the game does not count in the
    // first frame's step.
    double last = secondsNow();
    while (!m_quitRequested && (options.frames < 0 || m_frameCount < options.frames)) {
        double frameStart = secondsNow();
        pumpEvents();
        // Leaves before the step, so a quit draws no further frame and m_frameCount stays at the
        // frames really stepped.
        if (m_quitRequested) break;
        // Headless frames advance by a fixed 1/60 second whatever the clock says: 120 frames are
        // two seconds of game time, however fast they run.
        const float dt = windowed ? Director::frameDeltaFor(frameStart - last) : static_cast<float>(kFrameSec);
        last = frameStart;
        if (settleLoads) director->waitForBackgroundWork();
        director->step(dt);
        ++m_frameCount;
        if (paced) {
            double left = kFrameSec - (secondsNow() - frameStart);
            // SDL_Delay takes whole milliseconds. A frame that took 10 ms leaves about 6.67 and
            // waits 6; a remainder of 1 ms or less is not waited for.
            if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
        }
    }

    director->getTextureCache()->reportMissingArt();
    int code = 0;
    if (!options.screenshotPath.empty()) {
        // With no frame stepped there is nothing to save, so this counts as a failure and
        // saveFrame is not called. It has to come before closePlatform, which takes the renderer
        // away.
        if (m_frameCount == 0 || !director->getRenderer()->saveFrame(options.screenshotPath)) code = 1;
        else logInfo("saved the last frame to ", options.screenshotPath, " (", textureSummary(*director), ")");
    }
    closePlatform();
    g_current = nullptr;
    return code;
}

}  // namespace engine
