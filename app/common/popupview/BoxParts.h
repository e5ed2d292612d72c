// Pieces the message boxes share: the title plate of the panel popups, and a
// button's centred text with the game's outline or shadow.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/uiMgr.h"
#include "app/utils/utils.h"
#include "engine/nodes/Sprite.h"

namespace app {

/// The dark red of the boxes' messages and counts.
inline constexpr engine::Color4B BOX_DARK_RED{140, 20, 10, 255};
/// COLOR_COFFEE as an opaque text colour.
inline constexpr engine::Color4B BOX_COFFEE{121, 92, 83, 255};

class PopupBox;
class UIButton;
class VelkLabelTTF;

/// Adds the plate "#bg_title.png" COMMON_TITLE_OFFSET_Y above the background's centre and
/// replaces `box.title` by a label made from `title` (text looked up just before, so that
/// its offset row applies), centred 5 points below the plate's middle. `title.self`, `x`,
/// `y` and `z` are set here.
std::shared_ptr<engine::Sprite> addTitlePlate(PopupBox& box, utils::LabelParams title);

/// The plate title of most boxes: white, size 45, with the title shadow.
[[nodiscard]] utils::LabelParams shadowedTitle(const std::string& text);

/// A sprite of `image` named `name`, centred at `position` on `parent` at depth `z`.
std::shared_ptr<engine::Sprite> addBoxSprite(const engine::Node::Ptr& parent, const std::string& image,
                                             const std::string& name, const engine::Vec2& position, int z = 1);

/// A message of a box: centred lines, wrapped at `maxWidth` (0: not wrapped).
struct BoxText {
    std::string text;                 // already looked up
    float size = 30.f;
    engine::Color4B color = BOX_COFFEE;
    engine::Vec2 position;            // the centre, or the top centre with `fromTop`
    float maxWidth = 0.f;
    bool fromTop = false;             // hangs from `position`, aligned to its top
    std::string name = "message";
    int z = 2;
};
std::shared_ptr<VelkLabelTTF> addBoxText(const engine::Node::Ptr& parent, const BoxText& text);

/// A label of `text` at (x, y) on `parent`, as utils::createLabel makes it, named `name` when one is
/// given; wrapped at `width` and centred when `width` is above 0 (the panels' small texts).
std::shared_ptr<VelkLabelTTF> addPanelLabel(const engine::Node::Ptr& parent, const std::string& text, float x, float y,
                                            float size, engine::Color4B color, const std::string& name = "",
                                            float width = 0.f);

/// The dim layer of the prompts: opening fades it to DEEP_DIM_OPACITY (instead of the base's
/// 85) in the base's time; closing as the base does. For a playLayerAnimation override.
inline constexpr uint8_t DEEP_DIM_OPACITY = 135;
void playDeepDimLayer(PopupBox& box, bool opening);

/// How a button's text stands out from its image.
struct ButtonTextStyle {
    float size = 40.f;
    std::optional<uiMgr::OutlineColor> outline = std::nullopt;  // addBtnTextOutLine
    std::optional<engine::Color4B> shadow = std::nullopt;       // a drop shadow instead
};
/// Puts `text` (already looked up) white at the centre of the button's image.
void setButtonText(UIButton& button, const std::string& text, const ButtonTextStyle& style);
/// Makes the base close button the box's one labelled button: `image`, its centre at `position`
/// (in the close button's parent), `text` in `style`. Its tap still calls onClose.
void turnCloseIntoButton(PopupBox& box, const std::string& image, const engine::Vec2& position,
                         const std::string& text, const ButtonTextStyle& style);

}  // namespace app
