// The application start: when the resource archive is unpacked, the search
// order, the start sequence ending in the title scene, and the global error
// handler that keeps an uncaught error as log 9901 while the game goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/GlobalErrorHandler.h"
#include "app/LoadingScene.h"
#include "app/ModuleRegistry.h"
#include "app/MyApp.h"
#include "app/common/ADManage.h"
#include "app/data/LogData.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/io/FileUtils.h"
#include "engine/actions/Sequence.h"
#include "engine/io/UserDefault.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/engine/StderrCapture.h"
#include "tests/support/velk/ZipWriter.h"
#include "velk/AsyncUnzip.h"
#include "velk/GameActivity.h"
#include "velk/GameConfig.h"
#include "velk/VelkDevice.h"

namespace fs = std::filesystem;
using app::MyApp;

namespace {

// Launches MyApp against a writable test folder with overridden platform and versions. The title
// scene is replaced by an empty one that counts how often it is built, and that count is how
// launch knows the start sequence has reached its end.
class MyAppTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        app::LoadingScene::setSceneProfiles({{app::LoadingScene::START_SCENE, {}}});
        game().modules().replaceScene(app::LoadingScene::START_SCENE, [this](const engine::Value&) {
            ++titleScenesMade;
            return engine::Scene::create();
        });
        override("platform", "android");
        override("appVersion", "1.3.2");
        override("buildVersion", "1-desktop");
    }
    // The unzip instance and the error handler are global, so they are reset here before the base
    // fixture is taken down. Without that, a handler installed by one test would still receive
    // errors in the next.
    void TearDown() override {
        velk::AsyncUnzip::resetInstance();
        engine::setErrorHandler(nullptr);
        AppTest::TearDown();
    }
    // A refused override fails the test through the returned value. The assertion leaves this
    // helper alone, not the calling test, which runs on with the failure noted.
    static void override(const std::string& key, const std::string& value) {
        ASSERT_FALSE(velk::GameConfig::getInstance().setOverride(key, value)) << key;
    }
    /// An expansion file holding `entries`.
    void expansionFile(const testing_support::ZipEntries& entries) {
        const std::string archive = writable("main.obb");
        testing_support::writeZip(archive, entries);
        override("android.expansionFile", archive);
    }
    /// One launch of the application up to its title scene.
    void launch() {
        // The count is compared with its value before the launch, not with zero, so that a test
        // can launch twice.
        const int before = titleScenesMade;
        // On a second launch the new MyApp is constructed before the assignment destroys the old
        // one. The member keeps the latest start alive, so tests can ask it for its unpack bar.
        start = std::make_unique<MyApp>();
        start->run();
        // Each poll also moves the virtual clock by 0.1 s. The start depends on timed steps as
        // well as on the unpacking, so waiting without stepping would not bring it to the title
        // scene.
        ASSERT_TRUE(pumpUntil([&] {
            step(0.1f);
            return titleScenesMade > before;
        }));
    }
    // A record that was never written reads as UNZIP_DEFAULT, the same as one that failed to move
    // on.
    static std::string unzipRecord() {
        return engine::UserDefault::getInstance()->getStringForKey(MyApp::UNZIP_KEY, MyApp::UNZIP_DEFAULT);
    }
    std::string unpacked(const std::string& name) const { return writable("cache/assets/1.3.2-1/" + name); }

    std::unique_ptr<MyApp> start;
    int titleScenesMade = 0;
};

TEST_F(MyAppTest, TheFirstLaunchUnpacksAndRecordsItTheSecondDoesNot) {
    expansionFile({{"gfx/a.png", "a"}, {"effect/b.json", "{}"}});
    launch();
    EXPECT_TRUE(start->unzipBar()) << "the unpack screen was shown";
    EXPECT_TRUE(fs::exists(unpacked("gfx/a.png")));
    EXPECT_EQ(unzipRecord(), "1.3.2-1");
    EXPECT_EQ(app::UserData::getInstance().getCurrentScene(), app::LoadingScene::START_SCENE);
    EXPECT_EQ(app::UserData::getInstance().getRunGameTimes(), 1);
    // The fallback of -1 makes an unwritten key visible instead of letting it pass for a stored
    // level.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(MyApp::PUSH_TOWER_KEY, -1),
              app::UserData::getInstance().getCurrentTopLevel());
    // The unpacked folders stand above all, the last added first.
    const auto& paths = engine::FileUtils::getInstance()->getSearchPaths();
    // Asserted, not just expected, because index 4 is read next.
    ASSERT_GE(paths.size(), 5u);
    EXPECT_EQ(paths[0], unpacked("gfx/garden/"));
    EXPECT_EQ(paths[4], unpacked(""));
    EXPECT_EQ(engine::FileUtils::getInstance()->fullPathForFilename("a.png"), unpacked("gfx/a.png"));

    // The deleted file is the witness: a second unpack would bring it back. Its absence after the
    // next launch shows that the matching record was enough to skip the work.
    fs::remove(unpacked("gfx/a.png"));
    launch();
    EXPECT_FALSE(start->unzipBar()) << "nothing to unpack";
    EXPECT_FALSE(fs::exists(unpacked("gfx/a.png")));
    EXPECT_EQ(app::UserData::getInstance().getRunGameTimes(), 2);
}

