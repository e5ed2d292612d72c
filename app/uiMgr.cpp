/*
 * Styles button labels and places centred sprites for popups; the two helpers share no state and
 * do nothing without their target node.
 */
#include "app/uiMgr.h"

#include "engine/Log.h"
#include "engine/nodes/Sprite.h"

namespace app::uiMgr {

void addBtnTextOutLine(const std::shared_ptr<engine::Label>& label, const OutlineColor& colour) {
    if (!label) return;
    // Opaque black stays in use for a name that matches none of the three below, so a mistyped
    // colour is logged and the label still gets an outline.
    engine::Color4B outline{0, 0, 0, 255};
    if (const auto* name = std::get_if<std::string>(&colour)) {
        if (*name == "red")
            outline = {163, 13, 13, 255};
        else if (*name == "green")
            outline = {25, 157, 7, 255};
        else if (*name == "blue")
            outline = {27, 121, 150, 255};
        else
            engine::logError("uiMgr: unknown outline colour ", *name);
    } else {
        // The variant has only two alternatives, so a colour that is not a name must be a Color4B
        // here.
        outline = std::get<engine::Color4B>(colour);
    }
    label->enableOutline(outline, 3);
    label->setAdditionalKerning(-2);
}

std::shared_ptr<engine::Node> addFigureImage(const engine::Node::Ptr& parent, const std::string& image,
                                             const engine::Vec2& position) {
    if (!parent) return nullptr;
    auto sprite = engine::Sprite::create(image);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

}  // namespace app::uiMgr
