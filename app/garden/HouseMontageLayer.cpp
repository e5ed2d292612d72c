/*
 * Draws the cut as a full-screen black layer inside an inverted clipping node, so the mask sprite
 * marks the spot left open, and scaling that sprite closes or opens the hole. create() stores the
 * parameters before build() reads them. showMaskAnimation() then runs one sequence on the mask,
 * which calls onBlack() and beforeLift() between its steps and ends by removing the layer.
 */
#include "app/garden/HouseMontageLayer.h"

#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/Director.h"
#include "engine/nodes/Sprite.h"

namespace app {

std::shared_ptr<HouseMontageLayer> HouseMontageLayer::create(HouseMontageParams params) {
    auto layer = std::make_shared<HouseMontageLayer>();
    layer->m_params = std::move(params);
    layer->build();
    return layer;
}

void HouseMontageLayer::build() {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(screen.width / 2, screen.height / 2);

    m_mask = engine::Sprite::create(m_params.image);
    m_mask->setPosition(m_params.starPos.value_or(centre));
    m_mask->setScale(m_params.imageScale);
    m_clipping = engine::ClippingNode::create(m_mask);
    m_clipping->setInverted(true);
    m_clipping->setAlphaThreshold(1.f);
    m_clipping->addChild(engine::LayerColor::create({0, 0, 0, 255}, screen.width, screen.height));
    // "Hidden" is the black cut: the layer itself stays visible so that its listener keeps
    // taking touches (the dispatcher skips hidden nodes).
    m_clipping->setVisible(false);
    addChild(m_clipping);

    // shared_from_this() needs an owner, so build() is called from create() after make_shared; in
    // the constructor it would throw.
    utils::registerTouchFunc(shared_from_this(), nullptr, true, true);
}

void HouseMontageLayer::showMaskAnimation() {
    std::weak_ptr<HouseMontageLayer> weak = std::static_pointer_cast<HouseMontageLayer>(shared_from_this());
    auto then = [weak](void (HouseMontageLayer::*step)()) {
        return engine::CallFunc::create([weak, step] {
            if (auto self = weak.lock()) ((*self).*step)();
        });
    };
    m_clipping->setVisible(true);
    // With the default times the run takes 0.7 + 1 + 0.7 = 2.4 seconds, the mask's scale going
    // from 5 to 0 and back to 5.
    m_mask->runAction(engine::Sequence::create({
        engine::EaseSineOut::create(engine::ScaleTo::create(m_params.imageScaleTime, 0.f)),
        then(&HouseMontageLayer::onBlack),
        engine::DelayTime::create(m_params.stayTime),
        then(&HouseMontageLayer::beforeLift),
        engine::EaseSineIn::create(engine::ScaleTo::create(m_params.imageScaleTime, m_params.imageScale)),
        engine::CallFunc::create([weak] {
            auto self = weak.lock();
            if (!self) return;
            // The local pointer keeps the layer alive past its removal, and callback3 runs last,
            // so it finds the layer already out of the tree.
            auto done = self->m_params.callback3;
            self->removeFromParent();
            if (done) done();
        }),
    }));
}

void HouseMontageLayer::onBlack() {
    if (!m_params.desc.empty()) {
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        auto label = utils::labelParams(m_params.desc, DESC_FONT_SIZE, std::nullopt,
                                        {screen.width / 2, screen.height / 2}, shared_from_this());
        label.z = 1;
        m_descLabel = utils::createLabel(label);
    }
    if (m_params.callback1) m_params.callback1();
    // The mask is at scale 0 here, so the jump to the new point is not seen.
    if (m_params.endPos) m_mask->setPosition(*m_params.endPos);
}

void HouseMontageLayer::beforeLift() {
    // With an empty desc no label was made, and the weak pointer locks to nullptr.
    if (auto label = m_descLabel.lock()) label->removeFromParent();
    if (m_params.callback2) m_params.callback2();
}

}  // namespace app
