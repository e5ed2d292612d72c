/*
 * Carries the daily popups into dig level 1 and lets one popup open over another. sendThenStartDig
 * queues two server calls on one wait overlay and, once both succeed, hands over to
 * startDigLevelOne, which sets up the level data and switches the scene. openInFrontOf hides the
 * calling popup first and shows it again either from the new popup's callback or at once when
 * nothing opened. Popups and error parents are held weakly in the callbacks, so one that has gone
 * is skipped.
 */
#include "app/garden/popupview/DailyPopupRoads.h"

#include <algorithm>

#include "app/AdministrateFrame.h"
#include "app/SceneRoads.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TipLoading.h"
#include "app/data/DailyMissionData.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/network/ServerProxy.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"

namespace app {

namespace {
constexpr int DAILY_OVERLAY_Z = 100;
constexpr int SCENE_OVERLAY_Z = 60000;
}  // namespace

bool startDigLevelOne(const std::string& caller) {
    auto& mission = DailyMissionData::getInstance();
    // The count is clamped, so 3 plays left become 2 and 0 stays 0.
    mission.setNum(std::max(mission.getNum() - 1, 0));
    auto* levels = MapFactory::getInstance();
    levels->init(std::nullopt, "dig");
    UserData::getInstance().setClickLevel(1);
    levels->setLevel(1);
    auto record = levels->getLevelData(1);
    if (!record) {
        engine::logError(caller, ": dig level 1 has no record");
        return false;
    }
    return switchToLevel(*record);
}

void sendThenStartDig(const engine::Node::Ptr& host, const std::weak_ptr<engine::Node>& errorParent,
                      DailyRequest first, std::function<void()> started, const std::string& caller) {
    // Shared by both requests, so a failure of either ends in the same box; if the parent has gone
    // by then, nothing is shown.
    auto failed = [errorParent](const engine::Value&) {
        if (auto held = errorParent.lock()) AdministrateFrame::getInstance()->newBox("UnknownErrorBox", held);
    };
    TradeItem request;
    request.func = [first](const engine::Value& param, ServerReply ok, ServerReply fail) {
        first(param, std::move(ok), std::move(fail));
    };
    request.failCallback = failed;
    TradeItem start;
    start.func = [](const engine::Value&, ServerReply ok, ServerReply fail) {
        network::ServerProxy::getDailyStart(std::move(ok), std::move(fail));
    };
    // `started` runs before the scene switch, so it can still act on the scene being left.
    start.successCallback = [started, caller](const engine::Value&) {
        if (started) started();
        startDigLevelOne(caller);
    };
    start.failCallback = failed;
    auto overlay = TipLoading::create();
    // The overlay needs a node in the running scene: the popup's own, or the scene once it closed.
    if (host) host->addChild(overlay, DAILY_OVERLAY_Z);
    else if (auto scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(overlay, SCENE_OVERLAY_Z);
    overlay->queueTradeBegin({std::move(request), std::move(start)});
}

std::shared_ptr<VelkLabelTTF> dailyLabel(const std::string& text, float size, const engine::Vec2& at,
                                         const engine::Node::Ptr& parent, const std::string& name, int z,
                                         engine::Color4B color) {
    auto params = utils::labelParams(text, size, color, at, parent);
    params.z = z;
    auto made = utils::createLabel(params);
    if (made) made->setName(name);
    return made;
}

// The code is compared as text; a reply without data or code does not count as done.
bool replyDone(const engine::Value& reply) { return reply.get("data").get("code").asString() == "1"; }

bool openInFrontOf(const std::shared_ptr<PopupView>& self, const std::string& name, const engine::Node::Ptr& parent,
                   engine::Value params, const std::string& callbackKey, std::function<void()> after,
                   std::function<void()> refused) {
    auto* frame = AdministrateFrame::getInstance();
    std::weak_ptr<PopupView> weak = self;
    if (!params.isTable()) params = engine::Value::table();
    // The weak hold keeps the new popup's callback from prolonging the life of the hidden one.
    params.set(callbackKey, PopupCallbacks::wrap([weak, after] {
                   if (auto held = weak.lock()) AdministrateFrame::getInstance()->showBox(held);
                   if (after) after();
               }));
    frame->hideBox(self);
    // A null parent counts as a refusal too: newBox is not called and `self` comes back below.
    if (parent && frame->newBox(name, parent, params)) return true;
    engine::logWarning("openInFrontOf: ", name, " was refused; the popup behind shows again");
    frame->showBox(self);
    if (refused) refused();
    return false;
}

}  // namespace app
