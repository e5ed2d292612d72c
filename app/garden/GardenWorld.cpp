/*
 * Builds and owns the parts of one garden, hands them out by reference, and ties them to a scene
 * while one is attached. The parts live as long as the world, whereas the quests exist between
 * attachScene and detachScene because they need the scene's story side. Code without a reference
 * to the world reaches it through current(), which is null until makeCurrent has been called.
 */
#include "app/garden/GardenWorld.h"

#include "app/Game.h"
#include "app/config/config.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/quest/GardenCharacters.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "app/garden/quest/GardenQuests.h"
#include "app/garden/story/GardenRandom.h"
#include "app/guide/GardenGuideManager.h"
#include "velk/AppGameConfig.h"
#include "app/garden/effects/GardenSceneEffects.h"
#include "app/garden/scene/GardenSceneStory.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/astar/PathfindManager.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/base/TiledMapManager.h"
#include "app/garden/pluggableAI/AIStateControllerFactory.h"
#include "app/garden/pluggableAI/StoryActionStage.h"
#include "engine/Log.h"

namespace app {

namespace {
// Does not own the world; makeCurrent sets it and the destructor clears it.
GardenWorld* g_current = nullptr;
}  // namespace

// In order of construction; destroyed in reverse.
struct GardenWorld::Pieces {
    // Runs while the world's own m_pieces is still unset, so a part's constructor may keep the
    // reference but must not call the world's accessors for other parts. The stage has to be
    // declared before characterAI, which is built from it.
    explicit Pieces(GardenWorld& world)
        : elements(world),
          story(std::make_shared<BirdActionManager>(world)),
          characters(world),
          stage(std::make_shared<StoryActionStage>(world)),
          characterAI(std::make_shared<AIStateControllerFactory>(stage)) {}

    MessageCenter messages;
    TiledMapManager maps;
    PathfindManager paths;
    ElementManager elements;
    GardenRandom random;
    std::shared_ptr<BirdActionManager> story;
    DramaMgr dramas;
    GardenSceneEffects effects;
    GardenCharacters characters;
    std::shared_ptr<StoryActionStage> stage;  // shared: the controllers hold it weakly
    std::shared_ptr<CharacterAIFactory> characterAI;
};

GardenWorld::GardenWorld(Game& game) : GardenWorld(game, nullptr) {}

GardenWorld::GardenWorld(Game& game, std::shared_ptr<GardenManager> model)
    : m_game(game), m_model(std::move(model)), m_pieces(std::make_unique<Pieces>(*this)) {}

GardenWorld::~GardenWorld() {
    // The quests go first, as they were built on the story and characters that are destroyed next.
    detachScene();
    // The parts go while the world is still the current one: their ends may reach it.
    m_pieces.reset();
    // Another world may have become current in the meantime; its pointer must stay.
    if (g_current == this) g_current = nullptr;
}

GardenWorld* GardenWorld::current() { return g_current; }

void GardenWorld::makeCurrent() { g_current = this; }

// A model given at construction wins. Otherwise the game is asked on each call, so a changed model
// is seen at once.
GardenManager* GardenWorld::model() const { return m_model ? m_model.get() : m_game.gardenModel(); }
UserData& GardenWorld::user() const { return m_game.userData(); }
GameServer* GardenWorld::server() const { return m_game.gameServer(); }

MessageCenter& GardenWorld::messages() { return m_pieces->messages; }
TiledMapManager& GardenWorld::maps() { return m_pieces->maps; }
PathfindManager& GardenWorld::paths() { return m_pieces->paths; }
ElementManager& GardenWorld::elements() { return m_pieces->elements; }
GardenRandom& GardenWorld::random() { return m_pieces->random; }
const std::shared_ptr<BirdActionManager>& GardenWorld::story() { return m_pieces->story; }
DramaMgr& GardenWorld::dramas() { return m_pieces->dramas; }
GardenSceneEffects& GardenWorld::effects() { return m_pieces->effects; }
GardenCharacters& GardenWorld::characters() { return m_pieces->characters; }
StoryActionStage& GardenWorld::stage() { return *m_pieces->stage; }
CharacterAIFactory& GardenWorld::characterAI() { return *m_pieces->characterAI; }

void GardenWorld::setCharacterAI(std::shared_ptr<CharacterAIFactory> factory) {
    // Null brings back the default factory on the same stage. A reference taken earlier from
    // characterAI() should not be kept across this call, as the old factory may be destroyed.
    m_pieces->characterAI = factory ? std::move(factory) : std::make_shared<AIStateControllerFactory>(m_pieces->stage);
}

void GardenWorld::attachScene(GardenScene& scene, GardenSceneStory& side) {
    // Ends the old quests before the new ones are built, so two sets do not exist side by side.
    // Scene and side are held without ownership, so detachScene must run before either goes.
    m_quests.reset();
    m_scene = &scene;
    m_sceneStory = &side;
    m_quests = std::make_unique<GardenQuests>(*m_pieces->story, m_pieces->characters, side);
}

void GardenWorld::detachScene() {
    m_quests.reset();
    m_scene = nullptr;
    m_sceneStory = nullptr;
}

void GardenWorld::checkTriggerStory() {
    if (!m_quests) return;
    auto& state = m_game.runState();
    const std::string devGuide = state.IsOpenHouseDebug || velk::AppGameConfig::GetIsDebugHotUpdate()
                                     ? velk::AppGameConfig::GetGardenGuidePreview()
                                     : std::string();
    if (!state.gardenGuidePreviewDone && !devGuide.empty()) {
        // Marked before the attempt, so a name that fails is tried and warned about once. Later
        // calls go straight to the quests' check.
        state.gardenGuidePreviewDone = true;
        // Shown whether or not it is done, on this world's scene.
        auto& guides = GardenGuideManager::getInstance();
        // A preview that is shown replaces the ordinary check for this call; if any of the three
        // conditions fails, the ordinary check still runs.
        if (guides.config().getConfigById(devGuide) && m_scene && guides.createGuide({devGuide, m_scene->shared_from_this()})) {
            engine::logInfo("GardenWorld: gardenGuidePreview shows ", devGuide);
            return;
        }
        engine::logWarning("GardenWorld: gardenGuidePreview names no tutorial: ", devGuide);
    }
    m_quests->checkTriggerStory();
}

}  // namespace app
