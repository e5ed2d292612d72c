/*
 * Builds a two-button prompt on the shared panel base and ties its update button to an action
 * supplied by the caller. create() stores that action, lets initNewBox set up the base and then
 * runs build(), which adds the title, the message bar and the buttons. Both button handlers reach
 * the box through a weak pointer and do nothing once it is gone.
 */
#include "app/common/popupview/TipUpdateBox.h"

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/config.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"

namespace app {

std::shared_ptr<TipUpdateBox> TipUpdateBox::create(const engine::Value& updateAction) {
    auto box = std::make_shared<TipUpdateBox>();
    box->m_updateAction = updateAction;
    box->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = false, .titlePos = {}});
    box->build();
    return box;
}

void TipUpdateBox::build() {
    setName(NODE_NAME);
    menu->setVisible(false);

    addTitlePlate(*this, shadowedTitle(Language::getLocalString("TipUpdateBox_0002")));

    const float centreX = nodeSize.width / 2.f;
    auto bar = addBoxSprite(bg, "#common_bar_1.png", "bar", {centreX, nodeSize.height / 2.f + 20.f});
    addBoxText(bar, {.text = Language::getLocalString("TipUpdateBox_0001"),
                     .size = 35.f,
                     .color = BOX_DARK_RED,
                     .position = {bar->getContentSize().width / 2.f, bar->getContentSize().height / 2.f},
                     .maxWidth = nodeSize.width * 0.8f});

    // getSharedPtr() needs an owning shared_ptr, so this has to run after make_shared and not from
    // a constructor. The box holds its buttons, so a strong pointer in a handler would form a
    // cycle that keeps the box alive.
    std::weak_ptr<TipUpdateBox> weak = std::static_pointer_cast<TipUpdateBox>(getSharedPtr());
    m_later = createButton(bg, "#button_green.png", {centreX - 150.f, 100.f}, [weak] {
        if (auto self = weak.lock()) self->onClose();
    }, 10);
    m_later->setName("later");
    setButtonText(*m_later, Language::getLocalString("ConfirmBox_00013"), {.size = 40.f, .outline = uiMgr::OutlineColor("red")});

    // The player may come back from the store and tap again: the box stays until closed.
    m_update = createButton(bg, "#button_green.png", {centreX + 150.f, 100.f}, [weak] {
        // The action is read from the box at the tap, not captured when the button is made.
        if (auto self = weak.lock()) PopupCallbacks::call(self->m_updateAction);
    }, 10);
    m_update->setName("update");
    setButtonText(*m_update, Language::getLocalString("ConfirmBox_00011"), {.size = 40.f, .outline = uiMgr::OutlineColor("blue")});
}

void TipUpdateBox::playLayerAnimation(bool opening) { playDeepDimLayer(*this, opening); }

}  // namespace app
