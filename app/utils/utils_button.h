// The shared button factory of utils, kept beside the button class it makes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/common/ui/UIButton.h"

namespace app::utils {

/// A UIButton with `image` as its normal image, its item at `position`, added to `parent`
/// (when given); a tap (through the button's tap rules) calls `tap`.
std::shared_ptr<UIButton> createButton(const std::string& image, const engine::Vec2& position,
                                       std::function<void()> tap, const engine::Node::Ptr& parent);

/// Replaces the button's label by `text` at `size`, centred on its item, outlined with
/// `outline` ("red", "green", "blue") when one is named.
void setButtonText(const std::shared_ptr<UIButton>& button, const std::string& text, float size,
                   const std::string& outline = "");

}  // namespace app::utils
