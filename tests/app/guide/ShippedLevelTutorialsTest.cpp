// The level tutorials in the real level scene on the shipped level set. Level
// 2's item tip: the bot makes the first horizontal rocket, the tip opens on
// its cell, and the bot plays every step through its holes and buttons to the
// end, which finishes level 2's tutorial for good. Level 7's booster step
// finds the booster owned after levels 1 to 6 are played from a fresh record.
// Also the development preview that raises an entry from a step over its
// level's started board.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AdministrateFrame.h"
#include "app/battlescene/BattleScene.h"
#include "app/battlescene/BattleUI.h"
#include "app/battlescene/BottomLayer.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/guide/GardenGuideLayer.h"
#include "app/guide/GardenGuideManager.h"
#include "app/guide/GardenGuideLayer.h"
#include "app/guide/GardenGuideManager.h"
#include "app/guide/GuideData.h"
#include "app/guide/GuideLayer.h"
#include "app/guide/GuidePreview.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "tests/app/battlescene/LevelSceneTestSupport.h"
#include "tests/support/app/FakeSeams.h"
#include "tests/support/engine/Input.h"
#include "velk/GameConfig.h"
#include "velk/SkeletonNode.h"
#include "velk/match3/Bot.h"
#include "velk/match3/Elements.h"

namespace {

using app::GuideLayer;
using app::GuideStep;
using End = GuideStep::End;
namespace m3 = velk::match3;

/// The garden engine's level-2 taps, which leave the horizontal rocket in (5, 7).
const std::vector<std::pair<int, int>> ROCKET_TAPS = {{2, 2}, {2, 4}, {6, 1}, {6, 2}, {5, 6}, {5, 7}};

/// What a tap makes on the model.
class Made final : public m3::EventSink {
public:
    void onEvent(const m3::Event& e) override {
        if (e.kind == m3::EventKind::Create) elements.push_back(e.element);
    }
    std::vector<int> elements;
};

class ShippedLevelTutorialsTest : public level_test::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        // The shipped level set in place of the fixture one.
        engine::FileUtils::getInstance()->setSearchPaths({TEST_FIXTURES_DIR, std::string(GAME_SOURCE_DIR) + "/res"});
        app::MapFactory::getInstance()->init();
        testing_support::registerRecordingBoxes({"ItemShop"});
    }
    static void passLevelOne() {
        auto& user = app::UserData::getInstance();
        user.updateLevelStar(1, 3);
        user.setClickLevel(2);
    }

    app::BattleBoard& board() { return *level->world().battleBoard(); }
    void idle() {
        for (int i = 0; i < 30000 && !board().isPlaybackIdle(); ++i) step(0.001f);
        step(0.001f);
    }
    std::shared_ptr<GuideLayer> overlay() {
        return std::dynamic_pointer_cast<GuideLayer>(level->getChildByName(GuideLayer::NODE_NAME));
    }
    /// Level 2 started, and the bot's taps to the first rocket made under the garden engine's
    /// "level_2" overlay, which holds the item tip until it ends.
    void playToTheRocket() {
        level = runLevel(2);
        passCard();
        ASSERT_TRUE(started(board()));
        idle();
        level->setGuideLayerTouched(true);
        for (const auto& [x, y] : ROCKET_TAPS) {
            ASSERT_TRUE(testing_support::tapPoint(board().getCellWorldCentre(x, y))) << x << ", " << y;
            idle();
        }
        EXPECT_EQ(overlay(), nullptr);
        level->setGuideLayerTouched(false);
        idle();
    }
    /// Waits (up to 10 s) until the overlay takes taps again, or has gone.
    void waitForTaps(const std::shared_ptr<GuideLayer>& layer) {
        for (int i = 0; i < 200 && layer->getParent() && !(layer->isTouchEnable() && !layer->isWaiting()); ++i)
            advance(0.05f);
        advance(GuideLayer::BIRD_MOVE_SEC + GuideLayer::BIRD_SETTLE_SEC + 0.05f);
    }

    std::shared_ptr<app::BattleScene> level;
};

