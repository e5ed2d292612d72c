// The platform loop: its command line, and headless runs (exact frames, the
// screenshot, the event hook, a start-up that fails).
#include "engine/Application.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/io/FileUtils.h"
#include "engine/nodes/Layer.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

namespace {

// Covers the command line and the main loop. parseOptions turns arguments into options or an error
// text, and most of its tests are tables of cases; given --writable it also touches the disk. The
// other tests run an Application headless inside the engine fixture: the function passed to run()
// is called before the first frame, so it can build a scene, push SDL events or throw, and the
// exit code, the frame count and the log then show how the run ended.
TEST(ApplicationOptions, GoodArgumentsAreRead) {
    struct Case {
        std::vector<std::string> args;
        bool headless;
        long frames;
        std::string screenshot, writable;
        int width, height;
    };
    // -1 frames means no limit was given. The upper-case .PNG passes, so the ending is compared
    // without regard to case, and 7680x4320 is the largest window taken.
    const Case cases[] = {
        {{}, false, -1, "", "", 1334, 750},
        {{"--headless"}, true, -1, "", "", 1334, 750},
        {{"--headless", "--frames", "120", "--screenshot", "/tmp/s.png"}, true, 120, "/tmp/s.png", "", 1334, 750},
        {{"--window", "800x600", "--screenshot", "/tmp/S.PNG"}, false, -1, "/tmp/S.PNG", "", 800, 600},
        {{"--window", "7680x4320"}, false, -1, "", "", 7680, 4320},
        {{"--frames", "1", "--frames", "7"}, false, 7, "", "", 1334, 750},  // the last one counts
    };
    for (const auto& k : cases) {
        auto parsed = Application::parseOptions(k.args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(parsed.options.headless, k.headless);
        EXPECT_EQ(parsed.options.frames, k.frames);
        EXPECT_EQ(parsed.options.screenshotPath, k.screenshot);
        EXPECT_EQ(parsed.options.writablePath, k.writable);
        EXPECT_EQ(parsed.options.windowWidth, k.width);
        EXPECT_EQ(parsed.options.windowHeight, k.height);
    }
}

TEST(ApplicationOptions, TheFirstWindowFitsTheScreenWithTheDesignsShape) {
    struct Case {
        int usableWidth, usableHeight;
        std::pair<int, int> window;
    };
    // The window keeps the shape 1334:750, and 1920x1040 does not enlarge it. On 1280x770 the
    // width decides: 1280 * 750 / 1334 = 719.6, cut to 719. On 1440x700 the height does: 700 *
    // 1334 / 750 = 1245.07, cut to 1245. A usable size of 0x0 leaves the design's size as it is.
    for (const Case& c : {Case{1920, 1040, {1334, 750}}, Case{1280, 770, {1280, 719}}, Case{1334, 750, {1334, 750}},
                          Case{1440, 700, {1245, 700}}, Case{0, 0, {1334, 750}}}) {
        SCOPED_TRACE(std::to_string(c.usableWidth) + "x" + std::to_string(c.usableHeight));
        EXPECT_EQ(Application::fitWindow(1334, 750, c.usableWidth, c.usableHeight), c.window);
    }
    EXPECT_FALSE(Application::parseOptions({}).options.windowSizeGiven);
    EXPECT_TRUE(Application::parseOptions({"--window", "800x600"}).options.windowSizeGiven);
}

TEST(ApplicationOptions, BadArgumentsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string errorPart;
    };
    // Each errorPart is a fragment of the message. A number must fill its whole argument, so "12x"
    // fails, and of ".png.bmp" just the last ending counts. 16384x16384 is read as a size and told
    // the limit, while 99999x600 is refused as no size at all.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"headless"}, "unknown option 'headless'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "'ten'"},
        {{"--frames", "0"}, "at least 1"},
        {{"--frames", "-5"}, "at least 1"},
        {{"--frames", "12x"}, "'12x'"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", ""}, "non-empty"},
        {{"--screenshot", "x.jpg"}, "ending in .png"},
        {{"--screenshot", "shot"}, "ending in .png"},
        {{"--screenshot", ".png.bmp"}, "ending in .png"},
        {{"--writable"}, "--writable needs a value"},
        {{"--window", "800"}, "WIDTHxHEIGHT"},
        {{"--window", "0x600"}, "WIDTHxHEIGHT"},
        {{"--window", "800x-1"}, "WIDTHxHEIGHT"},
        {{"--window", "99999x600"}, "WIDTHxHEIGHT"},
        {{"--window", "16384x16384"}, "at most 7680x4320"},
        {{"--window", "7681x600"}, "at most"},
        {{"--window", "800x4321"}, "at most"},
        {{"--headless", "--window"}, "--window needs a value"},
    };
    for (const auto& k : cases) {
        auto parsed = Application::parseOptions(k.args);
        EXPECT_FALSE(parsed.ok()) << "accepted: " << (k.args.empty() ? "" : k.args[0]);
        EXPECT_NE(parsed.error.find(k.errorPart), std::string::npos) << parsed.error;
    }
}

TEST(ApplicationOptions, HelpIsAskedForAndStopsReading) {
    for (const char* flag : {"--help", "-h"}) {
        // The unknown option after the flag would be an error if it were read, so an accepted
        // result shows that reading stopped at the flag.
        auto parsed = Application::parseOptions({"--headless", flag, "--no-such-option"});
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_TRUE(parsed.options.showHelp) << flag;
    }
    EXPECT_FALSE(Application::parseOptions({"--headless"}).options.showHelp);
    EXPECT_NE(Application::usage().find("--help"), std::string::npos);
}

class ApplicationWritableTest : public testing_support::EngineTest {};

TEST_F(ApplicationWritableTest, MissingFolderIsMadeAndAnUnwritableOneRefused) {
    const std::string missing = writable("new/deeper");
    // Parsing has a side effect: both levels of the folder are made, and writing there is tried,
    // before an Application exists.
    auto parsed = Application::parseOptions({"--writable", missing});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.writablePath, missing);
    EXPECT_TRUE(std::filesystem::is_directory(missing));
    EXPECT_TRUE(std::filesystem::is_empty(missing)) << "the write test leaves nothing behind";

