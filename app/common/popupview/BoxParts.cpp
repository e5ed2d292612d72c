#include "app/common/popupview/BoxParts.h"

#include "app/common/popupview/PopupBox.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/ActionInterval.h"
#include "engine/Layer.h"

namespace app {

std::shared_ptr<engine::Sprite> addTitlePlate(PopupBox& box, utils::LabelParams title) {
    auto plate = engine::Sprite::create("#bg_title.png");
    plate->setName("titlePlate");
    plate->setPosition(box.nodeSize.width / 2.f, box.nodeSize.height / 2.f + COMMON_TITLE_OFFSET_Y);
    box.bg->addChild(plate, 200);

    if (box.title) box.title->removeFromParent();
    title.self = box.bg;
    title.x = plate->getPositionX();
    title.y = plate->getPositionY() - 5.f;
    title.z = 201;
    box.title = utils::createLabel(title);
    return plate;
}

void playDeepDimLayer(PopupBox& box, bool opening) {
    if (!opening) {
        box.PopupBox::playLayerAnimation(false);
        return;
    }
    auto layer = AdministrateFrame::getInstance()->getLayer().first;
    if (!layer) return;
    layer->stopAllActions();
    layer->runAction(engine::FadeTo::create(PopupBox::LAYER_FADE_SEC, DEEP_DIM_OPACITY));
}

void setButtonText(UIButton& button, const std::string& text, const ButtonTextStyle& style) {
    const engine::Size size = button.getMenuItem()->getContentSize();
    utils::LabelParams label;
    label.text = text;
    label.size = style.size;
    label.color = engine::Color4B{255, 255, 255, 255};
    label.x = size.width / 2.f;
    label.y = size.height / 2.f;
    if (style.shadow) label.shadow_color = style.shadow;
    button.updateLabel(label);
    if (style.outline) uiMgr::addBtnTextOutLine(button.label, *style.outline);
}

}  // namespace app
