// The platform loop: its command line, and headless runs (exact frames, the
// screenshot, the event hook, a start-up that fails).
#include "engine/Application.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

namespace {

TEST(ApplicationOptions, GoodArgumentsAreRead) {
    struct Case {
        std::vector<std::string> args;
        bool headless;
        long frames;
        std::string screenshot, writable;
        int width, height;
    };
    const Case cases[] = {
        {{}, false, -1, "", "", 1334, 750},
        {{"--headless"}, true, -1, "", "", 1334, 750},
        {{"--headless", "--frames", "120", "--screenshot", "/tmp/s.png"}, true, 120, "/tmp/s.png", "", 1334, 750},
        {{"--writable", "/tmp/w", "--window", "800x600"}, false, -1, "", "/tmp/w", 800, 600},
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

TEST(ApplicationOptions, BadArgumentsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string errorPart;
    };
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
        {{"--writable"}, "--writable needs a value"},
        {{"--window", "800"}, "WIDTHxHEIGHT"},
        {{"--window", "0x600"}, "WIDTHxHEIGHT"},
        {{"--window", "800x-1"}, "WIDTHxHEIGHT"},
        {{"--window", "99999x600"}, "WIDTHxHEIGHT"},
        {{"--headless", "--window"}, "--window needs a value"},
    };
    for (const auto& k : cases) {
        auto parsed = Application::parseOptions(k.args);
        EXPECT_FALSE(parsed.ok()) << "accepted: " << (k.args.empty() ? "" : k.args[0]);
        EXPECT_NE(parsed.error.find(k.errorPart), std::string::npos) << parsed.error;
    }
}

class ApplicationTest : public testing_support::EngineTest {
protected:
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
    Application app;
    long framesAtStart = -1;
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
    EXPECT_NEAR(director->getTotalTime(), 30.0 / 60.0, 1e-5);
    EXPECT_EQ(Application::current(), nullptr);
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), writable("saves/"));
    EXPECT_NE(dynamic_cast<NullRenderer*>(director->getRenderer()), nullptr) << "the SDL renderer outlived run()";

    SDL_Surface* loaded = IMG_Load(options.screenshotPath.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 320);
    EXPECT_EQ(rgba->h, 180);
    auto red = [&](int x, int y) { return static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4]; };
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
            return consume && e.type == SDL_QUIT;
        });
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

TEST_F(ApplicationTest, RequestQuitStopsAfterTheCurrentFrame) {
    Application app;
    auto node = Node::create();
    scene->addChild(node);
    node->schedule([&](float) { if (director->getTotalFrames() >= 3) app.requestQuit(); }, 0.f, "quit");
    EXPECT_EQ(app.run(headless(100), [] {}), 0);
    EXPECT_EQ(app.getFrameCount(), 4);
}

TEST_F(ApplicationTest, ScreenshotFailsWhenNoFrameRan) {
    LogCapture log;
    AppOptions options = headless(1);
    options.screenshotPath = writable("never.png");
    Application app;
    int code = app.run(options, [] {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(std::filesystem::exists(options.screenshotPath));
}

}  // namespace
