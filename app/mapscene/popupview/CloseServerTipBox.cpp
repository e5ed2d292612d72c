/*
 * Builds a fixed notice popup with a ribbon, two stacked pictures, a message on a bar and one
 * button. create() sets up the box and then calls build(), which places the content by the box's
 * size and adds it to the background. The button leads to the box's own onClose().
 */
#include "app/mapscene/popupview/CloseServerTipBox.h"

#include "app/common/popupview/BoxParts.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "velk/VelkDevice.h"

namespace app::mapscene {

namespace {
const engine::Color4B MESSAGE_COLOR{101, 0, 0, 210};
// Applied only when the device language is "zh"; other languages keep the line height that
// labelParams() gives.
constexpr float CHINESE_LINE_HEIGHT = 36.f;
}  // namespace

// The box must already be owned by a shared_ptr when build() runs, because build() calls
// shared_from_this(). initNewBox() comes before it, since build() relies on nodeSize and bg.
std::shared_ptr<CloseServerTipBox> CloseServerTipBox::create() {
    auto box = std::make_shared<CloseServerTipBox>();
    NewBoxParams params;
    params.name = Language::getLocalString(TITLE);
    params.bg = "#bg_panel.png";
    box->initNewBox(params);
    box->build();
    return box;
}

void CloseServerTipBox::build() {
    const float w = nodeSize.width, h = nodeSize.height;
    auto ribbon = engine::Sprite::create("#bg_title.png");
    ribbon->setPosition(w / 2.f, h);
    bg->addChild(ribbon, 1);
    // Loaded in the background ahead of the sprites that show them.
    for (const char* file : {"closeServer_light.png", "closeServer_img.png"})
        engine::Director::getInstance()->getTextureCache()->addImageAsync(file, [](std::shared_ptr<engine::Texture2D>) {});
    auto light = engine::Sprite::create("closeServer_light.png");
    // The light is added to what lies beneath it, and an opaque background keeps its full weight,
    // so the picture brightens the panel and its dark parts do not cover it.
    light->setBlendFunc({engine::BlendFunc::Factor::SrcAlpha, engine::BlendFunc::Factor::DstAlpha});
    light->setPosition(w / 2.f, h * 0.62f);
    bg->addChild(light, 2);
    auto picture = engine::Sprite::create("closeServer_img.png");
    // The same point as the light; z-order 3 against 2 puts the picture in front of its glow.
    picture->setPosition(w / 2.f, h * 0.62f);
    bg->addChild(picture, 3);
    auto bar = engine::Sprite::create("#common_bar_1.png");
    bar->setPosition(w / 2.f, h * 0.36f);
    bg->addChild(bar, 2);
    auto message = utils::labelParams(Language::getLocalString(MESSAGE), 32.f, MESSAGE_COLOR, {w / 2.f, h * 0.36f}, bg);
    message.align = engine::TextHAlignment::CENTER;
    if (velk::VelkDevice::getCurrentLanguage() == "zh") message.lineHeight = CHINESE_LINE_HEIGHT;
    auto label = utils::createLabel(message);
    // Lifts the message above the bar, which sits at the same point with z-order 2.
    if (label) label->setLocalZOrder(3);
    // The button belongs to the box and holds this callback, so a strong pointer would make a
    // cycle that keeps the box alive after it closes.
    std::weak_ptr<CloseServerTipBox> weak = std::static_pointer_cast<CloseServerTipBox>(shared_from_this());
    auto ok = createButton(bg, "#new_btn_green_small.png", {w / 2.f, 70.f}, [weak] {
        if (auto self = weak.lock()) self->onClose();
    });
    setButtonText(*ok, Language::getLocalString(BUTTON), {46.f, std::string("green")});
}

}  // namespace app::mapscene
