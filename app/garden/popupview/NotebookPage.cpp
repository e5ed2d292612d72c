#include "app/garden/popupview/NotebookPage.h"

#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"

namespace app {

std::shared_ptr<engine::LayerColor> setUpNotebookPage(engine::Node& page) {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    page.setContentSize(screen);
    page.setAnchorPoint({0.5f, 0.5f});
    auto layer = engine::LayerColor::create(engine::Color4B{0, 0, 0, 0}, screen.width, screen.height);
    layer->setName("bg");
    page.addChild(layer);
    // The dispatcher offers no touch to a hidden subtree, so a hidden page lets it through.
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer.get());
    return layer;
}

}  // namespace app
