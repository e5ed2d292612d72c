/*
 * Supplies shared building steps for message boxes: plates, sprites, texts and the restyling of
 * buttons. The helpers work directly on the box or parent they are given and keep no state of
 * their own. Label helpers fill a parameter record and hand it on for creation, while the button
 * helpers need the image in place before the text, because the text is centred by the image's
 * size.
 */
#include "app/common/popupview/BoxParts.h"

#include "app/common/popupview/PopupBox.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Layer.h"

namespace app {

std::shared_ptr<engine::Sprite> addTitlePlate(PopupBox& box, utils::LabelParams title) {
    auto plate = engine::Sprite::create("#bg_title.png");
    plate->setName("titlePlate");
    plate->setPosition(box.nodeSize.width / 2.f, box.nodeSize.height / 2.f + COMMON_TITLE_OFFSET_Y);
    box.bg->addChild(plate, 200);

    // The old label goes first, or both titles would show. The new one sits at depth 201, just
    // over the plate's 200.
    if (box.title) box.title->removeFromParent();
    // The record was passed by value, so these changes do not reach the caller's copy.
    title.self = box.bg;
    title.x = plate->getPositionX();
    title.y = plate->getPositionY() - 5.f;
    title.z = 201;
    box.title = utils::createLabel(title);
    return plate;
}

utils::LabelParams shadowedTitle(const std::string& text) {
    auto title = utils::labelParams(text, 45.f, engine::Color4B{255, 255, 255, 255});
    title.shadow_color = SHADOW_COLOR_TITLE;
    return title;
}

std::shared_ptr<engine::Sprite> addBoxSprite(const engine::Node::Ptr& parent, const std::string& image,
                                             const std::string& name, const engine::Vec2& position, int z) {
    auto sprite = engine::Sprite::create(image);
    sprite->setName(name);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

std::shared_ptr<VelkLabelTTF> addBoxText(const engine::Node::Ptr& parent, const BoxText& text) {
    auto label = utils::labelParams(text.text, text.size, text.color);
    label.align = engine::TextHAlignment::CENTER;
    label.align_y = text.fromTop ? engine::TextVAlignment::TOP : engine::TextVAlignment::CENTER;
    // With the anchor on the top edge, longer text grows downwards and its first line stays in
    // place.
    if (text.fromTop) label.anchor = engine::Vec2{0.5f, 1.f};
    // The width is set only when positive, so 0 leaves the lines unwrapped.
    if (text.maxWidth > 0.f) label.maxLineWidth = text.maxWidth;
    label.x = text.position.x;
    label.y = text.position.y;
    label.self = parent;
    label.z = text.z;
    auto made = utils::createLabel(label);
    made->setName(text.name);
    return made;
}

std::shared_ptr<VelkLabelTTF> addPanelLabel(const engine::Node::Ptr& parent, const std::string& text, float x, float y,
                                            float size, engine::Color4B color, const std::string& name, float width) {
    auto params = utils::labelParams(text, size, color, {x, y}, parent);
    if (width > 0.f) {
        params.maxLineWidth = width;
        params.align = engine::TextHAlignment::CENTER;
    }
    auto label = utils::createLabel(params);
    if (label && !name.empty()) label->setName(name);
    return label;
}

void playDeepDimLayer(PopupBox& box, bool opening) {
    if (!opening) {
        // The qualified name calls the base version directly. A virtual call would come back to
        // the override that uses this helper and never end.
        box.PopupBox::playLayerAnimation(false);
        return;
    }
    auto layer = AdministrateFrame::getInstance()->getLayer().first;
    if (!layer) return;
    // A fade still running from another popup would compete with the new one for the opacity.
    layer->stopAllActions();
    layer->runAction(engine::FadeTo::create(PopupBox::LAYER_FADE_SEC, DEEP_DIM_OPACITY));
}

void turnCloseIntoButton(PopupBox& box, const std::string& image, const engine::Vec2& position,
                         const std::string& text, const ButtonTextStyle& style) {
    // The image is set before the text, since setButtonText reads the item's size: a 200 by 80
    // image puts the text at (100, 40).
    box.menu->setNormalImage(image);
    box.close->setAnchorPoint({0.5f, 0.5f});
    box.close->setPosition(position);
    setButtonText(*box.menu, text, style);
}

void setButtonText(UIButton& button, const std::string& text, const ButtonTextStyle& style) {
    const engine::Size size = button.getMenuItem()->getContentSize();
    auto label = utils::labelParams(text, style.size, engine::Color4B{255, 255, 255, 255},
                                    {size.width / 2.f, size.height / 2.f});
    // The shadow belongs to the parameters and must be set before the label is made; the outline
    // is applied to the finished label.
    if (style.shadow) label.shadow_color = style.shadow;
    button.updateLabel(label);
    if (style.outline) uiMgr::addBtnTextOutLine(button.label, *style.outline);
}

}  // namespace app
