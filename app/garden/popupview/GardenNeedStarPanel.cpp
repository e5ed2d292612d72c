/*
 * Builds a popup with a picture, a message and one button, whose press either reloads the garden
 * scene or opens the prepare panel for the level after the player's top one. create() sets up the
 * box before build(), because build() places its parts on the base box's node, title and close
 * button. The button reaches the popup through a weak pointer, so a press does nothing once the
 * popup is gone.
 */
#include "app/garden/popupview/GardenNeedStarPanel.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/LoadingScene.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/garden/popupview/GardenQuestPanelNew.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"

namespace app {

std::shared_ptr<GardenNeedStarPanel> GardenNeedStarPanel::create(const engine::Value& params) {
    (void)params;
    auto panel = std::make_shared<GardenNeedStarPanel>();
    panel->initNewBox({.name = Language::getLocalString("GardenNeedStarPanel_00001"), .bg = "#new_bg_small.png"});
    panel->build();
    return panel;
}

void GardenNeedStarPanel::build() {
    const engine::Size base = nodeSize;
    // Title and close button may be null, so each is moved if present. With a base of 600 by 800
    // the close button lands at (215, 330), measured from the centre.
    if (title) title->setPosition(-20.f, 340.f);
    if (close) close->setPosition(base.width / 2.f - 85.f, base.height / 2.f - 70.f);

    auto plate = engine::Sprite::create("#bg_title.png");
    plate->setPosition(-20.f, 330.f);
    node->addChild(plate, 1);
    auto picture = engine::Sprite::create("#house_need_star_bg.png");
    picture->setPosition(0.f, 60.f);
    node->addChild(picture, 1);
    bg = picture;

    auto message = utils::labelParams(Language::getLocalString("GardenNeedStarPanel_00002"), 32.f, TEXT_COLOR,
                                      {0.f, -180.f}, node);
    message.z = 2;
    utils::createLabel(message)->setName("message");

    // The popup owns m_start, and the button owns this callback. A strong pointer here would close
    // the circle and keep the popup alive for good.
    std::weak_ptr<GardenNeedStarPanel> weak = std::static_pointer_cast<GardenNeedStarPanel>(getSharedPtr());
    m_start = createButton(node, "#house_start_game_btn.png", {0.f, -300.f}, [weak] {
        if (auto self = weak.lock()) self->goNextLevel();
    }, 2);
    m_start->setName("start");
    auto caption = utils::labelParams(Language::getLocalString("GardenNeedStarPanel_00003"), 42.f,
                                      engine::Color4B{255, 255, 255, 255}, {170.f, 70.f}, m_start->getMenuItem());
    caption.outline_color = BUTTON_OUTLINE;
    caption.outline_size = 3;
    utils::createLabel(caption)->setName("caption");
}

void GardenNeedStarPanel::goNextLevel() {
    const int top = UserData::getInstance().getCurrentTopLevel();
    if (!canOpenNextLevel(top)) {
        LoadingScene::getInstance()->replaceScene(LoadingScene::GARDEN_SCENE);
        return;
    }
    auto* frame = AdministrateFrame::getInstance();
    auto screen = Game::current().runningScreen();
    auto hud = screen ? screen->getMapUiNode() : nullptr;
    // The quest book this popup was opened from goes at once, before the level-start panel.
    if (auto book = hud ? std::dynamic_pointer_cast<GardenQuestPanelNew>(hud->getChildByName(GardenQuestPanelNew::NAME))
                        : nullptr;
        book && !book->isClosing())
        book->close(0.f);
    // The map node was fetched above, so removing this popup first does not disturb the next step.
    // Without a running screen the popup still goes, but no panel opens. With a top level of 12
    // the panel receives 13.
    frame->removeBox(std::static_pointer_cast<PopupView>(getSharedPtr()));
    if (hud) frame->newBox("ChapterPreparePanel", hud, engine::Value::list({engine::Value(top + 1)}));
}

}  // namespace app
