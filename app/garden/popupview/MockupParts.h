// What the garden's mock-up boxes share: a looked-up text placed on a node,
// and a button placed from the background's centre.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/common/popupview/NewBox.h"

namespace app::mockup {

struct TextStyle {
    float size = 30.f;
    engine::Color4B color{255, 255, 255, 255};
    std::optional<engine::Color4B> shadow;
};

/// The text of `key` at `position` on `parent`, named after the key.
void addText(const engine::Node::Ptr& parent, const char* key, const engine::Vec2& position, const TextStyle& style);
/// A button of `frame` centred at `offset` from the background's centre of `box`, added to `parent`.
std::shared_ptr<UIButton> addButton(NewBox& box, const std::string& frame, const engine::Vec2& offset,
                                    std::function<void()> action, const engine::Node::Ptr& parent);
/// The base close button shown and moved 70 points up.
void raiseClose(NewBox& box);

}  // namespace app::mockup
