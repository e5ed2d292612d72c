// The board tutorial overlay over a test scene: fixture entries, a counting
// "board" under it, and the mask read back from its pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/guide/GuideData.h"
#include "app/guide/GuideLayer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/io/UserDefault.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/engine/Input.h"
#include "velk/SkeletonNode.h"

namespace {

using app::GuideConfig;
using app::GuideEntry;
using app::GuideLayer;
using app::GuideStep;
using End = GuideStep::End;
using Cell = engine::Vec2;

// Side of a board cell in scene units. With the fixture's origin of (100, 20), cell (4, 4) has its
// centre at 100 + 4 * 93 + 46.5 = 518.5 across and 20 + 372 + 46.5 = 438.5 up.
constexpr float GRID = 93.f;

/// A tapModel step over `holes` with the hand on the first.
GuideStep cells(std::vector<Cell> holes, std::vector<Cell> assist = {}) {
    GuideStep step;
    step.disappearType = End::TapModel;
    step.handDelay = 0.4f;
    // Must come before `holes` is moved from on the next line. front() also needs at least one
    // hole, since calling it on an empty vector is undefined.
    step.handPos = GuideStep::Hand{GuideStep::Hand::At::Cell, holes.front()};
    step.posVec = std::move(holes);
    step.assistVec = std::move(assist);
    return step;
}

// A step with the talking bird. Tests call settle() before they tap on such a step, because its
// taps do not count until the bird has arrived.
GuideStep talk(End end, const std::string& text = "GuideData_100010_2") {
    GuideStep step;
    step.disappearType = end;
    step.talkBird = true;
    step.text = text;
    return step;
}

// An info board step. Its confirm button, reached through delayNode(), starts at scale 0, so a
// test has to let time pass before tapping it.
GuideStep board() {
    GuideStep step;
    step.disappearType = End::GuideBoard;
    step.guideBoard = true;
    step.textBoard = "GuideData_100015_1";
    step.delayTime = 0.2f;
    return step;
}

std::shared_ptr<GuideEntry> entryOf(std::vector<GuideStep> steps) {
    auto entry = std::make_shared<GuideEntry>();
    entry->action = std::move(steps);
    return entry;
}

class GuideLayerTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Stands in for the board under the overlay: a touch the overlay lets through raises
        // boardTouches, and a swallowed one leaves it unchanged.
        boardNode = testing_support::addTouchCounter(*scene, boardTouches, 0);
    }

    /// A 9 x 9 board at (100, 20), unscaled.
    static GuideConfig boardConfig(int level) {
        GuideConfig config;
        config.level = level;
        config.row = 9;
        config.col = 9;
        config.gridSize = GRID;
        config.pos = {100.f, 20.f};
        return config;
    }

    // Creates the layer over the counting node and adds it to the scene, which starts the tutorial
    // at its first step. Callers can therefore check the index, mask and buttons without advancing
    // time.
    std::shared_ptr<GuideLayer> raise(std::shared_ptr<GuideEntry> entry, const GuideConfig& config) {
        auto layer = GuideLayer::create(std::move(entry), config, boardNode);
        scene->addChild(layer, GuideLayer::Z_IN_LEVEL);
        return layer;
    }

    /// Past the bird's arrival, when taps count.
    void settle() { advance(GuideLayer::BIRD_MOVE_SEC + GuideLayer::BIRD_SETTLE_SEC + 0.05f); }

    /// The mask's opacity at a screen point.
    static int maskAlpha(const GuideLayer& layer, const Cell& screenPoint) {
        const auto& texture = layer.clipBlur()->getTexture();
        // Screen y grows upward while the texture's rows run downward, so y is flipped: in a mask
        // 750 pixels high, y = 5 reads row 744. The coordinates go in unscaled, which relies on
        // one mask pixel per screen unit.
        return texture->getPixel(int(screenPoint.x), texture->getPixelsHigh() - 1 - int(screenPoint.y)).a;
    }

    static bool flag(int id) { return engine::UserDefault::getInstance()->getBoolForKey(app::GuideData::finishKey(id)); }

    int boardTouches = 0;
    engine::Node::Ptr boardNode;
};

