// The level's settings bar: where its buttons rest with and without vibration,
// folding and unfolding on taps (a tap outside the open strip still reaching
// the board), no reaction after a win or without moves, the home button's
// state, and the switches it keeps across a restart.
#include <gtest/gtest.h>

#include <memory>

#include "app/common/ui/SettingBar.h"
#include "app/data/UserData.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/io/UserDefault.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/engine/Input.h"
#include "velk/GameConfig.h"

using app::SettingBar;

namespace {

// Answers the two questions the bar asks of its level. The defaults, moves left and no win, are
// the state in which the gear reacts; tests change the fields to block it.
class FakeLevel : public app::SettingBarHost {
public:
    [[nodiscard]] int getStepNumber() const override { return moves; }
    [[nodiscard]] bool isGameWin() const override { return won; }
    int moves = 20;
    bool won = false;
};

// Each bar made here shares one fake level and one quit counter. The quit function captures the
// fixture, so every bar of a test adds to the same count.
class SettingBarTest : public testing_support::AppTest {
protected:
    std::shared_ptr<SettingBar> makeBar(std::optional<engine::Vec2> position = std::nullopt) {
        auto bar = SettingBar::create([this] { ++quits; }, level, position);
        scene->addChild(bar);
        return bar;
    }
    // Goes through the node's own space, so it finds the centre of a menu item however deep it
    // sits under moved or scaled parents.
    static engine::Vec2 worldCentre(const engine::Node& node) {
        const engine::Size size = node.getContentSize();
        return node.convertToWorldSpace({size.width / 2.f, size.height / 2.f});
    }
    // Waits 0.7 s so that the strip has finished folding or unfolding before anything is measured
    // or tapped.
    void tapGear(const SettingBar& bar) {
        testing_support::tapPoint(bar.settingBtn()->getPosition());
        advance(0.7f);
    }

    std::shared_ptr<FakeLevel> level = std::make_shared<FakeLevel>();
    int quits = 0;
};

TEST_F(SettingBarTest, ButtonsRestEvenlyAlongTheStripWithVibrationOnlyWhereTheDeviceHasIt) {
    for (bool canVibrate : {false, true}) {
        SCOPED_TRACE(canVibrate ? "vibration" : "no vibration");
        // Has to come before the bar is made, as the bar's set of buttons depends on it.
        ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("device.canVibrate", canVibrate ? "true" : "false"));
        auto bar = makeBar();
        const size_t n = canVibrate ? 4 : 3;
        ASSERT_EQ(bar->buttons().size(), n);
        EXPECT_EQ(bar->buttons().back(), bar->quitBtn());
        EXPECT_EQ(bar->librateBtn() != nullptr, canVibrate);
        const engine::Size strip = bar->strip()->getContentSize();
        // Worked example for a strip 400 wide with 4 buttons: first is 400 / 5 + 5 = 85, stepX is
        // (400 - 85) / 4 + 5 = 83.75, and the buttons rest at x = 90, 173.75, 257.5 and 341.25.
        const float first = strip.width / static_cast<float>(n + 1) + 5.f;
        const float stepX = (strip.width - first) / static_cast<float>(n) + 5.f;
        for (size_t i = 0; i < n; ++i) {
            EXPECT_FLOAT_EQ(bar->buttonPos()[i].x, static_cast<float>(i) * stepX + first + 5.f);
            EXPECT_FLOAT_EQ(bar->buttonPos()[i].y, strip.height / 2.f);
        }
        // The rest positions are known while the strip is still folded; the buttons stand on them
        // once it has opened.
        tapGear(*bar);
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(bar->buttons()[i]->getItemPosition(), bar->buttonPos()[i]) << "button " << i;
        bar->removeFromParent();
    }
}

TEST_F(SettingBarTest, NoQuitFunctionShowsNoButton) {
    auto bar = SettingBar::create(nullptr, level);
    EXPECT_TRUE(bar->buttons().empty());
}

TEST_F(SettingBarTest, TheGearUnfoldsAndATapOutsideFoldsWhileReachingTheBoard) {
    int boardTouches = 0;
    auto board = engine::Node::create();
    // The board lies below the bar, so it sees a touch only if the bar lets it through.
    scene->addChild(board, -1);
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++boardTouches;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, board.get());
    auto bar = makeBar();

    tapGear(*bar);
    EXPECT_TRUE(bar->showSettingItems());
    EXPECT_FLOAT_EQ(bar->strip()->getScaleX(), 1.f);
    // The gear makes two full turns while the strip opens and turns back to 0 when it folds.
    EXPECT_FLOAT_EQ(bar->settingBtn()->getRotation(), 720.f);
    for (const auto& button : bar->buttons()) EXPECT_TRUE(button->isEnabled());

    // Taken after the tap on the gear, so that just the tap outside the strip is counted.
    const int before = boardTouches;
    testing_support::tapPoint({100.f, 100.f});
    advance(0.7f);
    EXPECT_FALSE(bar->showSettingItems());
    EXPECT_EQ(boardTouches, before + 1) << "the bar does not swallow the tap";
    EXPECT_FLOAT_EQ(bar->strip()->getScaleX(), 0.f);
    EXPECT_FLOAT_EQ(bar->settingBtn()->getRotation(), 0.f);
    for (size_t i = 0; i < bar->buttons().size(); ++i) {
        EXPECT_FALSE(bar->buttons()[i]->isEnabled());
        // Folded buttons are gathered at one x and disabled, so a tap there cannot set off a
        // hidden button.
        EXPECT_FLOAT_EQ(bar->buttons()[i]->getItemPosition().x, SettingBar::FOLDED_BUTTON_X);
    }

    testing_support::tapPoint({100.f, 100.f});
    advance(0.7f);
    EXPECT_FALSE(bar->showSettingItems()) << "a tap elsewhere does not unfold a folded strip";
}

