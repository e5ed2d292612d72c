/*
 * Makes a layer with a touch listener tied to its place in the scene graph. Answering true in
 * onTouchBegan claims the touch, without which its moves and end would not be delivered; the
 * handlers for those do nothing.
 */
#include "app/garden/base/ElementLayer.h"

#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"

namespace app {

std::shared_ptr<ElementLayer> ElementLayer::create() {
    auto layer = std::make_shared<ElementLayer>();
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer.get());
    return layer;
}

}  // namespace app