TEST_F(GuideLayerTest, TheMaskIsDarkEverywhereButItsHolesAndDrawnOncePerStep) {
    GuideStep dark;
    dark.disappearType = End::TapAnywhere;
    // The draw counter is static and keeps earlier draws, so the checks compare differences from
    // this baseline.
    const uint64_t before = engine::RenderTexture::drawsFinished();
    auto layer = raise(entryOf({dark, cells({{4, 4}, {5, 4}})}), boardConfig(5));
    EXPECT_EQ(engine::RenderTexture::drawsFinished() - before, 2u) << "one screen render and one blurred";
    // The last point is the centre of cell (4, 4), dark here and open in the second step. Reading
    // it in both steps shows that the hole comes from the step's cells.
    for (Cell at : {Cell{5, 5}, Cell{667, 375}, Cell{1300, 700}, layer->getGridPos({4, 4})})
        EXPECT_NEAR(maskAlpha(*layer, at), 220, 2) << "no cells and no picture: dark at " << at.x << "," << at.y;

    advance(2.f);
    EXPECT_EQ(engine::RenderTexture::drawsFinished() - before, 2u) << "nothing is drawn again while a step lasts";
    testing_support::tapPoint({667, 375});
    // index() counts from 1, so 2 means that the tap moved on from the first step to the second.
    EXPECT_EQ(layer->index(), 2u);
    EXPECT_EQ(engine::RenderTexture::drawsFinished() - before, 4u);
    // The mask is blurred, so a hole's centre is held to a small bound instead of an exact 0.
    EXPECT_LT(maskAlpha(*layer, layer->getGridPos({4, 4})), 10) << "a hole over the cell";
    EXPECT_LT(maskAlpha(*layer, layer->getGridPos({5, 4})), 10);
    EXPECT_NEAR(maskAlpha(*layer, layer->getGridPos({1, 1})), 220, 2);
    EXPECT_EQ(layer->getGridPos({4, 4}), Cell(100 + 4 * GRID + GRID / 2, 20 + 4 * GRID + GRID / 2));
}

TEST_F(GuideLayerTest, AnAdvancingCellTapReachesTheBoardAndAnAssistTapDoesNot) {
    // Cells listed in both vectors are lit but do not advance. Holes (3, 6), (4, 6), (5, 6) less
    // the assist cells (4, 6), (5, 6) leave (3, 6) as the one advancing hole.
    auto layer = raise(entryOf({cells({{3, 6}, {4, 6}, {5, 6}}, {{4, 6}, {5, 6}}), talk(End::TapAnywhere)}),
                       boardConfig(2));
    ASSERT_EQ(layer->advancingHoles().size(), 1u);
    // Two assist cells, a board cell outside the holes and a point left of the board: the overlay
    // swallows these taps and stays on its step.
    for (Cell swallowed : {layer->getGridPos({4, 6}), layer->getGridPos({5, 6}), layer->getGridPos({0, 0}),
                           Cell{10, 740}}) {
        testing_support::tapPoint(swallowed);
        EXPECT_EQ(boardTouches, 0);
        EXPECT_EQ(layer->index(), 1u);
    }
    advance(0.5f);
    ASSERT_NE(layer->hand(), nullptr) << "the hand comes after its delay";
    EXPECT_EQ(layer->hand()->getPosition(), layer->getGridPos({3, 6}));
    testing_support::tapPoint(layer->getGridPos({3, 6}));
    EXPECT_EQ(boardTouches, 1) << "the same touch makes the move";
    EXPECT_EQ(layer->index(), 2u);
    EXPECT_EQ(layer->hand(), nullptr);

    // The second step has a bird, so without this wait the next tap would not count and the
    // tutorial would not end.
    settle();
    testing_support::tapPoint(layer->getGridPos({3, 6}));  // a tapAnywhere step swallows
    EXPECT_EQ(boardTouches, 1);
    EXPECT_TRUE(layer->hasEnded());
}

