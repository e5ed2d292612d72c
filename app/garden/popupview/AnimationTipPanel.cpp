/*
 * Shows a box stripped down to its dim layer and one Spine skeleton, and closes it on touch.
 * initAnimationTip must build the box first, because the background and menu it hides come from
 * there; the skeleton and the closing listener follow.
 */
#include "app/garden/popupview/AnimationTipPanel.h"

#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "velk/SpineCache.h"

namespace app {

void AnimationTipPanel::initAnimationTip(const AnimationTip& tip) {
    m_tip = tip;
    initNewBox({.name = "", .bg = tip.background, .scaleFullScreen = false, .titlePos = {}});
    bg->setVisible(false);
    if (auto fallback = bg->getChildByName(PANEL_FALLBACK_NAME)) fallback->setVisible(false);
    if (menu) menu->setVisible(false);
    createAnimation();
    addListener();
}

void AnimationTipPanel::createAnimation() {
    // An earlier skeleton is taken off first, so a repeated call leaves one on screen.
    if (m_animation) m_animation->removeFromParent();
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    m_animation = velk::SpineCache::getInstance()->getSpine(m_tip.json, ATLAS, TEXTURE, 1.f);
    m_animation->setName("animation");
    m_animation->setPosition(screen.width / 2.f, screen.height / 2.f);
    m_animation->setTimeScale(2.f);
    m_animation->setAnimation(0, m_tip.animation, false);
    addChild(m_animation, 5);
}

void AnimationTipPanel::addListener() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The base listener and any earlier closer both go before the new one is registered, so one
    // touch isn't handled twice.
    if (listener()) dispatcher->removeEventListener(listener());
    if (m_closer) dispatcher->removeEventListener(m_closer);
    m_closer = engine::EventListenerTouchOneByOne::create();
    m_closer->setSwallowTouches(true);
    // The panel holds the listener and the listener holds this closure, so a shared pointer here
    // would keep the panel alive forever.
    std::weak_ptr<AnimationTipPanel> weak = std::static_pointer_cast<AnimationTipPanel>(getSharedPtr());
    m_closer->onTouchBegan = [weak](engine::Touch*, engine::Event*) {
        if (auto self = weak.lock()) self->onClose();
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(m_closer, this);
}

}  // namespace app
