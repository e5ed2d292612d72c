/*
 * Places texts and buttons on the mock-up boxes and reveals their close button, with no state of
 * its own.
 */
#include "app/garden/popupview/MockupParts.h"

#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"

namespace app::mockup {

void addText(const engine::Node::Ptr& parent, const char* key, const engine::Vec2& position, const TextStyle& style) {
    auto params = utils::labelParams(Language::getLocalString(key), style.size, style.color, position, parent);
    params.z = 5;
    // Without a shadow in the style, the parameters keep what labelParams gave them.
    if (style.shadow) params.shadow_color = style.shadow;
    utils::createLabel(params)->setName(key);
}

std::shared_ptr<UIButton> addButton(NewBox& box, const std::string& frame, const engine::Vec2& offset,
                                    std::function<void()> action, const engine::Node::Ptr& parent) {
    // The centre comes from the box, not from `parent`: in a 600 by 800 box an offset of {0, -100}
    // lands at {300, 300} in the parent's coordinates.
    const engine::Vec2 centre{box.nodeSize.width / 2.f, box.nodeSize.height / 2.f};
    return box.createButton(parent, frame, {centre.x + offset.x, centre.y + offset.y}, std::move(action), 4);
}

// The move is relative, so a second call would raise the button by another 70.
void raiseClose(NewBox& box) {
    if (!box.menu || !box.close) return;
    box.menu->setVisible(true);
    const engine::Vec2 at = box.close->getPosition();
    box.close->setPosition(at.x, at.y + 70.f);
}

}  // namespace app::mockup
