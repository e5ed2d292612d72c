// Two tower floors played end to end by the level bot through the real
// screens, against the stand-in with its 120 rivals: the tower scene, the
// level-start panel, the level, the floor result (no rank rise on floor 1,
// where no rank was held; the rise and the chest claimed on the spot on floor
// 2) and the way back to the tower. The game's clock runs with the frames.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "app/AdministrateFrame.h"
#include "app/LoadingScene.h"
#include "app/battlescene/BattleScene.h"
#include "app/battlescene/LevelBot.h"
#include "app/battlescene/popupview/PiggyTowerRank.h"
#include "app/battlescene/popupview/PiggyTowerWin.h"
#include "app/data/DataClock.h"
#include "app/data/MapFactory.h"
#include "app/guide/GuideData.h"
#include "app/towerscene/PigTowerScene.h"
#include "app/towerscene/popupview/ChestRewardPanel.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/io/FileUtils.h"
#include "tests/app/towerscene/TowerServerSupport.h"
#include "tests/support/engine/Input.h"

namespace {

constexpr float FRAME_SEC = 1.f / 20.f;
constexpr float LIMIT_SEC = 1800.f;

class TowerFloorsTest : public testing_support::TowerServerTest {
protected:
    void SetUp() override {
        rivals = 120;
        TowerServerTest::SetUp();
        // The game's string tables, whatever the working folder.
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/../..", false);
        app::data::clock::setSourceForTests(nullptr);  // the game's clock runs with the frames
        app::utils::setLanguage("en");
        app::LoadingScene::setSceneProfiles({{app::LoadingScene::BATTLE_SCENE, {}}, {app::PigTowerScene::NAME, {}}});
        app::MapFactory::getInstance()->init();
    }
    std::shared_ptr<app::BattleScene> level() const {
        return std::dynamic_pointer_cast<app::BattleScene>(director->getRunningScene());
    }
    std::shared_ptr<app::PiggyTowerWin> result() const {
        auto scene = level();
        return scene ? std::dynamic_pointer_cast<app::PiggyTowerWin>(scene->getChildByName(app::PiggyTowerWin::NAME))
                     : nullptr;
    }
    /// Frames until `done`, watching which popups open on the way.
    bool playUntil(const std::function<bool()>& done) {
        for (float t = 0.f; t < LIMIT_SEC && !done(); t += FRAME_SEC) {
            step(FRAME_SEC);
            // The stand-in answers on its own thread: a loaded machine must not outrun it.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            const auto& tab = app::AdministrateFrame::getInstance()->getTab();
            if (!tab.empty()) opened.insert(tab.front());
        }
        return done();
    }
    /// The tower entered and its scene standing, the golden-floor tutorial seen (Next leads on
    /// with state 1 whatever the floor's rank).
    void standInTheTower() {
        app::GuideData::getInstance().addFinishForID(app::PiggyTowerWin::TUTORIAL_GOLDEN, 0);
        ASSERT_TRUE(enter());
        std::optional<bool> listed;
        tower().getTaskList([&](bool ok, const engine::Value&) { listed = ok; });
        ASSERT_TRUE(pumpUntil([&] { return listed.has_value(); }));
        ASSERT_TRUE(app::LoadingScene::getInstance()->replaceScene(app::PigTowerScene::NAME, engine::Value::list({0, 1})));
        ASSERT_TRUE(playUntil([&] { return std::dynamic_pointer_cast<app::PigTowerScene>(director->getRunningScene()) != nullptr; }));
    }
    static std::string textOf(const engine::Node::Ptr& root, const std::string& name) {
        auto label = std::dynamic_pointer_cast<engine::Label>(root ? root->findChildRecursive(name) : nullptr);
        return label ? label->getString() : "";
    }

