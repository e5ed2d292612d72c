#include "app/utils/utils_button.h"

namespace app::utils {

std::shared_ptr<UIButton> createButton(const std::string& image, const engine::Vec2& position,
                                       std::function<void()> tap, const engine::Node::Ptr& parent) {
    auto button = UIButton::create();
    button->setNormalImage(image);
    button->setItemPosition(position);
    button->setTouchFunc([tap = std::move(tap)](int, const std::shared_ptr<UIButtonItem>&) {
        if (tap) tap();
    });
    if (parent) parent->addChild(button);
    return button;
}

}  // namespace app::utils
