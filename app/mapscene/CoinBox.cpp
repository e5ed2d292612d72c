/*
 * Builds a tappable chest and takes it from idle through waiting for the server to opened. A tap
 * reaches checkBox(), which either just plays an animation or takes the listener off, sends the
 * request and leaves the rest to the reply handlers. The missing listener is what keeps a second
 * tap from sending another request. Scheduler and server callbacks hold the chest weakly, so
 * neither keeps it alive.
 */
#include "app/mapscene/CoinBox.h"

#include "app/data/UserData.h"
#include "app/mapscene/SchedulerManager.h"
#include "app/mapscene/WorldMapHost.h"
#include "app/network/ServerProxy.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"
#include "velk/RandomUtils.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"

namespace app::mapscene {

namespace {
// The amount label grows and fades in for 0.6 s, then rises and fades out for 0.7 s, so it is on
// screen for 1.3 s.
constexpr float LABEL_GROW_SEC = 0.6f;
constexpr float LABEL_RISE_SEC = 0.7f;
constexpr float LABEL_RISE = 150.f;
constexpr float LABEL_ABOVE = 100.f;
const engine::Color4B AMOUNT_COLOR{21, 122, 211, 255};
const engine::Color4B AMOUNT_OUTLINE{255, 255, 255, 255};
}  // namespace

std::shared_ptr<CoinBox> CoinBox::create(const engine::Value& row, std::weak_ptr<WorldMapHost> owner) {
    auto chest = std::make_shared<CoinBox>();
    // The layer has no area of its own; the tap test measures the distance to `box` instead.
    chest->setContentSize({0.f, 0.f});
    // Must be set before the calls below: tag(), kind() and with them isOdd() read their values
    // from the row.
    chest->row = row;
    chest->delegateLayer = std::move(owner);
    chest->box = velk::SpineCache::getInstance()->getSpine(CHEST_JSON, CHEST_ATLAS, CHEST_PNG, CHEST_SCALE);
    chest->box->setTimeScale(2.f);
    chest->box->setTag(chest->tag());
    chest->box->setPosition(static_cast<float>(row.get(3.0).asNumber()), static_cast<float>(row.get(4.0).asNumber()));
    chest->addChild(chest->box);
    chest->freeTime = drawFreeTime();
    chest->playIdle();
    // An odd chest already loops its idle animation, so only an even one needs the timer.
    if (!chest->isOdd()) chest->addSchedule();
    chest->addBoxListener();
    return chest;
}

int CoinBox::tag() const { return static_cast<int>(row.get(1.0).asNumber()); }
int CoinBox::kind() const { return static_cast<int>(row.get(2.0).asNumber()); }

int CoinBox::drawFreeTime() { return (velk::RandomUtils::getInstance()->randomInt(1, 7) + 3) * 60; }

void CoinBox::playIdle() {
    if (isOdd())
        box->setAnimation(0, "box2loop", true);
    else
        box->setAnimation(0, "box1stop", false);
}

// The check on `num` makes a repeated call harmless to the timer: the chest holds one registration
// at most. The chest must already be owned by a shared_ptr, or shared_from_this() throws.
void CoinBox::addSchedule() {
    if (num > 0) return;
    std::weak_ptr<CoinBox> weak = std::static_pointer_cast<CoinBox>(shared_from_this());
    num = SchedulerManager::getInstance()->setFun([weak] {
        if (auto self = weak.lock()) self->updateFreeTime();
    });
}

void CoinBox::stopSchedule() {
    if (num > 0) SchedulerManager::getInstance()->stop(num);
    num = 0;
}

// With freeTime at 240, the first 239 ticks only count down and the 240th shakes the chest and
// draws a new wait. Stopping the timer keeps the count, so a restarted timer goes on from there.
void CoinBox::updateFreeTime() {
    if (--freeTime > 0) return;
    freeTime = drawFreeTime();
    box->setAnimation(0, "box1shake", false);
}

void CoinBox::addBoxListener() {
    if (m_listener) return;
    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    // The callbacks hold a plain `this`, so the listener must leave the dispatcher before the
    // chest is destroyed; onExit() takes it off.
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
        const engine::Vec2 d = at - box->getPosition();
        // Squared lengths avoid a root: an offset of (30, 40) gives 900 + 1600 = 2500, just inside
        // 50 x 50, while (40, 40) gives 3200 and is left to other listeners.
        return d.x * d.x + d.y * d.y <= TOUCH_RADIUS * TOUCH_RADIUS;
    };
    // Only the start of the touch is tested for distance; the release counts wherever it happens.
    m_listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { checkBox(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

void CoinBox::removeBoxListener() {
    if (m_listener) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener);
    // Reset so that the check in addBoxListener() lets a new listener be made.
    m_listener = nullptr;
}

void CoinBox::checkBox() {
    // The row as stored now; a chest whose tag left the rows keeps the row it was built from.
    const engine::Value& rows = UserData::getInstance().getBoxConfig();
    for (const auto& [index, stored] : rows.numberMembers())
        if (stored.isTable() && static_cast<int>(stored.get(1.0).asNumber()) == tag()) row = stored;
    // Read after the refresh above, since the stored row may carry another kind than the one the
    // chest was built with.
    const bool odd = isOdd();
    // When this is true the tap ends with the animation: no request goes out, and the listener and
    // timer stay as they are.
    if (utils::getInternetConnectionStatus()) {
        box->setAnimation(0, odd ? "box2loading" : "box1loading", false);
        if (odd)
            box->addAnimation(0, "box2loop", true);
        else
            box->addAnimation(0, "box1stop", false);
        return;
    }
    box->setAnimation(0, odd ? "box2loading" : "box1loading", true);
    if (!odd) stopSchedule();
    // Listener, timer and flag are settled before the send, so that even a reply arriving within
    // the call finds the waiting state complete and openBoxFailure() can undo it.
    removeBoxListener();
    m_waiting = true;
    std::weak_ptr<CoinBox> weak = std::static_pointer_cast<CoinBox>(shared_from_this());
    network::ServerProxy::sendWorldChestCollect(
        [weak](const engine::Value& reply) {
            if (auto self = weak.lock()) self->openBoxSuccess(reply);
        },
        [weak](const engine::Value& reply) {
            if (auto self = weak.lock()) self->openBoxFailure(reply);
        });
}

void CoinBox::openBoxSuccess(const engine::Value& reply) {
    m_waiting = false;
    // An amount that is not a number counts as 0, and the owner is told all the same.
    openBox(reply.get("data").get("silverNumber").asNumber(0));
}

void CoinBox::openBoxFailure(const engine::Value& reply) {
    m_waiting = false;
    const engine::Value& data = reply.get("data");
    engine::logWarning("openbox failure: code ", data.get("code").toJsonText(), " ", data.get("message").asString());
    // Back to idle, so that the chest can be tapped again.
    playIdle();
    if (!isOdd()) addSchedule();
    addBoxListener();
}

void CoinBox::openBox(double amount) {
    box->setVisible(false);
    box->setAnimation(0, isOdd() ? "box2open" : "box1open", false);
    // checkBox() has already stopped the timer, but openBox() is public and can be called without
    // it.
    if (!isOdd()) stopSchedule();
    velk::SoundPlayer::getInstance()->playEffect(OPEN_SOUND);
    if (auto scene = engine::Director::getInstance()->getRunningScene()) {
        const engine::Size size = box->getContentSize();
        // The label is placed in world coordinates for the running scene, not under the chest. For
        // a box of 100 x 80 it starts at (50, 180) from the box's position.
        const engine::Vec2 at =
            convertToWorldSpace(box->getPosition() + engine::Vec2(size.width / 2.f, size.height + LABEL_ABOVE));
        auto params = utils::labelParams(engine::Value::numberToText(amount), 30.f, AMOUNT_COLOR, at, scene);
        params.outline_color = AMOUNT_OUTLINE;
        params.outline_size = 3;
        params.additionalKerning = -2.f;
        auto label = utils::createLabel(params);
        label->setName("boxCoinLabel");
        label->setScale(0.f);
        label->setOpacity(0);
        // Scale and opacity start at 0 for the first step to bring them up. RemoveSelf comes last,
        // so the label cleans up after itself.
        label->runAction(engine::Sequence::create(
            {engine::Spawn::create({engine::ScaleTo::create(LABEL_GROW_SEC, 1.f), engine::FadeIn::create(LABEL_GROW_SEC)}),
             engine::Spawn::create({engine::EaseSineOut::create(engine::MoveBy::create(LABEL_RISE_SEC, {0.f, LABEL_RISE})),
                                    engine::FadeOut::create(LABEL_RISE_SEC)}),
             engine::RemoveSelf::create()}));
    }
    // Told last, when the chest has nothing more to do, so the owner is free to remove it in this
    // call.
    if (auto owner = delegateLayer.lock())
        owner->getBoxCoin(std::static_pointer_cast<CoinBox>(shared_from_this()), amount);
}

// Both registrations live outside the node, in the scheduler and the dispatcher, so leaving has to
// end them. Each call does nothing if there is none.
void CoinBox::onExit() {
    stopSchedule();
    removeBoxListener();
    engine::Layer::onExit();
}

}  // namespace app::mapscene