// Either condition blocks the gear by itself: no moves without a win, with -1 treated like 0, and
// a win with 5 moves still left.
TEST_F(SettingBarTest, TheGearDoesNotReactAfterTheWinOrWithNoMovesLeft) {
    struct Case {
        int moves;
        bool won;
    };
    for (Case c : {Case{0, false}, Case{-1, false}, Case{5, true}}) {
        SCOPED_TRACE(testing::Message() << "moves " << c.moves << " won " << c.won);
        level->moves = c.moves;
        level->won = c.won;
        auto bar = makeBar();
        tapGear(*bar);
        EXPECT_FALSE(bar->showSettingItems());
        bar->removeFromParent();
    }
}

TEST_F(SettingBarTest, TheHomeButtonQuitsUnlessDisabledAndStaysDisabledAcrossFolds) {
    auto bar = makeBar();
    tapGear(*bar);
    ASSERT_TRUE(testing_support::tapPoint(worldCentre(*bar->quitBtn()->getMenuItem())));
    EXPECT_EQ(quits, 1);

    // The strip is open at this point, so the first settingCallback folds it and the second
    // unfolds it. Unfolding enables the buttons again, as the music button shows, but must leave
    // out a home button that was disabled.
    bar->setExitButtonState(false);
    bar->settingCallback();
    advance(0.7f);
    bar->settingCallback();
    advance(0.7f);
    ASSERT_TRUE(bar->showSettingItems());
    EXPECT_FALSE(bar->quitBtn()->isEnabled());
    EXPECT_TRUE(bar->musicBtn()->isEnabled());
    testing_support::tapPoint(worldCentre(*bar->quitBtn()->getMenuItem()));
    // Still the one quit from the first tap: the tap on the disabled button did not count.
    EXPECT_EQ(quits, 1);
}

// One key press does one thing. With the strip open it folds and no quit is asked for; the next
// press finds it folded and calls the quit function.
TEST_F(SettingBarTest, TheBackKeyFoldsTheOpenStripElseAsksToQuit) {
    auto bar = makeBar();
    tapGear(*bar);
    bar->onKeyback();
    EXPECT_FALSE(bar->showSettingItems());
    EXPECT_EQ(quits, 0);
    bar->onKeyback();
    EXPECT_EQ(quits, 1);
}

TEST_F(SettingBarTest, MusicSwitchedOffInTheBarStaysOffAfterARestart) {
    auto& user = app::UserData::getInstance();
    ASSERT_TRUE(user.isMusicEnabled());
    auto bar = makeBar();
    tapGear(*bar);
    ASSERT_TRUE(testing_support::tapPoint(worldCentre(*bar->musicBtn()->getMenuItem())));
    advance(0.3f);
    ASSERT_TRUE(testing_support::tapPoint(worldCentre(*bar->effectBtn()->getMenuItem())));
    EXPECT_FALSE(user.isMusicEnabled());
    EXPECT_FALSE(user.isEffectEnabled());
    // The default passed in is true, so a false answer can come only from a stored value and not
    // from a missing key.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(SettingBar::AUTO_MUSIC_KEY, true));

    scene->removeAllChildren();
    restartGame();
    // The record is fetched anew after the restart instead of through the reference taken before
    // it.
    EXPECT_FALSE(app::UserData::getInstance().isMusicEnabled());
    EXPECT_FALSE(app::UserData::getInstance().isEffectEnabled());
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(SettingBar::AUTO_MUSIC_KEY, true));
}

// The position outlives the bar it was given to. The order of the three bars matters: the built-in
// place, 100 from the right edge and 50 from the top, can be checked only before a position has
// been given.
TEST_F(SettingBarTest, APositionGivenOnceBecomesTheDefaultOfLaterBars) {
    const engine::Size visible = director->getVisibleSize();
    EXPECT_EQ(makeBar()->settingBtn()->getPosition(), (engine::Vec2{visible.width - 100.f, visible.height - 50.f}));
    makeBar(engine::Vec2{300.f, 400.f});
    EXPECT_EQ(makeBar()->settingBtn()->getPosition(), (engine::Vec2{300.f, 400.f}));
}

}  // namespace
