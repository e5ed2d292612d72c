/*
 * Builds the night out of two translucent black layers, a clipping node that uses the light mask
 * as its stencil, and a glow. create() sets up these nodes with the clipped part hidden and the
 * glow at opacity 0. playDarkEffect() then fades them in, while setBirdPos() moves glow and mask
 * together so that the bright spot stays over the hole.
 */
#include "app/garden/base/NightLightLayer.h"

#include "app/config/GardenConfig.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/Director.h"
#include "engine/nodes/Sprite.h"

namespace app {

std::shared_ptr<NightLightLayer> NightLightLayer::create() {
    auto layer = std::make_shared<NightLightLayer>();
    layer->build();
    return layer;
}

void NightLightLayer::build() {
    const engine::Size map = GardenConfig::mapScrollSize();
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(screen.width / 2, screen.height / 2);

    // This layer stands at DARK_OPACITY as soon as it is built, so the map is darkened even before
    // playDarkEffect() runs.
    m_dark = engine::LayerColor::create({0, 0, 0, DARK_OPACITY}, map.width, map.height);
    addChild(m_dark);

    m_mask = engine::Sprite::create(LIGHT_MASK);
    m_mask->setPosition(centre);
    m_mask->setOpacity(DARK_OPACITY);
    m_clipping = engine::ClippingNode::create(m_mask);
    // Inverted, the node draws m_outerDark where the stencil does not cover. Two layers of 120 out
    // of 255 leave about 0.53 * 0.53 = 0.28 of the ground's light there, against 0.53 under m_dark
    // alone.
    m_clipping->setInverted(true);
    m_clipping->setAlphaThreshold(1.f);
    m_outerDark = engine::LayerColor::create({0, 0, 0, DARK_OPACITY}, map.width, map.height);
    m_clipping->addChild(m_outerDark);
    m_clipping->setVisible(false);
    addChild(m_clipping);

    m_light = engine::Sprite::create(LIGHT);
    m_light->setPosition(centre);
    m_light->setOpacity(0);
    m_light->setBlendFunc(engine::BlendFunc::ADDITIVE);
    addChild(m_light);
}

void NightLightLayer::playDarkEffect() {
    m_clipping->setVisible(false);
    // FadeTo starts from the current opacity. Without this reset m_dark, which build() leaves at
    // its target, would show no fade.
    for (const engine::Node::Ptr& node : std::initializer_list<engine::Node::Ptr>{m_dark, m_light, m_outerDark, m_mask})
        node->setOpacity(0);
    m_clipping->setVisible(true);
    m_dark->runAction(engine::FadeTo::create(FADE_SEC, DARK_OPACITY));
    m_light->runAction(engine::FadeTo::create(FADE_SEC, 255));
    m_outerDark->runAction(engine::FadeTo::create(FADE_SEC, DARK_OPACITY));
    m_mask->runAction(engine::FadeTo::create(FADE_SEC, DARK_OPACITY));
}

void NightLightLayer::setBirdPos(const engine::Vec2& point) {
    m_light->setPosition(point);
    m_mask->setPosition(point);
}

}  // namespace app