    std::set<std::string> opened;
};

TEST_F(TowerFloorsTest, TwoFloorsArePlayedWithTheirResultsRankRiseAndChest) {
    ASSERT_NO_FATAL_FAILURE(standInTheTower());
    const int lives = record().getLife();

    // Floor 1: no rank was held, so no rank rise.
    int lost = 0;
    {
        app::LevelBot bot({.wins = 1});
        ASSERT_TRUE(playUntil([&] { return bot.done() && result() != nullptr; })) << bot.plays() << " plays";
        lost = bot.fails();
    }
    EXPECT_FALSE(opened.count("PiggyTowerRank"));
    auto win = result();
    EXPECT_EQ(textOf(win, "firstPass"), "50000");
    // The stars the floor's score reached, each worth its bonus.
    EXPECT_GE(win->star(), 1);
    EXPECT_EQ(textOf(win, "starBonus"), std::to_string(10000 * win->star()));
    EXPECT_EQ(record().getLife(), lives - lost);  // a lost try costs its life, the won one's is back
    ASSERT_TRUE(playUntil([&] { return win->boardShows() == "progress"; }));
    EXPECT_EQ(win->shownChest(), 1);
    EXPECT_EQ(textOf(win->clipNode(), "count"), "1/2");
    advance(1.55f);
    EXPECT_EQ(win->boardShows(), "rank");  // 1.5 s later the floor's leaderboard, among the rivals
    ASSERT_TRUE(win->rankTable());
    EXPECT_GT(win->rankTable()->getNumberOfCells(), 10u);
    testing_support::pressBack();  // blocked from the win on
    step(0.f);
    EXPECT_EQ(result(), win);
    EXPECT_EQ(win->entryState(true), 1);
    testing_support::tapNode(*win->nextButton()->getMenuItem());
    ASSERT_TRUE(playUntil([&] { return std::dynamic_pointer_cast<app::PigTowerScene>(director->getRunningScene()) != nullptr; }));
    EXPECT_EQ(tower().getTopLevel(), 1);
    EXPECT_EQ(server->towerFloors(UUID, (static_cast<int64_t>(now) - devserver::TOWER_FIRST_MONDAY) /
                                            devserver::TOWER_WEEK_SEC)
                  .size(),
              1u);

    // Floor 2: the rank rise first, then the result and its chest claim.
    opened.clear();
    const double gold = record().getGoldCoin();
    {
        app::LevelBot bot({.wins = 1});
        ASSERT_TRUE(playUntil([&] { return bot.done() && result() != nullptr; })) << bot.plays() << " plays";
    }
    EXPECT_TRUE(opened.count("PiggyTowerRank"));
    EXPECT_EQ(tower().getTopLevel(), 2);
    win = result();
    ASSERT_TRUE(playUntil([&] { return app::AdministrateFrame::getInstance()->hadBox("ChestRewardPanel"); }));
    auto claim = std::dynamic_pointer_cast<app::ChestRewardPanel>(level()->getChildByName("ChestRewardPanel"));
    ASSERT_TRUE(claim && claim->claimMode());
    testing_support::pressBack();  // nothing on the claim either
    advance(0.5f);
    ASSERT_TRUE(app::AdministrateFrame::getInstance()->hadBox("ChestRewardPanel"));
    testing_support::tapNode(*claim->collectButton()->getMenuItem());
    ASSERT_TRUE(playUntil([&] { return !app::AdministrateFrame::getInstance()->hadBox("ChestRewardPanel"); }));
    ASSERT_TRUE(pumpUntil([&] { return record().getGoldCoin() > gold; }));
    EXPECT_EQ(record().getGoldCoin(), gold + 200);
    EXPECT_TRUE(tower().taskData()[0].isGet);
    ASSERT_TRUE(playUntil([&] { return win->shownChest() == 2; }));  // the next entry
    EXPECT_EQ(record().getGoldCoin(), gold + 200);
}

TEST_F(TowerFloorsTest, OutOfLivesAFloorIsPlayedOnceALifeIsBackThoughThePlayTutorialLiesUnderThePanel) {
    // The level panel's Play tutorial is not done: its overlay lies under the tower's popups, so
    // Play opens the refill box over it, which the bot answers as a player does.
    ASSERT_NO_FATAL_FAILURE(standInTheTower());
    record().setLife(0);
    app::LevelBot bot({.wins = 1});
    ASSERT_TRUE(playUntil([&] { return bot.done() && result() != nullptr; })) << bot.plays() << " plays";
    EXPECT_EQ(tower().getTopLevel(), 1);
}

}  // namespace
