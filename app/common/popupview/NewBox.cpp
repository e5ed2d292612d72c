/*
 * Turns a NewBoxParams record into a finished popup: initNewBox stores the settings and prepares
 * the popup base, then initBox adds background, title and close button. Subclasses call initNewBox
 * from their create, once the object is complete, so the virtual hook at the end of initBox
 * reaches their override.
 */
#include "app/common/popupview/NewBox.h"

#include "app/config/config.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils_button.h"
#include "app/utils/utils.h"

namespace app {

NewBoxParams NewBoxParams::fromValue(const engine::Value& params) {
    NewBoxParams out;
    if (!params.isTable()) return out;
    out.name = params.get("name").asString();
    out.bg = params.get("bg").asString();
    out.scaleFullScreen = params.get("scaleFullScreen").isTruthy();
    const engine::Value& pos = params.get("titlePos");
    // Decided for each axis: {10, 20} has neither key, so x comes from index 1 and y from index 2.
    if (pos.isTable()) {
        // {x = .., y = ..} or {x, y}
        out.titlePos.x = static_cast<float>(pos.has("x") ? pos.get("x").asNumber() : pos.get(1.0).asNumber());
        out.titlePos.y = static_cast<float>(pos.has("y") ? pos.get("y").asNumber() : pos.get(2.0).asNumber());
    }
    return out;
}

std::shared_ptr<NewBox> NewBox::create(const NewBoxParams& params) {
    auto box = std::make_shared<NewBox>();
    box->initNewBox(params);
    return box;
}

void NewBox::initNewBox(const NewBoxParams& params) {
    // Both fields must be set before initBox, which reads them for the title position and the
    // scale.
    scaleFullScreen = params.scaleFullScreen;
    titlePos = params.titlePos;
    initPopupBase();
    initBox(params.name, params.bg);
}

void NewBox::initBox(const std::string& titleText, const std::string& bgName) {
    buildSkeleton(bgName.empty() ? nullptr : engine::Sprite::create(bgName));

    // With titlePos {100, 30} and a box 600 high the title lands at {80, 330}.
    auto label = utils::labelParams(titleText, 45.f, engine::Color4B{255, 255, 255, 255},
                                    {titlePos.x - 20.f, nodeSize.height / 2.f + titlePos.y}, bg);
    label.additionalKerning = 5.f;
    label.shadow_color = SHADOW_COLOR_TITLE;
    label.shadow_size = {1.f, -3.f};
    label.shadow_radius = 3;
    label.z = 201;
    title = utils::createLabel(label);

    buildCloseButton(bg, {nodeSize.width + COMMON_CLOSE_OFFSET_X, nodeSize.height + COMMON_CLOSE_OFFSET_Y});

    // Title and close button are children of bg, so the wide-screen scale applies to them too.
    if (scaleFullScreen && utils::isFullScreen()) bg->setScale(SCALE_2_FULLSCREEN);
    // Last, so an override finds title and close button in place.
    onInitBoxFinised();
}

std::shared_ptr<UIButton> NewBox::createButton(const engine::Node::Ptr& parent, const std::string& image,
                                               const engine::Vec2& position, ButtonCallback callback, int z) {
    // The shared factory makes the button; only the z order is this base's own.
    auto button = utils::createButton(image, position, std::move(callback), nullptr);
    button->getMenuItem()->setAnchorPoint({0.5f, 0.5f});
    // Without a parent the button is returned unattached and the caller has to add it.
    if (parent) parent->addChild(button, z);
    return button;
}

}  // namespace app
