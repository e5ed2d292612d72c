#include "app/garden/GardenWorld.h"

#include "app/Game.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenRandom.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/astar/PathfindManager.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/base/TiledMapManager.h"

namespace app {

namespace {
GardenWorld* g_current = nullptr;
}  // namespace

// In order of construction; destroyed in reverse.
struct GardenWorld::Parts {
    MessageCenter messages;
    TiledMapManager maps;
    PathfindManager paths;
    ElementManager elements;
    GardenRandom random;
    std::shared_ptr<BirdActionManager> story = std::make_shared<BirdActionManager>();
    DramaMgr dramas;
};

GardenWorld::GardenWorld(Game& game) : m_game(game), m_parts(std::make_unique<Parts>()) {}

GardenWorld::~GardenWorld() {
    // The parts go while the world is still the current one: their ends may reach it.
    m_parts.reset();
    if (g_current == this) g_current = nullptr;
}

GardenWorld* GardenWorld::current() { return g_current; }

void GardenWorld::makeCurrent() { g_current = this; }

GardenManager* GardenWorld::model() const { return GardenManager::getInstance(); }
UserData& GardenWorld::user() const { return m_game.userData(); }
GameServer* GardenWorld::server() const { return m_game.gameServer(); }

MessageCenter& GardenWorld::messages() { return m_parts->messages; }
TiledMapManager& GardenWorld::maps() { return m_parts->maps; }
PathfindManager& GardenWorld::paths() { return m_parts->paths; }
ElementManager& GardenWorld::elements() { return m_parts->elements; }
GardenRandom& GardenWorld::random() { return m_parts->random; }
const std::shared_ptr<BirdActionManager>& GardenWorld::story() { return m_parts->story; }
DramaMgr& GardenWorld::dramas() { return m_parts->dramas; }

}  // namespace app
