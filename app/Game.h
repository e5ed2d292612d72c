// The composition root of the game layer. One game exists at a time: main()
// makes it for the run, and each test of the game layer makes a fresh one.
// It owns the game-level services, built in the order of its members and
// destroyed in the reverse order, so a service may use those declared before
// it, also in its destructor. The names the game's code calls
// (UserData::getInstance(), AdministrateFrame::getInstance(), utils::now() and
// the rest) forward to the current game.
//
// What the game needs of subsystems not built yet (the game server, the cloud
// backend, the garden model, the tutorials, the pig tower, the characters' AI,
// the dialogue, friends' gardens) it reaches through
// the small interfaces of app/seams, plugged in at one place (plugSeams). An
// unplugged seam is nullptr, and its callers take their offline road.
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
class BirdActionManager;
class CharacterAIFactory;
struct CurtainState;
struct SceneSwitchState;
class CloudBackend;
class DailyMissionData;
class DailySignData;
class DramaMgr;
class Dialogue;
class FriendGardens;
class ElementManager;
class GameScreen;
class GameClock;
class GameServer;
class GameTables;
class GardenEffects;
class GardenHudMaker;
class GardenModel;
class GardenRandom;
class GardenQuestFlow;
class LogData;
class MapFactory;
class MessageCenter;
class MessageData;
class ModuleRegistry;
class PathfindManager;
class NotificationData;
class PigTower;
class PopupCallbacks;
class SchedulerManager;
struct SqlConnection;
class TiledMapManager;
class Tutorials;
class UserData;
class UserTmpData;
struct GameRunState;
struct LanguageState;
namespace network {
struct OnlineSession;
}

class Game {
public:
    /// The subsystems not built yet; each may stay empty.
    struct Seams {
        std::shared_ptr<GameServer> gameServer = nullptr;
        std::shared_ptr<CloudBackend> cloudBackend = nullptr;
        std::shared_ptr<GardenModel> gardenModel = nullptr;
        std::shared_ptr<Tutorials> tutorials = nullptr;
        std::shared_ptr<PigTower> pigTower = nullptr;
        std::shared_ptr<CharacterAIFactory> characterAI = nullptr;
        std::shared_ptr<Dialogue> dialogue = nullptr;
        // The garden scene's neighbours: the quest flow, the effects, the HUD.
        std::shared_ptr<GardenQuestFlow> gardenQuestFlow = nullptr;
        std::shared_ptr<GardenEffects> gardenEffects = nullptr;
        std::shared_ptr<GardenHudMaker> gardenHud = nullptr;
        std::shared_ptr<FriendGardens> friendGardens = nullptr;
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
    [[nodiscard]] GardenModel* gardenModel() const { return m_seams.gardenModel.get(); }
    [[nodiscard]] Tutorials* tutorials() const { return m_seams.tutorials.get(); }
    [[nodiscard]] PigTower* pigTower() const { return m_seams.pigTower.get(); }
    [[nodiscard]] CharacterAIFactory* characterAI() const { return m_seams.characterAI.get(); }
    [[nodiscard]] Dialogue* dialogue() const { return m_seams.dialogue.get(); }
    [[nodiscard]] GardenQuestFlow* gardenQuestFlow() const { return m_seams.gardenQuestFlow.get(); }
    [[nodiscard]] GardenEffects* gardenEffects() const { return m_seams.gardenEffects.get(); }
    [[nodiscard]] GardenHudMaker* gardenHud() const { return m_seams.gardenHud.get(); }
    [[nodiscard]] FriendGardens* friendGardens() const { return m_seams.friendGardens.get(); }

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
    // The garden map's registries: its messages, map node, walk grid and elements.
    [[nodiscard]] MessageCenter& messageCenter();
    [[nodiscard]] TiledMapManager& tiledMaps();
    [[nodiscard]] PathfindManager& pathfinding();
    [[nodiscard]] ElementManager& gardenElements();
    /// The garden's shared random generator (behaviour picks, customers).
    [[nodiscard]] GardenRandom& gardenRandom();
    /// The garden's dialogue manager.
    [[nodiscard]] DramaMgr& dramas();
    /// The story record; shared, so that the message registry can hold it weakly.
    [[nodiscard]] const std::shared_ptr<BirdActionManager>& birdActions();
    [[nodiscard]] NotificationData& notifications();
    /// The online client's state: the queue runner and the request state.
    [[nodiscard]] network::OnlineSession& online();
    [[nodiscard]] AdministrateFrame& popups();
    /// The functions openers hand to popups through their parameter records.
    [[nodiscard]] PopupCallbacks& popupCallbacks();
    [[nodiscard]] SceneSwitchState& sceneSwitch();
    [[nodiscard]] CurtainState& curtain();
    /// The time of the last accepted button tap (seconds of the game clock), shared by all buttons.
    [[nodiscard]] double& lastButtonTap();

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
