/*
 * Runs one burst from its creation to its own removal. create only stores the values, so the
 * caller has to add and place the layer before start, which works out the target from the layer's
 * position at that moment. Each icon reports back to getCurCount, which compares the arrivals with
 * the number of icons made.
 */
#include "app/flyeffect/ResourceFlying.h"

#include <algorithm>

#include "app/flyeffect/FlyingCash.h"
#include "app/flyeffect/FlyingDiamond.h"
#include "app/flyeffect/FlyingGold.h"
#include "app/flyeffect/FlyingVisitFlower.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/Log.h"
#include "engine/Value.h"
#include "velk/RandomUtils.h"

namespace app {

std::shared_ptr<ResourceFlying> ResourceFlying::create(const engine::Vec2& targetPos, const std::string& type,
                                                       int amount, Callback setRes, Callback playAnimation) {
    auto burst = std::make_shared<ResourceFlying>();
    burst->setContentSize(engine::Director::getInstance()->getVisibleSize());
    burst->targetPos = targetPos;
    burst->resourceType = type;
    burst->amounts = amount;
    burst->setRes = std::move(setRes);
    burst->playAnimation = std::move(playAnimation);
    burst->m_random = [](float low, float high) { return velk::RandomUtils::getInstance()->randomFloat(low, high); };
    return burst;
}

std::shared_ptr<FlyingObj> ResourceFlying::makeIcon(const std::string& type, int flowerId) {
    if (type == "diamond") return FlyingDiamond::create();
    if (type == "cash") return FlyingCash::create();
    if (type == "flower") return FlyingVisitFlower::create(flowerId);
    // "gold", and the types without an icon of their own (the pig reward's "silver" means
    // gold coins): a burst always shows something.
    if (type != "gold") engine::logDebug("ResourceFlying: no icon for \"", type, "\", gold coins fly");
    return FlyingGold::create();
}

void ResourceFlying::onEnter() {
    engine::Layer::onEnter();
    std::weak_ptr<engine::Node> weak = getSharedPtr();
    auto listener = engine::EventListenerCustom::create(MOVE_OFFSET_EVENT, [weak](engine::EventCustom* event) {
        auto self = weak.lock();
        if (!self) return;
        const auto offset = engine::Value::parseJson(event->getData());
        if (!offset || !offset.value.isTable()) return;
        // The icons are children and their target is in this layer's space, so icons and target
        // shift together.
        self->setPosition(self->getPosition() +
                          engine::Vec2{static_cast<float>(offset.value.get("x").asNumber()),
                                       static_cast<float>(offset.value.get("y").asNumber())});
    });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void ResourceFlying::start(int flowerId) {
    // For an unscaled layer placed at (100, 50), a target at (400, 650) becomes (300, 600).
    const engine::Vec2 target = convertToNodeSpace(targetPos);
    // An amount of zero or less still flies one icon; without an arrival neither callback would
    // run and the layer would never remove itself.
    const int count = std::max(1, amounts);
    // The layer owns the icons and they own this callback, so a shared pointer here would keep all
    // of them alive in a circle.
    std::weak_ptr<ResourceFlying> weak = std::static_pointer_cast<ResourceFlying>(getSharedPtr());
    for (int i = 0; i < count; ++i) {
        auto icon = makeIcon(resourceType, flowerId);
        icon->initDate(target, [weak] {
            if (auto self = weak.lock()) self->getCurCount();
        });
        addChild(icon);
        flyCoinTabs.push_back(icon);
    }
    scheduleOnce(
        [weak](float) {
            auto self = weak.lock();
            if (!self) return;
            for (const auto& icon : self->flyCoinTabs) icon->addEnterFrame(self->m_random);
        },
        0.f, "startIcons");
}

// With three icons, playAnimation runs three times, setRes once after the first playAnimation, and
// the third arrival removes the layer. Removal comes last because it can release the burst.
void ResourceFlying::getCurCount() {
    if (playAnimation) playAnimation();
    ++coinCount;
    if (coinCount == 1 && setRes) setRes();
    if (coinCount >= static_cast<int>(flyCoinTabs.size())) removeFromParent();
}

}  // namespace app
