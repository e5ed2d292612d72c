#include "app/garden/popupview/DailyPopupRoads.h"

#include <algorithm>

#include "app/AdministrateFrame.h"
#include "app/SceneRoads.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/data/DailyMissionData.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "engine/Log.h"

namespace app {

bool startDigLevelOne(const std::string& caller) {
    auto& mission = DailyMissionData::getInstance();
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

bool replyDone(const engine::Value& reply) { return reply.get("data").get("code").asString() == "1"; }

bool openInFrontOf(const std::shared_ptr<PopupView>& self, const std::string& name, const engine::Node::Ptr& parent,
                   engine::Value params, const std::string& callbackKey, std::function<void()> after,
                   std::function<void()> refused) {
    auto* frame = AdministrateFrame::getInstance();
    std::weak_ptr<PopupView> weak = self;
    if (!params.isTable()) params = engine::Value::table();
    params.set(callbackKey, PopupCallbacks::wrap([weak, after] {
                   if (auto held = weak.lock()) AdministrateFrame::getInstance()->showBox(held);
                   if (after) after();
               }));
    frame->hideBox(self);
    if (parent && frame->newBox(name, parent, params)) return true;
    engine::logWarning("openInFrontOf: ", name, " was refused; the popup behind shows again");
    frame->showBox(self);
    if (refused) refused();
    return false;
}

}  // namespace app
