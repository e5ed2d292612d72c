// A garden-like scene with a HUD over a fresh player registered with the
// stand-in game server, on the virtual clock: the lives, store, Bv and raffle
// boxes open on the HUD by name, as the top bar's counters open them.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AdministrateFrame.h"
#include "app/GameScreen.h"
#include "app/common/popupview/PopupBox.h"
#include "app/common/ui/TipLoading.h"
#include "app/common/ui/TopBarBox.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/MessageCenter.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/io/FileUtils.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/app/HudScene.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/support/engine/Input.h"
#include "tests/support/app/ScenesTestSupport.h"
#include "velk/GameTracker.h"

namespace garden_popups_test {

using testing_support::GardenLikeScene;
using testing_support::Hud;

/// The garden's "GardenScene" receiver: the tips it was asked to show.
class TipsReceiver : public app::MessageReceiver {
public:
    void checkMessage(const std::string& message, const engine::Value& data) override {
        if (message == "ShowTips") tips.push_back(data.get("text").asString());
    }
    std::vector<std::string> tips;
};

class GardenPopupsTest : public testing_support::NetworkTest {
protected:
    static constexpr double START_SEC = 1798632000.0;

    void SetUp() override {
        NetworkTest::SetUp();
        // The game's own stage table, here and on the server.
        engine::FileUtils::getInstance()->addSearchPath(std::string(GAME_SOURCE_DIR) + "/res", true);
        if (auto stages = app::utils::json2lua("json/vip_level.json")) server->setBvStages(engine::Value::fromJson(*stages));
        setOnline(true);
        app::utils::setClockForTests([this] { return START_SEC + director->getTotalTime(); });
        ASSERT_TRUE(registerPlayer());
        testing_support::useEnglishTexts();
        scenes_test::registerTestPopups();
        garden = std::make_shared<GardenLikeScene>();
        game().attachScreen(garden, garden);
        garden->hud = std::make_shared<Hud>();
        garden->addChild(garden->hud);
        director->replaceScene(garden);
        step(0.f);
        scene = garden;
        world = std::make_unique<app::GardenWorld>(game());
        world->makeCurrent();
        tips = std::make_shared<TipsReceiver>();
        app::MessageCenter::getInstance()->RegisterMessageObject("GardenScene", tips);
        record().setCurrentScene("app.garden.GardenScene");
    }
    void TearDown() override {
        world.reset();
        NetworkTest::TearDown();
    }
    static app::AdministrateFrame* frame() { return app::AdministrateFrame::getInstance(); }
    /// The popup of `name` on the HUD (or the scene), once its opening has passed.
    template <typename T = app::PopupView>
    std::shared_ptr<T> box(const std::string& name) const {
        auto node = garden->hud->getChildByName(name);
        if (!node) node = garden->getChildByName(name);
        return std::dynamic_pointer_cast<T>(node);
    }
    template <typename T = app::PopupView>
    std::shared_ptr<T> open(const std::string& name, const engine::Value& params = {}) {
        auto popup = frame()->newBox(name, garden->hud, params);
        advance(0.3f);  // past the opening and the taps' gap
        return std::dynamic_pointer_cast<T>(popup);
    }
    /// Taps a button's item; false when nothing took the tap.
    bool press(const std::shared_ptr<app::UIButton>& button) {
        advance(0.25f);
        return button && testing_support::tapNode(*button->getMenuItem());
    }
    /// Pumps until no wait overlay is left under `node`.
    bool settle(const engine::Node::Ptr& node) {
        // A refused free roll goes on to the bought one: its overlay comes as the first closes.
        const bool done = pumpUntil([&] {
            if (!node) return true;
            for (const auto& child : node->getChildren())
                if (auto overlay = std::dynamic_pointer_cast<app::TipLoading>(child); overlay && !overlay->isClosing())
                    return false;
            return true;
        });
        advance(0.3f);
        return done;
    }
    double serverCounter(const char* column) {
        return server->userRecord(UUID)->get("userInfo").get(column).asNumber();
    }
    double serverItem(double id) {
        const engine::Value items = server->userRecord(UUID)->get("Items");
        for (size_t i = 1; i <= items.length(); ++i)
            if (items.get(static_cast<double>(i)).get("item").asNumber() == id)
                return items.get(static_cast<double>(i)).get("number").asNumber();
        return 0;
    }
    size_t sent(const std::string& command) { return server->receivedActions(command).size(); }
    /// The tracker's events of `name`, each its JSON line.
    std::vector<engine::Value> trackerEvents(const std::string& name) {
        std::vector<engine::Value> out;
        std::ifstream in(writable(velk::GameTracker::FILE_NAME));
        for (std::string line; std::getline(in, line);) {
            auto event = engine::Value::parseJson(line).value;
            if (event.get("name").asString() == name) out.push_back(event);
        }
        return out;
    }
    static std::string labelText(const engine::Node::Ptr& label) {
        auto text = std::dynamic_pointer_cast<app::VelkLabelTTF>(label);
        return text ? text->getString() : "<no label>";
    }
    static double nowMs() { return app::utils::now() * 1000.0; }

    std::shared_ptr<GardenLikeScene> garden;
    std::unique_ptr<app::GardenWorld> world;
    std::shared_ptr<TipsReceiver> tips;
};

}  // namespace garden_popups_test
