/*
 * Drives the title screen from its first layout to the switch into the garden. On entry
 * checkPlayMenu picks the road: straight to the button when offline or in pass mode, device
 * registration when no game UUID is stored, else the record fetch and the hot update side by side.
 * Those chains meet by calling showPlayMenu again, which adds the button only once its gate holds,
 * so either may finish first. They share m_passNet, m_hadUpdateInfo and
 * gameState().titleUpdateFinished. From the button the path is enterGame, onPlay, then
 * runGardenScene.
 */
#include "app/StartAndUpdateScene.h"

#include <algorithm>
#include <cmath>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/LoadingLayer.h"
#include "app/LoadingScene.h"
#include "app/ModuleRegistry.h"
#include "app/MyApp.h"
#include "app/SceneRoads.h"
#include "app/StartScreenParts.h"
#include "app/battlescene/LevelBot.h"
#include "app/battlescene/LevelPreview.h"
#include "app/battlescene/LevelResult.h"
#include "app/common/ui/TipLoading.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/data/LogData.h"
#include "app/data/MapFactory.h"
#include "app/data/SyncCommand.h"
#include "app/data/UserData.h"
#include "app/garden/GardenManager.h"
#include "app/guide/GuidePreview.h"
#include "app/language/Language.h"
#include "app/network/ServerDot.h"
#include "app/network/ServerManager.h"
#include "app/network/ServerProxy.h"
#include "app/network/Synchronizer.h"
#include "app/strel/StrelController.h"
#include "app/strel/StrelLoginBtn.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "velk/AppGameConfig.h"
#include "velk/GameTracker.h"
#include "velk/SoundPlayer.h"

