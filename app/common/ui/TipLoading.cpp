/*
 * Puts up wait overlays that block touches while a server request runs, and takes them down once
 * it is answered. TipLoading works through a queue one item at a time: runHead sends the front
 * item, onSuccess removes it and calls runHead again, and a failure or an empty queue leads to
 * onClose. TradeLoading sends one shop order, and TaskLoading one reward request on the same base.
 * Their replies meet in answer, which lets only the first one through. Two free functions put a
 * plain overlay on a scene and find it again by its child names.
 */
#include "app/common/ui/TipLoading.h"

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/battlescene/popupview/ShopPurchase.h"
#include "app/config/config.h"
#include "app/config/prop.h"
#include "app/data/UserData.h"
#include "app/seams/GameServer.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"
#include "velk/SpineCache.h"

namespace app {

std::shared_ptr<velk::SkeletonNode> makeWaitSpine(float scale) {
    auto spine = velk::SpineCache::getInstance()->getSpine("wait/skeleton.json", "wait/skeleton.atlas",
                                                           "wait/skeleton.png", scale);
    spine->setAnimation(0, "run", true);
    spine->setTimeScale(1.5f);
    spine->setName("waitSpine");
    return spine;
}

void swallowAllTouches(engine::Node* node) {
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void showSceneWaitOverlay(engine::Node& scene, int dimZ) {
    // Removing an earlier overlay first keeps repeated calls from stacking layers, of which a
    // single hide would remove only one.
    hideSceneWaitOverlay(scene);
    auto dim = engine::LayerColor::create({0, 0, 0, TipLoading::DIM_OPACITY});
    swallowAllTouches(dim.get());
    scene.addChild(dim, dimZ, "colorLayer");
    auto spine = makeWaitSpine(1.5f);
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    spine->setPosition({screen.width / 2, screen.height / 2});
    scene.addChild(spine, dimZ + 1, "waitSpine");
}

void hideSceneWaitOverlay(engine::Node& scene) {
    for (const char* name : {"waitSpine", "colorLayer"})
        if (auto child = scene.getChildByName(name)) child->removeFromParent();
}

engine::Value makeFailureResult(double code, const std::string& message) {
    engine::Value data = engine::Value::table();
    data.set("code", code);
    data.set("message", message);
    engine::Value result = engine::Value::table();
    result.set("data", std::move(data));
    return result;
}

// TipLoading

std::shared_ptr<TipLoading> TipLoading::create() {
    auto overlay = std::make_shared<TipLoading>();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    overlay->setContentSize(visible);
    overlay->colorLayer = engine::LayerColor::create({0, 0, 0, 255});
    overlay->colorLayer->setOpacity(0);
    overlay->addChild(overlay->colorLayer);
    overlay->node = engine::Node::create();
    overlay->node->setPosition(visible.width / 2.f, visible.height / 2.f);
    overlay->addChild(overlay->node);
    overlay->node->addChild(makeWaitSpine(1.5f), 1000000);
    swallowAllTouches(overlay.get());
    overlay->setName(NAME);
    overlay->playAnimation(DIM_OPACITY);
    return overlay;
}

void TipLoading::playAnimation(uint8_t opacity) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    node->runAction(engine::Ease<engine::EaseKind::SineIn>::create(
        engine::MoveTo::create(FADE_SEC, {visible.width / 2.f, visible.height / 2.f})));
    // The closing fade may start while the opening one still runs; two fades at once would both
    // set the opacity.
    colorLayer->stopAllActions();
    colorLayer->runAction(engine::FadeTo::create(FADE_SEC, opacity));
}

void TipLoading::queueTradeBegin(std::vector<TradeItem> items) {
    // The first runHead with an item raises m_run above 0, so a second queue is refused and its
    // callbacks are not called. An empty list sends nothing and closes the overlay at once.
    if (m_run != 0) {
        engine::logWarning("TipLoading: an overlay runs one queue only");
        return;
    }
    for (auto& item : items) m_queue.push_back(std::move(item));
    runHead();
}

void TipLoading::runHead() {
    m_queueSuccessCallback = nullptr;
    m_queueFailCallback = nullptr;
    if (m_queue.empty()) {
        onClose();
        return;
    }
    const unsigned run = ++m_run;
    TradeItem& head = m_queue.front();
    m_queueSuccessCallback = head.successCallback;
    m_queueFailCallback = head.failCallback;

    // The callbacks hold the overlay until the reply comes, even if its parent goes meanwhile.
    auto self = std::static_pointer_cast<TipLoading>(getSharedPtr());
    // Both replies share this flag, so only the first of them counts. The run number covers what
    // the flag can't: after a timeout onFail has raised m_run, and a late reply still carrying the
    // old number is dropped. The flag is needed too, because the last success leaves m_run
    // unchanged.
    auto answered = std::make_shared<bool>(false);
    ServerReply ok = [self, run, answered](const engine::Value& result) {
        if (*answered || run != self->m_run) return;
        *answered = true;
        self->onSuccess(result);
    };
    ServerReply fail = [self, run, answered](const engine::Value& result) {
        if (*answered || run != self->m_run) return;
        *answered = true;
        self->onFail(result);
    };
    // The timer holds the overlay weakly, unlike the replies, so it does not keep a removed
    // overlay alive. It acts only while its own run is current, and then takes the same path as a
    // failure from the server.
    schedule(
        [weak = std::weak_ptr<TipLoading>(self), run](float) {
            auto overlay = weak.lock();
            if (!overlay || run != overlay->m_run || overlay->m_closing) return;
            overlay->onFail(makeFailureResult(TIMEOUT_CODE, "no reply"));
        },
        0.f, 0, GIVE_UP_SEC, "giveUp");
    // An item without an operation fails through the usual reply, so its failCallback still runs
    // and the overlay closes.
    if (!head.func) {
        fail(makeFailureResult(-2, "no request operation"));
        return;
    }
    head.func(head.params.value_or(engine::Value()), ok, fail);
}

void TipLoading::onSuccess(const engine::Value& result) {
    if (m_queueSuccessCallback) m_queueSuccessCallback(result);
    // An item without a success callback still advances, so the overlay never stays for good.
    if (!m_queue.empty()) m_queue.pop_front();
    runHead();
}

// One failure ends the whole queue. With three items of which the second fails, the first gets its
// successCallback and the second its failCallback, while the third is not sent and hears nothing.
void TipLoading::onFail(const engine::Value& result) {
    engine::logDebug("trade fail ", result.toJsonText());
    ++m_run;  // a late reply of the failed request is stale
    if (m_queueFailCallback) m_queueFailCallback(result);
    m_queue.clear();
    onClose();
}

void TipLoading::onClose() {
    // Closing can be asked for more than once; the flag keeps the fade and the removal from being
    // started again. The overlay goes on swallowing touches until RemoveSelf runs.
    if (m_closing) return;
    m_closing = true;
    unschedule("giveUp");
    playAnimation(0);
    runAction(engine::Sequence::create(engine::DelayTime::create(REMOVE_AFTER_SEC), engine::RemoveSelf::create(true)));
}

// TradeLoading

std::shared_ptr<TradeLoading> TradeLoading::create() {
    auto overlay = std::make_shared<TradeLoading>();
    overlay->initTradeLoading();
    return overlay;
}

void TradeLoading::initTradeLoading() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    setContentSize(visible);
    addChild(engine::LayerColor::create({0, 0, 0, 120}));
    auto spine = makeWaitSpine(0.8f);
    spine->setPosition(visible.width / 2.f, visible.height / 2.f);
    addChild(spine);
    swallowAllTouches(this);
    setName(NAME);
}

