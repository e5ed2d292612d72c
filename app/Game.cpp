/*
 * Holds the one running game and its services. The constructor marks the game as current, builds
 * Services, then registers the features; the accessors hand out references into Services, which
 * end with the game. Many records are built only when first asked for, through made(). The
 * destructor first stops timers and drops popups and loading objects while the services can still
 * be reached, and only then do the members go.
 */
#include "app/Game.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/AdministrateFrame.h"
#include "app/FeatureRegistration.h"
#include "app/GameTables.h"
#include "app/LoadingLayer.h"
#include "app/LoadingScene.h"
#include "app/ModuleRegistry.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/config.h"
#include "app/data/DailyMissionData.h"
#include "app/data/DailySignData.h"
#include "app/data/LogData.h"
#include "app/data/MapFactory.h"
#include "app/data/MessageData.h"
#include "app/data/piggyTowerData.h"
#include "app/data/NotificationData.h"
#include "app/data/UserData.h"
#include "app/data/UserTmpData.h"
#include "app/garden/GardenManager.h"
#include "app/guide/GardenGuideManager.h"
#include "app/guide/GuideData.h"
#include "app/language/Language.h"
#include "app/mapscene/SchedulerManager.h"
#include "app/network/OnlineSession.h"
#include "app/seams/CloudBackend.h"
#include "app/seams/GameServer.h"
#include "app/utils/GameClock.h"
#include "app/utils/SQlite.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"
#include "velk/AppGameConfig.h"

