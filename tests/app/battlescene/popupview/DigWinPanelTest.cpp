// The dig result over a dig level of the fixture set, with a registered player
// on the stand-in game server: the pigs added to the day's and the week's
// scores, the progress toward the nearest reward and its fill, another try,
// and the close back to the garden.
#include "app/battlescene/popupview/DigWinPanel.h"

#include <gtest/gtest.h>

#include "app/AdministrateFrame.h"
#include "app/battlescene/BattleScene.h"
#include "app/common/ui/UIButton.h"
#include "app/config/consts.h"
#include "app/data/DailyMissionData.h"
#include "app/data/MapFactory.h"
#include "tests/app/battlescene/LevelSceneTestSupport.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/engine/Input.h"

namespace {

using app::DigWinPanel;
using devserver::Fault;
using engine::Value;

// Opens the result panel on a running dig level and checks what it does to the player's mission
// scores. Scores are booked when the panel opens, so loadMission() has to come before open(). The
// shared mission and box frame carry over between rounds of a loop, so each round sets them again.
class DigWinPanelTest : public testing_support::NetworkTest {
public:
    using NetworkTest::advance;
    // Public, together with advance, because finishSwitch() calls both on the fixture from
    // outside.
    bool pump(const std::function<bool()>& done) { return pumpUntil(done); }

protected:
    void SetUp() override {
        NetworkTest::SetUp();
        level_test::LevelSceneTest::useLevelFixtures();
        testing_support::registerRecordingBoxes({"DailyAgainPanel", "DailyShareFacebook"});
        ASSERT_TRUE(registerPlayer());
        auto* levels = app::MapFactory::getInstance();
        levels->setMapMode("dig");
        levels->setLevel(1);
        scene = app::BattleScene::create(*levels->getLevelData());
        director->replaceScene(scene);
        // A step of no length lets the replaced scene become the running one before a panel is put
        // on it.
        step(0.f);
    }
    static app::DailyMissionData& mission() { return app::DailyMissionData::getInstance(); }
    /// The mission's totals: daily rewards at 50 and 120 pigs, a weekly one at 300.
    static void loadMission(double day, double week) {
        Value task = Value::table();
        Value tasks = Value::table();
        Value daily = Value::table();
        daily.set("d1", Value::list({"gift", 50}));
        daily.set("d2", Value::list({"gift", 120}));
        Value weekly = Value::table();
        weekly.set("w1", Value::list({"gift", 300}));
        tasks.set("daily", daily);
        tasks.set("weekly", weekly);
        task.set("tasks", tasks);
        mission().setTask(task);
        mission().setTotalData();
        mission().setUserDayScore(day);
        mission().setUserScore(week);
    }
    std::shared_ptr<DigWinPanel> open(double pigs) {
        Value target = Value::table();
        target.set("id", 10050);
        target.set("value", pigs);
        Value params = Value::table();
        params.set("gotTargets", Value::list({target}));
        params.set("score", pigs);
        auto panel = std::dynamic_pointer_cast<DigWinPanel>(
            app::AdministrateFrame::getInstance()->newBox(DigWinPanel::NAME, scene, params));
        EXPECT_TRUE(panel);
        return panel;
    }