TEST_F(GuideLayerTest, LevelOneAndALightMaskShowNoSkipButton) {
    struct Case {
        int level;
        std::optional<int> bgAlpha;
        bool skip;
    };
    // The skip button needs a level other than 1 and a mask opacity of at least 10: 9 hides it and
    // 10 shows it. An unset bgAlpha counts as dark enough, and the trace prints it as -1.
    for (const Case& c : {Case{1, std::nullopt, false}, Case{5, 0, false}, Case{5, 9, false}, Case{5, 10, true},
                          Case{5, std::nullopt, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", bgAlpha " << c.bgAlpha.value_or(-1));
        GuideStep step = cells({{2, 2}});
        step.bgAlpha = c.bgAlpha;
        auto layer = raise(entryOf({step}), boardConfig(c.level));
        EXPECT_EQ(layer->closeBtn() != nullptr, c.skip);
        // Removed before the next case, so that two overlays do not lie on top of one another in
        // the scene.
        layer->removeFromParent();
    }
}

TEST_F(GuideLayerTest, TheOkButtonHidesTheSkipButtonUntilAStepWithoutIt) {
    // The OK button and the skip button take turns: talk steps show the first, the cell step
    // between them shows the second. The three steps cover the change in both directions.
    auto layer = raise(entryOf({talk(End::TapAnywhere), cells({{2, 2}}), talk(End::TapAnywhere)}), boardConfig(5));
    ASSERT_NE(layer->skip(), nullptr) << "a tapAnywhere step's box holds its OK button";
    EXPECT_EQ(layer->closeBtn(), nullptr);
    settle();
    testing_support::tapPoint({667, 375});
    EXPECT_EQ(layer->index(), 2u);
    EXPECT_EQ(layer->skip(), nullptr);
    EXPECT_NE(layer->closeBtn(), nullptr) << "back at once, without a wait";
    advance(0.5f);
    testing_support::tapPoint(layer->getGridPos({2, 2}));
    EXPECT_EQ(layer->index(), 3u);
    EXPECT_EQ(layer->closeBtn(), nullptr) << "an OK button again";
}

TEST_F(GuideLayerTest, ANextDelayWaitHidesTheOverlayAndFadesBackWithTheNextStep) {
    GuideStep first = cells({{3, 3}});
    first.nextDelay = 1.f;
    auto layer = raise(entryOf({first, talk(End::TapAnywhere)}), boardConfig(2));
    testing_support::tapPoint(layer->getGridPos({3, 3}));
    EXPECT_EQ(boardTouches, 1);
    EXPECT_TRUE(layer->isWaiting());
    // The clock from the first tap: faded out by 0.35 s, still on step 1 at 0.95 s, on step 2 at
    // 1.05 s. Had the second tap at 0.35 s restarted the wait, the step would not change until
    // 1.35 s.
    advance(0.35f);
    for (const auto& child : layer->getChildren()) EXPECT_EQ(child->getOpacity(), 0) << child->getName();
    testing_support::tapPoint(layer->getGridPos({3, 3}));
    EXPECT_EQ(boardTouches, 1) << "a second tap in the wait reaches nothing and restarts nothing";
    advance(0.6f);
    EXPECT_EQ(layer->index(), 1u);
    advance(0.1f);
    EXPECT_EQ(layer->index(), 2u) << "after its one second";
    EXPECT_FALSE(layer->isWaiting());
    advance(0.35f);
    for (const auto& child : layer->getChildren()) EXPECT_EQ(child->getOpacity(), 255) << child->getName();
}

TEST_F(GuideLayerTest, TheInfoBoardTakesOnlyItsConfirmButtonAfterItArrives) {
    auto layer = raise(entryOf({board(), talk(End::TapAnywhere)}), boardConfig(5));
    EXPECT_FALSE(layer->isTouchEnable()) << "sliding in";
    // Asserted instead of expected, because the next line dereferences the button.
    ASSERT_NE(layer->delayNode(), nullptr);
    EXPECT_EQ(layer->delayNode()->getScale(), 0.f);
    advance(0.4f);
    EXPECT_TRUE(layer->isTouchEnable());
    EXPECT_EQ(layer->guideBoard()->getPosition(), Cell(667, 375));
    // Touches are enabled by now, so this tap is refused for its place and not because the board
    // is still sliding in.
    testing_support::tapPoint({200, 600});
    EXPECT_EQ(layer->index(), 1u) << "a tap off the button is swallowed";
    EXPECT_EQ(boardTouches, 0);
    advance(0.5f);
    testing_support::tapNode(*layer->delayNode()->getMenuItem());
    EXPECT_EQ(layer->index(), 2u);
    EXPECT_EQ(layer->delayNode(), nullptr);
}

TEST_F(GuideLayerTest, TheEndWritesTheLevelsFinishAndTheWorldMapGuidesKeepTheFlag) {
    struct Case {
        int level;
        bool keepsFlag;
    };
    // 9915 and 9920 keep the flag while 9921 drops it, which pins the upper bound. The finish id
    // comes from the level: 9915 gives 100000 + 99150 = 199150, and 5 gives 100050.
    for (const Case& c : {Case{9915, true}, Case{9920, true}, Case{9921, false}, Case{5, false}}) {
        SCOPED_TRACE(c.level);
        // An earlier case may have left the flag true. Clearing it here makes the check after
        // raise() prove that raising the overlay sets it.
        app::UserData::getInstance().isShowGuide = false;
        auto layer = raise(entryOf({talk(End::TapAnywhere)}), boardConfig(c.level));
        EXPECT_TRUE(app::UserData::getInstance().isShowGuide);
        EXPECT_EQ(app::gameState().GUideCurrSate, "run");
        settle();
        testing_support::tapPoint({667, 375});
        EXPECT_TRUE(layer->hasEnded());
        EXPECT_EQ(app::gameState().GUideCurrSate, "stop");
        // The bird's exit keeps the layer attached after hasEnded() turns true: it is still there
        // at 0.75 s and gone by 0.85 s.
        advance(0.75f);
        EXPECT_NE(layer->getParent(), nullptr) << "the bird leaves first";
        advance(0.1f);
        EXPECT_EQ(layer->getParent(), nullptr);
        EXPECT_EQ(app::UserData::getInstance().isShowGuide, c.keepsFlag);
        EXPECT_TRUE(flag(100000 + c.level * 10));
    }
}

TEST_F(GuideLayerTest, TheItemTipEndsLevelTwosTutorialByItsEndAndByItsSkipButton) {
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skip" : "end");
        // The first pass writes this key. If it stayed, the second pass would find the finish
        // already set and prove nothing about the skip button.
        engine::UserDefault::getInstance()->deleteValueForKey("guide100020");
        boardTouches = 0;
        auto layer = raise(entryOf({cells({{5, 7}})}), boardConfig(2));
        if (skip) {
            ASSERT_NE(layer->closeBtn(), nullptr);
            advance(0.3f);
            testing_support::tapNode(*layer->closeBtn()->getMenuItem());
            EXPECT_EQ(layer->getParent(), nullptr) << "the skip removes it at once";
            EXPECT_EQ(boardTouches, 0);
        } else {
            testing_support::tapPoint(layer->getGridPos({5, 7}));
            // This step has no bird to see off, so 0.3 s is enough for the layer to go, against up
            // to 0.85 s after a talk step.
            advance(0.3f);
            EXPECT_EQ(layer->getParent(), nullptr);
        }
        EXPECT_TRUE(flag(100020));
        EXPECT_EQ(app::gameState().GUideCurrSate, "stop");
        EXPECT_FALSE(app::UserData::getInstance().isShowGuide);
    }
}