TEST_F(MyAppTest, OnIosThePackagesArchiveUnpacksBesideItsOlderVersions) {
    override("platform", "ios");
    const std::string package = writable("package/");
    engine::FileUtils::getInstance()->addSearchPath(package);
    fs::create_directories(package + "zip");
    // No expansion file is set here. The archive lies inside the package itself, and its contents
    // go to zip/1.3.2-1 instead of cache/assets as in the Android case.
    testing_support::writeZip(package + MyApp::ARCHIVE, {{"gfx/start/title.png", "t"}});
    fs::create_directories(writable("zip/1.3.1-4"));  // an older version's unpack goes
    // The last run ended while an advert held the sound switches: the start gives them back.
    engine::UserDefault::getInstance()->setBoolForKey(app::ADManage::SOUND_HELD_KEY, true);
    launch();
    EXPECT_TRUE(fs::exists(writable("zip/1.3.2-1/gfx/start/title.png")));
    EXPECT_FALSE(fs::exists(writable("zip/1.3.1-4")));
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(app::ADManage::SOUND_HELD_KEY, false));
    EXPECT_EQ(engine::FileUtils::getInstance()->fullPathForFilename("title.png"),
              writable("zip/1.3.2-1/gfx/start/title.png"));
}

TEST_F(MyAppTest, ABrokenArchiveStartsTheGameAndIsTriedAgainNextTime) {
    // The temporary stream is closed at the end of the statement, so the bad archive is completely
    // on disk before the launch reads it.
    std::ofstream(writable("main.obb")) << "not a zip";
    override("android.expansionFile", writable("main.obb"));
    launch();
    // launch has already shown that the title scene is reached. The record stays at its default
    // after the failure, and that is what makes needsUnzip answer yes at the next start.
    EXPECT_EQ(unzipRecord(), MyApp::UNZIP_DEFAULT);
    EXPECT_TRUE(MyApp::needsUnzip(unzipRecord(), writable("cache/assets/1.3.2-1/")));
}

TEST_F(MyAppTest, VersionsAndBuildsDecideTheUnpack) {
    const std::string folder = writable("zip/present/");
    fs::create_directories(folder);
    const std::string missing = writable("zip/missing/");
    // The record has the form version-build, and the build is compared without its suffix:
    // "1.3.2-1" matches version 1.3.2 with build "1-desktop". A missing folder or the force switch
    // asks for an unpack on its own.
    struct Case {
        const char* record;
        const char* appVersion;
        const char* build;
        bool folderThere;
        bool force;
        bool unpack;
    };
    // In the text comparison, "1.9.0" and "1.10.0" agree up to "1." and then 9 ranks above 1, so
    // 1.9.0 counts as the newer one. That pair therefore unpacks when the folder is missing and
    // does not when it is there.
    const Case cases[] = {
        {"0.0.1-1", "1.3.2", "1-desktop", false, false, true},    // first launch
        {"1.3.2-1", "1.3.2", "1-desktop", true, false, false},    // done before
        {" 1.3.2 - 1 ", "1.3.2", "1-desktop", true, false, false},// the parts are trimmed
        {"1.3.2-1", "1.3.2", "2-desktop", true, false, true},     // a higher build
        {"1.3.2-3", "1.3.2", "2-desktop", true, false, false},    // a lower build, folder there
        {"1.9.0-1", "1.10.0", "1", false, false, true},           // "older" by text, folder missing
        {"1.9.0-1", "1.10.0", "1", true, false, false},           // the text comparison alone
        {"1.2.0-5", "1.3.2", "1", true, false, true},             // an older version
        {"1.3.2-1", "1.3.2", "1-desktop", true, true, true},      // the forced unpack
    };
    for (const Case& c : cases) {
        // Each pass writes all three overrides, the force switch included, so no case depends on
        // the one before it.
        override("appVersion", c.appVersion);
        override("buildVersion", c.build);
        override("switches.isForceUnzip", c.force ? "true" : "false");
        EXPECT_EQ(MyApp::needsUnzip(c.record, c.folderThere ? folder : missing), c.unpack)
            << c.record << " with " << c.appVersion << "/" << c.build;
    }
}

