/*
 * Asks whether to leave the game and carries out the answer. A scene's back key enters through
 * onSceneKeyback, which opens this box when neither the popup manager nor the SDK takes the key.
 * The stay button closes the box, while the leave button goes through leaveGame to the SDK and
 * then the application's quit request.
 */
#include "app/common/popupview/ExitGameTip.h"

#include "app/AdministrateFrame.h"
#include "app/config/config.h"
#include "app/language/Language.h"
#include "app/network/PublisherSdk.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils_button.h"
#include "engine/Application.h"
#include "engine/Log.h"

namespace app {

std::shared_ptr<ExitGameTip> ExitGameTip::create() {
    auto tip = std::make_shared<ExitGameTip>();
    tip->initNewBox({.bg = "#bg_panel.png", .scaleFullScreen = true});
    tip->build();
    return tip;
}

void ExitGameTip::build() {
    const float w = nodeSize.width;
    const float h = nodeSize.height;
    auto plate = engine::Sprite::create("#bg_title.png");
    plate->setPosition(w / 2.f, h / 2.f + COMMON_TITLE_OFFSET_Y);
    bg->addChild(plate, 200);
    utils::LabelParams titleText;
    titleText.text = Language::getLocalString("ExitGameTip_0001");
    titleText.size = 50.f;
    titleText.color = engine::Color4B{COLOR_COFFEE.r, COLOR_COFFEE.g, COLOR_COFFEE.b, 255};
    // The label is a child of the plate, so its position counts from the plate's corner: half the
    // size centres it, and it then sits 5 lower.
    titleText.x = plate->getContentSize().width / 2.f;
    titleText.y = plate->getContentSize().height / 2.f - 5.f;
    titleText.self = plate;
    utils::createLabel(titleText)->setName("title");

    utils::LabelParams message;
    message.text = Language::getLocalString("ExitGameTip_0002");
    message.size = 30.f;
    message.color = engine::Color4B{84, 0, 0, 255};
    message.align = engine::TextHAlignment::CENTER;
    message.align_y = engine::TextVAlignment::TOP;
    message.maxLineWidth = w * 0.9f;
    message.x = w / 2.f;
    message.y = h / 2.f;
    message.self = bg;
    utils::createLabel(message);

    // Both button callbacks hold the box weakly, since the box itself owns the buttons.
    std::weak_ptr<ExitGameTip> weak = std::static_pointer_cast<ExitGameTip>(getSharedPtr());
    // The two buttons stand evenly about the middle: with a width of 600 they are at x = 170 and x
    // = 430.
    m_stay = createButton(bg, "#button_green.png", {w / 2.f - BUTTON_OFFSET_X, BUTTON_Y}, [weak] {
        // Closes even during the open animation, unlike the close button.
        if (auto self = weak.lock()) self->NewBox::onClose();
    });
    m_leave = createButton(bg, "#button_green.png", {w / 2.f + BUTTON_OFFSET_X, BUTTON_Y}, [weak] {
        if (auto self = weak.lock()) self->leaveGame();
    });
    utils::setButtonText(m_stay, Language::getLocalString("ConfirmBox_00010"), 40.f);
    utils::setButtonText(m_leave, Language::getLocalString("ConfirmBox_00009"), 40.f);
}

// Ignoring the call while an action runs on the content node keeps a close from cutting into the
// open animation. The stay button skips this check by calling the base directly.
void ExitGameTip::onClose() {
    if (node && node->getNumberOfRunningActions() > 0) return;
    NewBox::onClose();
}

// The SDK is told first, while the game still runs. With no application to ask, a warning is
// logged and the box stays open.
void ExitGameTip::leaveGame() {
    network::PublisherSdk::strelExit();
    // One way out: the platform loop ends the scenes, then the services in their order.
    if (auto* application = engine::Application::current()) application->requestQuit();
    else engine::logWarning("ExitGameTip: no platform loop runs, nothing to quit");
}

// The order matters: a true result from onKeyback means the key is used up, so one press does not
// both close a popup and ask about leaving. The SDK's dialog and this box exclude each other, so
// the player gets one question.
void ExitGameTip::onSceneKeyback(const engine::Node::Ptr& scene) {
    if (AdministrateFrame::getInstance()->onKeyback()) return;
    if (network::PublisherSdk::hasExitDialog()) {
        network::PublisherSdk::strelExit();
        return;
    }
    AdministrateFrame::getInstance()->newBox(NAME, scene);
}

}  // namespace app