TEST_F(GuideLayerTest, AnEntryWhoseSecondStepListsItemsEndsAfterItsFirstWritingNothing) {
    GuideStep items;
    items.itemIds = {19000};
    items.itemActions = {100021};
    auto layer = raise(entryOf({cells({{3, 6}}), items}), boardConfig(2));
    // Set by hand after the layer is raised. Finding "run" again at the end shows that this ending
    // did not write "stop".
    app::gameState().GUideCurrSate = "run";
    testing_support::tapPoint(layer->getGridPos({3, 6}));
    EXPECT_TRUE(layer->hasEnded());
    advance(0.3f);
    EXPECT_FALSE(flag(100020));
    EXPECT_EQ(app::gameState().GUideCurrSate, "run");
}

TEST_F(GuideLayerTest, AHighlightedButtonStandsInTheOverlayAndIsTappedForThePlayerAtTheEnd) {
    auto button = app::UIButton::create();
    button->setNormalImage("guide/iknow.png");
    button->setPosition(400, 300);
    int taps = 0;
    button->setTouchFunc([&](int, const std::shared_ptr<app::UIButtonItem>&) { ++taps; });
    scene->addChild(button, 1);
    // The overlay borrows this inner item, not the whole button. The item moves under the layer
    // for the step and returns to the button afterwards.
    auto item = button->getMenuItem();

    GuideStep step = talk(End::TapTarget, "GuideData_199160_1");
    step.handDelay = 0.4f;
    step.handPos = GuideStep::Hand{GuideStep::Hand::At::Button3, {}};
    step.showTarget = item;
    GuideConfig config;
    config.level = 9916;
    auto layer = raise(entryOf({step}), config);
    EXPECT_EQ(item->getParent(), layer.get());
    // The item has a new parent, so its position is compared in world space: it must not shift on
    // screen when it is moved.
    EXPECT_EQ(layer->convertToWorldSpace(item->getPosition()), Cell(400, 300));
    settle();
    ASSERT_NE(layer->hand(), nullptr);
    EXPECT_EQ(layer->hand()->getPosition(), Cell(400, 300));
    testing_support::tapPoint({900, 600});
    EXPECT_FALSE(layer->hasEnded()) << "only the target advances";
    testing_support::tapPoint({400, 300});
    EXPECT_TRUE(layer->hasEnded());
    EXPECT_EQ(taps, 0) << "the held button does not take the tap itself";
    // Long enough for the bird to leave and the layer to be removed. The held button's callback
    // fires during this time, not at the tap itself.
    advance(0.85f);
    EXPECT_EQ(taps, 1) << "the overlay taps it once, as it leaves";
    EXPECT_EQ(item->getParent(), button.get());
    // Back under the button, the item's centre is taken from its own content size and converted to
    // world space, which shows that it returned to its old place.
    EXPECT_EQ(item->convertToWorldSpace({item->getContentSize().width / 2, item->getContentSize().height / 2}),
              Cell(400, 300));
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_TRUE(app::UserData::getInstance().isShowGuide) << "9916 keeps the flag for the map's next step";
}

TEST_F(GuideLayerTest, AStepMissingItsTargetEndsTheTutorialAtOnceAsSkipped) {
    GuideConfig config;
    config.level = 9931;
    // The step waits for a target but showTarget is not set, so no tap could advance it. The layer
    // is created without a board node here.
    auto layer = GuideLayer::create(entryOf({talk(End::TapTarget, "GuideData_199310_1")}), config);
    scene->addChild(layer, GuideLayer::Z_ELSEWHERE);
    // Checked before time advances: the finish is written as soon as the layer enters the scene,
    // under 100000 + 9931 * 10 = 199310.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("guide199310")) << "the finish is written";
    advance(0.1f);
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_FALSE(app::UserData::getInstance().isShowGuide);
    EXPECT_EQ(app::gameState().GUideCurrSate, "stop");
}

}  // namespace
