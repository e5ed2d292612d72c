// The garden's per-scene parts: everything that lives exactly as long as one
// garden is shown. The garden scene owns one (made in its constructor), and a
// second one while it shows a friend's garden; the previews and the tests of
// the garden's parts make their own.
//
// The parts are built in the order of their declaration and go in the reverse
// order: the message registry of the running garden ("GardenScene" and
// "BirdActionManager" are registered only while a garden scene runs), the map
// node's registry, the walk grid, the element registry, the garden's random
// source, the story record, the dialogue manager, the quest effects, the
// characters as the quest flow asks for them, the stage the story acts on,
// the characters' AI; the quest flow comes when a scene attaches. The world
// refers to the game-lifetime services it needs (the garden model, the player
// record, the game server); it owns none of them, except a friend's garden model, whose
// records it shows.
//
// The names the garden's code calls (ElementManager::getInstance(),
// MessageCenter::getInstance(), ...) forward to the current world: the world
// of the garden shown last, while it lives (a garden scene makes its world
// current as it enters). New code takes the world, or the one part it needs,
// by reference. With no world, the message registry is an empty one that
// takes no receivers, so a message sent from outside the garden reaches nobody
// and only prints the registry's line; the other forwarders answer nullptr.
#pragma once

#include <memory>
#include <string>

namespace app {

class BirdActionManager;
class CharacterAIFactory;
class DramaMgr;
class ElementManager;
class Game;
class GameServer;
class GardenCharacters;
class GardenManager;
class GardenQuests;
class GardenRandom;
class GardenScene;
class GardenSceneEffects;
class GardenSceneStory;
class MessageCenter;
class PathfindManager;
class StoryActionStage;
class TiledMapManager;
class UserData;

class GardenWorld {
public:
    /// The own garden, over the game's garden model.
    explicit GardenWorld(Game& game);
    /// A second world over another garden model (a friend's records).
    GardenWorld(Game& game, std::shared_ptr<GardenManager> model);
    ~GardenWorld();
    GardenWorld(const GardenWorld&) = delete;
    GardenWorld& operator=(const GardenWorld&) = delete;

    /// The world of the garden shown last, while it lives; nullptr when none stands.
    [[nodiscard]] static GardenWorld* current();
    /// Makes this the current world (a garden scene as it enters, a preview, a test).
    void makeCurrent();
    [[nodiscard]] bool isCurrent() const { return current() == this; }

    // The game-lifetime services the world refers to
    [[nodiscard]] Game& game() const { return m_game; }
    /// The garden model this world shows; nullptr when the game has none.
    [[nodiscard]] GardenManager* model() const;
    /// Whether this world shows a model of its own (a friend's garden).
    [[nodiscard]] bool showsOtherGarden() const { return m_model != nullptr; }
    [[nodiscard]] UserData& user() const;
    /// The game server; nullptr when unplugged (offline).
    [[nodiscard]] GameServer* server() const;

    // The parts, in their order of construction
    [[nodiscard]] MessageCenter& messages();
    [[nodiscard]] TiledMapManager& maps();
    [[nodiscard]] PathfindManager& paths();
    [[nodiscard]] ElementManager& elements();
    [[nodiscard]] GardenRandom& random();
    /// The story record; shared, so that the message registry can hold it weakly.
    [[nodiscard]] const std::shared_ptr<BirdActionManager>& story();
    [[nodiscard]] DramaMgr& dramas();
    /// The quest effect layer's effects and the shop's sign.
    [[nodiscard]] GardenSceneEffects& effects();
    [[nodiscard]] GardenCharacters& characters();
    /// What the characters' AI and the action executor act on.
    [[nodiscard]] StoryActionStage& stage();
    /// Makes each character's AI controller (the world's AIStateControllerFactory).
    [[nodiscard]] CharacterAIFactory& characterAI();
    /// Another maker of the controllers, for the characters built from now on (tests).
    void setCharacterAI(std::shared_ptr<CharacterAIFactory> factory);

    // The scene that shows the world
    /// The scene and its side of the story and of the quest flow; the quest flow is made here.
    /// Both must outlive the attachment (detachScene, or the world's end).
    void attachScene(GardenScene& scene, GardenSceneStory& side);
    /// Drops the quest flow and forgets the scene (the scene's end).
    void detachScene();
    /// The attached scene, or nullptr.
    [[nodiscard]] GardenScene* scene() const { return m_scene; }
    /// The scene's side of the story actions, or nullptr while no scene is attached.
    [[nodiscard]] GardenSceneStory* sceneStory() const { return m_sceneStory; }
    /// The quest flow, or nullptr while no scene is attached.
    [[nodiscard]] GardenQuests* quests() const { return m_quests.get(); }
    /// The flow's trigger check. In a development build the switch "gardenGuidePreview" (a
    /// tutorial id) shows that tutorial in its place, once in a run.
    void checkTriggerStory();

private:
    struct Pieces;

    Game& m_game;
    std::shared_ptr<GardenManager> m_model;  // a friend's records; nullptr for the own garden
    std::unique_ptr<Pieces> m_pieces;
    GardenScene* m_scene = nullptr;
    GardenSceneStory* m_sceneStory = nullptr;
    std::unique_ptr<GardenQuests> m_quests;
};

}  // namespace app