namespace app {

namespace {
Game* g_current = nullptr;
}  // namespace

// In order of construction; destroyed in reverse. The records are made on first use, as
// their readers of the configuration expect, but go in this order whatever the order of use.
struct Game::Services {
    GameClock clock;
    LanguageState language;
    SqlConnection sqlStore;
    GameTables tables;
    // Empty until runState() is first called and again after resetRunState(), so configuration
    // changed before that call still takes effect.
    std::optional<GameRunState> runState;
    ModuleRegistry modules;
    SchedulerManager jobs;
    std::unique_ptr<UserData> userData;
    std::unique_ptr<UserTmpData> userTmpData;
    std::unique_ptr<MapFactory> mapFactory;  // made with the game: it seeds the shared random generator
    std::unique_ptr<LogData> logData;
    std::unique_ptr<DailySignData> dailySign;
    std::unique_ptr<DailyMissionData> dailyMission;
    std::unique_ptr<MessageData> messages;
    std::unique_ptr<NotificationData> notifications;
    std::unique_ptr<GuideData> guideData;
    std::unique_ptr<GardenGuideManager> gardenGuides;
    std::unique_ptr<network::OnlineSession> online;
    std::unique_ptr<PiggyTowerData> piggyTower;
    PopupCallbacks popupCallbacks;
    AdministrateFrame popups;
    SceneSwitchState sceneSwitch;
    CurtainState curtain;
    double lastButtonTap = 0.0;
    int towerRetryTaps = 0;
};

// Aborts rather than replacing the mark, since forwarders such as AdministrateFrame::getInstance()
// would otherwise switch to another game halfway through a run.
Game::CurrentGame::CurrentGame(Game* game) {
    if (g_current) {
        std::fprintf(stderr, "app::Game: a second game was started while one runs\n");
        std::abort();
    }
    g_current = game;
}

Game::CurrentGame::~CurrentGame() { g_current = nullptr; }

Game::Game() : m_current(this) {
    // Made in the body, when m_current has already marked this game, so Game::current() works
    // while the services are built. The accessors need m_services, so they may be used only from
    // the next statement on.
    m_services = std::make_unique<Services>();
    (void)mapFactory();
    registerFeatures(m_services->modules);
}

// The slot is tested directly, because userData() would create the record just to stop its timer.
Game::~Game() {
    // Nothing of the old game may run once it is gone: its timers, its switcher, its curtain.
    if (m_services->userData) m_services->userData->unscheduleUnlimtTime();
    m_services->jobs.allStop();
    // Empties the stack, so popups whose nodes leave the tree later find no entry in popupLeft and
    // do not reach for the HUD.
    m_services->popups.clear();
    LoadingScene::dropInstance();
    LoadingLayer::dropInstance();
    // The members go in reverse order: the services first, the current-game mark last.
}

Game& Game::current() {
    if (!g_current) {
        std::fprintf(stderr, "app::Game: no game runs (main makes one; a test of the game layer uses AppTest)\n");
        std::abort();
    }
    return *g_current;
}

Game* Game::currentIfAlive() { return g_current; }

// Seams left empty in the argument become nullptr: passing only a gameServer unplugs the cloud
// backend and the garden model.
void Game::plugSeams(Seams seams) { m_seams = std::move(seams); }

void Game::attachScreen(const std::shared_ptr<engine::Scene>& scene, const std::shared_ptr<GameScreen>& screen) {
    if (!scene || !screen) {
        engine::logError("Game: attachScreen needs a scene and its screen");
        return;
    }
    // Drops dead entries and any earlier one for this scene, so a scene has at most one screen and
    // the list does not grow with each scene change.
    std::erase_if(m_screens, [&](const AttachedScreen& attached) {
        auto held = attached.scene.lock();
        return !held || held == scene || attached.screen.expired();
    });
    // Both are held weakly, so attaching keeps neither alive; the caller must own the screen for
    // as long as it is needed.
    m_screens.push_back({scene, screen});
}

std::shared_ptr<GameScreen> Game::runningScreen() const {
    auto* director = engine::Director::instanceIfAlive();
    auto running = director ? director->getRunningScene() : nullptr;
    // This test must come before the search: an expired scene locks to nullptr and would otherwise
    // match a missing running scene.
    if (!running) return nullptr;
    for (const auto& attached : m_screens)
        if (attached.scene.lock() == running) return attached.screen.lock();
    return nullptr;
}

GameClock& Game::clock() { return m_services->clock; }
LanguageState& Game::language() { return m_services->language; }
SqlConnection& Game::sqlStore() { return m_services->sqlStore; }
GameTables& Game::tables() { return m_services->tables; }

GameRunState& Game::runState() {
    if (!m_services->runState) m_services->runState = GameRunState::fromConfig();
    return *m_services->runState;
}

// References handed out by runState() before this call are invalid afterwards.
void Game::resetRunState() { m_services->runState.reset(); }
ModuleRegistry& Game::modules() { return m_services->modules; }
SchedulerManager& Game::jobs() { return m_services->jobs; }

template <typename Record>
Record& Game::made(std::unique_ptr<Record>& slot) {
    // Plain new, because std::make_unique cannot reach constructors open only to Game. The slot is
    // filled after the constructor returns, so a record must not ask for itself while it is being
    // built, or it would recurse without end.
    if (!slot) slot.reset(new Record());
    return *slot;
}

UserData& Game::userData() { return made(m_services->userData); }
UserTmpData& Game::userTmpData() { return made(m_services->userTmpData); }
MapFactory& Game::mapFactory() { return made(m_services->mapFactory); }
LogData& Game::logData() { return made(m_services->logData); }
DailySignData& Game::dailySign() { return made(m_services->dailySign); }
DailyMissionData& Game::dailyMission() { return made(m_services->dailyMission); }
MessageData& Game::messages() { return made(m_services->messages); }
NotificationData& Game::notifications() { return made(m_services->notifications); }
// Built apart from made() because its constructor takes the repeat switch. The value is read once,
// so changing the switch later does not affect this game's table.
GuideData& Game::guideData() {
    if (!m_services->guideData)
        m_services->guideData = std::make_unique<GuideData>(velk::AppGameConfig::GetIsRepeatedlyShowGuide());
    return *m_services->guideData;
}
GardenGuideManager& Game::gardenGuides() { return made(m_services->gardenGuides); }
network::OnlineSession& Game::online() { return made(m_services->online); }
PiggyTowerData& Game::piggyTower() { return made(m_services->piggyTower); }
AdministrateFrame& Game::popups() { return m_services->popups; }
PopupCallbacks& Game::popupCallbacks() { return m_services->popupCallbacks; }
SceneSwitchState& Game::sceneSwitch() { return m_services->sceneSwitch; }
CurtainState& Game::curtain() { return m_services->curtain; }
double& Game::lastButtonTap() { return m_services->lastButtonTap; }
int& Game::towerRetryTaps() { return m_services->towerRetryTaps; }

}  // namespace app
