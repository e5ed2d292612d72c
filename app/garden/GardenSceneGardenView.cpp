// GardenScene: another garden shown in place of the own (a friend's, with its
// banish-pig game), and the development helpers for paths, the chapter shadow
// and story scripts.
#include "app/garden/GardenScene.h"

#include <algorithm>
#include <utility>

#include "app/garden/GardenQuestCardLayer.h"

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/LoadingScene.h"
#include "engine/render/Texture2D.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/BirdTalkBubble.h"
#include "app/garden/GardenManager.h"
#include "app/garden/quest/GardenQuests.h"
#include "app/garden/effects/GardenSceneEffects.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/QuestEffectLayer.h"
#include "app/garden/astar/PathfindManager.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/base/MapCoordinates.h"
#include "app/garden/base/TiledMapManager.h"
#include "app/garden/base/Poly.h"
#include "app/garden/base/TiledMapLayer.h"
#include "app/garden/event/banishpig/BanishPigLayer.h"
#include "app/garden/data/GardenFriendsData.h"
#include "app/garden/dev/FriendVisitSwitch.h"
#include "app/garden/GardenSceneUI.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/DrawNode.h"
#include "engine/Log.h"
#include "engine/ui/ScrollView.h"
#include "engine/actions/Sequence.h"
#include "velk/AppGameConfig.h"

