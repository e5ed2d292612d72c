/*
 * Runs a balloon from its set-up to its pop. A kind sets its files and hit area, init() scales
 * that area and builds the picture, and from then on a touch goes through hits() to
 * clickBalloon(), where a kind may call pop(). The pig is held weakly and locked at each use, so
 * the balloon can outlive it; through that link the balloon updates the pig's balloon count, tag
 * list and touchlessTime.
 */
#include "app/garden/event/banishpig/Balloon.h"

#include <cmath>

#include "app/garden/event/banishpig/FlyingPig.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "velk/SpineCache.h"

namespace app {

Balloon::Balloon() { useFiles("2balloon", 100.f, 250.f); }

void Balloon::useFiles(const std::string& name, float radius, float offsetY) {
    const std::string root = std::string(FILE_ROOT) + name;
    spineJson = root + ".json";
    spineAtlas = root + ".atlas";
    spinePic = root + ".png";
    boundRadius = radius;
    boundPosOffsetY = offsetY;
}

void Balloon::init(const BalloonEntry& entry, const std::shared_ptr<FlyingPig>& pig) {
    posX = entry.posX;
    posY = entry.posY;
    rotation = entry.rotation;
    if (!entry.spineAnim.empty()) spineAnim = entry.spineAnim;
    if (!entry.spineSkin.empty()) spineSkin = entry.spineSkin;
    flyingPigNode = pig;
    // The scale is multiplied into the fields themselves, so init() is for one call per balloon:
    // at a spineScale of 0.5 a radius of 100 becomes 50, and a second call would make it 25.
    boundRadius *= spineScale;
    boundPosOffsetY *= spineScale;
    setContentSize({0.f, 0.f});
    balloonSpine = velk::SpineCache::getInstance()->getSpine(spineJson, spineAtlas, spinePic, spineScale);
    balloonSpine->setName("balloonSpine");
    balloonSpine->setSkin(spineSkin);
    balloonSpine->setTimeScale(2.f);
    addChild(balloonSpine);
    balloonSpine->setAnimation(0, spineAnim, spineLoop);
    setPosition(posX, posY);
    setRotation(rotation);
    addTouchListener();
    addNodeEvent();
}

void Balloon::addTouchListener() {
    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // The listener ends with this node.
        if (!hits(touch->getLocation())) return false;
        ++clickedTimes;
        auto pig = flyingPigNode.lock();
        if (pig) pig->touchlessTime = 0;
        // A hit on a falling pig or a popping balloon is taken and does nothing.
        if (!m_popping && !(pig && pig->isFalling())) clickBalloon();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

bool Balloon::hits(const engine::Vec2& worldPoint) const {
    // Node space already undoes the balloon's rotation, so the hit centre is simply at (0,
    // boundPosOffsetY).
    const engine::Vec2 local = convertToNodeSpace(worldPoint);
    const float dx = local.x;
    const float dy = local.y - boundPosOffsetY;
    return std::sqrt(dx * dx + dy * dy) <= boundRadius;
}

engine::Vec2 Balloon::hitCentreInPig() const {
    // Turns the clockwise rotation from up into an angle counted from the x axis: rotation 0 gives
    // 90 degrees and a centre at (posX, posY + offset), rotation 90 gives 0 degrees and (posX +
    // offset, posY).
    const float angle = (90.f - rotation) * static_cast<float>(M_PI) / 180.f;
    return {posX + std::cos(angle) * boundPosOffsetY, posY + std::sin(angle) * boundPosOffsetY};
}

void Balloon::pop() {
    if (m_popping) return;
    m_popping = true;
    if (auto pig = flyingPigNode.lock()) {
        pig->decreaseBalloonCount();
        // The count is already lowered here, so the last balloon finds 0 and kills the pig.
        if (pig->getBalloonCount() > 0) pig->scarePig();
        else pig->killPig();
    }
    // The balloon owns the skeleton that gets this listener; a shared pointer captured in it would
    // let the two keep each other alive.
    std::weak_ptr<Balloon> weak = std::static_pointer_cast<Balloon>(getSharedPtr());
    balloonSpine->setCompleteListener([weak](const velk::SkeletonEvent& event) {
        auto self = weak.lock();
        if (!self || event.animation != POP_ANIMATION) return;
        self->runAction(engine::Sequence::create(
            {engine::DelayTime::create(POP_REMOVE_DELAY_SEC), engine::RemoveSelf::create()}));
    });
    balloonSpine->setAnimation(0, POP_ANIMATION, false);
}

void Balloon::onExit() {
    if (auto pig = flyingPigNode.lock()) pig->removeTagInBalloonTagList(getTag());
    engine::Layer::onExit();
}

}  // namespace app
