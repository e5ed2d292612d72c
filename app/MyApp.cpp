/*
 * Starts the game: the constructor prepares the search path, language and tables, then run() finds
 * the resource archive for the platform and hands it to unzipResource. Whether unpacking is not
 * needed, has no archive, fails or reaches 100 percent, control goes on to switchToStartScene,
 * which m_started lets through once. That step sets up player data, logs and sound before the
 * title scene is loaded. App version and build tie the parts together: they name the unpack
 * folder, the stored record and the searched folders, so all three must be spelled alike. Delayed
 * callbacks that use the object check m_alive first.
 */
#include "app/MyApp.h"

#include "app/Game.h"
#include "app/LoadingScene.h"
#include "app/ModuleRegistry.h"
#include "app/StartScreenParts.h"
#include "app/common/ADManage.h"
#include "app/config/config.h"
#include "app/data/LogData.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/mapscene/WorldMapTables.h"
#include "app/network/ServerProxy.h"
#include "app/strel/StrelController.h"
#ifdef FG_DEV_TOOLS
#include "app/test/DevSwitches.h"
#include "app/utils/VelkDebug.h"
#endif
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/io/UserDefault.h"
#include "engine/Value.h"
#include "velk/AppGameConfig.h"
#include "velk/AsyncUnzip.h"
#include "velk/GameActivity.h"
#include "velk/SoundPlayer.h"
#include "velk/VelkDebug.h"
#include "velk/VelkDevice.h"

