/*
 * Builds buttons from an image and a tap callback, and replaces their text through the shared
 * label parameters.
 */
#include "app/utils/utils_button.h"

#include "app/uiMgr.h"
#include "app/utils/VelkLabelTTF.h"

namespace app::utils {

std::shared_ptr<UIButton> createButton(const std::string& image, const engine::Vec2& position,
                                       std::function<void()> tap, const engine::Node::Ptr& parent) {
    auto button = UIButton::create();
    button->setNormalImage(image);
    button->setItemPosition(position);
    // The handler owns the callback and drops the button's own arguments; with an empty callback a
    // tap does nothing.
    button->setTouchFunc([tap = std::move(tap)](int, const std::shared_ptr<UIButtonItem>&) {
        if (tap) tap();
    });
    if (parent) parent->addChild(button);
    return button;
}

void setButtonText(const std::shared_ptr<UIButton>& button, const std::string& text, float size,
                   const std::string& outline) {
    if (!button) return;
    const engine::Size item = button->getMenuItem()->getContentSize();
    // Half the item's size with the middle anchor centres the text: an item of 200 x 80 gives
    // (100, 40).
    auto label = labelParams(text, size, std::nullopt, {item.width / 2.f, item.height / 2.f});
    label.anchor = engine::Vec2{0.5f, 0.5f};
    button->updateLabel(label);
    // Runs after updateLabel so that the outline goes onto the new label.
    if (!outline.empty()) uiMgr::addBtnTextOutLine(button->label, outline);
}

}  // namespace app::utils
