/*
 * Lays out a static try-again box: initBG draws the pictures, the ribbon and the close button,
 * then initKey adds the two offer buttons. All buttons go through createButton, whose positions
 * count from the centre of the background, while the sprites are placed from its corner; keep the
 * two systems apart when moving things.
 */
#include "app/garden/popupview/DaliTry.h"

#include "app/AdministrateFrame.h"
#include "app/common/popupview/BoxParts.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/garden/popupview/MockupParts.h"
#include "engine/Log.h"

namespace app {

std::shared_ptr<DaliTry> DaliTry::create(const engine::Value& params) {
    auto box = std::make_shared<DaliTry>();
    box->params = params;
    box->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = false, .titlePos = {}});
    box->initBG();
    box->initKey();
    return box;
}

std::shared_ptr<UIButton> DaliTry::createButton(const std::string& frame, const engine::Vec2& position,
                                                std::function<void()> action, const engine::Node::Ptr& parent) {
    return mockup::addButton(*this, frame, position, std::move(action), parent);
}

void DaliTry::initBG() {
    if (title) title->setVisible(false);
    const engine::Vec2 c{nodeSize.width / 2.f, nodeSize.height / 2.f};
    // One pass for each side, 100 left and 100 right of the centre and 75 above it. In a box 600
    // wide the frames stand at x 200 and 400. The layers rise from frame (2) to light (3) to
    // picture (4), so each picture lies on its own light.
    for (float dx : {-100.f, 100.f}) {
        addBoxSprite(bg, "#try_bg2.png", dx < 0 ? "leftFrame" : "rightFrame", {c.x + dx, c.y + 75.f}, 2);
        addBoxSprite(bg, "#try_light.png", dx < 0 ? "leftLight" : "rightLight", {c.x + dx, c.y + 75.f}, 3);
    }
    addBoxSprite(bg, "#try_face.png", "face", {c.x - 100.f, c.y + 75.f}, 4);
    addBoxSprite(bg, "#tryx1.png", "tryx1", {c.x + 100.f, c.y + 75.f}, 4);
    auto ribbon = addBoxSprite(bg, "#bg_title.png", "ribbon", {c.x, c.y + 255.f}, 3);
    const engine::Size r = ribbon->getContentSize();
    mockup::addText(ribbon, "TRY AGAIN?", {r.width / 2.f, r.height / 2.f},
                    {.size = 25.f, .color = engine::Color4B{255, 255, 255, 191}, .shadow = engine::Color4B{0, 0, 0, 160}});
    mockup::raiseClose(*this);
    // Held weakly, as the box's own button keeps this callback and would otherwise keep the box
    // alive.
    std::weak_ptr<DaliTry> weak = std::static_pointer_cast<DaliTry>(getSharedPtr());
    createButton("#close.png", {270.f, 200.f}, [weak] {
        // This close removes the box at once, without the closing animation.
        if (auto self = weak.lock()) AdministrateFrame::getInstance()->removeBox(std::static_pointer_cast<PopupView>(self));
    }, bg)->setName("dropBtn");
}

void DaliTry::initKey() {
    auto buy = createButton("#try_green_btn.png", {0.f, -180.f}, [] { engine::logInfo("DaliTry: buy tapped"); }, bg);
    buy->setName("buyBtn");
    auto item = buy->getMenuItem();
    const engine::Size s = item->getContentSize();
    auto coin = engine::Sprite::create("#refill_coin.png");
    coin->setName("coin");
    // Coin, word and price share the button's width at 20, 50 and 80 percent: on a button 200 wide
    // they are centred at x 40, 100 and 160. They are children of the menu item, so they move with
    // it.
    coin->setPosition(s.width * 0.2f, s.height / 2.f);
    item->addChild(coin, 2);
    mockup::addText(item, "BUY", {s.width * 0.5f, s.height / 2.f}, {});
    mockup::addText(item, "18", {s.width * 0.8f, s.height / 2.f}, {});
    auto ask = createButton("#try_blue_btn.png", {145.f, -87.f}, [] { engine::logInfo("DaliTry: ask tapped"); }, bg);
    ask->setName("askBtn");
    const engine::Size a = ask->getMenuItem()->getContentSize();
    mockup::addText(ask->getMenuItem(), "ASK FOR", {a.width / 2.f, a.height / 2.f}, {});
}

}  // namespace app