    { std::ofstream(writable("plain")) << "x"; }
    struct Case {
        std::string path, errorPart;
    };
    // A plain file can neither be the folder nor hold one, and /proc takes no new folders, not
    // even from root, so these cases work for any user.
    const Case cases[] = {
        {writable("plain"), "is not a folder"},
        {writable("plain/sub"), "cannot create the folder"},
        {"/proc/flower-garden-test", "cannot create the folder"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path);
        auto refused = Application::parseOptions({"--headless", "--writable", k.path});
        EXPECT_FALSE(refused.ok());
        EXPECT_NE(refused.error.find("--writable"), std::string::npos) << refused.error;
        EXPECT_NE(refused.error.find(k.errorPart), std::string::npos) << refused.error;
    }
    // A folder without write permission; root writes anyway, so only checked for others.
    const std::string locked = writable("locked");
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::geteuid() != 0) {
        auto refused = Application::parseOptions({"--writable", locked});
        EXPECT_NE(refused.error.find("cannot write in the folder"), std::string::npos) << refused.error;
    }
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

class ApplicationTest : public testing_support::EngineTest {
protected:
    // 320x180 has nearly the shape of the 1334x750 design, so a layer over half the design covers
    // half the picture.
    AppOptions headless(long frames) {
        AppOptions o;
        o.headless = true;
        o.frames = frames;
        o.windowWidth = 320;
        o.windowHeight = 180;
        return o;
    }
};

TEST_F(ApplicationTest, HeadlessRunStepsExactFramesAndSavesTheLastOne) {
    AppOptions options = headless(30);
    options.screenshotPath = writable("shot.png");
    options.writablePath = writable("saves");
    LogCapture log;  // the saved-frame line
    Application app;
    long framesAtStart = -1;
    // The start-up function runs inside run(), when current() is already set. The director may
    // have counted frames before, hence the difference from framesAtStart further down.
    int code = app.run(options, [&] {
        EXPECT_EQ(Application::current(), &app);
        framesAtStart = long(director->getTotalFrames());
        auto next = Scene::create();
        auto box = LayerColor::create({200, 40, 90, 255}, 1334, 375);  // the lower half
        next->addChild(box);
        director->replaceScene(next);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(app.getFrameCount(), 30);
    EXPECT_EQ(long(director->getTotalFrames()) - framesAtStart, 30);
    // Headless time is counted, not measured: 30 steps of 1/60 s make 0.5 s however long the run
    // took.
    EXPECT_NEAR(director->getTotalTime(), 30.0 / 60.0, 1e-5);
    EXPECT_EQ(Application::current(), nullptr);
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), writable("saves/"));
    EXPECT_NE(dynamic_cast<NullRenderer*>(director->getRenderer()), nullptr) << "the SDL renderer outlived run()";

    SDL_Surface* loaded = IMG_Load(options.screenshotPath.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 puts red first in each pixel's four bytes on any machine, so red() reads the byte at
    // x * 4. Rows are stepped by pitch, which may be wider than 320 * 4.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 320);
    EXPECT_EQ(rgba->h, 180);
    auto red = [&](int x, int y) { return static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4]; };
    // The scene counts y upwards and the picture downwards: the layer at the scene's bottom shows
    // at row 170 of 180, not at row 10.
    EXPECT_EQ(red(10, 170), 200) << "lower half";
    EXPECT_EQ(red(10, 10), 0) << "upper half";
    SDL_FreeSurface(rgba);
}

