// Uniform button-text outlines and decorative figures for the popups.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "engine/ui/Label.h"
#include "engine/nodes/Node.h"
#include "engine/Types.h"

namespace app::uiMgr {

/// "red", "green" or "blue" name the game's outline colours; any other colour is used itself.
using OutlineColor = std::variant<std::string, engine::Color4B>;

/// Outline 3 wide and additional kerning -2; nothing without a label. An unknown colour name is logged.
void addBtnTextOutLine(const std::shared_ptr<engine::Label>& label, const OutlineColor& colour);
/// A sprite of `image` ("#frame" or a file) anchored at its centre at `position` on `parent`; nothing without a parent.
std::shared_ptr<engine::Node> addFigureImage(const engine::Node::Ptr& parent, const std::string& image,
                                             const engine::Vec2& position);

}  // namespace app::uiMgr
