/*
 * Turns touch phases into a press effect and a callback carrying the level number. A press sets
 * isClick, and only a release that still finds it set reaches onEnd.
 */
#include "app/common/ui/Tapable.h"

#include "velk/AppGameConfig.h"

namespace app {

std::shared_ptr<Tapable> Tapable::create() {
    auto tap = std::make_shared<Tapable>();
    tap->initTapable();
    return tap;
}

void Tapable::initTapable() {
    isClick = false;
    exNode = engine::Node::create();
    addChild(exNode);
}

bool Tapable::onTouch(Phase phase, const engine::Vec2& location) {
    switch (phase) {
        case Phase::Began:
            onDown(location);
            return true;
        case Phase::Moved:
            onMove(location);
            return false;
        case Phase::Ended:
            // An onUp between press and release clears isClick, so a cancelled press ends without
            // the callback.
            if (isClick) onEnd();
            return false;
    }
    return false;
}

void Tapable::onDown(const engine::Vec2& location) {
    (void)location;
    isClick = true;
    exNode->setScale(1.1f);
    if (mask) mask->setVisible(true);
    if (gIcon) gIcon->setVisible(true);
}

void Tapable::onUp() {
    isClick = false;
    exNode->setScale(1.f);
    if (mask) mask->setVisible(false);
    if (gIcon) gIcon->setVisible(false);
}

void Tapable::onEnd() {
    // The press effect is undone first, so a disabled area also returns to its normal look.
    onUp();
    if ((isEnabled || velk::AppGameConfig::GetIsSkipLevel()) && callback) callback(level);
}

}  // namespace app
