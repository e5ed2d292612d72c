/*
 * Lays a layer of buttons over the garden's elements and turns a tap on one of them into a message
 * to the garden scene. create() hides the HUD and builds the dim layer, the back button and the
 * element buttons; onEnter() and onExit() add and remove the touch listener. A finished touch goes
 * through tapAt() to a button's callback, and from there to closePanel(), which brings the HUD
 * back. `m_closed` lets the close take effect once, and the button callbacks hold the panel weakly
 * because the panel owns the buttons.
 */
#include "app/garden/popupview/GardenFurniturePanel.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/base/BaseElement.h"
#include "app/garden/base/ElementManager.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

namespace app {

std::shared_ptr<GardenFurniturePanel> GardenFurniturePanel::create() {
    auto panel = std::make_shared<GardenFurniturePanel>();
    panel->setContentSize(engine::Director::getInstance()->getVisibleSize());
    if (auto screen = Game::current().runningScreen()) screen->hideUIBtns();
    auto dim = engine::LayerColor::create(engine::Color4B{0, 0, 0, DIM_OPACITY});
    dim->setName("dim");
    panel->addChild(dim, 0);
    panel->showBackBtn();
    panel->initUI();
    panel->showData();
    return panel;
}

void GardenFurniturePanel::onEnter() {
    engine::Layer::onEnter();
    // The garden's own touch layer lies above the HUD: the overlay takes every touch before
    // anything else and works its own buttons.
    m_blocker = engine::EventListenerTouchOneByOne::create();
    m_blocker->setSwallowTouches(true);
    // Returning true claims the touch, so onTouchEnded follows; the start point is kept because
    // both ends of a tap are tested.
    m_blocker->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        m_touchStart = touch->getLocation();
        return true;
    };
    m_blocker->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { tapAt(m_touchStart, touch->getLocation()); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(m_blocker, -1);
}

void GardenFurniturePanel::onExit() {
    // The handlers capture a bare `this`, so the dispatcher has to let go of the listener before
    // the panel can be destroyed.
    if (m_blocker) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_blocker);
    m_blocker = nullptr;
    engine::Layer::onExit();
}

void GardenFurniturePanel::tapAt(const engine::Vec2& began, const engine::Vec2& ended) {
    auto self = getSharedPtr();  // a tap may close the overlay
    auto hits = [](const UIButton& button, const engine::Vec2& world) {
        const auto item = button.getMenuItem();
        const engine::Vec2 local = item->convertToNodeSpace(world);
        const engine::Size size = item->getContentSize();
        return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
    };
    // Tried from the top down: the back button (z 2) first, then the element buttons (z 1) newest
    // first, because among equals the later one is drawn above. If A was added before B and both
    // lie under the finger, B runs.
    std::vector<std::shared_ptr<UIButton>> buttons(m_buttons.rbegin(), m_buttons.rend());
    buttons.insert(buttons.begin(), m_back);
    for (const auto& button : buttons)
        if (button && button->isEnabled() && hits(*button, began) && hits(*button, ended)) {
            button->activate();
            return;
        }
}

void GardenFurniturePanel::showBackBtn() {
    std::weak_ptr<GardenFurniturePanel> weak = std::static_pointer_cast<GardenFurniturePanel>(getSharedPtr());
    m_back = utils::createButton("#back_btn.png", {70.f, 70.f}, [weak] {
        if (auto self = weak.lock()) self->closePanel();
    }, getSharedPtr());
    m_back->setName("backBtn");
    m_back->setLocalZOrder(2);
}

void GardenFurniturePanel::showData() {
    auto* elements = ElementManager::getInstance();
    // Without an element manager the overlay still opens, with the back button alone.
    if (!elements) return;
    for (const std::string& name : elements->getAllElementName())
        if (const ElementRecord* row = elements->getElementData(name)) showBuildingInfo(*row);
}

void GardenFurniturePanel::showBuildingInfo(const ElementRecord& row) {
    auto* elements = ElementManager::getInstance();
    if (!elements || row.iconImgBtn.empty()) return;
    auto element = elements->getElement(row.id);
    if (!element || !element->isVisible()) return;
    // An element without a texture height takes the scaled height of its object: 200 high at a
    // scale of 0.5 counts as 100.
    float h = element->getTextureSize().height;
    if (h <= 0)
        if (auto object = elements->getElementObj(row.id)) h = object->getContentSize().height * object->getScaleY();
    // The world point serves unchanged as a position in the panel, which holds as long as the
    // panel sits unscaled at the world's origin.
    const engine::Vec2 top = element->convertToWorldSpace({0.f, h});
    std::weak_ptr<GardenFurniturePanel> weak = std::static_pointer_cast<GardenFurniturePanel>(getSharedPtr());
    const std::string id = row.id;
    auto button = utils::createButton("#garden_furniture_bg.png", top, [weak, id] {
        if (auto self = weak.lock()) self->onElementTapped(id);
    }, getSharedPtr());
    button->setName("FurnitureBg");
    button->setLocalZOrder(1);
    // Rows of another type keep the bare background as their button.
    if (row.type == ElementRecord::Type::Image) {
        auto icon = engine::Sprite::create("#" + row.iconImgBtn + ".png");
        icon->setName("icon");
        icon->setPosition(37.5f, 55.f);
        button->getMenuItem()->addChild(icon, 1);
    }
    m_buttons.push_back(button);
}

void GardenFurniturePanel::onElementTapped(const std::string& id) {
    if (m_closed) return;
    // Closing first puts the HUD back and removes the overlay before the scene acts on the
    // message.
    closePanel();
    engine::Value data = engine::Value::table();
    data.set("bid", id);
    MessageCenter::getInstance()->SendMessage("GardenScene", "ChooseFurniture", data);
}

void GardenFurniturePanel::closePanel() {
    if (m_closed) return;
    // Set before the removal, so a second call cannot show the HUD again. `self` keeps the object
    // alive past removeFromParent(), which may drop its last owner.
    m_closed = true;
    auto self = getSharedPtr();
    removeFromParent();
    if (auto screen = Game::current().runningScreen()) screen->showUIBtns();
}

}  // namespace app
