/*
 * Assembles a static settings layout from the mockup helpers: a row of icons, a stack of wide
 * buttons, a row of pictures and two smaller buttons. Most handlers are empty; the one with an
 * effect asks AdministrateFrame for another box. The nodes are named after their image or caption,
 * which lets them be told apart in the tree.
 */
#include "app/garden/popupview/Settings.h"

#include "app/AdministrateFrame.h"
#include "app/common/popupview/BoxParts.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/garden/popupview/MockupParts.h"
#include "app/language/Language.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"

namespace app {

// The box must be initialised before build(), which places nodes from nodeSize and attaches them
// to bg.
std::shared_ptr<Settings> Settings::create(const engine::Value&) {
    auto box = std::make_shared<Settings>();
    box->initNewBox({.name = Language::getLocalString("SETTINGS"), .bg = "#settings1_bg.png", .scaleFullScreen = false,
                     .titlePos = {}});
    box->build();
    return box;
}

void Settings::build() {
    mockup::raiseClose(*this);
    // One counter serves the rows below and is reset before each of them; without the reset a row
    // would start shifted by the length of the previous one.
    int i = 0;
    // The icons land at x -150, 0 and 150, all at y 170.
    for (const char* icon : {"#set.png", "#music.png", "#vioce.png"})
        mockup::addButton(*this, icon, {-150.f + 150.f * static_cast<float>(i++), 170.f}, [] {}, bg)->setName(icon);

    struct Wide {
        const char* key;
        const char* icon;
    };
    i = 0;
    // Each step goes 70 lower, giving y 80, 10, -60 and -130 for the four entries in order.
    for (const Wide& wide : {Wide{"Connect to Facebook", "#facebook_icon.png"}, Wide{"Language Settings", "#language_icon.png"},
                             Wide{"Help And Support", "#help_icon.png"}, Wide{"Rate Us", "#rate_icon.png"}}) {
        // Worked out here and captured by value, so the handler does not refer to the loop's
        // entry, which is gone by the time of a tap.
        const bool rate = std::string(wide.key) == "Rate Us";
        auto button = mockup::addButton(*this, "#settings_wide_btn.png", {0.f, 80.f - 70.f * static_cast<float>(i++)}, [rate] {
            if (!rate) return;
            if (auto scene = engine::Director::getInstance()->getRunningScene())
                AdministrateFrame::getInstance()->newBox(RATE_US_BOX, scene);
        }, bg);
        button->setName(wide.key);
        auto item = button->getMenuItem();
        // The icon and caption are children of the menu item, so they are placed in its own
        // coordinates. The caption is moved 20 right of the middle to leave room for the icon at x
        // 40.
        const engine::Size s = item->getContentSize();
        auto icon = engine::Sprite::create(wide.icon);
        icon->setPosition(40.f, s.height / 2.f);
        item->addChild(icon, 2);
        mockup::addText(item, wide.key, {s.width / 2.f + 20.f, s.height / 2.f}, {.size = 26.f});
    }

    i = 0;
    // These pictures go straight onto bg, so half the box width is added to get the same -150, 0
    // and 150 spread around the middle.
    for (const char* picture : {"#settings_head.png", "#settings_pig.png", "#settings_mark.png"})
        addBoxSprite(bg, picture, picture, {nodeSize.width / 2.f - 150.f + 150.f * static_cast<float>(i++), 90.f}, 2);
    // Both buttons carry the same name, so a lookup by name cannot distinguish left from right.
    for (float dx : {-120.f, 120.f}) {
        auto change = mockup::addButton(*this, "#btn_green.png", {dx, -nodeSize.height / 2.f + 40.f}, [] {}, bg);
        change->setName("Change Name");
        const engine::Size s = change->getMenuItem()->getContentSize();
        mockup::addText(change->getMenuItem(), "Change Name", {s.width / 2.f, s.height / 2.f}, {.size = 24.f});
    }
    // The flag is read once while building; changing it later does not add or remove the label on
    // an open box.
    if (gameState().IsOpenHouseDebug)
        addPanelLabel(bg, engine::Value::numberToText(UserData::getInstance().getCustomerId()), nodeSize.width / 2.f,
                      nodeSize.height - 40.f, 22.f, BOX_COFFEE, "customerId");
}

}  // namespace app
