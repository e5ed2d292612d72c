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

    utils::LabelParams title;
    title.text = Language::getLocalString("TipUpdateBox_0002");
    title.size = 45.f;
    title.color = engine::Color4B{255, 255, 255, 255};
    title.shadow_color = SHADOW_COLOR_TITLE;
    addTitlePlate(*this, title);

    const float centreX = nodeSize.width / 2.f;
    auto bar = engine::Sprite::create("#common_bar_1.png");
    bar->setName("bar");
    bar->setPosition(centreX, nodeSize.height / 2.f + 20.f);
    bg->addChild(bar, 1);
    utils::LabelParams message;
    message.text = Language::getLocalString("TipUpdateBox_0001");
    message.size = 35.f;
    message.color = BOX_DARK_RED;
    message.align = engine::TextHAlignment::CENTER;
    message.align_y = engine::TextVAlignment::CENTER;
    message.maxLineWidth = nodeSize.width * 0.8f;
    message.x = bar->getContentSize().width / 2.f;
    message.y = bar->getContentSize().height / 2.f;
    message.self = bar;
    utils::createLabel(message)->setName("message");

    std::weak_ptr<TipUpdateBox> weak = std::static_pointer_cast<TipUpdateBox>(getSharedPtr());
    m_later = createButton(bg, "#button_green.png", {centreX - 150.f, 100.f}, [weak] {
        if (auto self = weak.lock()) self->onClose();
    }, 10);
    m_later->setName("later");
    setButtonText(*m_later, Language::getLocalString("ConfirmBox_00013"), {.size = 40.f, .outline = uiMgr::OutlineColor("red")});

    // The player may come back from the store and tap again: the box stays until closed.
    m_update = createButton(bg, "#button_green.png", {centreX + 150.f, 100.f}, [weak] {
        if (auto self = weak.lock()) PopupCallbacks::call(self->m_updateAction);
    }, 10);
    m_update->setName("update");
    setButtonText(*m_update, Language::getLocalString("ConfirmBox_00011"), {.size = 40.f, .outline = uiMgr::OutlineColor("blue")});
}

void TipUpdateBox::playLayerAnimation(bool opening) { playDeepDimLayer(*this, opening); }

}  // namespace app
