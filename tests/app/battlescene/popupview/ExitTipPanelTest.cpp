// The quit confirmation over a level of the fixture set: what it says a quit
// costs, and what quitting and going on do.
#include "app/battlescene/popupview/ExitTipPanel.h"

#include <gtest/gtest.h>

#include "app/AdministrateFrame.h"
#include "app/ModuleRegistry.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "tests/app/battlescene/LevelSceneTestSupport.h"

namespace {

using app::ExitTipPanel;

// Runs real levels through LevelSceneTest and swaps the garden scene's factory for one that notes
// its arguments. A filled gardenParams therefore means the switch to the garden went through, an
// empty one that the player is still in the level.
class ExitTipPanelTest : public level_test::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        testing_support::registerRecordingBoxes({"ChapterPreparePanel"});
        app::ModuleRegistry::getInstance().replaceScene(app::LoadingScene::GARDEN_SCENE, [this](const engine::Value& args) {
            // The switch's arguments arrive as a list counted from 1, so this is the garden's
            // first parameter.
            gardenParams.push_back(args.get(1.0));
            return engine::Scene::create();
        });
    }
    /// The scene's own quit button's popup.
    std::shared_ptr<ExitTipPanel> askToQuit(app::BattleScene& scene) {
        // Goes through the back key instead of newBox, so the panel comes with the quit action the
        // scene gives it. The cast yields null if no panel opened.
        scene.world().settingLayer()->onKeyback();
        return std::dynamic_pointer_cast<ExitTipPanel>(scene.getChildByName(ExitTipPanel::NAME));
    }
    static size_t queuedResults() { return app::UserData::getInstance().getSyncCommandList().size(); }

    std::vector<engine::Value> gardenParams;
};

TEST_F(ExitTipPanelTest, ADigLevelCostsATicketAndAnyOtherAHeart) {
    for (const std::string mode : {"dig", "normal"}) {
        SCOPED_TRACE(mode);
        auto scene = runLevel(mode == "dig" ? 1 : 2, mode);
        auto panel = askToQuit(*scene);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->isDig(), mode == "dig");
        auto lost = std::dynamic_pointer_cast<engine::Sprite>(panel->bg->getChildByName("lost"));
        ASSERT_TRUE(lost);
        EXPECT_EQ(lost->getResourceName(), mode == "dig" ? "#exitpanel_ticket.png" : "#exitpanel_heart.png");
        auto message = std::dynamic_pointer_cast<app::VelkLabelTTF>(panel->bg->getChildByName("message"));
        ASSERT_TRUE(message);
        EXPECT_NE(message->getString().find(mode == "dig" ? "TICKET" : "HEART"), std::string::npos);
        // Drops this mode's panel before the next mode runs its own level.
        app::AdministrateFrame::getInstance()->clear();
    }
}

TEST_F(ExitTipPanelTest, QuittingANormalLevelFailsItOnceAndGoingOnChangesNothing) {
    auto scene = runLevel(2);
    passCard();
    auto& user = app::UserData::getInstance();
    user.setExitScreen("");
    auto panel = askToQuit(*scene);
    ASSERT_TRUE(panel);
    panel->onGoOn();
    // Gives any delayed effect of going on the time to show before the checks.
    advance(1.f);
    EXPECT_EQ(user.getExitScreen(), "");
    EXPECT_FALSE(scene->hasEnded());

    panel = askToQuit(*scene);
    ASSERT_TRUE(panel);
    panel->onQuit();
    panel->onQuit();  // a second tap while it closes
    EXPECT_EQ(user.getExitScreen(), "failed_retry");
    EXPECT_TRUE(scene->hasEnded());
    // The result is queued within onQuit itself, before any time passes, and the second tap leaves
    // the count at one.
    EXPECT_EQ(queuedResults(), 1u) << "one result, state 2";
    advance(1.f);
    EXPECT_TRUE(scene->getChildByName("ChapterPreparePanel"));
    EXPECT_TRUE(gardenParams.empty());
}

TEST_F(ExitTipPanelTest, QuittingADigLevelReturnsToTheGardenWithoutAFail) {
    auto scene = runLevel(1, "dig");
    auto panel = askToQuit(*scene);
    ASSERT_TRUE(panel);
    panel->onQuit();
    // The garden's factory runs during the switch, so gardenParams can be read only after it has
    // finished.
    level_test::finishSwitch(*this);
    ASSERT_EQ(gardenParams.size(), 1u);
    EXPECT_TRUE(gardenParams[0].get("popDailymission").asBool());
    EXPECT_FALSE(scene->getChildByName("ChapterPreparePanel"));
    EXPECT_EQ(soundsOf("game_over"), 0);
}

TEST_F(ExitTipPanelTest, WithoutAQuitActionItReturnsToTheGarden) {
    auto scene = runLevel(2);
    // Opened without parameters, the panel has no quit action to run and onQuit takes its fallback
    // road to the garden, which leaves the level unended.
    auto panel = std::dynamic_pointer_cast<ExitTipPanel>(app::AdministrateFrame::getInstance()->newBox(ExitTipPanel::NAME, scene));
    ASSERT_TRUE(panel);
    panel->onQuit();
    level_test::finishSwitch(*this);
    EXPECT_EQ(gardenParams.size(), 1u);
    EXPECT_FALSE(scene->hasEnded());
}

}  // namespace
