// The composition root of the game layer. One game exists at a time: main()
// makes it for the run, and each test of the game layer makes a fresh one.
// It owns the game-level services, built in the order of its members and
// destroyed in the reverse order, so a service may use those declared before
// it, also in its destructor. The names the game's code calls
// (UserData::getInstance(), AdministrateFrame::getInstance(), utils::now() and
// the rest) forward to the current game.
//
// What the game reaches across a boundary it does not own (the game server,
// the cloud backend, the garden's characters) goes through the small interfaces
// of app/seams; the garden model (GardenManager) is held as it is. All are
// plugged in at one place (plugSeams; the game's own set by plugGameSeams,
// GameSeams.h). An unplugged seam is nullptr, and its callers take their
// offline road. The garden's per-scene parts are not the game's: each garden
// scene owns them in its GardenWorld.
//
// Construction also registers every feature folder's scenes and popups in the
// game's module registry (registerFeatures, FeatureRegistration.h).
#pragma once

#include <memory>
#include <vector>

#include "app/utils/AliveToken.h"

namespace engine {
class Scene;
}

namespace app {

class AdministrateFrame;
struct CurtainState;
struct SceneSwitchState;
class CloudBackend;
class DailyMissionData;
class DailySignData;
class GameScreen;
class GameClock;
class GameServer;
class GameTables;
class GardenManager;
class GuideData;
class GardenGuideManager;
class LogData;
class MapFactory;
class MessageData;
class ModuleRegistry;
class NotificationData;
class PiggyTowerData;
class PopupCallbacks;
class SchedulerManager;
struct SqlConnection;
class UserData;
class UserTmpData;
struct GameRunState;
struct LanguageState;
namespace network {
struct OnlineSession;
}

class Game {
public:
    /// The seams; each may stay empty.
    struct Seams {
        std::shared_ptr<GameServer> gameServer = nullptr;
        std::shared_ptr<CloudBackend> cloudBackend = nullptr;
        std::shared_ptr<GardenManager> gardenModel = nullptr;  // the garden model
    };

    /// Builds the services and becomes the current game. A second game while one exists
    /// is a programming error (logged, then the process ends).
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// The current game; with none the process ends with a message (a test without AppTest).
    [[nodiscard]] static Game& current();
    [[nodiscard]] static Game* currentIfAlive();

    /// Expires when this game ends: a reply of a module with no owner object of its own
    /// (FriendsData's static requests) holds it, so it does nothing in a later game.
    [[nodiscard]] std::weak_ptr<void> aliveHandle() const { return m_alive.handle(); }

    /// Replaces every seam at once (start-up, tests).
    void plugSeams(Seams seams);
    [[nodiscard]] const Seams& seams() const { return m_seams; }
    [[nodiscard]] GameServer* gameServer() const { return m_seams.gameServer.get(); }
    [[nodiscard]] CloudBackend* cloudBackend() const { return m_seams.cloudBackend.get(); }
    /// The game's garden model: the one part of app/garden the game holds.
    [[nodiscard]] GardenManager* gardenModel() const { return m_seams.gardenModel.get(); }

    /// Makes `screen` the screen of `scene` while both live (a scene attaches itself when made).
    void attachScreen(const std::shared_ptr<engine::Scene>& scene, const std::shared_ptr<GameScreen>& screen);
    /// The screen of the director's running scene, or nullptr when it attached none.
    [[nodiscard]] std::shared_ptr<GameScreen> runningScreen() const;

    // The services, in their order of construction.
    [[nodiscard]] GameClock& clock();
    [[nodiscard]] LanguageState& language();
    /// The local SQL store's connection (SQlite works on it).
    [[nodiscard]] SqlConnection& sqlStore();
    /// The tables the modules read from files and keep for this game.
    [[nodiscard]] GameTables& tables();
    /// The run-time switches, read from the configuration on first use after a reset.
    [[nodiscard]] GameRunState& runState();
    void resetRunState();
    [[nodiscard]] ModuleRegistry& modules();
    [[nodiscard]] SchedulerManager& jobs();
    [[nodiscard]] UserData& userData();
    [[nodiscard]] UserTmpData& userTmpData();
    /// The level-file locator: the chosen set, mode and level.
    [[nodiscard]] MapFactory& mapFactory();
    [[nodiscard]] LogData& logData();
    [[nodiscard]] DailySignData& dailySign();
    [[nodiscard]] DailyMissionData& dailyMission();
    [[nodiscard]] MessageData& messages();
    [[nodiscard]] NotificationData& notifications();
    /// The board tutorial table, built (and the repeat switch read) on first use.
    [[nodiscard]] GuideData& guideData();
    /// The garden tutorials' manager: its running state and its table (built on first use).
    [[nodiscard]] GardenGuideManager& gardenGuides();
    /// The online client's state: the queue runner and the request state.
    [[nodiscard]] network::OnlineSession& online();
    /// The pig tower's season model.
    [[nodiscard]] PiggyTowerData& piggyTower();
    [[nodiscard]] AdministrateFrame& popups();
    /// The functions openers hand to popups through their parameter records.
    [[nodiscard]] PopupCallbacks& popupCallbacks();
    [[nodiscard]] SceneSwitchState& sceneSwitch();
    [[nodiscard]] CurtainState& curtain();
    /// The time of the last accepted button tap (seconds of the game clock), shared by all buttons.
    [[nodiscard]] double& lastButtonTap();
    /// The taps of the tower's network retry popups, shared by every one of the game.
    [[nodiscard]] int& towerRetryTaps();

private:
    struct Services;
    /// The record in `slot`, made on first use (the records' constructors are the game's alone).
    template <typename Record>
    static Record& made(std::unique_ptr<Record>& slot);

    struct AttachedScreen {
        std::weak_ptr<engine::Scene> scene;
        std::weak_ptr<GameScreen> screen;
    };

    /// This game is the current one from its first member to its last: declared first, undone last.
    struct CurrentGame {
        explicit CurrentGame(Game* game);
        ~CurrentGame();
        CurrentGame(const CurrentGame&) = delete;
        CurrentGame& operator=(const CurrentGame&) = delete;
    };

    CurrentGame m_current;
    Seams m_seams;  // dropped after the services: no service outlives what it calls through them
    std::vector<AttachedScreen> m_screens;
    AliveToken m_alive;
    // Last, so it goes first, while the game is still current and its services reachable: a
    // service's destructor may call the forwarders of those declared before it.
    std::unique_ptr<Services> m_services;
};

}  // namespace app
