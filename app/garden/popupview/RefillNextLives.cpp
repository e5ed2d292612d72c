/*
 * Builds a lives popup in one pass: the base box first, then its artwork, then the heart
 * countdown. From then on refresh() drives itself, because it hands the countdown helper a
 * callback that calls refresh() again. The member value is shared between that helper and
 * onExit(), which uses it to stop the countdown.
 */
#include "app/garden/popupview/RefillNextLives.h"

#include "app/common/popupview/BoxParts.h"
#include "app/garden/popupview/LivesCountdown.h"
#include "app/language/Language.h"

namespace app {

// The base box is initialised first because initBG() and showHPTime() both place their nodes using
// bg and nodeSize.
std::shared_ptr<RefillNextLives> RefillNextLives::create(const engine::Value& params) {
    auto box = std::make_shared<RefillNextLives>();
    box->params = params;
    box->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = false, .titlePos = {}});
    box->initBG();
    box->showHPTime();
    return box;
}

void RefillNextLives::initBG() {
    if (close) close->setPosition(270.f, 196.f);
    // The caption is a child of this picture, so its position comes from the picture's own size,
    // not the box's.
    auto picture = addBoxSprite(bg, "#refillnext2_bg.png", "refillNextBg", {nodeSize.width / 2.f, nodeSize.height * 0.5f});
    const engine::Size size = picture->getContentSize();
    addPanelLabel(picture, Language::getLocalString("TIME TO NEXT LIFE"), size.width / 2.f, size.height * 0.2f, 18.8f,
                  BOX_COFFEE, "caption");
    addLivesLight(bg, {nodeSize.width / 2.f, nodeSize.height * 0.6f});
    addTitlePlate(*this, shadowedTitle(""));
}

std::shared_ptr<UIButton> RefillNextLives::createButton(const std::string& image, const engine::Vec2& position,
                                                        ButtonCallback callback, const engine::Node::Ptr& parent) {
    return NewBox::createButton(parent, image, position, std::move(callback), 10);
}

// A repeated call keeps the existing heart and only refreshes it, so hearts do not stack up.
void RefillNextLives::showHPTime() {
    if (!time)
        time = buildLivesHeart(bg, "#refillnext_heart.png", "#refillnext_plus.png",
                               {nodeSize.width / 2.f, nodeSize.height * 0.6f});
    refresh();
}

// The callback holds a weak pointer, so a pending tick does not keep the box alive, and one that
// arrives after the box is gone does nothing.
void RefillNextLives::refresh() {
    std::weak_ptr<RefillNextLives> weak = std::static_pointer_cast<RefillNextLives>(getSharedPtr());
    refreshLivesCountdown(*time, value, [weak] {
        if (auto self = weak.lock()) self->refresh();
    });
}

void RefillNextLives::onExit() {
    stopLivesCountdown(value);
    NewBox::onExit();
}

}  // namespace app