void TradeLoading::onClose() {
    if (m_closing) return;
    m_closing = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(REMOVE_AFTER_SEC), engine::RemoveSelf::create(true)));
}

void TradeLoading::tradeBegin(TradeOrder order) {
    m_successCallback = std::move(order.successCallback);
    m_failCallback = std::move(order.failCallback);
    // The shop order reads id, kind and times, so it must be filled before order is moved into
    // m_order below. Only the kinds "gold" and "silver" count as a diamond trade.
    const ShopOrder shop{.serverId = Prop::getIdOnServer(order.id),
                         .site = UserData::getInstance().getSite(),
                         .times = order.times,
                         .withRandItem = false,
                         .diamondTrade = order.kind == "gold" || order.kind == "silver"};
    m_order = std::move(order);
    // In this mode nothing is sent: the order succeeds at once with a nil result, so success
    // callbacks must cope with one.
    if (gameState().IsNoServerDebug) {
        onSuccess(engine::Value());
        return;
    }
    // Both replies hold the overlay: the server's charge must reach the callbacks.
    auto self = std::static_pointer_cast<TradeLoading>(getSharedPtr());
    ShopPurchase::send(
        shop, [self](const engine::Value& r) { self->onSuccess(r); },
        [self](const engine::Value& r) { self->onFail(r); });
}

void TradeLoading::onSuccess(const engine::Value& result) { answer(true, result); }

void TradeLoading::onFail(const engine::Value& result) {
    if (!m_answered) engine::logDebug("trade fail ", result.toJsonText());
    answer(false, result);
}

void TradeLoading::answer(bool success, const engine::Value& result) {
    if (m_answered) return;
    // Set before the callback runs, so a second reply arriving from inside it does nothing.
    m_answered = true;
    const ServerReply& callback = success ? m_successCallback : m_failCallback;
    if (callback) callback(result);
    // The result box appears on success and failure alike, except for gold, silver and step
    // orders. TaskLoading's tradeBegin leaves m_order unset, so its replies open no box here.
    if (m_order && m_order->kind != "gold" && m_order->kind != "silver" && m_order->kind != "step") {
        if (engine::Node::Ptr scene = engine::Director::getInstance()->getRunningScene())
            AdministrateFrame::getInstance()->newBox(
                RESULT_BOX, scene, engine::Value::list({m_order->id, m_order->kind, success, m_order->returnBox}));
    }
    onClose();
}

// TaskLoading

std::shared_ptr<TaskLoading> TaskLoading::create() {
    auto overlay = std::make_shared<TaskLoading>();
    overlay->initTradeLoading();
    return overlay;
}

void TaskLoading::tradeBegin(const engine::Value& id, ServerReply successCallback, ServerReply failCallback,
                             const std::optional<std::string>& kind) {
    m_successCallback = std::move(successCallback);
    m_failCallback = std::move(failCallback);
    // Without a kind the callbacks are stored but no request is sent, and the overlay stays up
    // until onSuccess, onFail or onClose is called on it.
    if (!kind) return;
    auto* server = Game::current().gameServer();
    if (!server) {
        onFail(makeFailureResult(-2, "no game-server client"));
        return;
    }
    // A reply after the overlay is gone does nothing.
    std::weak_ptr<TaskLoading> weak = std::static_pointer_cast<TaskLoading>(getSharedPtr());
    server->getDailyTaskReward(
        id, *kind,
        [weak](const engine::Value& r) {
            if (auto self = weak.lock()) self->onSuccess(r);
        },
        [weak](const engine::Value& r) {
            if (auto self = weak.lock()) self->onFail(r);
        });
}

}  // namespace app