namespace app {

namespace {

// Boxes that act on the own garden or wallet, closed when a friend's garden shows.
constexpr const char* BOXES_CLOSED_IN_FRIEND_GARDEN[] = {"ChapterPreparePanel", "GoldShop", "SilverShop",
                                                          "HeartPurchasePanel"};
// The marks are added under these names so that the next run can find the earlier mark by name and
// remove it. Without that, repeated tests would pile marks up on the map layer.
constexpr const char* PATH_TEST_NAME = "pathTest";
constexpr const char* TEST_SHADOW_NAME = "testShadow";
constexpr int Z_TEST_MARKS = 100000;  // above every element of the map
// An L of four cells of 450 points (map points, clockwise on the map): concave at its inner corner,
// so that the shadow needs ear clipping, not a fan.
const std::vector<MapPoint> TEST_SHADOW_RING = {{6000, 6000}, {6900, 6000}, {6900, 6450},
                                                {6450, 6450}, {6450, 6900}, {6000, 6900}};

// The gate of the three helpers at the end of this file: outside a debug build pathTest and
// testShadow return null and playTestScript returns false, with nothing touched.
bool isDevelopmentBuild() { return velk::AppGameConfig::GetIsDebugHotUpdate(); }

/// The entries of `list` not in `drop`, each once.
ResourceList without(const ResourceList& list, const ResourceList& drop) {
    // The order of first appearance is kept: a list {a, b, a, c} with drop {b} gives {a, c}.
    ResourceList kept;
    for (const auto& entry : list)
        if (std::find(drop.begin(), drop.end(), entry) == drop.end() &&
            std::find(kept.begin(), kept.end(), entry) == kept.end())
            kept.push_back(entry);
    return kept;
}

}  // namespace

// Parses the save into a throwaway GardenManager just to learn which resources that garden needs;
// showFriendWorld later parses the data again into the records it keeps. `done` runs at once when
// nothing more is needed, otherwise when the load ends.
void GardenScene::loadFriendSheets(const engine::Value& save, std::function<void()> done) {
    GardenManager records;
    records.init();
    records.loadGardenData(save.toOrderedJson(), false);
    ResourceList extra = LoadingScene::gardenBuildInfo(records, false);
    // What the own garden uses is taken out, because this list is later unloaded. Leaving shared
    // sheets in it would pull them from under the own garden.
    if (const auto* own = m_world->model())
        extra = without(extra, LoadingScene::gardenBuildInfo(*own, gameState().IsOpenHouseDebug));
    // Parked here, not in m_friendSheets, since the garden on screen may still need the sheets
    // listed there; replaceGarden moves the list over after the new view is built. It is set even
    // when empty, so that no older list is taken for this garden.
    m_nextFriendSheets = extra;
    if (extra.empty()) {
        done();
        return;
    }
    engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
    // The load can outlast the scene, so `done` is dropped when the scene's handle has expired.
    LoadingScene::getInstance()->loadRGBA8888(extra, [alive = m_alive.handle(), done = std::move(done)] {
        if (!alive.expired()) done();
    });
}

// Unloads what the last friend's garden needed and the next one does not: with {a, b} held and {b,
// c} to keep, a goes and {b, c} is held. The difference has to be taken before the move, which
// overwrites the held list and empties `keep`.
void GardenScene::dropFriendSheets(ResourceList keep) {
    const ResourceList drop = without(m_friendSheets, keep);
    m_friendSheets = std::move(keep);
    if (!drop.empty()) LoadingScene::unload(drop);
}

// Switches the scene between gardens in a fixed order: clear the old view while its world still
// stands, switch the world, build the new view, then let go of sheets. With `own` set, `data` is
// loaded into the own model, also when the own garden was already showing. Without a game model
// nothing changes.
void GardenScene::replaceGarden(const engine::Value& data, bool own) {
    if (!GardenManager::getGameModel()) return;
    // Read now, because showOwnWorld resets m_friendWorld and the answer would be lost.
    const bool fromFriend = m_friendWorld != nullptr;
    clearGardenView();
    if (own) {
        gardenOwnerUUID.clear();
        showOwnWorld();
        resetConfig();
        world().model()->loadGardenData(data.toOrderedJson(), true);
    } else {
        showFriendWorld(data);
    }
    loadGardenView();
    // What the garden shown before needed beyond the own garden and this one goes.
    dropFriendSheets(own ? ResourceList{} : std::exchange(m_nextFriendSheets, {}));
    // Has to follow the switch of worlds, since it asks the current garden whether it is the
    // player's own.
    refreshFriendGardenEvent();
    if (own) {
        if (m_uiLayer) m_uiLayer->hideFriendAvatarPanel();
        showUIBtns();
        // Home again as after an entry, so the garden never stays half-played.
        if (fromFriend) excuteMyGardenLogic();
        return;
    }
    if (m_uiLayer) m_uiLayer->showFriendAvatarPanel();
    auto* popups = AdministrateFrame::getInstance();
    for (const char* name : BOXES_CLOSED_IN_FRIEND_GARDEN) {
        if (!popups->hadBox(name)) continue;
        for (const engine::Node::Ptr& parent : {getMapUiNode(), getSharedPtr()})
            if (parent && parent->getChildByName(name)) popups->removeBox(name, parent);
    }
    checkRemoveBuildSelect();
    // Last: the last box closed shows the HUD's buttons again.
    hideUIBtns();
}

// Takes down what the shown garden put on the scene. It reads the current garden's birds, so it
// must run before another world takes over. The ids are collected first because both the bubbles
// and the elements are then matched against them.
void GardenScene::clearGardenView() {
    BirdActionManager::getInstance()->clear();
    auto* elements = ElementManager::getInstance();
    if (auto* garden = GardenManager::getInstance()) {
        std::vector<std::string> characters;
        for (auto it = garden->birds().begin(); it != garden->birds().end(); ++it)
            if (elements->getElement(it.key())) characters.push_back(it.key());
        if (m_scrollView) {
            // A snapshot: the bubbles leave the container as they are found.
            const auto children = m_scrollView->getContainer()->getChildren();
            for (const auto& child : children) {
                auto bubble = std::dynamic_pointer_cast<BirdTalkBubble>(child);
                if (!bubble || std::find(characters.begin(), characters.end(), bubble->getBirdId()) == characters.end())
                    continue;
                bubble->exitChat();
                bubble->removeFromParent();
            }
        }
        for (const auto& id : characters) elements->removeElement(id);
    }
    elements->removeAllElement();
    if (m_cardLayer) m_cardLayer->fastClearAllCard();
    if (m_questEffectLayer) m_questEffectLayer->removeAllChildren();
    checkRemoveBuildSelect();
}

void GardenScene::resetConfig() {
    if (auto* garden = world().model()) garden->init();
    world().elements().initData();
}

// Puts a friend's garden on the scene's existing map and layers while m_world, the own garden,
// stays in memory. Messages are unregistered before the worlds change and registered again at the
// end, so none arrives at a half-built garden.
void GardenScene::showFriendWorld(const engine::Value& data) {
    unRegisterAllMessage();
    // Only the step from the own garden rests it. From one friend to the next it is already at
    // rest, and its elements must not get onExit a second time.
    if (!m_friendWorld) {
        // The own garden rests while it is not shown.
        if (auto* quests = m_world->quests()) quests->stopCheckTimeQuest();
        m_world->elements().onExit();
    }
    auto records = std::make_shared<GardenManager>();
    records->init();
    records->loadGardenData(data.toOrderedJson(), false);
    // Reset first on purpose: the assignment alone would build the new world while the old one
    // still existed.
    m_friendWorld.reset();
    m_friendWorld = std::make_unique<GardenWorld>(Game::current(), std::move(records));
    GardenWorld& shown = *m_friendWorld;
    shown.attachScene(*this, *m_sceneStory);
    if (m_prepareWorld) m_prepareWorld(shown);
    applySwitchedGardenSeed(shown);
    shown.makeCurrent();
    // The garden's order of building, on the scene's own map node and layers.
    auto& maps = shown.maps();
    maps.init(m_tiledMapLayer);
    shown.paths().init();
    maps.addElementLayer(maps.getTileElementLayer());
    shown.elements().initData();
    shown.elements().init();
    shown.effects().useQuestEffectLayer(std::dynamic_pointer_cast<QuestEffectLayer>(m_questEffectLayer));
    shown.story()->setActionNode(m_actionNode);
    // Registered only while the scene runs; a scene that is not running stays without them here.
    if (isRunning()) registerAllMessage();
}

// Does nothing when no friend's garden is up. Otherwise the friend's world is destroyed, and
// elements().init() wakes the own elements that showFriendWorld sent through onExit.
void GardenScene::showOwnWorld() {
    if (!m_friendWorld) return;
    unRegisterAllMessage();
    m_friendWorld.reset();
    m_world->makeCurrent();
    m_world->elements().init();
    if (isRunning()) registerAllMessage();
}

// Brings the event layer in line with the garden shown: the own garden loses it, a friend's garden
// gets one if the answer reports pigs. The answer may come late, so all conditions are checked
// again when it does.
void GardenScene::refreshFriendGardenEvent() {
    const auto* garden = GardenManager::getInstance();
    if (!garden || garden->isMineGarden()) {
        if (friendGardenEventLayer) friendGardenEventLayer->removeFromParent();
        friendGardenEventLayer = nullptr;
        return;
    }
    if (gardenOwnerUUID.empty()) return;
    // The scene is held weakly and the owner's id is copied, to compare at the time of the answer.
    // If A was asked about and B is shown by then, the ids differ and the answer is ignored.
    std::weak_ptr<GardenScene> weakSelf = std::static_pointer_cast<GardenScene>(shared_from_this());
    GardenFriendsData::getInstance().getFriendBanishInfo(gardenOwnerUUID, [weakSelf, owner = gardenOwnerUUID](const engine::Value& counts) {
        auto self = weakSelf.lock();
        // A late answer for a garden no longer shown starts nothing.
        if (!self || self->gardenOwnerUUID != owner || self->friendGardenEventLayer) return;
        const auto* shown = GardenManager::getInstance();
        if (!shown || shown->isMineGarden()) return;
        if (GardenFriendsData::hasPigs(counts)) self->addFriendGardenEventLayer(counts);
    });
}

void GardenScene::addFriendGardenEventLayer(const engine::Value& info) {
    auto layer = BanishPigLayer::create(info);
    addChild(layer, Z_FRIEND_EVENT);
    friendGardenEventLayer = layer;
}

// Sends a red dot along the path found between two map points. It returns null, and leaves an
// earlier dot in place, when no path is found.
engine::Node::Ptr GardenScene::pathTest(const MapPoint& from, const MapPoint& to) {
    if (!isDevelopmentBuild() || !m_tiledMapLayer) return nullptr;
    const engine::Vec2 start = mapcoords::mapToNode(from);
    // The two ends are in different coordinates: the start is a node position, the goal a map
    // point.
    auto path = PathfindManager::getInstance()->getPath(start, to);
    if (!path) return nullptr;
    if (auto old = m_tiledMapLayer->getChildByName(PATH_TEST_NAME)) old->removeFromParent();
    auto marker = engine::DrawNode::create();
    marker->drawDot({0.f, 0.f}, 20.f, engine::Color4F{1.f, 0.f, 0.f, 1.f});
    marker->setPosition(start);
    m_tiledMapLayer->addChild(marker, Z_TEST_MARKS, PATH_TEST_NAME);
    std::vector<engine::FiniteTimeActionPtr> steps;
    // Each leg gets the same time whatever its length, so the dot moves faster over long legs.
    for (const auto& point : *path) steps.push_back(engine::MoveTo::create(PATH_TEST_STEP_SEC, point));
    if (!steps.empty()) marker->runAction(engine::Sequence::create(steps));
    return marker;
}

std::shared_ptr<engine::DrawNode> GardenScene::testShadow() {
    if (!isDevelopmentBuild() || !m_tiledMapLayer) return nullptr;
    if (auto old = m_tiledMapLayer->getChildByName(TEST_SHADOW_NAME)) old->removeFromParent();
    // Holds the corners in the order they go into `poly`, so that the vertex numbers of the
    // triangles can be looked up here.
    std::vector<engine::Vec2> ring;
    Poly poly;
    for (const MapPoint& corner : TEST_SHADOW_RING) {
        ring.push_back(mapcoords::mapToNode(corner));
        poly.push_coord(ring.back().x, ring.back().y);
    }
    poly.close();
    auto shadow = engine::DrawNode::create(4.f);
    for (const Poly::Triangle& t : poly.get_triangles()) {
        // Triangle vertices count from 1: vertex 1 is ring[0] and vertex 6 is ring[5].
        auto at = [&ring](int vertex) { return ring[static_cast<size_t>(vertex - 1)]; };
        shadow->drawTriangle(at(t[0]), at(t[1]), at(t[2]), engine::Color4F{0.f, 0.f, 0.f, 0.5f});
    }
    // The remainder closes the outline: after ring[5] comes (5 + 1) % 6 = 0, the first corner.
    for (size_t i = 0; i < ring.size(); ++i)
        shadow->drawLine(ring[i], ring[(i + 1) % ring.size()], engine::Color4F{1.f, 0.f, 0.f, 1.f});
    m_tiledMapLayer->addChild(shadow, Z_TEST_MARKS, TEST_SHADOW_NAME);
    return shadow;
}

bool GardenScene::playTestScript(const std::string& storyName) {
    if (!isDevelopmentBuild()) return false;
    auto* story = BirdActionManager::getInstance();
    story->clear();
    // Set before the script loads and taken back if it does not run. Leaving it set would make the
    // manager look busy with a story that never started.
    story->inStory = true;
    if (story->loadSceneScript(storyName) != ScriptLoad::Ran) {
        engine::logWarning("GardenScene: the test story \"", storyName, "\" does not play");
        story->clear();
        story->inStory = false;
        return false;
    }
    story->startBirdAction(BirdActionManager::MAIN_CHARACTER);
    return true;
}

}  // namespace app
