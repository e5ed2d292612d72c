/*
 * Builds a two-button question over the level and carries out the answer. What to do on quitting
 * comes in from the caller as a callback handle, so the panel knows nothing of the level itself.
 * create reads the arguments first and then builds at once, since the dig flag decides both the
 * picture and the wording.
 */
#include "app/battlescene/popupview/ExitTipPanel.h"

#include <tuple>

#include "app/battlescene/popupview/LevelPanelParts.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/nodes/Sprite.h"

namespace app {

using engine::Value;

std::shared_ptr<ExitTipPanel> ExitTipPanel::create(const Value& params) {
    auto panel = std::make_shared<ExitTipPanel>();
    // The list counts from 1. Without a table the action stays empty and the heart version is
    // shown, and quitting then takes the direct way to the garden.
    if (params.isTable()) {
        panel->m_action = params.get(1.0);
        panel->m_dig = params.get(2.0).isTruthy();
    }
    panel->initNewBox({.bg = "#bg_panel.png", .scaleFullScreen = true});
    panel->build();
    return panel;
}

void ExitTipPanel::build() {
    const float w = nodeSize.width;
    const float h = nodeSize.height;
    auto paper = engine::Sprite::create("#common_paper_blank.png");
    paper->setName("paper");
    paper->setPosition(w / 2.f, h / 2.f);
    bg->addChild(paper, 1);

    addTitleBand(*this, Language::getLocalString("ExitTipPanel_00003"));

    auto lost = engine::Sprite::create(m_dig ? "#exitpanel_ticket.png" : "#exitpanel_heart.png");
    lost->setName("lost");
    lost->setPosition(w / 2.f - 80.f, h / 2.f + 80.f);
    bg->addChild(lost, 2);
    auto pig = engine::Sprite::create("#exitpanel_pig.png");
    pig->setName("pig");
    pig->setPosition(w / 2.f + 80.f, h / 2.f + 80.f);
    bg->addChild(pig, 2);

    utils::LabelParams message;
    // The picture above and this middle word both follow m_dig and have to change together; the
    // text around the word is the same for both kinds of level.
    message.text = Language::getLocalString("ExitTipPanel_00005") + " " + (m_dig ? "TICKET" : "HEART") + " " +
                   Language::getLocalString("ExitTipPanel_00006");
    message.size = 30.f;
    message.color = engine::Color4B{84, 0, 0, 255};
    message.align = engine::TextHAlignment::CENTER;
    message.lineHeight = LINE_HEIGHT;
    message.maxLineWidth = w * 0.8f;
    message.x = w / 2.f;
    message.y = h / 2.f - 40.f;
    message.self = bg;
    message.z = 3;
    utils::createLabel(message)->setName("message");

    std::weak_ptr<ExitTipPanel> weak = std::static_pointer_cast<ExitTipPanel>(getSharedPtr());
    std::tie(m_quit, m_goOn) = addBlueAndGreenButtons(
        *this, Language::getLocalString("ExitTipPanel_00007"), [weak] {
            if (auto self = weak.lock()) self->onQuit();
        },
        Language::getLocalString("ExitTipPanel_00008"), [weak] {
            if (auto self = weak.lock()) self->onGoOn();
        });
}

void ExitTipPanel::onQuit() {
    // A panel that is already closing ignores the tap, so the action is not run a second time.
    if (isClose) return;
    // Stored ahead of the action, so that it is in place for whatever the action starts.
    UserData::getInstance().setExitScreen("failed_retry");
    // If the action drops the panel from its scene, this pointer keeps the object alive for the
    // onClose call below.
    auto self = getSharedPtr();  // the action may leave the scene
    if (PopupCallbacks::isCallback(m_action)) {
        PopupCallbacks::call(m_action, Value::table());
        onClose();
        return;
    }
    // Here the panel is not closed by itself; the change of scene is what ends it.
    if (auto screen = Game::current().runningScreen()) screen->runGardenScene(Value());
}

}  // namespace app
