// The overlays over the real garden scene: the furniture overlay's buttons
// (only visible elements whose row names an icon) and its hand-over to the
// garden, and the development switch that opens a box over the entered
// garden as its opener would.
#include <gtest/gtest.h>

#include "app/garden/GardenSceneMapUi.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/dev/GardenBoxSwitch.h"
#include "app/garden/event/banishpig/BanishPigLayer.h"
#include "app/garden/popupview/GardenFurniturePanel.h"
#include "app/garden/popupview/SettingPanel.h"
#include "app/garden/story/GardenRandom.h"
#include "tests/app/garden/GardenSceneTestSupport.h"
#include "tests/support/engine/Input.h"
#include "velk/GameConfig.h"

namespace garden_test {
namespace {

using app::GardenFurniturePanel;

class RecordingReceiver : public app::MessageReceiver {
public:
    void checkMessage(const std::string& message, const engine::Value& data) override {
        messages.emplace_back(message, data);
    }
    std::vector<std::pair<std::string, engine::Value>> messages;
};

class GardenOverlaysTest : public GardenSceneTest {
protected:
    void SetUp() override {
        GardenSceneTest::SetUp();
        writeFixtureSaves();
    }
};

TEST_F(GardenOverlaysTest, TheFurnitureOverlayButtonsVisibleElementsWithIconsAndHandsTheTapOver) {
    auto scene = enterDirectly();
    elements()->getElement("e_sign")->setVisible(false);
    auto* hud = scene->getUI();
    ASSERT_TRUE(hud && hud->nextLevelBtn());
    ASSERT_TRUE(hud->nextLevelBtn()->isVisible());
    auto panel = GardenFurniturePanel::create();
    scene->getMapUiNode()->addChild(panel);
    EXPECT_FALSE(hud->nextLevelBtn()->isVisible()) << "the HUD's buttons hide under the overlay";
    ASSERT_EQ(panel->elementButtons().size(), 1u) << "e_rug only: e_sign is hidden, the others have no icon";
    auto button = panel->elementButtons()[0];
    ASSERT_TRUE(button->getMenuItem()->getChildByName("icon"));

    // The garden below takes no touch while the overlay stands.
    int below = 0;
    testing_support::addTouchCounter(*scene, below, -100);
    testing_support::tapPoint({400.f, 5.f});
    EXPECT_EQ(below, 0);

    auto receiver = std::make_shared<RecordingReceiver>();
    app::MessageCenter::getInstance()->RegisterMessageObject("GardenScene", receiver);
    advance(0.3f);
    testing_support::tapNode(*button->getMenuItem());
    ASSERT_EQ(receiver->messages.size(), 1u);
    EXPECT_EQ(receiver->messages[0].first, "ChooseFurniture");
    EXPECT_EQ(receiver->messages[0].second.get("bid").asString(), "e_rug");
    EXPECT_FALSE(panel->getParent()) << "the overlay is gone before the garden hears of it";
    EXPECT_TRUE(hud->nextLevelBtn()->isVisible()) << "and come back with the garden";
}

TEST_F(GardenOverlaysTest, TheGardenBoxSwitchOpensTheBoxAsItsOpenerWould) {
    auto& config = velk::GameConfig::getInstance();
    ASSERT_FALSE(config.setOverride("switches.isDebugHotUpdate", "true"));
    ASSERT_FALSE(config.setOverride("switches.gardenBox", "BanishPigLayer"));
    ASSERT_FALSE(config.setOverride("switches.gardenBoxParams", R"({"bigNum":1,"littleNum":2})"));
    auto scene = enterDirectly();
    EXPECT_TRUE(app::openSwitchedGardenBox(*scene));
    auto layer = std::dynamic_pointer_cast<app::BanishPigLayer>(scene->friendGardenEventLayer);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getFlyingPigCount(), 3);
    EXPECT_FALSE(app::openSwitchedGardenBox(*scene)) << "once a game";

    restartGame();
    plug();
    ASSERT_FALSE(config.setOverride("switches.gardenBox", "SettingPanel"));
    ASSERT_FALSE(config.setOverride("switches.gardenBoxParams", ""));
    scene = enterDirectly();
    EXPECT_TRUE(app::openSwitchedGardenBox(*scene));
    EXPECT_TRUE(scene->getMapUiNode()->getChildByName(app::SettingPanel::MODULE)) << "on the HUD, as the gear opens it";
}

}  // namespace
}  // namespace garden_test
