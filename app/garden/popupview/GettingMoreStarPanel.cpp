/*
 * Explains where stars come from and sends the player to the next level. The play button hides
 * this panel instead of closing it and opens the level-start box in the same parent; a callback
 * shows the panel again when that box closes. The hide and the show must stay paired on every
 * path, including a refused level-start box.
 */
#include "app/garden/popupview/GettingMoreStarPanel.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "engine/Log.h"

namespace app {

using engine::Value;

// The parameters are accepted but have no effect. build() runs after initNewBox() because it needs
// the background and its size.
std::shared_ptr<GettingMoreStarPanel> GettingMoreStarPanel::create(const Value& params) {
    (void)params;
    auto panel = std::make_shared<GettingMoreStarPanel>();
    panel->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    panel->build();
    return panel;
}

// Fixes the parent to the panel's background and the draw order to 10, so positions are in
// background coordinates.
std::shared_ptr<UIButton> GettingMoreStarPanel::createButton(const std::string& image, const engine::Vec2& position,
                                                             ButtonCallback callback) {
    return NewBox::createButton(bg, image, position, std::move(callback), 10);
}

void GettingMoreStarPanel::build() {
    addBoxSprite(bg, "#bg_flower.png", "flower", {nodeSize.width / 2.f, nodeSize.height * 0.55f});
    auto heading = shadowedTitle(Language::getLocalString("GETMORESTARS_0001"));
    heading.size = 35.f;
    addTitlePlate(*this, heading);
    // The last argument limits the caption to 80% of the panel's width.
    addPanelLabel(bg, Language::getLocalString("GETMORESTARS_0002"), nodeSize.width / 2.f, nodeSize.height * 0.3f, 20.f,
                  BOX_COFFEE, "caption", nodeSize.width * 0.8f);
    std::weak_ptr<GettingMoreStarPanel> weak = std::static_pointer_cast<GettingMoreStarPanel>(getSharedPtr());
    m_play = createButton("#btn_green.png", {nodeSize.width / 2.f, 110.f}, [weak] {
        if (auto self = weak.lock()) self->play();
    });
    m_play->setName("play");
    auto item = m_play->getMenuItem();
    const engine::Size size = item->getContentSize();
    auto triangle = engine::Sprite::create("#btn_green_triangle.png");
    triangle->setPosition(size.width * 0.8f, size.height / 2.f);
    item->addChild(triangle, 1);
    setButtonText(*m_play, Language::getLocalString("ExitTipPanel_00008"), {.size = 34.f, .shadow = SHADOW_COLOR_GREEN});
}

// Opens the level after the current top one: a top level of 14 passes 15. Both conditions are
// checked before anything is hidden, so a refusal here leaves the panel as it was.
void GettingMoreStarPanel::play() {
    const int top = UserData::getInstance().getCurrentTopLevel();
    if (!canOpenNextLevel(top) || !getParent()) return;
    auto* frame = AdministrateFrame::getInstance();
    auto self = std::static_pointer_cast<PopupView>(getSharedPtr());
    std::weak_ptr<PopupView> weak = self;
    Value params = Value::list({Value(top + 1)});
    // Holds the panel weakly: a pending callback does not keep it alive, and does nothing if it
    // has gone by then.
    params.set("closeCallBack", PopupCallbacks::wrap([weak] {
                   if (auto held = weak.lock()) AdministrateFrame::getInstance()->showBox(held);
               }));
    // Hidden first, so that the new box does not open over a visible panel.
    frame->hideBox(self);
    if (!frame->newBox(LEVEL_START_BOX, getParent()->getSharedPtr(), params)) {
        // A hidden box that nothing brings back would hold the stack: it shows again.
        engine::logWarning("GettingMoreStarPanel: the level-start panel was refused");
        frame->showBox(self);
    }
}

// Opens the lives box on the running screen's map UI node, whatever the method's name suggests. No
// popup is handed over for replacement, and without a screen or that node nothing happens.
void GettingMoreStarPanel::getMoreStar() {
    auto screen = Game::current().runningScreen();
    auto hud = screen ? screen->getMapUiNode() : nullptr;
    if (!hud) return;
    transferPopup(nullptr, LIVES_BOX, {}, hud);
}

}  // namespace app
