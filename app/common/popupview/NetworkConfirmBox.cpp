/*
 * Shows a small network message box with two ways out that use different callbacks. The confirm
 * button calls onConfirm and removes the box directly, while onClose() calls onCloseFun and then
 * runs the base close.
 */
#include "app/common/popupview/NetworkConfirmBox.h"

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/config.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"

namespace app {

std::shared_ptr<NetworkConfirmBox> NetworkConfirmBox::create(const engine::Value& params) {
    auto box = std::make_shared<NetworkConfirmBox>();
    box->m_params = params;
    // The box gets an empty name here because build() adds its own title plate.
    box->initNewBox({.name = "", .bg = "#new_bg_small.png", .scaleFullScreen = false, .titlePos = {}});
    box->build();
    return box;
}

void NetworkConfirmBox::build() {
    addTitlePlate(*this, shadowedTitle(Language::getLocalString("TradeBox_00005")));

    const float centreX = nodeSize.width / 2.f;
    addBoxSprite(bg, "#network_1.png", "picture", {centreX, nodeSize.height / 2.f + 60.f});
    auto bar = addBoxSprite(bg, "common_bar_2.png", "bar", {centreX, nodeSize.height / 2.f - 60.f});
    addBoxText(bar, {.text = Language::getLocalString("networkConfirmBox_0001"),
                     .size = 32.f,
                     .color = BOX_DARK_RED,
                     .position = {bar->getContentSize().width / 2.f, bar->getContentSize().height / 2.f}});

    // Confirm leaves at once: no closing animation, no return chain, no onCloseFun.
    std::weak_ptr<NetworkConfirmBox> weak = std::static_pointer_cast<NetworkConfirmBox>(getSharedPtr());
    // The box holds this button, so a strong capture would form a cycle. The locked pointer keeps
    // the box alive until the callback has run and removeBox() returns.
    m_confirm = createButton(bg, "#button_green.png", {centreX, 80.f}, [weak] {
        auto self = weak.lock();
        if (!self) return;
        PopupCallbacks::call(self->m_params.get("onConfirm"));
        AdministrateFrame::getInstance()->removeBox(self);
    }, 10);
    m_confirm->setName("confirm");
    setButtonText(*m_confirm, Language::getLocalString("GameLosePanel_00001"), {.size = 40.f, .outline = uiMgr::OutlineColor("red")});
}

// The isClose check keeps a repeated close from calling onCloseFun again.
void NetworkConfirmBox::onClose() {
    if (isClose) return;
    PopupCallbacks::call(m_params.get("onCloseFun"));
    NewBox::onClose();
}

// Replaces the base layer animation in both directions, opening and closing.
void NetworkConfirmBox::playLayerAnimation(bool opening) { playDeepDimLayer(*this, opening); }

}  // namespace app