TEST_F(MyAppTest, TheSearchOrderPutsUpdatesBeforeTheArchiveAndThePackage) {
    const MyApp::Folders f{"/w/", "/w/update/1.3.2/", "/w/zip/1.3.2-1/", "/w/garden_update/"};
    const auto order = MyApp::searchPathOrder(f, {"/pkg/res/", "/pkg/"});
    // Gives a path's place in the order, where a smaller number is searched earlier. A path that
    // is absent fails the check and yields the list's size.
    auto at = [&](const std::string& path) {
        auto it = std::find(order.begin(), order.end(), path);
        EXPECT_NE(it, order.end()) << path;
        return it - order.begin();
    };
    EXPECT_EQ(at("/w/garden_update/res/json/"), 0);
    EXPECT_LT(at("/w/garden_update/res/"), at("/w/update/1.3.2/res/"));
    // A subfolder stands before its parent, so a bare file name is found in the more specific
    // folder first.
    EXPECT_LT(at("/w/update/1.3.2/res/gfx/terrain/"), at("/w/update/1.3.2/res/gfx/"));
    EXPECT_LT(at("/w/update/1.3.2/res/"), at("/w/"));
    EXPECT_LT(at("/w/"), at("/pkg/res/"));
    // The garden chapter folders come after all three roots, and among themselves keep the order
    // update, archive, package.
    EXPECT_LT(at("/pkg/"), at("/w/update/1.3.2/res/gfx/garden/build/chapter1/"));
    EXPECT_LT(at("/w/update/1.3.2/res/gfx/garden/build/chapter4/"), at("/w/zip/1.3.2-1/"));
    EXPECT_LT(at("/w/zip/1.3.2-1/gfx/garden/build/chapter4/"), at("/pkg/res/audio/"));
    EXPECT_EQ(order.back(), "/pkg/res/gfx/garden/build/chapter4/");
    EXPECT_EQ(std::count(order.begin(), order.end(), "/pkg/res/"), 1) << "the package root keeps its first place";

    // On disk: the garden update wins over the hot update, and that over the package.
    auto* files = engine::FileUtils::getInstance();
    const std::string package = writable("package/");
    files->setSearchPaths({package});
    // Constructing MyApp is enough to set the search paths; run is not called. The folders and
    // files are made afterwards and are still found.
    MyApp start;
    const std::string update = MyApp::folders().update;
    // both.json goes into all three places and two.json into the two update folders, while
    // mine.json, written below, is in the hot update and the package. Each lookup then shows which
    // of the remaining places wins.
    for (const std::string& folder : {MyApp::folders().gardenUpdate + "res/", update + "res/", package}) {
        fs::create_directories(folder);
        std::ofstream(folder + "both.json") << "{}";
        if (folder != package) std::ofstream(folder + "two.json") << "{}";
    }
    std::ofstream(update + "res/mine.json") << "{}";
    std::ofstream(package + "mine.json") << "{}";
    EXPECT_EQ(files->fullPathForFilename("both.json"), MyApp::folders().gardenUpdate + "res/both.json");
    EXPECT_EQ(files->fullPathForFilename("two.json"), MyApp::folders().gardenUpdate + "res/two.json");
    EXPECT_EQ(files->fullPathForFilename("mine.json"), update + "res/mine.json");
}

TEST_F(MyAppTest, AnUncaughtErrorIsKeptAsLog9901AndTheGameGoesOn) {
    app::installGlobalErrorHandler();
    app::UserData::getInstance().init();
    app::LogData::getInstance().init();
    auto scene = engine::Scene::create();
    director->replaceScene(scene);
    bool laterRan = false;
    // The first step throws while the director is running the scene's actions. The last step, 0.1
    // s later in the same sequence, shows that the error stopped neither the sequence nor the
    // loop.
    scene->runAction(engine::Sequence::create(
        {engine::CallFunc::create([] { throw std::runtime_error("the boom"); }), engine::DelayTime::create(0.1f),
         engine::CallFunc::create([&] { laterRan = true; })}));
    advance(0.5f);
    EXPECT_TRUE(laterRan);
    int kept = 0;
    const engine::Value& log = app::LogData::getInstance().getUserLogEntries();
    for (const auto& [key, action] : log.textMembers()) {
        // Index 3 of an entry is its log number and index 4 its details. Other entries may be in
        // the log, so they are skipped, not counted as failures.
        if (action.get(3).asNumber() != 9901) continue;
        ++kept;
        const std::string message = action.get(4).get("message").asString();
        // rfind with position 0 tests for a beginning. The line break belongs to it: the message
        // ends there and further text may follow.
        EXPECT_EQ(message.rfind(std::string(app::SCRIPT_ERROR_PREFIX) + "the boom\n", 0), 0u) << message;
    }
    EXPECT_EQ(kept, 1);
}

