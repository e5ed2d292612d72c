/*
 * Gives a counter its button and routes taps to onTap, and opens popups on the running map's HUD
 * node.
 */
#include "app/common/ui/TopBarItem.h"

#include "app/common/popupview/PopupBox.h"
#include "app/common/ui/GardenQueries.h"

namespace app {

void TopBarItem::initBar(const std::string& image) {
    bar = UIButton::create();
    bar->setNormalImage(image);
    bar->setItemPosition(0.f, 0.f);
    addChild(bar);
    // Weak, because the counter owns the button that keeps this callback.
    std::weak_ptr<TopBarItem> weak = std::static_pointer_cast<TopBarItem>(getSharedPtr());
    bar->setTouchFunc([weak](int, const std::shared_ptr<UIButtonItem>&) {
        if (auto self = weak.lock()) self->onTap();
    });
}

// Parts that were not built are skipped, so a bar without a plus sign works too.
void TopBarItem::setBarEnabled(bool flag) {
    if (bar) bar->setEnabled(flag);
    if (spAdd) spAdd->setVisible(flag);
}

void TopBarItem::openOnHud(const std::string& name, const engine::Value& params) {
    AdministrateFrame::getInstance()->newBox(name, runningMapUiNode(), params);
}

void TopBarItem::transferOnHud(const std::string& name, const engine::Value& params) {
    transferPopup(nullptr, name, params, runningMapUiNode());
}

}  // namespace app
