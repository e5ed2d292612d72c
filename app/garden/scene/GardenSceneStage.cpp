/*
 * Gives the story operations access to the garden scene by locking a weak reference on each call
 * and going through to the scene's nodes, scroll view and helpers. When the scene is gone, node
 * lookups yield null, the touch query yields false and setters do nothing, so callers test the
 * result instead of the scene's life. Cut-ins and flights are returned for the caller to place on
 * the scene.
 */
#include "app/garden/scene/GardenSceneStage.h"

#include "app/common/CutInLayer.h"
#include "app/flyeffect/ResourceFlying.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/GardenScene.h"
#include "app/garden/popupview/GardenFriendsPanel.h"
#include "app/garden/GardenSceneUI.h"
#include "app/garden/base/MapCoordinates.h"
#include "engine/ui/ScrollView.h"

namespace app {

engine::Node::Ptr GardenSceneStage::sceneNode() { return m_scene.lock(); }

engine::Node::Ptr GardenSceneStage::uiLayer() {
    auto scene = m_scene.lock();
    return scene ? scene->getUILayer() : nullptr;
}

engine::Node::Ptr GardenSceneStage::mapUi() {
    auto scene = m_scene.lock();
    return scene ? scene->getMapUiNode() : nullptr;
}

engine::Node::Ptr GardenSceneStage::friendsStrip() {
    auto scene = m_scene.lock();
    if (!scene) return nullptr;
    return scene->getFriendsPanelLayer();
}

engine::Node::Ptr GardenSceneStage::scrollContent() {
    auto scene = m_scene.lock();
    return scene && scene->getScrollView() ? scene->getScrollView()->getContainer() : nullptr;
}

bool GardenSceneStage::isScrollTouchEnabled() const {
    auto scene = m_scene.lock();
    return scene && scene->getScrollView() && scene->getScrollView()->isTouchEnabled();
}

void GardenSceneStage::setScrollTouchEnabled(bool enabled) {
    auto scene = m_scene.lock();
    if (scene && scene->getScrollView()) scene->getScrollView()->setTouchEnabled(enabled);
}

// The map point becomes a scroll-content point first and a world point second, through the
// container, so the result follows the present scroll and zoom. Without a container the content
// point itself comes back.
engine::Vec2 GardenSceneStage::mapPointToWorld(const engine::Vec2& mapPoint) const {
    auto scene = m_scene.lock();
    const engine::Vec2 content = mapcoords::mapToContent({mapPoint.x, mapPoint.y});
    if (!scene || !scene->getScrollView() || !scene->getScrollView()->getContainer()) return content;
    return scene->getScrollView()->getContainer()->convertToWorldSpace(content);
}

engine::Node::Ptr GardenSceneStage::createCutIn(const std::string& className, std::function<void()> completion) {
    auto scene = m_scene.lock();
    auto cutIn = scene ? CutInLayer::create(className, scene) : nullptr;
    if (cutIn && completion) cutIn->setCallFunc(std::move(completion));
    return cutIn;
}

void GardenSceneStage::raiseCakeFlag() {
    if (auto* drama = DramaMgr::getInstance()) drama->WriteAnimation();
}

GardenStoryStage::Flight GardenSceneStage::createResourceFlying(const engine::Vec2& target, const std::string& kind,
                                                                int count, std::function<void()> firstArrival,
                                                                std::function<void()> everyArrival) {
    // Calling an empty std::function throws, so a missing callback is replaced by one that does
    // nothing.
    auto orNothing = [](std::function<void()> fn) { return fn ? fn : [] {}; };
    auto burst = ResourceFlying::create(target, kind, count, orNothing(std::move(firstArrival)),
                                        orNothing(std::move(everyArrival)));
    // The start function holds the burst weakly: a start that comes after the node was removed and
    // freed does nothing.
    std::weak_ptr<ResourceFlying> weak = burst;
    return {burst, [weak] {
                if (auto flight = weak.lock()) flight->start();
            }};
}

}  // namespace app