TEST_F(ShippedLevelTutorialsTest, TheFirstRocketOpensTheTipWhichThePlayerFollowsToItsEndOnce) {
    app::GardenGuideManager::getInstance().completeGuide("level_2");  // its steps would take the taps
    passLevelOne();
    playToTheRocket();
    auto layer = overlay();
    ASSERT_NE(layer, nullptr) << "the rocket raises the item tip";
    EXPECT_EQ(layer->getLocalZOrder(), app::BattleScene::Z_GUIDE);
    EXPECT_EQ(layer->config().level, 2);
    const auto tip = app::GuideData::getInstance().getGuideDataById(100021);
    const GuideStep& first = tip->action[0];
    EXPECT_EQ(first.posVec, std::vector<engine::Vec2>{engine::Vec2(5, 7)});
    // The bird sits opposite the rocket's half of the screen.
    const float middle = engine::Director::getInstance()->getVisibleSize().width / 2;
    const bool rocketOnRight = board().getCellWorldCentre(5, 7).x > middle;
    EXPECT_EQ(first.textDir, rocketOnRight ? "left" : "right");
    ASSERT_NE(layer->talkBird(), nullptr);
    advance(1.f);
    EXPECT_EQ(layer->talkBird()->getPosition().x > middle, !rocketOnRight);

    for (size_t n = 1; n <= tip->action.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "step " << n);
        waitForTaps(layer);
        ASSERT_EQ(layer->index(), n);
        const GuideStep& step = tip->action[n - 1];
        if (step.disappearType == End::TapModel) {
            const engine::Vec2 cell = step.handPos->cell;
            const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
            const auto* model = board().model();
            // Tried on a copy first: the tap is a legal move, and step 7 fires the pair.
            m3::Board trial = *model;
            Made made;
            ASSERT_TRUE(trial.apply({static_cast<int16_t>(trial.cellAt(x, y + model->viewTop()))}, made))
                << "(" << x << ", " << y << ") is no legal move";
            if (n == 7) {
                EXPECT_NE(std::find(made.elements.begin(), made.elements.end(), m3::id::CONVERTER_ROCKET),
                          made.elements.end());
            }
            const int moves = model->movesLeft();
            ASSERT_TRUE(testing_support::tapPoint(board().getCellWorldCentre(x, y)));
            EXPECT_EQ(board().model()->movesLeft(), moves - 1) << "the same touch made the move";
            idle();
        } else {
            ASSERT_EQ(step.disappearType, End::GuideBoard);
            ASSERT_NE(layer->delayNode(), nullptr);
            ASSERT_TRUE(testing_support::tapNode(*layer->delayNode()->getMenuItem()));
        }
    }
    EXPECT_TRUE(layer->hasEnded());
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("guide100020"));
    EXPECT_EQ(app::gameState().GUideCurrSate, "stop");
    advance(1.f);
    EXPECT_EQ(overlay(), nullptr) << "gone after its end";
    EXPECT_EQ(board().model()->status(), m3::Status::Playing) << "the level goes on";

    // The next start of level 2 hands the board no trigger, and the rocket raises nothing.
    EXPECT_FALSE(app::GuideData::getInstance().checkCppGuide(2).flag);
    playToTheRocket();
    advance(1.f);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(ShippedLevelTutorialsTest, LevelSevensBoosterStepTapsTheOwnedBoosterAfterTheFirstSixLevels) {
    auto& user = app::UserData::getInstance();
    user.init();  // as the game's start reads a record that is not there yet
    ASSERT_EQ(user.getItemAmount(app::USER_PROP_SINGLE), 3) << "the first run's";
    m3::GreedyPolicy greedy;
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(testing::Message() << "level " << n);
        user.setClickLevel(n);
        level = runLevel(n);
        passCard();
        ASSERT_TRUE(started(board()));
        idle();
        EXPECT_FALSE(level->world().battleUI()->bottomLayer()->itemIsLock(app::USER_PROP_SINGLE)) << "still locked";
        // The bot plays the started board to its win (the level's end, not built yet, records it).
        const m3::PlayResult played = m3::Bot::play(*board().model(), greedy);
        ASSERT_EQ(played.outcome, m3::Outcome::Won);
        user.updateLevelStar(n, 1);
    }
    EXPECT_EQ(user.getItemAmount(app::USER_PROP_SINGLE), 3) << "nothing before level 7 spends it";

    user.setClickLevel(7);
    level = runLevel(7);
    passCard();
    ASSERT_TRUE(started(board()));
    idle();
    auto shown = app::GardenGuideManager::getInstance().getCurrentGuideLayer();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->tag(), "level_7");
    EXPECT_TRUE(testing_support::tapPoint({5, 5})) << "its first step takes any tap";
    ASSERT_EQ(shown->currentStep(), 2);
    const auto hole = shown->holeRect();
    ASSERT_TRUE(hole) << "the booster step points at the bar's booster";
    advance(0.25f);  // the hand, and the buttons' tap gap
    // The board tutorial leaves the advancing tap to the button below.
    testing_support::tapPoint({hole->origin.x + hole->size.width / 2, hole->origin.y + hole->size.height / 2});
    EXPECT_EQ(shown->currentStep(), 3);
    EXPECT_FALSE(app::AdministrateFrame::getInstance()->hadBox("ItemShop")) << "not the shop";
    EXPECT_EQ(board().model()->armedBooster(), m3::Board::BOOSTER_SINGLE);
}

