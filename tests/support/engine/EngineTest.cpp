/*
 * Surrounds each engine test with clean singletons, a writable folder of its own, an empty running
 * scene and a capture of stderr. The capture opens before the resets of SetUp and closes after
 * those of TearDown, so messages from both are included, and the text is printed only when the
 * test failed. In between, tests step the director themselves, so virtual time moves only as far
 * as they ask.
 */
#include "tests/support/engine/EngineTest.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/ErrorBoundary.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/Label.h"
#include "engine/Log.h"
#include "engine/io/HttpClient.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/io/UserDefault.h"

namespace testing_support {

// The process id keeps test processes that run at the same time out of each other's folders.
std::string EngineTest::processTempDir() {
    return (std::filesystem::temp_directory_path() / ("flower-garden-tests-" + std::to_string(::getpid())))
               .string() +
           "/";
}

void EngineTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Slashes from parameterized tests would otherwise point the stderr file into a subfolder that
    // doesn't exist.
    for (char& c : name)
        if (c == '/') c = '_';
    // Must exist before the capture is given a file inside it; an existing folder is no error.
    std::filesystem::create_directories(processTempDir());
    m_stderrFile = processTempDir() + name + ".stderr";
    m_stderr = std::make_unique<StderrCapture>(m_stderrFile);

    // A handler a failed test left behind would point into that test's dead locals.
    engine::setErrorHandler(nullptr);
    // Workers stop before the director they post to goes.
    engine::HttpClient::resetInstance();
    resetLayerServices();
    engine::Director::resetInstance();
    engine::FileUtils::resetInstance();
    engine::UserDefault::resetInstance();
    engine::resetLogOnce();
    engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
    director = engine::Director::getInstance();

    auto dir = std::filesystem::path(processTempDir()) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    writableDir = dir.string() + "/";

    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(writableDir);
    files->setSearchPaths({TEST_FIXTURES_DIR, std::string(GAME_SOURCE_DIR) + "/res"});

    scene = engine::Scene::create();
    scene->setName("scene");
    director->runWithScene(scene);
}

void EngineTest::TearDown() {
    scene.reset();
    engine::HttpClient::resetInstance();
    // The override is set on the class, so it is cleared separately from the instance.
    engine::HttpClient::setReachabilityOverride(std::nullopt);
    resetLayerServices();
    engine::Director::resetInstance();
    engine::UserDefault::resetInstance();
    engine::FileUtils::resetInstance();
    engine::SpriteFrameCache::resetInstance();
    engine::setErrorHandler(nullptr);
    engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
    std::error_code ec;
    std::filesystem::remove_all(writableDir, ec);

    // Null if SetUp ended before the capture was made, in which case there is no text to show.
    const std::string captured = m_stderr ? m_stderr->stop() : std::string();
    m_stderr.reset();
    std::filesystem::remove(m_stderrFile, ec);
    // Printed after the capture has stopped, so the text reaches the real stderr and not the file.
    if (HasFailure() && !captured.empty())
        std::fprintf(stderr, "--- what the failed test wrote to stderr ---\n%s", captured.c_str());
    std::filesystem::remove(processTempDir(), ec);  // only once empty: the last test of the process
}

void EngineTest::advance(float seconds, float frameSec) {
    // Whole frames first, then the remainder, so the total is exact.
    int frames = static_cast<int>(seconds / frameSec);
    // For 0.25 seconds in frames of 0.1 this makes 2 steps, and the remainder of about 0.05
    // follows as a shorter one.
    for (int i = 0; i < frames; ++i) director->step(frameSec);
    float rest = seconds - frames * frameSec;
    if (rest > 1e-7f) director->step(rest);
}

bool EngineTest::pumpUntil(const std::function<bool()>& done) {
    // Steps of zero seconds run pending work without moving animations on; the sleep leaves real
    // time for workers. After 10000 rounds it gives up, and the final check tells the caller
    // whether the condition held.
    for (int i = 0; i < 10000 && !done(); ++i) {
        director->step(0.f);
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

engine::Node::Ptr EngineTest::find(const std::string& path) const {
    auto running = director->getRunningScene();
    return running ? running->findByPath(path) : nullptr;
}

std::optional<std::string> EngineTest::labelText(const std::string& path) const {
    // The cast passes a null node through, so an unknown path gives nullopt just as a node of
    // another type does.
    auto label = std::dynamic_pointer_cast<engine::Label>(find(path));
    if (!label) return std::nullopt;
    return label->getString();
}

}  // namespace testing_support
