/*
 * Creates a story cut-in by name and gives every kind the same base: a transparent full-screen
 * background and a touch blocker. Each subclass adds its pictures in build, and one that runs for
 * a fixed time calls endAfter there. When that time is up, the garden scene is told to remove the
 * cut-in and then the callback runs.
 */
#include "app/common/CutInLayer.h"

#include "app/common/AnimationEffect.h"
#include "app/common/BubbleEffect.h"
#include "app/common/CakeAnimation.h"
#include "app/garden/MessageCenter.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/Log.h"
#include "engine/actions/Sequence.h"

namespace app {

std::shared_ptr<CutInLayer> CutInLayer::create(const std::string& name,
                                               const std::shared_ptr<engine::Node>& parentDelegate) {
    std::shared_ptr<CutInLayer> cutIn;
    if (name == "CakeAnimation") cutIn = std::make_shared<CakeAnimation>();
    else if (name == "BubbleEffect") cutIn = std::make_shared<BubbleEffect>();
    else if (name == "AnimationEffect") cutIn = std::make_shared<AnimationEffect>();
    // Names must match exactly, case included. An unknown one yields null, so callers have to
    // check the result.
    if (!cutIn) {
        engine::logError("CutInLayer: no cut-in named ", name);
        return nullptr;
    }
    cutIn->setName(name);
    cutIn->m_parentDelegate = parentDelegate;
    // Must precede build, which adds its sprites to m_bg. Both run after make_shared because build
    // may call endAfter, which needs the object to be owned by a shared pointer already.
    cutIn->initBg();
    cutIn->build();
    return cutIn;
}

void CutInLayer::initBg() {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    m_bg = engine::LayerColor::create({0, 0, 0, 0}, size.width, size.height);
    m_bg->setName("bg");
    addChild(m_bg);
    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    // Hidden, the backdrop gets no touches at all; shown, it claims them all.
    m_listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener,
                                                                                                 m_bg.get());
}

void CutInLayer::endAfter(float seconds) {
    // The action is held by this very node, so a strong pointer inside it would keep the cut-in
    // alive until the action is dropped.
    auto weak = std::weak_ptr<engine::Node>(getSharedPtr());
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create([weak] {
        // Held through the call: the scene removes the cut-in on the message.
        auto self = std::static_pointer_cast<CutInLayer>(weak.lock());
        if (!self) return;
        // Sent before the callback, so the callback runs once the message has gone out.
        MessageCenter::getInstance()->SendMessage("GardenScene", "RemoveCakeAnim", "");
        if (self->m_callback) self->m_callback();
    })));
}

}  // namespace app
