// The win panel on the shipped level set (346 levels): the win's bookkeeping in
// the player's data and the tap back to the garden.
#include "app/battlescene/popupview/GameWinPanel.h"

#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/config/config.h"
#include "app/data/DataClock.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/io/UserDefault.h"
#include "tests/support/app/AppTest.h"

namespace {

using app::GameWinPanel;
using engine::Value;

/// The running screen, recording the way back.
class ReturnScreen : public app::GameScreen {
public:
    // Takes the request without switching scenes, so the panel stays where it is and can be
    // examined after the tap.
    bool runGardenScene(const Value& params) override {
        returns.push_back(params);
        return true;
    }
    std::vector<Value> returns;
};

// The panel takes level, star and score as parameters, so these tests need no battle: an empty
// scene with ReturnScreen attached as the running screen is enough.
class GameWinPanelTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        app::MapFactory::getInstance()->init();
        scene = engine::Scene::create();
        director->replaceScene(scene);
        // The zero-length step lets the scene change go through before the screen is attached to
        // that scene.
        step(0.f);
        game().attachScreen(scene, screen);
    }
    static app::UserData& user() { return app::UserData::getInstance(); }
    /// Levels 1..top passed with `score`, the player on top + 1.
    static void passed(int top, double score = 5000) {
        // With top = 0 the loop writes nothing and the player stands on level 1 with no level
        // passed.
        for (int level = 1; level <= top; ++level) {
            user().updateLevelStar(level, 1);
            user().updateLevelScore(level, score);
        }
        user().setCurrentLevel(top + 1);
        user().setClickLevel(top + 1);
    }
    std::shared_ptr<GameWinPanel> showWin(int level, double score = 900) {
        Value params = Value::table();
        params.set("level", level);
        params.set("star", 1);
        params.set("score", score);
        auto panel = GameWinPanel::create(params, false);
        scene->addChild(panel, 40000);
        return panel;
    }

    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<ReturnScreen> screen = std::make_shared<ReturnScreen>();
};

TEST_F(GameWinPanelTest, TheWinIsRecordedWhenThePanelIsMade) {
    struct Case {
        const char* name;
        int top;         // passed before
        int level;       // won
        double score;
        int current;     // the current level after
        double best;     // the level's best score after
        bool stopBack;
    };
    // A win moves the current level on only when it is a new one: winning 6 after 5 gives 7, while
    // replaying 3 leaves 6. Level 346 has no successor, so the current level stays at 346. The
    // replay's 100 points do not replace the 5000 that passed() wrote.
    for (const Case& c : {Case{"the first win ever", 0, 1, 900, 2, 900, true},
                          Case{"a first pass", 5, 6, 900, 7, 900, false},
                          Case{"a lower replay", 5, 3, 100, 6, 5000, false},
                          Case{"the set's last level", 345, 346, 900, 346, 900, false}}) {
        SCOPED_TRACE(c.name);
        // Levels and scores of the case before would otherwise raise the top level and the best
        // scores of this one.
        user().cleanLevelData();
        passed(c.top);
        user().setLife(user().getUserMaxLife());
        // Gold adds up over the cases, so each case measures only the difference its own win
        // makes.
        const double gold = user().getGoldCoin();
        auto panel = showWin(c.level, c.score);
        EXPECT_EQ(user().getCurrentLevel(), c.current);
        EXPECT_EQ(user().getClickLevel(), c.current);
        EXPECT_EQ(user().getLevelBestScore(c.level), c.best);
        EXPECT_EQ(user().getLevelStar(c.level), 1);
        EXPECT_EQ(user().isStopBack(), c.stopBack);
        EXPECT_EQ(user().getLife(), user().getUserMaxLife()) << "full lives stay full";
        EXPECT_EQ(user().getGoldCoin() - gold, app::GOLD_PASS_LEVEL) << "no win-bomb gold";
        EXPECT_EQ(panel->gold(), 50);
        auto shown = std::dynamic_pointer_cast<app::VelkLabelTTF>(panel->getContentNode()->getChildByName("gold"));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->getString(), "50");
        // The stored number is the highest level passed, not the last one won: 5 after replaying
        // 3, and 1 after the first win.
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(GameWinPanel::PUSH_TOWER_KEY),
                  std::max(c.top, c.level));
        EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(GameWinPanel::OPEN_KEY));
        // The open flag lasts as long as the panel is on the scene; plain removal clears it,
        // without a tap or onClose.
        panel->removeFromParent();
        EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(GameWinPanel::OPEN_KEY));
    }
}

TEST_F(GameWinPanelTest, TheWinBombGoldIsPaidOnTopRoundedDownAndALifeComesBack) {
    passed(2);
    // Below the maximum, so that the life given back has room to show: 2 becomes 3.
    user().setLife(2);
    user().setTimeStamp(app::data::clock::nowMillis());  // no life is due from the clock
    // The fraction is dropped, not rounded: 50 for the level plus 7 out of 7.6 makes 57. The
    // stored amount goes to 0 with the payment, so a later win cannot pay it again.
    user().setWinGoldIcon(7.6);
    const double gold = user().getGoldCoin();
    auto panel = showWin(3);
    EXPECT_EQ(panel->gold(), 57);
    EXPECT_EQ(user().getGoldCoin() - gold, 57);
    EXPECT_EQ(user().getWinGoldIcon(), 0);
    EXPECT_EQ(user().getLife(), 3);
}

TEST_F(GameWinPanelTest, ATapReturnsAfterASecondAndLevel24AsANewLevelAsksForTheNextLevelsShow) {
    for (int level : {24, 25}) {
        SCOPED_TRACE(level);
        screen->returns.clear();
        user().showNextlevel = false;
        // Passing everything below makes the won level a new one, which the level 24 case depends
        // on.
        passed(level - 1);
        auto panel = showWin(level);
        EXPECT_TRUE(user().getIsAntion());
        panel->onContinue();
        // The two steps add up to 1.1 seconds and so stand on either side of the one-second wait.
        advance(0.9f);
        EXPECT_TRUE(screen->returns.empty()) << "one second first";
        advance(0.2f);
        ASSERT_EQ(screen->returns.size(), 1u);
        EXPECT_TRUE(screen->returns[0].get("isNormalWin").asBool());
        // The pair 24 and 25 shows that the level number decides: both are new levels and both
        // return with isNormalWin, but only 24 sets showNextlevel and clears the flag that was
        // true while the panel stood.
        EXPECT_EQ(user().showNextlevel, level == 24);
        EXPECT_EQ(user().getIsAntion(), level != 24);
        panel->removeFromParent();
    }
    // At the highest level the tap returns at once.
    screen->returns.clear();
    passed(345);
    auto last = showWin(346);
    // No time is advanced between this call and the check, so a return put off even by one frame
    // would fail here.
    last->onClose();
    EXPECT_EQ(screen->returns.size(), 1u);
}

}  // namespace
