// The garden's per-scene parts: everything that lives exactly as long as one
// garden is shown. The garden scene owns one (made in its constructor); the
// previews and the tests of the garden's parts make their own.
//
// The parts are built in the order of their declaration and go in the reverse
// order: the message registry of the running garden ("GardenScene" and
// "BirdActionManager" are registered only while a garden scene runs), the map
// node's registry, the walk grid, the element registry, the garden's random
// source, the story record and the dialogue manager. The world refers to the
// game-lifetime services it needs (the garden model, the player record, the
// game server) through the game; it owns none of them.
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

namespace app {

class BirdActionManager;
class DramaMgr;
class ElementManager;
class Game;
class GameServer;
class GardenManager;
class GardenRandom;
class MessageCenter;
class PathfindManager;
class TiledMapManager;
class UserData;

class GardenWorld {
public:
    explicit GardenWorld(Game& game);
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

private:
    struct Parts;

    Game& m_game;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace app
