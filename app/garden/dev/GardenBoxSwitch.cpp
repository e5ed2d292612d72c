/*
 * Maps a box name from the switches to the way that box is opened. Three names have openers of
 * their own and return at once; the others get default parameters where needed and go through
 * AdministrateFrame::newBox. The one attempt a game is used up by the first call, whatever comes
 * of it.
 */
#include "app/garden/dev/GardenBoxSwitch.h"

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameTables.h"
#include "app/ModuleRegistry.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/garden/GardenScene.h"
#include "app/garden/dev/GardenMapPreview.h"
#include "app/garden/popupview/GardenFurniturePanel.h"
#include "app/garden/popupview/GardenIncomingLetter.h"
#include "app/garden/popupview/GardenRewardPanel.h"
#include "engine/Log.h"
#include "velk/AppGameConfig.h"

namespace app {

namespace {

struct GardenBoxSwitchState {
    bool asked = false;  // once a game
};

// Gives a table in every case, so the caller can fill in defaults without testing the result
// first.
engine::Value switchedParams() {
    const std::string text = velk::AppGameConfig::GetGardenBoxParams();
    if (text.empty()) return engine::Value::table();
    auto parsed = engine::Value::parseJson(text);
    if (!parsed || !parsed.value.isTable()) {
        engine::logWarning("gardenBox: gardenBoxParams is not a JSON object; ignored");
        return engine::Value::table();
    }
    return parsed.value;
}

// The callback keeps the pointer and not a copy of the text, so `what` must outlive it; string
// literals, as passed below, do.
engine::Value logged(const char* what) {
    return PopupCallbacks::wrap([what] { engine::logInfo("gardenBox: ", what); });
}

}  // namespace

bool openSwitchedGardenBox(GardenScene& scene) {
    auto& state = Game::current().tables().get<GardenBoxSwitchState>();
    if (state.asked) return false;
    // Set before the switch is read, so an unset switch or a failed opening also counts and later
    // calls return false at once.
    state.asked = true;
    const std::string name = switchedPreviewFolder("gardenBox", velk::AppGameConfig::GetGardenBox());
    if (name.empty()) return false;
    const std::string shortName = moduleShortName(name);
    engine::Value params = switchedParams();
    const engine::Node::Ptr hud = scene.getMapUiNode();
    // The HUD stands hidden while an opening story plays; the box must still show.
    const engine::Node::Ptr parent = hud && hud->isVisible() ? hud : scene.getSharedPtr();
    engine::logInfo("gardenBox: ", shortName, " with ", params.toJsonText());

    if (shortName == "BanishPigLayer") {
        scene.addFriendGardenEventLayer(params);
        // The scene's field tells whether the layer was really made.
        return scene.friendGardenEventLayer != nullptr;
    }
    if (shortName == "GardenRewardPanel") {
        // Defaults fill absent parameters only: an "id" given in the switch stays. The callback is
        // replaced in any case, since JSON cannot carry one.
        if (params.get("id").isNil()) params.set("id", "fixZone");
        params.set("callBack", logged("the celebration ended"));
        return GardenRewardPanel::open(params) != nullptr;
    }
    if (shortName == "GardenFurniturePanel") {
        auto panel = GardenFurniturePanel::create();
        parent->addChild(panel, AdministrateFrame::BASE_Z_ORDER);
        return true;
    }
    if (shortName == "GardenIncomingLetter") {
        if (params.get("isEmail").isNil()) params.set("isEmail", true);
        params.set("func", logged("the letter was read"));
    } else if (shortName == "GardenBuildingAccePanel") {
        if (params.get("taskName").isNil()) params.set("taskName", "Paint the fence");
        if (params.get("countdownSec").isNil()) params.set("countdownSec", 3600);
        if (params.get("costId").isNil()) params.set("costId", "1279");
    }
    // A name without a dot gets the popup folder in front: "GardenIncomingLetter" becomes
    // "app.garden.popupview.GardenIncomingLetter". A name with a dot is taken as a full module
    // name.
    const std::string module = name.find('.') == std::string::npos ? "app.garden.popupview." + name : name;
    const bool opened = AdministrateFrame::getInstance()->newBox(module, parent, params) != nullptr;
    if (!opened) engine::logWarning("gardenBox: ", name, " did not open");
    return opened;
}

}  // namespace app