namespace app {

using engine::Value;
using network::ServerProxy;
using network::Synchronizer;

namespace {

constexpr const char* STATUS_KEY = "UpdateScene_00002";
constexpr const char* VERSION_KEY = "UpdateScene_00006";
constexpr const char* HEALTH_KEY = "LoadingScene_00017";
// The two tags differ so that cancelSkipTimer, which stops actions by tag, leaves a pending music
// start alone.
constexpr int SKIP_TIMER_TAG = 0x5c1b;
constexpr int MUSIC_TIMER_TAG = 0x5c1c;

velk::SoundPlayer& sound() { return *velk::SoundPlayer::getInstance(); }

// The shared test answers true when the device is offline.
bool isOffline() { return utils::getInternetConnectionStatus(); }

// A null node is passed over, because m_loginButton does not exist until showPlayMenu has built
// it.
void setShown(const engine::Node::Ptr& node, bool shown) {
    if (node) node->setVisible(shown);
}

/// Registers the install on the cloud backend; on success the account is the record's whichever
/// scene runs, and the game server's registration follows (it asks the running scene to go on).
void registerInstall(std::function<void()> failed) {
    // The success reply touches singletons only and holds no scene, so an account granted after
    // the title has gone is still stored. `failed` runs on the error reply alone; after a success
    // the caller is reached again through showPlayMenu.
    network::ServerManager::registerDevice(
        [](const Value& reply) {
            // UUID, customer id and token are stored before the synchronizer starts, so that the
            // account is complete when it begins its work.
            UserData& record = UserData::getInstance();
            record.setGameUUID(reply.get("uuid").asString());
            record.setCustomerId(reply.get("customerId"));
            record.setToken(reply.get("token"));
            Synchronizer::getInstance().start();
        },
        [failed = std::move(failed)](const Value&) { failed(); });
}

}  // namespace

void registerStartModules(ModuleRegistry& registry) {
    registry.registerScene(LoadingScene::START_SCENE, [](const Value&) { return StartAndUpdateScene::create(); });
}

std::shared_ptr<StartAndUpdateScene> StartAndUpdateScene::create() {
    auto scene = std::make_shared<StartAndUpdateScene>();
    Game::current().attachScreen(scene, scene);
    // Settled before onEnter, because checkPlayMenu reads it to choose the road: the no-server
    // debug switch or a logout sign keeps this title away from registration and the record fetch.
    scene->m_passNet = gameState().IsNoServerDebug || UserData::getInstance().getLogoutSign();
    if (scene->m_passNet)
        if (auto curtain = LoadingLayer::current()) curtain->takeOverAndFinish(scene, nullptr);
    // layOut hands out the scene's shared pointer, so it runs here, when make_shared already owns
    // the scene, and not in the constructor.
    scene->layOut();
    swallowAllTouches(scene.get());
    return scene;
}

StartAndUpdateScene::~StartAndUpdateScene() {
    // Covers a scene that is destroyed without having passed through onExit.
    if (m_update) m_update->cancel();
}

std::weak_ptr<StartAndUpdateScene> StartAndUpdateScene::weakSelf() {
    return std::static_pointer_cast<StartAndUpdateScene>(getSharedPtr());
}

void StartAndUpdateScene::layOut() {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const float cx = screen.width / 2.f;
    auto self = getSharedPtr();
    addStartBackdrop(self);

    const std::string version =
        Language::getLocalString(VERSION_KEY) + MyApp::getAppVersion() + " - " + MyApp::getBuildVersion();
    m_versionLabel = addStartLabel(version, 22.f, 30.f, screen.height - 5.f, self);
    m_versionLabel->setAnchorPoint({0.f, 1.f});
    addStartTitle(self);
    m_statusLabel = addStartLabel(Language::getLocalString(STATUS_KEY), 45.f, cx, 135.f, self);

    m_progressBar = StartProgressBar::create(14.f, 0.0);
    // Bar and skip button are both placed from the bar's own width. With a width of 400 and cx at
    // 640 the bar starts at 440 and the button sits at 640 + 200 + 40 = 880.
    m_progressBar->setPosition(cx - m_progressBar->getContentSize().width / 2.f, 75.f);
    m_progressBar->setVisible(false);
    addChild(m_progressBar);
    m_progressLabel = addStartLabel("", 45.f, cx, 110.f, self);
    m_progressLabel->setVisible(false);

    std::weak_ptr<StartAndUpdateScene> weak = weakSelf();
    // Skipping takes the same path as a finished update, so the title opens without the rest of
    // it. The callback holds the scene weakly: the button is the scene's child, and a strong
    // pointer would keep its owner alive.
    m_skipButton = utils::createButton(
        "update_skip.png", {cx + m_progressBar->getContentSize().width / 2.f + 40.f, 100.f},
        [weak] {
            if (auto scene = weak.lock()) scene->onUpdateEnd();
        },
        self);
    m_skipButton->setVisible(false);
}

void StartAndUpdateScene::onEnter() {
    engine::Scene::onEnter();
    network::ServerDot::dotEnterGame();
    // Offline the music starts here, because showPlayMenu starts it only when the device is
    // online.
    if (isOffline() && !sound().isBackgroundMusicPlaying()) sound().playBackgroundMusic(MUSIC);
    checkPlayMenu();
    utils::registerKeyBack(std::static_pointer_cast<engine::Scene>(getSharedPtr()));
}

void StartAndUpdateScene::onExit() {
    cancelSkipTimer();
    // No file of the update changes under the game that follows.
    if (m_update) m_update->cancel();
    engine::Scene::onExit();
}

// ---- The road ----

void StartAndUpdateScene::checkPlayMenu() {
    UserData& user = UserData::getInstance();
    if (isOffline() || m_passNet) {
        // Only a device without an account enters this mode. With a stored UUID the mode stays as
        // it is, and the button still appears, since being offline or in pass mode opens the gate
        // of showPlayMenu.
        if (user.getGameUUID().empty()) user.setNoGameAccountMode(true);
        user.continueUnlimitTime();
        showPlayMenu();
        return;
    }
    if (user.getGameUUID().empty()) {
        // Cleared before the request goes out: while the sign is unset, a later entry with a UUID
        // only starts the synchronizer and does not fetch a record below.
        user.setRegSign(false);
        registerInstall([weak = weakSelf()] {
            auto scene = weak.lock();
            if (!scene) return;
            scene->m_passNet = true;
            scene->showPlayMenu();
        });
        return;
    }
    Synchronizer::getInstance().start();
    // The record fetch and the update start without waiting for each other. updateResources clears
    // titleUpdateFinished, so the showPlayMenu after it stops at its gate while the update is
    // open, yet it can already show the service-closed notice.
    if (!ServerProxy::isCreatting() && user.getRegSign()) {
        updateUserInfo();
        updateResources();
        showPlayMenu();
    }
}

void StartAndUpdateScene::updateUserInfo() {
    // failedUserRecord counts 0, 1, 2 for the first, second and third failure, so the third one
    // ends here. Pass mode is set before showPlayMenu because it opens the gate without a record;
    // the counter is then emptied, so a later call has its full number of attempts again.
    if (m_initTryTimes && *m_initTryTimes >= MAX_USER_RECORD_FAILURES) {
        m_passNet = true;
        showPlayMenu();
        m_initTryTimes.reset();
        return;
    }
    UserData& user = UserData::getInstance();
    // A result whose direct send never settled (the game ended first) goes out with the queue.
    LevelResult::queuePending();
    const Value& command = user.getLevelCommand();
    const double level = command.get("level").asNumber();
    if (command.get("prop").isTable() && level != 0) {
        // A level was left unfinished: the server hears of it as given up.
        Value passData = Value::table();
        passData.set("difficult", command.get("levelDiff"));
        user.addSyncCommand(SyncCommand::createLevelUpdateCommand(4, level, 0, 0, command.get("prop"), Value::table(),
                                                                  std::move(passData), Value::table()));
        // Reset once the command is queued, so that a retry through failedUserRecord does not
        // report the same level twice. It must stay after the queueing, since `command` may refer
        // to the very record being reset.
        user.setLevelCommand(0, 0, Value::array());
    }
    // The work above only fills the queue, so it is done even without a server; everything below
    // needs one.
    if (isOffline() || m_passNet) return;

    auto login = [weak = weakSelf()] {
        ServerProxy::initUser(
            [weak](const Value&) {
                if (auto scene = weak.lock()) scene->showPlayMenu();
            },
            [weak](const Value&) {
                if (auto scene = weak.lock()) scene->failedUserRecord();
            });
    };
    const std::string zone = user.get("zoneServer").asString();
    // An empty zone or one ending in "v1", such as "abcv1", is renewed before the login. The size
    // test comes first because size() - 2 would wrap around for a one-character string and compare
    // would throw.
    if (zone.empty() || (zone.size() >= 2 && zone.compare(zone.size() - 2, 2, "v1") == 0)) {
        ServerProxy::updateZoneServer([login](const Value&) { login(); },
                                      [weak = weakSelf()](const Value&) {
                                          if (auto scene = weak.lock()) scene->failedUserRecord();
                                      });
    } else {
        // The queued commands go out before the record is fetched. The login follows whatever the
        // result, as the flag is ignored.
        Synchronizer::getInstance().runAllCommands([login](bool) { login(); });
    }
}

void StartAndUpdateScene::failedUserRecord() {
    // An empty counter becomes 0, not 1, on the first failure; MAX_USER_RECORD_FAILURES is
    // compared with this shifted count.
    m_initTryTimes = m_initTryTimes ? *m_initTryTimes + 1 : 0;
    updateUserInfo();
}

// May be called repeatedly and from several chains: it returns early while the gate is shut, and
// m_loginButton keeps a later call from building a second button. The closed-service check stands
// first, so that no road offers the sign-in then.
void StartAndUpdateScene::showPlayMenu() {
    UserData& user = UserData::getInstance();
    if (user.getCloseServerSign()) {
        showStopTaking();
        return;
    }
    // The game server's registration has ended (either way): a sign-in waiting for it goes on.
    if (m_signInAfterRegistration && !user.getGameUUID().empty() && !ServerProxy::isCreatting()) {
        // Moved out and cleared before the call, since signIn may lead back here or into
        // beforeSignIn and must not be found waiting again. A moved-from std::function has an
        // unspecified value, hence the explicit null.
        auto signIn = std::move(m_signInAfterRegistration);
        m_signInAfterRegistration = nullptr;
        signIn();
    }
    if (user.getNoGameAccountMode()) m_passNet = true;
    const bool offline = isOffline();
    // Offline or pass mode is enough by itself. Otherwise both chains must have reported: the
    // account chain through setHadUpdateInfo and the hot update through onUpdateEnd.
    if (!(offline || m_passNet || (m_hadUpdateInfo && gameState().titleUpdateFinished))) return;

    setShown(m_skipButton, false);
    setShown(m_progressBar, false);
    setShown(m_progressLabel, false);
    setShown(m_statusLabel, false);
    if (!offline && !sound().isBackgroundMusicPlaying()) {
        sound().stopBackgroundMusic();
        runAfter(getSharedPtr(), 0.1f, [] { sound().playBackgroundMusic(MUSIC); }, MUSIC_TIMER_TAG);
    }
    network::ServerManager::IsGetUnconsumePurchase();
    if (m_loginButton) return;
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    m_loginButton = strel::StrelLoginBtn::create(false);
    m_loginButton->setName(LOGIN_BUTTON_NAME);
    // Callback and gate are set before strelLogin is called below, so they are in place for the
    // automatic sign-in as well as for taps.
    m_loginButton->setCompleteCallback([weak = weakSelf()] {
        if (auto scene = weak.lock()) scene->enterGame();
    });
    m_loginButton->setSignInGate([weak = weakSelf()](std::function<void()> signIn) {
        if (auto scene = weak.lock()) scene->beforeSignIn(std::move(signIn));
    });
    if (!strel::StrelController::isLoggedIn()) m_loginButton->strelLogin();
    m_loginButton->setPosition(screen.width / 2.f, 150.f);
    addChild(m_loginButton);
    // With the hot-update debug switch and a garden, level or guide choice set, the title enters
    // without a tap. The delay belongs to the scene, and enterGame still asks for the sign-in if
    // it is missing.
    if (velk::AppGameConfig::GetIsDebugHotUpdate() &&
        (velk::AppGameConfig::GetGardenScene() || !velk::AppGameConfig::GetLevelPreview().empty() ||
         !velk::AppGameConfig::GetGuidePreview().empty()))
        runAfter(getSharedPtr(), ENTER_DELAY_SEC, [weak = weakSelf()] {
            if (auto scene = weak.lock()) scene->enterGame();
        });

    auto notice = utils::labelParams(Language::getLocalString(HEALTH_KEY), 20.f, engine::Color4B{255, 255, 255, 255},
                                     {screen.width / 2.f, 60.f}, getSharedPtr());
    notice.align = engine::TextHAlignment::CENTER;
    notice.additionalKerning = 1.f;
    m_healthNotice = utils::createLabel(notice);
}

void StartAndUpdateScene::beforeSignIn(std::function<void()> signIn) {
    UserData& user = UserData::getInstance();
    if (!user.getGameUUID().empty() || isOffline()) {
        signIn();
        return;
    }
    // The start found no network, and the network is back: a title left as it was could never
    // sign in (there is no account to bind), however often the player taps.
    const bool registering = m_signInAfterRegistration != nullptr;
    // A further tap replaces the waiting sign-in but starts no second registration, so the last
    // one given is the one that runs. After a success it is showPlayMenu that runs it, once the
    // game server's registration has ended too.
    m_signInAfterRegistration = std::move(signIn);
    if (registering) return;  // another tap: one install is registered, once
    user.setRegSign(false);
    registerInstall([weak = weakSelf()] {
        auto scene = weak.lock();
        // An empty slot means that showPlayMenu has already taken the sign-in, which must not run
        // twice.
        if (!scene || !scene->m_signInAfterRegistration) return;
        auto next = std::move(scene->m_signInAfterRegistration);
        scene->m_signInAfterRegistration = nullptr;
        next();  // fails as before, with its notice
    });
}

// Serves both uses of the button: without a login it asks for one, with a login it goes on to the
// game. Only the first garden entry waits for the save to be pulled.
void StartAndUpdateScene::enterGame() {
    if (!strel::StrelController::isLoggedIn()) {
        if (m_loginButton) m_loginButton->strelLogin();
        return;
    }
    if (!GardenManager::getIsFirstEnterGarden()) {
        onPlay();
        return;
    }
    GardenManager* garden = GardenManager::getInstance();
    if (!garden) {
        engine::logError("StartAndUpdateScene: no garden model to pull the first garden save into");
        return;
    }
    garden->init();
    garden->pullGardenData([weak = weakSelf()](bool pulled) {
        auto scene = weak.lock();
        if (!scene) return;
        if (pulled) {
            scene->onPlay();
            return;
        }
        // On a failed pull m_enterGardenScene is still false, so the player can press the button
        // again after this notice.
        Value params = Value::table();
        params.set("errCode", 1);
        AdministrateFrame::getInstance()->newBox("NetworkWarnning", scene, params);
    });
}

void StartAndUpdateScene::onPlay() {
    // A second tap during the delay below, or the debug entry beside a tap, must not log the start
    // and switch scenes twice.
    if (m_enterGardenScene) return;
    m_enterGardenScene = true;
    velk::GameTracker::logFirebaseEvent("game_start", R"({"site":10})", 350);
    sound().stopBackgroundMusic();
    LogData::getInstance().checkLog();
    LogData::getInstance().checkToWrite(true);
    network::ServerDot::dotPlayGame();
    runAfter(getSharedPtr(), ENTER_DELAY_SEC, [weak = weakSelf()] {
        auto scene = weak.lock();
        if (!scene) return;
        strel::StrelController::sendIntoGameRecord(true);
        scene->runGardenScene({});
    });
}

// The guide preview wins over the level preview, and both over the garden; `params` is used on the
// garden road only. The bot is started before the choice, so that call is made on every road.
bool StartAndUpdateScene::runGardenScene(const Value& params) {
    startSwitchedLevelBot();
    if (const auto guide = guidePreviewChoice()) {
        startGuidePreview(*guide);
        return true;
    }
    if (const auto preview = levelPreviewChoice()) {
        startLevelPreview(*preview);
        return true;
    }
    switchToGarden(params);
    return true;
}

// ---- The hot update ----

void StartAndUpdateScene::updateResources() {
    // Shuts the gate of showPlayMenu until the new update ends. The old update is cancelled first,
    // so that two do not report to the same bar.
    gameState().titleUpdateFinished = false;
    if (m_update) m_update->cancel();
    m_update = ServerUpdate::start(std::weak_ptr<UpdateDelegate>(
        std::static_pointer_cast<StartAndUpdateScene>(getSharedPtr())));
}

void StartAndUpdateScene::setUpdateLabel(const std::string& text) { m_statusLabel->setString(text); }

void StartAndUpdateScene::onUpdateBegin() {
    // A repeated begin restarts the full wait for the skip button instead of keeping the older
    // timer.
    cancelSkipTimer();
    m_skipButton->setVisible(false);
    m_statusLabel->setVisible(false);
    m_progressBar->setVisible(true);
    m_progressLabel->setVisible(true);
    runAfter(getSharedPtr(), SKIP_DELAY_SEC, [weak = weakSelf()] {
        if (auto scene = weak.lock()) scene->m_skipButton->setVisible(true);
    }, SKIP_TIMER_TAG);
}

void StartAndUpdateScene::onUpgrading(double fraction) {
    const double shown = std::clamp(fraction, 0.0, 1.0);
    // Rounded down, so 0.996 reads 99% and 100% appears only when the fraction reaches 1. Values
    // outside 0..1 are clamped, so 1.2 also reads 100%.
    m_progressLabel->setString(std::to_string(static_cast<int>(std::floor(shown * 100.0))) + "%");
    m_progressBar->updateProgress(shown);
}

void StartAndUpdateScene::onUpdateEnd() {
    cancelSkipTimer();
    onUpgrading(1.0);
    m_skipButton->setVisible(false);
    m_progressBar->setVisible(false);
    m_progressLabel->setVisible(false);
    // The status text returns because the user record may still be on its way; showPlayMenu hides
    // it again if its gate is open. The flag must be set before that call, or the gate would not
    // see this update as finished.
    m_statusLabel->setString(Language::getLocalString(STATUS_KEY));
    m_statusLabel->setVisible(true);
    gameState().titleUpdateFinished = true;
    showPlayMenu();
}

void StartAndUpdateScene::cancelSkipTimer() { stopActionByTag(SKIP_TIMER_TAG); }

void StartAndUpdateScene::hideButtonsForUpdate() {
    setShown(m_skipButton, false);
    setShown(m_progressBar, false);
    setShown(m_progressLabel, false);
    setShown(m_statusLabel, false);
    setShown(m_loginButton, false);
}

// ---- Screen ----

void StartAndUpdateScene::onKeyback() {
    // An open box gets the key first; then the publisher's own exit dialog is preferred to the
    // game's.
    if (AdministrateFrame::getInstance()->onKeyback()) return;
    if (ServerProxy::hasExitDialog()) ServerProxy::strelExit();
    else AdministrateFrame::getInstance()->newBox("ExitGameTip", getSharedPtr());
}

void StartAndUpdateScene::showLoading() { showWaitDisplay(getSharedPtr()); }

void StartAndUpdateScene::hideLoading() { hideWaitDisplay(getSharedPtr()); }

void StartAndUpdateScene::showLimitRegBox() {
    Value params = Value::table();
    params.set("isHide", true);
    params.set("isHideClose", true);
    // This passes the language key itself, without isNotL, whereas showStopTaking passes finished
    // text.
    params.set("tipDesc", LIMIT_KEY);
    params.set("tipDescSize", 38);
    AdministrateFrame::getInstance()->newBox(NOTICE_NAME, getSharedPtr(), params);
}

void StartAndUpdateScene::showStopTaking() {
    // showPlayMenu comes here on each call while the service is closed, and without this latch
    // each would open another box.
    if (m_stopNoticeShown) return;
    m_stopNoticeShown = true;
    Value params = Value::table();
    params.set("isHide", true);
    params.set("isHideClose", true);
    params.set("isNotL", true);
    params.set("tipDescSize", 38);
    // Shown as it stands (isNotL), in the chosen language.
    params.set("tipDesc", Language::getLocalString("StopTaking_0001"));
    AdministrateFrame::getInstance()->newBox(NOTICE_NAME, getSharedPtr(), params);
    setShown(m_statusLabel, false);
}

}  // namespace app
