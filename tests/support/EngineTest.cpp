/*
 * Gives each engine test a clean start: the shared singletons are dropped, a temporary folder
 * named after the test is emptied and an empty scene runs on a new director. Tests then move time
 * by hand through advance or pumpUntil, which both step that director, and look nodes up on
 * whichever scene is running. The resets happen before a test as well as after it, so leftovers of
 * an earlier one don't reach it.
 */
#include "tests/support/EngineTest.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/ErrorBoundary.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/HttpClient.h"
#include "engine/UserDefault.h"
#include "velk/AsyncUnzip.h"
#include "velk/GameConfig.h"
#include "velk/RODUZIVO.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"
#include "velk/StandInStore.h"
#include "velk/VelkDebug.h"
#include "velk/VelkDevice.h"

namespace testing_support {

namespace {
// Process-wide services a test may have used; workers stop before the director they post to goes.
void resetServices() {
    engine::HttpClient::resetInstance();
    velk::AsyncUnzip::resetInstance();
    velk::SpineCache::resetInstance();
    velk::VelkDebug::getInstance().stop();
    velk::SoundPlayer::resetInstance();
    velk::StandInStore::reset();
    velk::RODUZIVO::reset();
    velk::VelkDevice::reset();
    velk::GameConfig::reset();
}
}  // namespace

void EngineTest::SetUp() {
    // A handler a failed test left behind would point into that test's dead locals.
    engine::setErrorHandler(nullptr);
    resetServices();
    engine::Director::resetInstance();
    engine::FileUtils::resetInstance();
    engine::UserDefault::resetInstance();
    engine::resetLogOnce();
    director = engine::Director::getInstance();

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterized tests carry slashes in their names, so "Sizes/BoxTest.Opens/0" becomes
    // "Sizes_BoxTest.Opens_0" and stays one folder instead of nesting.
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / "flower-garden-tests" / name;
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
    // The fixture's own reference goes first, so it doesn't keep the scene alive past the
    // director.
    scene.reset();
    resetServices();
    engine::Director::resetInstance();
    engine::UserDefault::resetInstance();
    engine::FileUtils::resetInstance();
    engine::setErrorHandler(nullptr);
    std::error_code ec;
    // With an error code the call doesn't throw, so a folder that can't be deleted doesn't disturb
    // the teardown.
    std::filesystem::remove_all(writableDir, ec);
}

void EngineTest::advance(float seconds, float frameSec) {
    // Whole frames first, then the remainder, so the total is exact.
    int frames = static_cast<int>(seconds / frameSec);
    // advance(0.25, 0.1) takes 2 steps of 0.1 here and one of about 0.05 below; a remainder that
    // is mere float noise is skipped.
    for (int i = 0; i < frames; ++i) director->step(frameSec);
    float rest = seconds - frames * frameSec;
    if (rest > 1e-7f) director->step(rest);
}

bool EngineTest::pumpUntil(const std::function<bool()>& done) {
    // Zero-length steps let posted work run without moving virtual time, and the short sleep gives
    // worker threads real time. The round limit ends the wait if the condition never holds.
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
    // A missing node and a node that isn't a label both end as nullopt.
    auto label = std::dynamic_pointer_cast<engine::Label>(find(path));
    if (!label) return std::nullopt;
    return label->getString();
}

}  // namespace testing_support