TEST_F(ShippedLevelTutorialsTest, LevelOnesGardenTutorialTapsAreLegalMovesThatReachTheBoard) {
    auto& guides = app::GardenGuideManager::getInstance();
    const auto entry = guides.config().getConfigById("level_1");
    ASSERT_TRUE(entry);
    level = runLevel(1);
    passCard();
    ASSERT_TRUE(started(board()));
    idle();
    auto layer = guides.getCurrentGuideLayer();
    ASSERT_TRUE(layer) << "level 1's start raises its tutorial";
    EXPECT_EQ(layer->tag(), "level_1");
    EXPECT_EQ(layer->getParent(), level.get());

    const engine::Vec2 corner{5, 5};
    int cellSteps = 0;
    for (size_t n = 1; n <= entry->actions.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "step " << n);
        ASSERT_EQ(layer->currentStep(), static_cast<int>(n));
        const auto& step = entry->actions[n - 1];
        const int moves = board().model()->movesLeft();
        if (step.touchType == 1) {
            testing_support::tapPoint(corner);
            EXPECT_EQ(board().model()->movesLeft(), moves) << "a dialog's tap moves nothing";
            continue;
        }
        ASSERT_EQ(step.holePosType, app::GardenGuideStep::AT_CELL);
        ASSERT_TRUE(step.holePos);
        ++cellSteps;
        const int x = static_cast<int>(step.holePos->x), y = static_cast<int>(step.holePos->y);
        const engine::Vec2 at = layer->getGridPos(*step.holePos);
        const engine::Vec2 centre = board().getCellWorldCentre(x, y);
        EXPECT_NEAR(at.x, centre.x, 0.5f) << "the hole lies on the board's cell";
        EXPECT_NEAR(at.y, centre.y, 0.5f);
        const auto* model = board().model();
        m3::Board trial = *model;
        Made made;
        ASSERT_TRUE(trial.apply({static_cast<int16_t>(trial.cellAt(x, y + model->viewTop()))}, made))
            << "(" << x << ", " << y << ") is no legal move";
        advance(2.f);  // the hand
        EXPECT_TRUE(testing_support::tapPoint(at));
        EXPECT_EQ(board().model()->movesLeft(), moves - 1) << "the tap reached the board";
        idle();
    }
    EXPECT_GT(cellSteps, 0);
    EXPECT_TRUE(app::UserData::getInstance().getGuideSign(engine::Value("level_1")));
    EXPECT_FALSE(guides.getGuideStatus());
    advance(1.f);
    EXPECT_EQ(board().model()->status(), m3::Status::Playing) << "the level goes on";
}

TEST_F(ShippedLevelTutorialsTest, ThePreviewRaisesTheEntryFromItsStepOverTheStartedBoardWithoutTheCard) {
    struct Case {
        const char* text;
        std::optional<app::GuidePreviewChoice> choice;
    } const cases[] = {
        {"100021:3", app::GuidePreviewChoice{100021, 3}}, {"100040:1", app::GuidePreviewChoice{100040, 1}},
        {"100021", std::nullopt}, {"100021:0", std::nullopt}, {":3", std::nullopt}, {"x:1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(app::parseGuidePreview(c.text), c.choice) << c.text;
    EXPECT_FALSE(app::startGuidePreview({199150, 1})) << "a world-map guide has no level";
    EXPECT_FALSE(app::startGuidePreview({100021, 9})) << "the tip has eight steps";

    ASSERT_TRUE(app::startGuidePreview({100021, 3}));
    level_test::finishSwitch(*this);
    level = std::dynamic_pointer_cast<app::BattleScene>(director->getRunningScene());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->world().mode().level, 2);
    ASSERT_TRUE(started(board())) << "no target card first";
    auto layer = overlay();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->index(), 3u);
    EXPECT_EQ(layer->advancingHoles().size(), 1u);
    EXPECT_EQ(layer->config().row, board().getRow());
    EXPECT_FALSE(app::guidePreviewPending(2)) << "raised once";
}

}  // namespace
