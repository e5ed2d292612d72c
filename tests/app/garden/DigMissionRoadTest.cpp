// The dig mission's road through the garden as the game composes it: the
// panel opened on the garden's HUD, its start playing dig level 1 in the real
// level scene, and the level's quit bringing the garden back with the panel
// reopened by the entry chain.
#include <gtest/gtest.h>

#include "app/AdministrateFrame.h"
#include "app/battlescene/BattleScene.h"
#include "app/battlescene/LevelWorld.h"
#include "app/common/ui/SettingBar.h"
#include "app/battlescene/popupview/ExitTipPanel.h"
#include "app/data/DailyMissionData.h"
#include "app/data/MapFactory.h"
#include "app/garden/popupview/DailyMissionPanel.h"
#include "tests/app/garden/ChapterBotSupport.h"

namespace {

class DigMissionRoadTest : public chapter_bot::ChapterBot {
protected:
    static app::AdministrateFrame* frame() { return app::AdministrateFrame::getInstance(); }
    template <typename T>
    std::shared_ptr<T> running() {
        return std::dynamic_pointer_cast<T>(director->getRunningScene());
    }
    /// Frames on the virtual clock, the switcher's loads let finish on their threads, until `done`.
    bool playUntil(const std::function<bool()>& done, float limit = 30.f) {
        for (float t = 0; t < limit && !done(); t += chapter_bot::FRAME_SEC) {
            step(chapter_bot::FRAME_SEC);
            pumpUntil([] { return !app::LoadingScene::getInstance()->isLoading(); });
        }
        return done();
    }
};

TEST_F(DigMissionRoadTest, AStartPlaysDigLevelOneAndItsQuitBringsTheGardenBackWithThePanel) {
    auto scene = enterGarden();
    ASSERT_NO_FATAL_FAILURE(answerBoxes());
    auto panel = std::dynamic_pointer_cast<app::DailyMissionPanel>(
        frame()->newBox("DailyMissionPanel", scene->getMapUiNode(), engine::Value()));
    ASSERT_TRUE(panel);
    ASSERT_TRUE(playUntil([&] { return panel->dailyRewardScrollView != nullptr; })) << "the task lists came";
    const int plays = app::DailyMissionData::getInstance().getNum();
    ASSERT_GT(plays, 0);
    advance(0.5f);
    now += 0.5;  // the record's clock, which the buttons' tap gap reads
    ASSERT_TRUE(panel->startButton() && panel->startButton()->activate());

    std::shared_ptr<app::BattleScene> level;
    ASSERT_TRUE(playUntil([&] { return (level = running<app::BattleScene>()) != nullptr; })) << "dig level 1 never ran";
    EXPECT_EQ(server->receivedActions("Dailymission/start").size(), 1u);
    EXPECT_EQ(app::MapFactory::getInstance()->getMode(), "dig");
    EXPECT_EQ(app::MapFactory::getInstance()->getLevel(), 1);
    EXPECT_EQ(app::DailyMissionData::getInstance().getNum(), plays - 1);
    playUntil([] { return false; }, 3.f);  // past the target card

    // The level's own quit and its confirmation.
    level->world().settingLayer()->onKeyback();
    auto exit = std::dynamic_pointer_cast<app::ExitTipPanel>(level->getChildByName(app::ExitTipPanel::NAME));
    ASSERT_TRUE(exit) << "the quit confirmation";
    EXPECT_TRUE(exit->isDig());
    exit->onQuit();

    std::shared_ptr<app::GardenScene> back;
    ASSERT_TRUE(playUntil([&] { return (back = running<app::GardenScene>()) != nullptr; })) << "the garden never came back";
    // The chain opens the panel about 0.2 s after the entry, and nothing before it.
    auto digOpen = [] { return frame()->hadBox(app::DailyMissionPanel::MODULE) || frame()->hadBox("DailyMissionPanel"); };
    const float entered = director->getTotalTime();
    EXPECT_FALSE(digOpen());
    ASSERT_TRUE(playUntil(digOpen, 2.f)) << "the dig panel was not reopened";
    EXPECT_NEAR(director->getTotalTime() - entered, 0.2f, 0.1f);
    EXPECT_TRUE(back->isBuilt());
    auto reopened = garden_test::findNode<app::DailyMissionPanel>(back);
    EXPECT_TRUE(reopened && reopened != panel);
}

}  // namespace
