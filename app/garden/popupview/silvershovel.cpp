/*
 * Assembles a fixed panel on the shared box. create sets up the base first, then the ribbon, then
 * the picture, texts and button; both later steps parent to bg and measure from nodeSize, so they
 * depend on that first call. Sprites go through addBoxSprite, texts and the button through the
 * mockup helpers.
 */
#include "app/garden/popupview/silvershovel.h"

#include "app/common/popupview/BoxParts.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/garden/popupview/MockupParts.h"
#include "engine/Log.h"

namespace app {

namespace {
constexpr engine::Color4B BROWN{120, 70, 30, 255};
}

std::shared_ptr<silvershovel> silvershovel::create(const engine::Value& params) {
    auto box = std::make_shared<silvershovel>();
    box->params = params;
    box->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = false, .titlePos = {}});
    box->initBG();
    box->initclam();
    return box;
}

std::shared_ptr<UIButton> silvershovel::createButton(const std::string& frame, const engine::Vec2& position,
                                                     std::function<void()> action, const engine::Node::Ptr& parent) {
    return mockup::addButton(*this, frame, position, std::move(action), parent);
}

void silvershovel::initBG() {
    // The ribbon added below carries the heading, so the base title is hidden where there is one.
    if (title) title->setVisible(false);
    mockup::raiseClose(*this);
    const engine::Vec2 c{nodeSize.width / 2.f, nodeSize.height / 2.f};
    auto ribbon = addBoxSprite(bg, "#bg_title.png", "ribbon", {c.x, nodeSize.height}, 3);
    const engine::Size r = ribbon->getContentSize();
    mockup::addText(ribbon, "SHOVEL", {r.width / 2.f, r.height / 2.f}, {.size = 30.f, .color = BROWN, .shadow = std::nullopt});
}

void silvershovel::initclam() {
    const engine::Vec2 c{nodeSize.width / 2.f, nodeSize.height / 2.f};
    auto picture = addBoxSprite(bg, "#silvershovel2_bg.png", "shovelPicture", {c.x, c.y + 30.f}, 2);
    const engine::Size p = picture->getContentSize();
    // Coordinates here are the picture's own, not the panel's: for a picture 400 high the text
    // sits at 200 - 80 = 120.
    mockup::addText(picture, "DREDGE A GRID WITH THE SHOVEL", {p.width / 2.f, p.height / 2.f - 80.f},
                    {.size = 30.f, .color = BROWN, .shadow = std::nullopt});
    addBoxSprite(bg, "#silvershovel_light.png", "shovelLight", {c.x + 100.f, c.y + 10.f}, 3);
    addBoxSprite(bg, "#scoop.png", "scoop", {c.x, c.y + 70.f}, 4);
    // Unlike the sprites above, the button is placed from the background's centre, so x = 0 is the
    // middle and -175 lies below it. The lambda captures nothing and so does not depend on the
    // box's lifetime.
    auto go = createButton("#silvershovel_bt.png", {0.f, -175.f}, [] { engine::logInfo("silvershovel: continue tapped"); }, bg);
    go->setName("continueBtn");
    const engine::Size s = go->getMenuItem()->getContentSize();
    mockup::addText(go->getMenuItem(), "CONTINUE", {s.width / 2.f, s.height / 2.f},
                    {.size = 50.f, .color = engine::Color4B{255, 255, 255, 255}, .shadow = engine::Color4B{30, 60, 160, 255}});
}

}  // namespace app
