#include "app/garden/quest/GardenStandIns.h"

#include <memory>
#include <utility>

#include "app/AdministrateFrame.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/garden/popupview/GardenIncomingLetter.h"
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

}  // namespace app