    // The level that open() uses as the panel's parent; a test that moves on to another level has
    // to store it here.
    std::shared_ptr<app::BattleScene> scene;
};

TEST_F(DigWinPanelTest, ThePigsJoinTheScoresAndTheBarFillsTowardTheNearestReward) {
    struct Case {
        const char* name;
        double day, week, pigs;
        std::string text;
        float fill;      // where the fill stops
    };
    // Nearest means fewest pigs to go, not the highest ratio: at 20 and 200 the daily 50 lacks 30
    // and the weekly 300 lacks 100, so the daily one shows with 40 percent. Fills round up,
    // 295/300 being 98.3 and shown as 99, and a ratio of 0 still gives 1. In the last row 49 + 1
    // meets the reward at 50, which then counts as behind, so the bar turns to 120 and stops at
    // 42.
    for (const Case& c : {Case{"no pigs: the scores stay, the nearest still shows", 20, 200, 0, "20/50", 40},
                          Case{"a ratio of 0 stops at one percent", 0, 0, 0, "0/50", 1},
                          Case{"the week's reward is nearer", 10, 290, 5, "295/300", 99},
                          Case{"a ratio of 1 fills it", 49, 0, 1, "50/120", 42}}) {
        SCOPED_TRACE(c.name);
        app::AdministrateFrame::getInstance()->clear();
        loadMission(c.day, c.week);
        auto panel = open(c.pigs);
        ASSERT_TRUE(panel);
        // No button is pressed: opening the panel alone adds the pigs to both scores.
        EXPECT_EQ(mission().getUserDayScore(), c.day + c.pigs);
        EXPECT_EQ(mission().getUserScore(), c.week + c.pigs);
        EXPECT_TRUE(panel->barShown());
        EXPECT_EQ(panel->progressText(), c.text);
        EXPECT_EQ(panel->fillTarget(), c.fill);
        EXPECT_LE(panel->fillPercent(), 1.f) << "the fill restarts at one percent";
        advance(2.f);
        EXPECT_EQ(panel->fillPercent(), c.fill);
        panel->removeFromParent();
    }
    // A ratio above 1: the daily rewards are behind, the weekly one at 300 ahead of 299.
    app::AdministrateFrame::getInstance()->clear();
    // With 200 for the day both daily rewards are passed, which leaves the weekly one, 150 of 300.
    loadMission(200, 150);
    auto full = open(0);
    EXPECT_EQ(full->progressText(), "150/300");
}

// loadMission() is not called, so the 7 pigs must not be added: the day's score stays 5 instead of
// becoming 12.
TEST_F(DigWinPanelTest, WithoutTheMissionsTotalsNoScoreChangesAndTheBarGivesWayToAText) {
    mission().setUserDayScore(5);
    auto panel = open(7);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->barShown());
    EXPECT_EQ(panel->progressText(), app::Language::getLocalString("BuyStepPanel_00008"));
    EXPECT_EQ(mission().getUserDayScore(), 5);
}

TEST_F(DigWinPanelTest, TryAgainTakesATryUnderAnOverlayThatSwallowsTapsAndStartsDigLevelOne) {
    // With one try left the start uses it up; with none the request is still sent and the count
    // stays at 0 rather than going to -1.
    for (int tries : {1, 0}) {
        SCOPED_TRACE(tries);
        app::AdministrateFrame::getInstance()->clear();
        // Earlier rounds' requests stay in the server's list, so the later count is compared with
        // this one.
        const size_t starts = server->receivedActions("Dailymission/start").size();
        mission().setNum(tries);
        loadMission(0, 0);
        auto panel = open(3);
        advance(0.3f);
        const double played = record().getDailyQuestData(app::DAILY_QUEST_ID_PLAY_DAILY_MISSION_TWICE);
        testing_support::tapNode(*panel->againButton()->getMenuItem());
        now += 1;  // past the buttons' tap gap
        // With the gap over, the overlay is what stops the second tap; without it a second start
        // would reach the server.
        step(0.f);
        testing_support::tapNode(*panel->againButton()->getMenuItem());  // the overlay takes it
        ASSERT_TRUE(pumpUntil([&] {
            return record().getDailyQuestData(app::DAILY_QUEST_ID_PLAY_DAILY_MISSION_TWICE) > played;
        }));
        EXPECT_EQ(server->receivedActions("Dailymission/start").size(), starts + 1);
        EXPECT_EQ(mission().getNum(), 0);
        level_test::finishSwitch(*this);
        auto next = std::dynamic_pointer_cast<app::BattleScene>(director->getRunningScene());
        ASSERT_TRUE(next);
        EXPECT_TRUE(next->world().mode().digMode);
        EXPECT_EQ(next->world().mode().level, 1);
        scene = next;
    }
}

TEST_F(DigWinPanelTest, AStartRefusedOpensTheOfferOfAnotherTryAndTheResultStaysUnderIt) {
    server->addFault(Fault::dataCode(31999).forCommand("Dailymission/start"));
    auto panel = open(3);
    advance(0.3f);
    panel->onTryAgain();
    ASSERT_TRUE(pumpUntil([&] { return app::AdministrateFrame::getInstance()->hadBox("DailyAgainPanel"); }));
    // The refusal must not close the result: it stays on the scene, and sharing from it still
    // works afterwards.
    EXPECT_TRUE(panel->getParent());
    panel->onShare();
    EXPECT_TRUE(scene->getChildByName("DailyShareFacebook"));
}

}  // namespace
