/*
 * Builds the common part of the consent boxes from a Layout of language keys and sizes, and routes
 * the two taps to the derived class. A derived create makes the object with make_shared first and
 * then calls initGdprBox, because the buttons need getSharedPtr. The caller's callback is only
 * stored here; the derived class decides when runCloseFunc runs it.
 */
#include "app/common/popupview/GdprBox.h"

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/config.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"

namespace app {

void GdprBox::initGdprBox(const engine::Value& params, const Layout& layout) {
    m_closeFunc = params.get("callBack");
    initNewBox({.bg = "#bg_panel.png", .scaleFullScreen = true});
    if (menu) menu->setVisible(false);

    auto title = utils::labelParams(Language::getLocalString(layout.titleKey), 28.f, COLOR_TITLE);
    addTitlePlate(*this, title);

    utils::LabelParams body;
    body.text = Language::getLocalString(layout.bodyKey);
    body.size = 26.f;
    body.color = engine::Color4B{COLOR_COFFEE.r, COLOR_COFFEE.g, COLOR_COFFEE.b, 255};
    body.align = engine::TextHAlignment::LEFT;
    // On a background 600 wide this wraps the text at 480.
    if (layout.wrapBody) body.maxLineWidth = nodeSize.width * 0.8f;
    body.x = nodeSize.width / 2.f;
    body.y = nodeSize.height / 2.f;
    body.self = bg;
    body.z = 2;
    utils::createLabel(body)->setName("body");

    m_left = addButton(nodeSize.width / 2.f - BUTTON_OFFSET_X, layout.leftKey, layout.leftSize, true);
    m_right = addButton(nodeSize.width / 2.f + BUTTON_OFFSET_X, layout.rightKey, layout.rightSize, false);
}

std::shared_ptr<UIButton> GdprBox::addButton(float x, const std::string& key, float size, bool left) {
    // The box owns its buttons, so a strong pointer in the handler would form a cycle and keep
    // both alive. With the weak one, a tap that arrives after the box is gone does nothing.
    std::weak_ptr<GdprBox> weak = std::static_pointer_cast<GdprBox>(getSharedPtr());
    auto button = createButton(bg, "#btn_green.png", {x, BUTTON_Y}, [weak, left] {
        auto self = weak.lock();
        if (!self) return;
        if (left)
            self->onLeft();
        else
            self->onRight();
    }, 3);
    button->getMenuItem()->setScale(BUTTON_SCALE);
    setButtonText(*button, Language::getLocalString(key), {.size = size, .shadow = SHADOW_COLOR_GREEN});
    return button;
}

void GdprBox::runCloseFunc() const {
    PopupCallbacks::call(m_closeFunc);
}

}  // namespace app
