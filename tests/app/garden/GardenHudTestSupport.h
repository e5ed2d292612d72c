// The garden HUD on the fixture garden: the boxes it opens stand in as
// recording boxes, so a test reads which opened, with what, and when.
#pragma once

#include <string>
#include <vector>

#include "app/AdministrateFrame.h"
#include "app/ModuleRegistry.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/data/UserData.h"
#include "app/garden/GardenSceneMapUi.h"
#include "tests/app/garden/GardenSceneTestSupport.h"
#include "tests/support/app/PopupFakes.h"

namespace garden_test {

/// A game-server reply that carried the command out, with `data`.
inline engine::Value okReply(engine::Value data) {
    data.set("code", 1);
    engine::Value reply = engine::Value::table();
    reply.set("success", true);
    reply.set("data", std::move(data));
    return reply;
}

class GardenHudTest : public GardenSceneTest {
protected:
    static constexpr const char* STAND_INS[] = {
        "ChapterPreparePanel", "VipPanel", "EarnBvPanel", "UnlockPanel", "MixDailySignPanel",
        "app.garden.popupview.DailyMissionPanel", "DailyMissionPanel", "ExtraFunctionPanel", "PocketPanel",
        "app.garden.popupview.SettingPanel", "RafflePanel", "NetworkWarnning", "app.common.popupview.DailyTipBox",
        "app.garden.popupview.GardenBuildingAccePanel", "GoldShop"};

    void SetUp() override {
        GardenSceneTest::SetUp();
        for (const char* name : STAND_INS)
            game().modules().replacePopup(
                name, [](const engine::Value& params) { return testing_support::RecordingBox::create(params); });
        writeFixtureSaves();  // no opening story waits: the HUD stays shown
        // A new record's Bv completes stage 1 at once; the tests start below it.
        app::UserData::getInstance().setCurrentBv(0);
    }

    /// The highest passed level (0: none).
    static void setTopLevel(int level) {
        engine::Value passed = engine::Value::table();
        if (level > 0) passed.set(std::to_string(level), engine::Value::table());
        app::UserData::getInstance().levels().setPassedLevels(passed);
    }
    /// The boxes standing on the HUD, in the order they opened.
    static std::vector<std::shared_ptr<testing_support::RecordingBox>> boxes(app::GardenSceneMapUi& hud) {
        std::vector<std::shared_ptr<testing_support::RecordingBox>> out;
        for (const auto& child : hud.getChildren())
            if (auto box = std::dynamic_pointer_cast<testing_support::RecordingBox>(child)) out.push_back(box);
        return out;
    }
    static std::vector<std::string> boxNames(app::GardenSceneMapUi& hud) {
        std::vector<std::string> names;
        for (const auto& box : boxes(hud)) names.push_back(box->getName());
        return names;
    }
    /// Closes every box on the HUD, as the player would, one after another.
    void closeAll(app::GardenSceneMapUi& hud) {
        for (const auto& box : boxes(hud)) app::AdministrateFrame::getInstance()->removeBox(box);
    }
    /// Enters the garden and lets the HUD's first second pass.
    std::shared_ptr<app::GardenScene> enterAndSettle(const engine::Value& params = {}) {
        auto scene = enterDirectly(params);
        advance(1.1f);
        return scene;
    }
};

}  // namespace garden_test