namespace app {

namespace {

constexpr const char* UNZIP_TEXT_KEY = "MyApp_0001";

engine::FileUtils& files() { return *engine::FileUtils::getInstance(); }

// "gfx/" has to stay the first entry: searchPathOrder adds it for the archive by itself and then
// starts its loop at index 1.
const std::vector<std::string> GRAPHICS = {"gfx/",       "gfx/avatar/", "gfx/boxcoin/", "gfx/feathers/",
                                           "gfx/game/",  "gfx/guide/",  "gfx/magicPig/", "gfx/map/",
                                           "gfx/png/",   "gfx/start/",  "gfx/terrain/"};
// Chapters count from 1, so 4 covers chapter1 to chapter4; a further folder is not searched until
// this is raised.
constexpr int CHAPTER_FOLDERS = 4;

// Text of nothing but whitespace returns early, because substr would throw on npos. For " 12\n"
// first is 1 and the last kept index is 2, so two characters remain: "12".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The hook belongs to the process and not to a MyApp object, so it stays usable while one start-up
// object gives way to the next. As a function-local static it is built on first use.
std::function<void()>& restartHook() {
    static std::function<void()> hook;  // the process's start-up driver, set by main
    return hook;
}

std::string chapterFolder(int chapter) { return "gfx/garden/build/chapter" + std::to_string(chapter) + "/"; }

}  // namespace

// The search path comes first, so that files opened by the later steps are also looked for in the
// update folders.
MyApp::MyApp() {
    addSearchPath();
    initOtherOption();
    setLanguage();
    // The scene switcher's world map tables: globals from the start on.
    mapscene::WorldMapTables::load();
}

void MyApp::initOtherOption() { utils::LanguageInit(); }

void MyApp::setLanguage() {
    // The game's own lookup (Language::getLocalString) wraps the native one already; this makes
    // a direct native lookup answer the same.
    velk::VelkDevice::setLocalStringWrapper(&Language::wrapNativeText);
}

void MyApp::hideSplash() {
    engine::Director::getInstance()->getScheduler()->schedule(
        [](float) { velk::GameActivity::hideSplash(); }, this, 0.f, 0, HIDE_SPLASH_DELAY_SEC, false, "MyApp.hideSplash",
        m_alive.handle());
}

MyApp::~MyApp() = default;

std::string MyApp::getAppVersion() { return velk::VelkDevice::getAppVersion(); }

// "37-abc" gives "37". Without a dash find returns npos and substr keeps the whole text.
std::string MyApp::getBuildVersion() {
    const std::string build = velk::VelkDevice::getBuildVersion();
    return build.substr(0, build.find('-'));
}

// For version "1.2.0" and build "37" the update folder ends in "update/1.2.0/" and the archive
// folder in "zip/1.2.0-37/". A new build of the same version therefore keeps its update folder but
// gets a new archive folder.
MyApp::Folders MyApp::folders() {
    Folders f;
    f.writable = files().getWritablePath();
    f.update = f.writable + "update/" + getAppVersion() + "/";
    f.archive = f.writable + "zip/" + getAppVersion() + "-" + getBuildVersion() + "/";
    f.gardenUpdate = f.writable + "garden_update/";
    return f;
}

std::vector<std::string> MyApp::searchPathOrder(const Folders& f, const std::vector<std::string>& previous) {
    std::vector<std::string> order;
    auto add = [&order](const std::string& path) {
        // The closing slash makes "garden" and "garden/" one folder for the duplicate test. An
        // empty path stays empty, since adding a slash would turn it into the file system root.
        const std::string folder = path.empty() || path.back() == '/' ? path : path + "/";
        if (std::find(order.begin(), order.end(), folder) == order.end()) order.push_back(folder);
    };
    const std::string& v = f.gardenUpdate;
    const std::string& u = f.update;
    const std::string& z = f.archive;
    for (const char* sub : {"res/json/", "res/", "", "src/"}) add(v + sub);
    add(f.writable + "app/battlescene/popupview");
    add(u + "app/");
    add(f.writable + "FBUserIcon/");
    for (const char* sub : {"garden", "towerscene/popupview", "mapscene/popupview", "battlescene/popupview",
                            "common/popupview"})
        add(u + "res/script/app/" + sub);
    add(u + "res/script/");
    // Walked backwards, so "gfx/terrain/" is listed first and the general "gfx/" last; the
    // sub-folders get precedence over their parent.
    for (auto it = GRAPHICS.rbegin(); it != GRAPHICS.rend(); ++it) add(u + "res/" + *it);
    for (const char* sub : {"res/map/", "res/effect/", "res/vedio/", "res/audio/", "res/"}) add(u + sub);
    add(f.writable);
    for (const auto& root : previous) add(root);
    for (int c = 1; c <= CHAPTER_FOLDERS; ++c) add(u + "res/" + chapterFolder(c));
    for (const char* sub : {"", "effect/", "gfx/", "vedio/"}) add(z + sub);
    for (size_t i = 1; i < GRAPHICS.size(); ++i) add(z + GRAPHICS[i]);
    for (int c = 1; c <= CHAPTER_FOLDERS; ++c) add(z + chapterFolder(c));
    // The first earlier root is taken as the package folder. The test is needed because front() on
    // an empty vector is undefined. The "" entry repeats a root added above and is dropped as a
    // duplicate.
    if (!previous.empty()) {
        const std::string& package = previous.front();
        for (const char* sub : {"", "audio/", "vedio/", "effect/", "map/"}) add(package + sub);
        for (const auto& g : GRAPHICS) add(package + g);
        for (int c = 1; c <= CHAPTER_FOLDERS; ++c) add(package + chapterFolder(c));
    }
    return order;
}

// The new list takes the place of the old one, so the roots already set are read first and passed
// through to remain in it.
void MyApp::addSearchPath() {
    const auto previous = files().getSearchPaths();
    files().setSearchPaths(searchPathOrder(folders(), previous));
}

// The record has the form version-build: the default "0.0.1-1" splits into "0.0.1" and "1". A
// record without a dash is all version and has an empty build.
bool MyApp::needsUnzip(const std::string& record, const std::string& target) {
    const auto dash = record.find('-');
    const std::string storedVersion = trimmed(record.substr(0, dash));
    const std::string storedBuild = dash == std::string::npos ? "" : trimmed(record.substr(dash + 1));
    const std::string version = getAppVersion();
    if (velk::AppGameConfig::GetIsForceUnzip()) return true;
    if (storedVersion < version) return true;
    if (storedVersion == version) {
        // Builds are compared as numbers, so 10 is above 9, which a text comparison would order
        // the other way. Text that is no number counts as 0, so a record without a build is
        // outdated for any build above 0.
        const double build = engine::Value::textToNumber(getBuildVersion()).value_or(0);
        const double stored = engine::Value::textToNumber(storedBuild).value_or(0);
        if (build > stored) return true;
    }
    // An older record with the folder there is an unpack that never finished: the folder decides.
    return !files().isDirectoryExist(target);
}

void MyApp::run() {
    regDebugListen();
#ifdef FG_DEV_TOOLS
    DevSwitches::runConsoleCommands();
    DevSwitches::startTapping();
#endif
    const std::string platform = velk::VelkDevice::getPlatform();
    if (platform == "ios") {
        // With this parent the unpack target is the same folder as folders().archive, which the
        // constructor has already put on the search path, so nothing is added here.
        unzipResource(files().fullPathForFilename(ARCHIVE), files().getWritablePath() + "zip/");
        return;
    }
    const auto expansion = velk::GameActivity::getObbPatchPath(true);
    const auto cache = velk::GameActivity::getCachePath();
    // Both the expansion file and the cache folder are needed to unpack; if either is missing or
    // empty, the game starts without the archive.
    if (!(expansion.success && cache.success && !expansion.path.empty() && !cache.path.empty())) {
        switchToStartScene();
        return;
    }
    unzipResource(expansion.path, cache.path + "/assets/");
    // The cache folder is not among the constructor's paths, so its folders are added here. The
    // name must match the target that unzipResource builds. The paths are added without waiting
    // for the unpacking, which reports later.
    const std::string unpacked = cache.path + "/assets/" + getAppVersion() + "-" + getBuildVersion();
    for (const char* sub : {"", "/effect/", "/effect/garden", "/gfx/", "/gfx/garden"})
        files().addSearchPath(unpacked + sub, true);
}

// parentFolder must end in "/" because the version is appended directly, and it must hold nothing
// but unpacked versions, since it is deleted whole before a new unpack.
void MyApp::unzipResource(const std::string& archivePath, const std::string& parentFolder) {
    const std::string target = parentFolder + getAppVersion() + "-" + getBuildVersion() + "/";
    const std::string record = engine::UserDefault::getInstance()->getStringForKey(UNZIP_KEY, UNZIP_DEFAULT);
    if (!needsUnzip(record, target)) {
        switchToStartScene();
        return;
    }
    // Older unpacked versions go with the folder.
    if (files().isDirectoryExist(parentFolder)) files().removeDirectory(parentFolder);
    files().createDirectory(parentFolder);

    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    m_unzipScene = createSameScene();
    m_unzipBar = StartProgressBar::create(10.f, 0.0);
    m_unzipBar->setPosition(screen.width / 2.f - m_unzipBar->getContentSize().width / 2.f, screen.height * 0.19f);
    m_unzipBar->setVisible(false);
    m_unzipScene->addChild(m_unzipBar);
    // Above the bar: the place the text once had lies below every screen.
    addStartLabel(Language::getLocalString(UNZIP_TEXT_KEY), 45.f, screen.width / 2.f,
                  screen.height * 0.19f + m_unzipBar->getContentSize().height + 40.f, m_unzipScene);
    engine::Director::getInstance()->replaceScene(m_unzipScene);
    // The timer runs on the unzip scene, so sound and music can start while the archive is still
    // being unpacked.
    runAfter(m_unzipScene, AUDIO_DELAY_SEC, [this, alive = m_alive.handle()] {
        if (!alive.expired()) initAudio(true);
    });

    if (!files().isFileExist(archivePath)) {
        engine::logWarning("MyApp: no resource archive at '", archivePath, "'; nothing unpacked");
        switchToStartScene();
        return;
    }
    // Created only once the archive is known to exist. needsUnzip takes an existing target as a
    // sign of finished work when the record is not older, so an empty folder must not be left
    // behind.
    files().createDirectory(target);
    m_unzipBar->setVisible(true);
    velk::AsyncUnzip::getInstance()->asyncUnzip(archivePath, target, [this, alive = m_alive.handle()](int percent) {
        if (alive.expired()) return;
        if (percent == velk::AsyncUnzip::FAILED) {
            // The record stays as it was, so the next launch unpacks again; this one goes on.
            engine::logError("MyApp: the resource archive did not unpack; starting without it");
            switchToStartScene();
            return;
        }
        // Percent becomes a fraction for the bar: 45 gives 0.45.
        m_unzipBar->updateProgress(percent / 100.0);
        if (percent < 100) return;
        // Written only at 100 percent. If the app closes halfway, the old record remains and the
        // next launch compares against that.
        engine::UserDefault::getInstance()->setStringForKey(UNZIP_KEY, getAppVersion() + "-" + getBuildVersion());
        delayToSwitch();
    });
}

// Needs m_unzipScene, which carries the timer, so it may be called only after unzipResource has
// built that scene. The full bar stays visible for the delay.
void MyApp::delayToSwitch() {
    runAfter(m_unzipScene, SWITCH_DELAY_SEC, [this, alive = m_alive.handle()] {
        if (!alive.expired()) switchToStartScene();
    });
}

void MyApp::switchToStartScene() {
    if (m_started) return;
    m_started = true;
    // Goes first because the steps below read the player's top level and the sound switches, which
    // an interrupted advert may have left changed.
    initData();
    sendErrorLog();
    initAudio(false);
    UserData& user = UserData::getInstance();
    engine::UserDefault::getInstance()->setIntegerForKey(PUSH_TOWER_KEY, user.getCurrentTopLevel());
    user.updateRunGameTimes();
    auto* director = engine::Director::getInstance();
    // When nothing had to be unpacked no scene is running yet. This one gives the player something
    // to look at during loading and gives replaceScene a scene to replace.
    if (!director->getRunningScene()) director->runWithScene(createSameScene());
    LoadingScene::loadStartSceneRes([alive = m_alive.handle()] {
        if (alive.expired()) return;
        UserData::getInstance().setCurrentScene(LoadingScene::START_SCENE);
        auto title = Game::current().modules().createScene(LoadingScene::START_SCENE, engine::Value::array());
        // If the title scene cannot be created, the scene on screen stays.
        if (title) engine::Director::getInstance()->replaceScene(title);
    });
}

void MyApp::initData() {
    UserData::getInstance().init();
    // An advert the last run never heard back from gives the sound switches back.
    ADManage::restoreInterruptedAd();
    LogData::getInstance().init();
}

void MyApp::sendErrorLog() {
    network::ServerProxy::sendAllUserLog();
    strel::StrelController::sendOpenGame();
    strel::StrelController::setStartTime();
}

void MyApp::initAudio(bool withMusic) {
    auto config = files().getStringFromFile("audio/config.json");
    auto* prefs = engine::UserDefault::getInstance();
    auto* sound = velk::SoundPlayer::getInstance();
    // The preferences store "on" while the player expects "off", hence the negation. An unset
    // preference counts as on and passes false. A missing config file becomes an empty JSON
    // object.
    sound->init(config.value_or("{}"), !prefs->getBoolForKey("music", true), !prefs->getBoolForKey("effect", true));
    if (velk::VelkDevice::getPlatform() == "ios") sound->playEffect("common_click2");
    if (withMusic) sound->playBackgroundMusic("amb_garden_home");
}

std::shared_ptr<engine::Scene> MyApp::createSameScene() {
    auto scene = engine::Scene::create();
    addStartBackdrop(scene);
    addStartTitle(scene);
    return scene;
}

void MyApp::regDebugListen() {
#ifdef FG_DEV_TOOLS
    if (!velk::AppGameConfig::GetIsDebugHotUpdate()) return;
    // Two classes share a name here: the velk one listens on the port, and the app one runs each
    // line received.
    const bool listening = velk::VelkDebug::getInstance().start(
        [](const std::string& line) { VelkDebug::run(line); }, DEBUG_CONSOLE_PORT);
    if (!listening) engine::logWarning("MyApp: the development console could not listen on 127.0.0.1:", DEBUG_CONSOLE_PORT);
#endif
}

}  // namespace app

namespace app {

void MyApp::setRestartHook(std::function<void()> hook) { restartHook() = std::move(hook); }

void MyApp::requestRestart() {
    if (!restartHook()) {
        engine::logWarning("MyApp: no restart hook; the start is not run again");
        return;
    }
    // Deferred so that the caller's own work is finished before the start-up objects are replaced.
    // The lambda captures nothing and so does not depend on a living MyApp.
    engine::Director::getInstance()->runOnMainThread([] {
        // Runs a copy, so the hook may be replaced while it runs; the test covers one cleared
        // since the request.
        if (auto hook = restartHook()) hook();
    });
}

}  // namespace app
