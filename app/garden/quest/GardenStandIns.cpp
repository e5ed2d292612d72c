#include "app/garden/quest/GardenStandIns.h"

#include <memory>
#include <utility>

#include "app/AdministrateFrame.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/garden/popupview/GardenIncomingLetter.h"
#include "app/garden/popupview/GardenRewardPanel.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"

namespace app {

void GardenStandIns::showLetter(const Completion& done) {
    auto finishOnce = std::make_shared<Completion>(done);
    engine::Value params = engine::Value::table();
    params.set("isEmail", true);
    params.set("func", PopupCallbacks::wrap([finishOnce] {
        // Runs once: the story's continuation must not run twice.
        if (auto next = std::exchange(*finishOnce, nullptr)) next();
    }));
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (scene && AdministrateFrame::getInstance()->newBox(GardenIncomingLetter::MODULE, scene, params)) return;
    // A letter that cannot open must not leave the story waiting.
    engine::logWarning("GardenStandIns: the story letter was refused; the story goes on");
    if (auto next = std::exchange(*finishOnce, nullptr)) next();
}

void GardenStandIns::callWindows(const engine::Value& options, const Completion& done) {
    if (options.get("name").asString() != "NewZoneUnlocked") {
        if (done) done();
        return;
    }
    engine::Value params = engine::Value::table();
    params.set("id", "newZone");
    params.set("rewardId", "unlock_01");
    params.set("callBack", PopupCallbacks::wrap(done));
    if (GardenRewardPanel::open(params)) return;
    engine::logWarning("GardenStandIns: the new-zone celebration could not open; the story goes on");
    if (done) done();
}

}  // namespace app