TEST_F(MyAppTest, AFailedStartIsPrintedInTheHandlersFormAndKeptAsLog9901) {
    app::installGlobalErrorHandler();
    app::UserData::getInstance().init();
    app::LogData::getInstance().init();
    // The capture begins after the data has been set up, so output from that cannot mix with the
    // expected text. The good start below runs inside the capture and would show up if it printed
    // anything.
    testing_support::StderrCapture printed(writable("stderr.txt"));
    bool titleRan = false;
    EXPECT_FALSE(app::runGuardedStart([&] {
        throw std::runtime_error("no title scene");
        titleRan = true;
    }));
    EXPECT_TRUE(app::runGuardedStart([] {}));
    const std::string text = printed.stop();
    EXPECT_FALSE(titleRan) << "the start stops where it failed";
    const std::string dashes(40, '-');
    // The printed form has "ERROR: " between the prefix and the message; the entry kept in the
    // log, compared below, does not.
    EXPECT_EQ(text, dashes + "\n" + app::SCRIPT_ERROR_PREFIX + "ERROR: no title scene\napplication start\n" + dashes +
                        "\nflower-garden: the start stopped on an error\n")
        << "the dash line, the error, where it happened, the dash line; the good start prints nothing";

    std::vector<std::string> kept;
    for (const auto& [key, action] : app::LogData::getInstance().getUserLogEntries().textMembers())
        if (action.get(3).asNumber() == 9901) kept.push_back(action.get(4).get("message").asString());
    EXPECT_EQ(kept, std::vector<std::string>{std::string(app::SCRIPT_ERROR_PREFIX) + "no title scene\napplication start"});
}

TEST_F(MyAppTest, TheStartChoosesTheLanguageAndWrapsTheNativeLookupWithItsTable) {
    const std::string key = "UpdateScene_00006";
    EXPECT_EQ(velk::VelkDevice::getLocalString(key), key) << "no native table: the native side gives the key";
    // The path has to be there before MyApp is constructed, because the constructor picks the
    // language and loads its string table.
    engine::FileUtils::getInstance()->addSearchPath(GAME_SOURCE_DIR, false);  // the string tables
    MyApp start;
    EXPECT_EQ(app::utils::getLanguage(), "en");
    EXPECT_EQ(app::Language::loadedStringModule(), app::Language::STRINGS_EN);
    const auto& strings = app::Language::strings();
    // Asserted because strings.at would throw for a key that is not in the table.
    ASSERT_TRUE(strings.count(key));
    // A direct native lookup now answers as the game's own does, and still records its key.
    EXPECT_EQ(velk::VelkDevice::getLocalString(key), strings.at(key));
    // Has to be checked before the lookups that follow, since a native lookup records the key it
    // was asked for.
    EXPECT_EQ(velk::VelkDevice::getCurLanguageKey(), key);
    EXPECT_EQ(app::Language::getLocalString(key), strings.at(key));
    EXPECT_EQ(velk::VelkDevice::getLocalString("No_such_key_1"), "No_such_key_1");
    EXPECT_EQ(velk::VelkDevice::getNativeLocalString(key), key) << "the native answer itself is unwrapped";
}

TEST_F(MyAppTest, HideSplashAsksTheActivityTwoSecondsLaterUnlessTheStartHasEnded) {
    auto start = std::make_unique<MyApp>();
    start->hideSplash();
    // With the delay of two seconds the clock stops at 1.9 s, then at 2.1 s, so the request must
    // fall between the two. The 3 s step after that shows it is not repeated.
    step(MyApp::HIDE_SPLASH_DELAY_SEC - 0.1f);
    EXPECT_EQ(velk::GameActivity::getHideSplashRequests(), 0);
    step(0.2f);
    EXPECT_EQ(velk::GameActivity::getHideSplashRequests(), 1);
    step(3.f);
    EXPECT_EQ(velk::GameActivity::getHideSplashRequests(), 1) << "once";

    start->hideSplash();
    // Destroying the start while its request is pending must cancel it: 3 s later the count is
    // still the 1 from the first part.
    start.reset();
    step(3.f);
    EXPECT_EQ(velk::GameActivity::getHideSplashRequests(), 1);
}

}  // namespace
