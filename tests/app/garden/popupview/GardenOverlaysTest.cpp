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
#include "app/garden/popupview/GardenRewardPanel.h"
#include "app/garden/popupview/SettingPanel.h"
#include "app/garden/story/GardenRandom.h"
#include "tests/app/garden/GardenSceneTestSupport.h"
#include "tests/support/engine/Input.h"
#include "velk/GameConfig.h"
#include "velk/VelkParticleSystemQuad.h"

namespace garden_test {
namespace {

using app::GardenFurniturePanel;

// Keeps the messages in order of arrival, so a test can check both how many came and what each
// carried.
class RecordingReceiver : public app::MessageReceiver {
public:
    void checkMessage(const std::string& message, const engine::Value& data) override {
        messages.emplace_back(message, data);
    }
    std::vector<std::pair<std::string, engine::Value>> messages;
};

// Writes the saves but does not enter the garden. Each test enters by itself, which leaves room to
// set config overrides before the scene exists.
class GardenOverlaysTest : public GardenSceneTest {
protected:
    void SetUp() override {
        GardenSceneTest::SetUp();
        writeFixtureSaves();
    }
};

TEST_F(GardenOverlaysTest, TheFurnitureOverlayButtonsVisibleElementsWithIconsAndHandsTheTapOver) {
    auto scene = enterDirectly();
    // Hidden before the overlay is created, so that it is left out when the buttons are made.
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
    // Takes the "GardenScene" name for the test's receiver, so the overlay's message is recorded
    // here and can be read.
    app::MessageCenter::getInstance()->RegisterMessageObject("GardenScene", receiver);
    advance(0.3f);
    testing_support::tapNode(*button->getMenuItem());
    ASSERT_EQ(receiver->messages.size(), 1u);
    EXPECT_EQ(receiver->messages[0].first, "ChooseFurniture");
    EXPECT_EQ(receiver->messages[0].second.get("bid").asString(), "e_rug");
    // The order matters to the garden: by the time it handles the chosen furniture, the overlay no
    // longer blocks touches and the HUD's buttons are back.
    EXPECT_FALSE(panel->getParent()) << "the overlay is gone before the garden hears of it";
    EXPECT_TRUE(hud->nextLevelBtn()->isVisible()) << "and come back with the garden";
}

// Where the celebration is attached depends on the HUD: on the scene while the HUD is hidden, on
// the HUD when it is visible. The same params are opened both ways to show it.
TEST_F(GardenOverlaysTest, TheZoneCelebrationShowsOverAHiddenHudAndItsBurstsStayOnScreen) {
    auto scene = enterDirectly();
    auto hud = scene->getMapUiNode();
    ASSERT_TRUE(hud);
    engine::Value params = engine::Value::table();
    params.set("id", "fixZone");
    hud->setVisible(false);  // as while a story plays
    auto overHidden = app::GardenRewardPanel::open(params);
    ASSERT_TRUE(overHidden);
    EXPECT_EQ(overHidden->getParent(), scene.get()) << "a hidden HUD would hide the celebration";
    // Takes the first celebration away, so that only the second one runs while the bursts are
    // measured.
    overHidden->removeFromParent();
    hud->setVisible(true);
    auto panel = app::GardenRewardPanel::open(params);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getParent(), hud.get());

    // The emitters need some time to throw out particles; without it the point lists could be
    // empty.
    advance(0.5f);
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    std::vector<std::vector<float>> bursts;
    for (const auto& child : panel->getChildren())
        for (const auto& emitter : child->getChildren())
            if (auto e = std::dynamic_pointer_cast<velk::VelkParticleSystemQuad>(emitter)) {
                EXPECT_EQ(e->getBlendFunc(), engine::BlendFunc::NORMAL) << "additive confetti wash out to white";
                bursts.push_back(e->getAllPoints());
            }
    ASSERT_EQ(bursts.size(), 3u);
    for (const auto& points : bursts) {
        ASSERT_FALSE(points.empty());
        size_t onScreen = 0;
        // Points lie flat as x, y, x, y, so the odd indices are the heights. With 100 particles
        // there are 200 numbers, and size / 4 = 50 means that more than half of the particles have
        // to be within the screen's height.
        for (size_t i = 1; i < points.size(); i += 2) onScreen += points[i] >= 0.f && points[i] <= height;
        EXPECT_GT(onScreen, points.size() / 4) << "the drag holds most of the burst on screen";
    }
    // Compares the first particle's x of neighbouring bursts, which would be equal if they all
    // flew the same pattern.
    EXPECT_NE(bursts[0][0], bursts[1][0]) << "each burst flies its own way";
    EXPECT_NE(bursts[1][0], bursts[2][0]);
}

TEST_F(GardenOverlaysTest, TheGardenBoxSwitchOpensTheBoxAsItsOpenerWould) {
    auto& config = velk::GameConfig::getInstance();
    // The overrides are in place before the garden is entered. A false result is what the test
    // takes as success.
    ASSERT_FALSE(config.setOverride("switches.isDebugHotUpdate", "true"));
    ASSERT_FALSE(config.setOverride("switches.gardenBox", "BanishPigLayer"));
    ASSERT_FALSE(config.setOverride("switches.gardenBoxParams", R"({"bigNum":1,"littleNum":2})"));
    auto scene = enterDirectly();
    EXPECT_TRUE(app::openSwitchedGardenBox(*scene));
    auto layer = std::dynamic_pointer_cast<app::BanishPigLayer>(scene->friendGardenEventLayer);
    ASSERT_TRUE(layer);
    // The params reached the layer: one big and two little pigs make three.
    EXPECT_EQ(layer->getFlyingPigCount(), 3);
    // The refusal lasts as long as the game does, not the scene, so the second half of the test
    // needs a restart before another box can open.
    EXPECT_FALSE(app::openSwitchedGardenBox(*scene)) << "once a game";

    restartGame();
    plug();
    ASSERT_FALSE(config.setOverride("switches.gardenBox", "SettingPanel"));
    ASSERT_FALSE(config.setOverride("switches.gardenBoxParams", ""));
    scene = enterDirectly();
    EXPECT_TRUE(app::openSwitchedGardenBox(*scene));
    // The two boxes end up in different places: the pig layer in the scene's
    // friendGardenEventLayer, the settings as a named child of the HUD.
    EXPECT_TRUE(scene->getMapUiNode()->getChildByName(app::SettingPanel::MODULE)) << "on the HUD, as the gear opens it";
}

}  // namespace
}  // namespace garden_test