TEST_F(ApplicationTest, HeadlessRunWithoutScreenshotDrawsNothing) {
    Application app;
    EXPECT_EQ(app.run(headless(3), [] {}), 0);
    EXPECT_EQ(app.getFrameCount(), 3);
    EXPECT_FALSE(app.hasWindow());
}

TEST_F(ApplicationTest, FailingStartUpEndsTheRun) {
    LogCapture log;
    Application app;
    // run() catches what the start-up function throws, logs its text and returns 1 without a
    // frame.
    EXPECT_EQ(app.run(headless(3), [] { throw std::runtime_error("no data"); }), 1);
    EXPECT_EQ(app.getFrameCount(), 0);
    EXPECT_TRUE(log.contains("no data"));
}

TEST_F(ApplicationTest, EventHookSeesEventsAndMayConsumeQuit) {
    for (bool consume : {false, true}) {
        Application app;
        int userEvents = 0;
        app.setEventHook([&](const SDL_Event& e) {
            if (e.type == SDL_USEREVENT) ++userEvents;
            // True means the hook has used up the event, and the loop then ignores it.
            return consume && e.type == SDL_QUIT;
        });
        // The events are pushed from the start-up function because SDL's queue has to be running
        // first. An unconsumed quit ends the run at 0 frames, a consumed one lets it reach 5.
        int code = app.run(headless(5), [] {
            SDL_Event user{};
            user.type = SDL_USEREVENT;
            SDL_PushEvent(&user);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(userEvents, 1);
        EXPECT_EQ(app.getFrameCount(), consume ? 5 : 0) << (consume ? "consumed quit" : "quit");
    }
}

TEST_F(ApplicationTest, CloseRequestReachesTheGameAndEndsTheRun) {
    Application app;
    int closeRequests = 0;
    app.setCloseRequestHandler([&] { ++closeRequests; });
    int code = app.run(headless(5), [] {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(closeRequests, 1);
    EXPECT_EQ(app.getFrameCount(), 0);

    // A handler that throws goes to the error boundary and the window still closes.
    LogCapture log;
    Application failing;
    failing.setCloseRequestHandler([] { throw std::runtime_error("close failed"); });
    // Unlike a start-up that throws, a failing handler does not change the exit code: the run
    // still returns 0 and the text goes to the log.
    EXPECT_EQ(failing.run(headless(5), [] {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }), 0);
    EXPECT_EQ(failing.getFrameCount(), 0);
    EXPECT_TRUE(log.contains("close failed"));
}

TEST_F(ApplicationTest, RequestQuitStopsAfterTheCurrentFrame) {
    Application app;
    auto node = Node::create();
    scene->addChild(node);
    // Interval 0 calls this in each frame. The director's count grows after the callbacks: frames
    // 1 to 4 see 0, 1, 2 and 3, so the quit is asked for in the fourth, which still finishes and
    // counts.
    node->schedule([&](float) { if (director->getTotalFrames() >= 3) app.requestQuit(); }, 0.f, "quit");
    EXPECT_EQ(app.run(headless(100), [] {}), 0);
    EXPECT_EQ(app.getFrameCount(), 4);
}

TEST_F(ApplicationTest, ScreenshotFailsWhenNoFrameRan) {
    LogCapture log;
    AppOptions options = headless(1);
    options.screenshotPath = writable("never.png");
    Application app;
    // The quit arrives before the first frame, so there is no picture to save. The same quit gives
    // 0 in the tests above; a screenshot that was asked for and not made turns it into 1.
    int code = app.run(options, [] {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(std::filesystem::exists(options.screenshotPath));
}

}  // namespace
