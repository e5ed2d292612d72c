/*
 * Builds a notice with a single visible button and ties it to the screen and the notice state
 * around it. Entering on the start scene hides that screen's own buttons, and exiting clears the
 * showing mark. The button runs the callback stored through setConfirmCallback and then removes
 * the box.
 */
#include "app/common/popupview/ForceUpdateBox.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils_button.h"

namespace app {

std::shared_ptr<ForceUpdateBox> ForceUpdateBox::create() {
    auto box = std::make_shared<ForceUpdateBox>();
    box->initBoxPopup(Language::getLocalString("Notification_00001"), BoxBackground::warmFrame({662.f, 548.f}));
    box->build();
    return box;
}

void ForceUpdateBox::build() {
    const float h = nodeSize.height;
    if (title) title->setPosition(0.f, h / 2.f - 17.f);
    auto frame = engine::Sprite::create("#frame_red.png");
    frame->setPosition(0.f, h / 2.f - 30.f);
    node->addChild(frame, 200);
    // Hides the base's button but keeps it in place, which leaves the confirm button as the one
    // the player sees.
    if (menu) menu->setVisible(false);

    auto plate = engine::Sprite::create("#confirm_textBg.png");
    node->addChild(plate);
    utils::LabelParams text;
    text.text = Language::getLocalString("ForceUpdateBox_0001");
    text.size = 32.f;
    text.color = engine::Color4B{255, 255, 255, 255};
    text.align = engine::TextHAlignment::CENTER;
    text.x = plate->getContentSize().width / 2.f;
    text.y = plate->getContentSize().height / 2.f;
    text.self = plate;
    utils::createLabel(text);

    std::weak_ptr<ForceUpdateBox> weak = std::static_pointer_cast<ForceUpdateBox>(getSharedPtr());
    m_confirmButton = utils::createButton("#confirm_btn.png", {0.f, -240.f}, [weak] {
        if (auto self = weak.lock()) self->confirm();
    }, node);
    utils::setButtonText(m_confirmButton, Language::getLocalString("ConfirmBox_00011"), 37.f, "red");
}

void ForceUpdateBox::onEnter() {
    Box::onEnter();
    // On other scenes the buttons are left as they are; a missing running screen is skipped too.
    if (UserData::getInstance().getCurrentScene() != START_SCENE) return;
    if (const auto running = Game::current().runningScreen()) running->hideButtonsForUpdate();
}

// Works without creating a Game: the box may leave while the game is being torn down, and then
// there is no mark to clear.
void ForceUpdateBox::onExit() {
    // Closed by the back key or removed with its scene: the next look at the notices shows it again.
    if (Game* game = Game::currentIfAlive()) game->notifications().setShow(false);
    Box::onExit();
}

// The action runs before the removal. Without a stored action the button just removes the box.
void ForceUpdateBox::confirm() {
    auto self = getSharedPtr();  // the action may close popups around this one
    if (m_confirm) m_confirm();
    AdministrateFrame::getInstance()->removeBox(std::static_pointer_cast<PopupView>(self));
}

}  // namespace app
