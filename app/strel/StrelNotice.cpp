/*
 * Builds a popup with a scrolled text above a LOGIN button. create() stores the opener's callback
 * and sets up the box before it calls build(), which places text and button by the box's size,
 * background and title. The button leads to login(), which closes the popup and then hands control
 * back through the stored callback.
 */
#include "app/strel/StrelNotice.h"

#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/config.h"
#include "app/language/Language.h"
#include "app/uiMgr.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils_button.h"
#include "engine/ui/ScrollView.h"

namespace app::strel {

std::shared_ptr<StrelNotice> StrelNotice::create(const engine::Value& params) {
    auto box = std::make_shared<StrelNotice>();
    if (params.isTable()) box->m_callback = params.get("callback");
    box->initNewBox({.name = Language::getLocalString("StrelNotice_0002"), .bg = "#bg_panel.png",
                     .scaleFullScreen = true});
    box->build();
    return box;
}

void StrelNotice::build() {
    const float w = nodeSize.width;
    const float h = nodeSize.height;
    uiMgr::addFigureImage(bg, "#bg_title.png", {w / 2.f, h - 50.f});
    if (title) title->setPosition(w / 2.f, h - 40.f);

    const engine::Size viewSize{w * 0.8f, h / 2.f};
    auto scroll = engine::ScrollView::create(viewSize);
    scroll->setDirection(engine::ScrollView::Direction::Vertical);
    scroll->setPosition((w - viewSize.width) / 2.f, 150.f);
    bg->addChild(scroll, 1);
    auto text = utils::labelParams(Language::getLocalString("StrelNotice_0001"), 28.f, std::nullopt,
                                   {}, scroll->getContainer());
    text.maxLineWidth = viewSize.width;
    text.anchor = engine::Vec2{0.f, 0.f};
    auto label = utils::createLabel(text);
    const engine::Size textSize = label->getContentSize();
    // Text shorter than the view still fills it and hangs from the top: view 300 and text 120 give
    // y 180, while text 500 gives content 500 and y 0.
    scroll->setContentSize({viewSize.width, std::max(viewSize.height, textSize.height)});
    label->setPosition(0.f, std::max(0.f, viewSize.height - textSize.height));

    std::weak_ptr<StrelNotice> weak = std::static_pointer_cast<StrelNotice>(getSharedPtr());
    // The popup holds this button, so a strong pointer in the handler would form a cycle.
    m_login = createButton(bg, "#btn_green.png", {w / 2.f, 90.f}, [weak] {
        if (auto self = weak.lock()) self->login();
    });
    utils::setButtonText(m_login, "LOGIN", 45.f);
}

void StrelNotice::login() {
    if (isClose) return;
    // Copied first, so that nothing is read from the popup after onClose().
    const engine::Value callback = m_callback;
    onClose();
    PopupCallbacks::call(callback);
}

}  // namespace app::strel
