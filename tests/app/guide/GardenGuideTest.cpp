// The garden tutorials: the table held to its shapes, the manager's rules and
// the overlay's steps, taps and ends, over a plain scene and over a fixture
// screen with a board.
#include <gtest/gtest.h>

#include <set>

#include "app/AdministrateFrame.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/guide/GardenGuideConfig.h"
#include "app/guide/GardenGuideLayer.h"
#include "app/guide/GardenGuideManager.h"
#include "engine/Director.h"
#include "engine/Value.h"
#include "tests/app/battlescene/FakeLevelScreen.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/support/engine/Input.h"
#include "velk/RODUZIVO.h"
#include "velk/SkeletonNode.h"

namespace {

using app::GardenGuideLayer;
using app::GardenGuideManager;
using engine::Value;
using engine::Vec2;

// Runs each test with English texts, reset records and loaded user data. guides() fetches the
// manager anew on each call instead of keeping a reference that restartGame() could leave
// outdated.
class GardenGuideTest : public testing_support::AppTest {
protected:
    // The English texts are needed because the table test expects dialog keys already looked up;
    // the reset keeps earlier records out of guideRecords().
    void SetUp() override {
        AppTest::SetUp();
        testing_support::useEnglishTexts();
        velk::RODUZIVO::reset();
        app::UserData::getInstance().init();
    }
    GardenGuideManager& guides() { return GardenGuideManager::getInstance(); }
    static bool done(const std::string& id) { return app::UserData::getInstance().getGuideSign(Value(id)); }
    /// The guide records sent so far, as "guide_id/guide_num".
    static std::vector<std::string> guideRecords() {
        // Records are JSON texts. Only those with event_id 20012 count, and one without a guide_id
        // shows "-", so an entry that has no guideIdx gives "-/1".
        std::vector<std::string> out;
        for (const auto& text : velk::RODUZIVO::getRecord().records) {
            const Value r = Value::parseJsonOrThrow(text);
            if (r.get("event_id").asString() != "20012") continue;
            out.push_back(r.get("guide_id").asString("-") + "/" + r.get("guide_num").asString());
        }
        return out;
    }
    /// A board screen attached to the running scene.
    std::shared_ptr<level_test::FakeLevelScreen> boardScreen(Vec2 origin, float scale, int rows) {
        auto screen = std::make_shared<level_test::FakeLevelScreen>();
        screen->origin = origin;
        screen->scale = scale;
        screen->rows = rows;
        game().attachScreen(scene, screen);
        return screen;
    }
};

// --- The table --------------------------------------------------------------------------------

TEST_F(GardenGuideTest, TheTableHoldsEveryEntryInItsShape) {
    const auto& table = guides().config();
    const std::vector<std::string> garden = {
        "newbie_guide_task1_init", "newbie_guide_task1_complete", "newbie_guide_task1_2battle",
        "newbie_guide_task2_2open", "newbie_guide_visitor_olivia_start", "newbie_guide_visitor_olivia_show",
        "newbie_guide_visitor_olivia_complete", "newbie_guide_bv_start", "newbie_guide_bv_show",
        "newbie_guide_daily_mission", "newbie_guide_raffle_start", "newbie_guide_raffle_show",
        "newbie_guide_album_open", "newbie_guide_album_show"};
    const std::vector<int> levels = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 15, 18, 21, 26, 31, 36, 41, 46, 51, 91,
                                     106, 121, 136, 151};
    // Expected ids come from 14 garden names, 24 levels and 9 others, which makes the 47 checked
    // below. Comparing sets would hide an id listed twice; the size check on the plain list shows
    // it.
    std::set<std::string> expected(garden.begin(), garden.end());
    for (int level : levels) expected.insert("level_" + std::to_string(level));
    for (const char* id : {"level_", "test", "101", "102", "103", "103_2", "104", "105", "106"}) expected.insert(id);
    const auto ids = table.ids();
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), expected);
    EXPECT_EQ(ids.size(), 47u);

    // Garden entries are numbered from 1 in this list's order, so the order of the names matters
    // here. newbie_guide_daily_mission stands tenth, which is the "10" of the record "10/1" in a
    // later test.
    for (size_t i = 0; i < garden.size(); ++i) EXPECT_EQ(table.getConfigById(garden[i])->guideIdx, int(i) + 1);
    // Level 12 has index 10012; of the levels listed, 91 alone departs from 10000 + level, with
    // 1091.
    for (int level : levels)
        EXPECT_EQ(table.getConfigById("level_" + std::to_string(level))->guideIdx, level == 91 ? 1091 : 10000 + level);

    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        const auto entry = table.getConfigById(id);
        ASSERT_TRUE(entry);
        EXPECT_TRUE(entry->preGuide.empty());
        EXPECT_TRUE(table.getPreGuideIds(id).empty());
        ASSERT_FALSE(entry->actions.empty());
        const bool isGarden = id.rfind("newbie_guide", 0) == 0;
        for (size_t n = 0; n < entry->actions.size(); ++n) {
            SCOPED_TRACE(n + 1);
            const auto& s = entry->actions[n];
            EXPECT_TRUE(s.touchType == 1 || s.touchType == 2);
            EXPECT_TRUE(s.layerOpacity);
            // Touch type 2 needs a hole's place and size even where no holeType is given, and a
            // holeType needs them at either touch type.
            if (s.holeType || s.touchType == 2) {
                EXPECT_TRUE(s.holePos && s.holeSize);
            }
            if (s.dialogType) {
                ASSERT_TRUE(s.dialogPos && s.dialogSize && s.dialogText);
                EXPECT_FALSE(s.dialogText->text.empty());
                EXPECT_NE(s.dialogText->text.rfind("GuideData_", 0), 0u) << "looked up";
                if (isGarden) {
                    EXPECT_TRUE(s.dialogReza);
                }
            }
            if (s.fingerType) {
                EXPECT_TRUE(s.fingerPos && s.fingerDelay);
            }
        }
    }
}

TEST_F(GardenGuideTest, LookupsGiveIndependentCopiesByTextIdAndResourcesFallBack) {
    const auto& table = guides().config();
    // Ids are compared as text: the number 101 finds nothing although "101" is an entry.
    EXPECT_FALSE(table.getConfigById(Value(101)));
    EXPECT_TRUE(table.getConfigById(Value("101")));
    EXPECT_FALSE(table.getConfigById("nope"));
    auto one = table.getConfigById("level_1");
    // The 9 written into this copy must not show in the next lookup, otherwise one run could
    // change the table for later runs.
    one->actions[0].touchType = 9;
    EXPECT_EQ(table.getConfigById("level_1")->actions[0].touchType, 1);

    // An unknown type 7 falls back to the picture of type 1. The text "4" is accepted as a type,
    // while the ids above do not accept a number.
    EXPECT_EQ(app::GardenGuideConfig::getDialogResByType(Value(7)), "guide/guide_dialog_frame_battle.png");
    EXPECT_EQ(app::GardenGuideConfig::getDialogResByType(Value(1)), "guide/guide_dialog_frame_battle.png");
    EXPECT_EQ(app::GardenGuideConfig::getDialogResByType(Value("4")), "guide/guide_dialog_frame_garden_right.png");
    EXPECT_EQ(app::GardenGuideConfig::getHoleResByType(Value(9)), "guide/circularMask.png");
    EXPECT_EQ(app::GardenGuideConfig::getHoleResByType(Value()), "guide/circularMask.png");
    EXPECT_EQ(app::GardenGuideConfig::getHoleResByType(Value(3)), "guide/guide_mask_rectangle.png");
    EXPECT_EQ(app::GardenGuideConfig::getFingerResByType(Value(4)).json, "hand/hand.json");
    EXPECT_EQ(app::GardenGuideConfig::getArrowResByType(Value(2)).atlas, "arrow/arrow.atlas");
}

// --- The manager ------------------------------------------------------------------------------

TEST_F(GardenGuideTest, ARequestWhileOneRunsIsDroppedAndComesAgainUntilDone) {
    // checkGuideShow() has three answers: no value when nothing is started and the request is
    // dropped, false when the tutorial is already done, true when it now runs.
    EXPECT_EQ(guides().checkGuideShow("no_such_tutorial"), std::nullopt);
    EXPECT_EQ(guides().checkGuideShow("newbie_guide_daily_mission"), true);
    EXPECT_EQ(guides().getGuideStatus(), "newbie_guide_daily_mission");
    EXPECT_TRUE(app::UserData::getInstance().isShowGuide);
    EXPECT_EQ(guides().checkGuideShow("newbie_guide_raffle_show"), std::nullopt) << "dropped, not queued";

    // An action for another id never runs; a second one for a step replaces the first.
    int wrong = 0, first = 0, second = 0;
    guides().setGuideStepCallBackById("newbie_guide_raffle_show", 1, [&] { ++wrong; });
    guides().setGuideStepCallBackById("newbie_guide_daily_mission", 1, [&] { ++first; });
    guides().setGuideStepCallBackById("newbie_guide_daily_mission", 1, [&] { ++second; });
    testing_support::tapPoint({10, 10});  // touch type 1: anywhere
    EXPECT_EQ(std::tie(wrong, first, second), std::make_tuple(0, 0, 1));
    EXPECT_TRUE(done("newbie_guide_daily_mission"));
    EXPECT_FALSE(guides().getGuideStatus());
    EXPECT_FALSE(guides().getCurrentGuideLayer()) << "closed itself";
    EXPECT_FALSE(app::UserData::getInstance().isShowGuide);
    EXPECT_EQ(guideRecords(), std::vector<std::string>{"10/1"});

    EXPECT_EQ(guides().checkGuideShow("newbie_guide_daily_mission"), false) << "done";
    EXPECT_EQ(guides().checkGuideShow("newbie_guide_raffle_show"), true) << "its next occasion";

    // Closing from outside counts as finishing: the done mark is set with no step tapped. An
    // overlay whose scene goes away leaves the mark unset instead.
    guides().closeCurrentGuide();
    EXPECT_TRUE(done("newbie_guide_raffle_show"));
    EXPECT_FALSE(guides().getGuideStatus());
    // The restart ends the running game and init() loads the user data again, so a mark seen after
    // it comes from storage.
    restartGame();
    app::UserData::getInstance().init();
    EXPECT_TRUE(done("newbie_guide_raffle_show")) << "the done mark is saved";
    EXPECT_EQ(GardenGuideManager::getInstance().checkGuideShow("newbie_guide_raffle_show"), false);
}

TEST_F(GardenGuideTest, TheSwitchesAndTheHouseDebugModeShowNothing) {
    guides().setGuideSkip(true);
    EXPECT_EQ(guides().checkGuideShow("newbie_guide_daily_mission"), std::nullopt);
    guides().setGuideSkip(false);
    // completeGuide() sets the done mark without showing anything; with repeat on, that mark no
    // longer makes the answer false.
    guides().completeGuide("newbie_guide_daily_mission");
    guides().setGuideRepeat(true);
    EXPECT_EQ(guides().checkGuideShow("newbie_guide_daily_mission"), true) << "repeated";
    guides().closeCurrentGuide();
    guides().setGuideRepeat(false);
    game().runState().IsOpenHouseDebug = true;
    EXPECT_EQ(guides().checkGuideShow("newbie_guide_raffle_show"), std::nullopt);
    // A once-flag of another module is no tutorial.
    app::UserData::getInstance().setGuideSign(Value("Celebrate_FIX"), true);
    // Debug mode goes off first, so that the empty answer below comes from the missing table
    // entry. Had the sign been asked before the table, the answer would be false.
    game().runState().IsOpenHouseDebug = false;
    EXPECT_EQ(guides().checkGuideShow("Celebrate_FIX"), std::nullopt);
}

TEST_F(GardenGuideTest, AnOverlayLeavingBeforeItsEndLeavesTheTutorialToComeAgain) {
    ASSERT_EQ(guides().checkGuideShow("newbie_guide_bv_show"), true);
    auto next = engine::Scene::create();
    // advance() gives the scene switch a frame to take place before the state is read. The overlay
    // goes without closeCurrentGuide(), and no done mark is written.
    director->replaceScene(next);
    advance(0.1f);
    EXPECT_FALSE(guides().getGuideStatus()) << "the run ended with its scene";
    EXPECT_FALSE(done("newbie_guide_bv_show"));
    EXPECT_FALSE(app::UserData::getInstance().isShowGuide);
    EXPECT_EQ(guides().checkGuideShow("newbie_guide_bv_show"), true) << "shown again";
    EXPECT_EQ(guides().getCurrentGuideLayer()->getParent(), next.get());
}

// A tutorial over the HUD asked for while a box stands waits for the stack to empty, keeps the
// step actions given meanwhile, and leaves with its scene when that goes first.
TEST_F(GardenGuideTest, AHudTutorialWaitsForTheOpenBoxesAndLeavesWithItsScene) {
    testing_support::registerRecordingBoxes({"PlainBox", "OtherBox"});
    auto* frame = app::AdministrateFrame::getInstance();
    auto box = frame->newBox("PlainBox", scene);
    ASSERT_TRUE(box);
    // True says that the request was taken, not that an overlay exists: getCurrentGuideLayer()
    // stays empty until the boxes are gone, while getGuideStatus() already blocks other requests.
    EXPECT_EQ(guides().checkHudGuideShow("newbie_guide_daily_mission"), true);
    EXPECT_EQ(guides().getGuideStatus(), "newbie_guide_daily_mission") << "it counts as running";
    EXPECT_EQ(guides().checkGuideShow("newbie_guide_raffle_show"), std::nullopt);
    int ran = 0;
    // Given before there is an overlay, so the manager has to hold the action until the layer is
    // made; `ran` becoming 1 further down shows that it did.
    guides().setGuideStepCallBackById("newbie_guide_daily_mission", 1, [&] { ++ran; });
    // A box handed over to the next stays over the HUD.
    auto next = frame->transferBox(box, "OtherBox");
    // The transfer replaces one box with another, and the change must not pass for an empty stack;
    // half a second leaves time for a wrongly shown overlay to appear.
    advance(0.5f);
    EXPECT_FALSE(guides().getCurrentGuideLayer()) << "nothing over the box";

    frame->removeBox(next);
    advance(0.1f);
    ASSERT_TRUE(guides().getCurrentGuideLayer()) << "shown once the last box has gone";
    testing_support::tapPoint({10, 10});
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(done("newbie_guide_daily_mission"));

    // Its scene replaced while it waits: the run ends undone, and it comes again.
    ASSERT_TRUE(frame->newBox("PlainBox", scene));
    ASSERT_EQ(guides().checkHudGuideShow("newbie_guide_raffle_show"), true);
    auto other = engine::Scene::create();
    director->replaceScene(other);
    advance(0.1f);
    EXPECT_FALSE(guides().getGuideStatus());
    EXPECT_FALSE(done("newbie_guide_raffle_show"));
    // The new scene has no box standing, so the same call that waited before now shows its overlay
    // at once.
    EXPECT_EQ(guides().checkHudGuideShow("newbie_guide_raffle_show"), true);
    EXPECT_EQ(guides().getCurrentGuideLayer()->getParent(), other.get());
}

// --- The overlay ------------------------------------------------------------------------------

TEST_F(GardenGuideTest, AHoleStepWaitsForItsHandThenTakesOnlyATapInsideAndSwallowsIt) {
    int below = 0;
    testing_support::addTouchCounter(*scene, below);
    ASSERT_EQ(guides().checkGuideShow("newbie_guide_task1_init"), true);
    auto layer = guides().getCurrentGuideLayer();
    EXPECT_FLOAT_EQ(layer->shownDimAlpha(), 0.f) << "nothing dimmed";
    ASSERT_TRUE(layer->fingerNode());
    EXPECT_EQ(layer->fingerNode()->getPosition(), Vec2(80, 88));
    EXPECT_FALSE(layer->fingerNode()->isVisible());
    ASSERT_TRUE(layer->dialogReza());

    // The tap is taken but changes nothing: this hole step does not accept its tap until the hand
    // is visible, after the finger delay.
    EXPECT_TRUE(testing_support::tapPoint({80, 88}));
    EXPECT_EQ(layer->currentStep(), 1) << "the hand is not shown yet";
    advance(1.5f);
    EXPECT_TRUE(layer->fingerNode()->isVisible());
    EXPECT_TRUE(testing_support::tapPoint({300, 300}));
    EXPECT_EQ(layer->currentStep(), 1) << "outside";
    // The hole reaches 75 from its centre (80, 88) in both directions, so (155, 163) is its very
    // corner and still inside, while (300, 300) is not.
    EXPECT_TRUE(testing_support::tapPoint({80 + 75, 88 + 75})) << "the edge counts, swallowed";
    EXPECT_EQ(layer->currentStep(), 2);
    EXPECT_EQ(below, 0);
    EXPECT_FALSE(layer->isShown()) << "step 2's layer delay";
    advance(0.25f);
    EXPECT_TRUE(layer->isShown());
}

TEST_F(GardenGuideTest, ThePassOnValueLetsTheAdvancingTapReachWhatLiesBelow) {
    int below = 0;
    testing_support::addTouchCounter(*scene, below);
    const float W = director->getVisibleSize().width;
    ASSERT_EQ(guides().checkGuideShow("newbie_guide_visitor_olivia_show"), true);
    EXPECT_TRUE(testing_support::tapPoint({10, 700}));
    EXPECT_EQ(below, 0);
    testing_support::tapPoint({W / 2, 100});
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(done("newbie_guide_visitor_olivia_show"));
}

TEST_F(GardenGuideTest, TheDimShowsItsOpacityTimesItsPercent) {
    // Only the opacity is overridden, so the percent stays at 65: 180 * 0.65 = 117, 100 * 0.65 =
    // 65, and 0 stays 0.
    const struct {
        float opacity;
        float shown;
    } cases[] = {{180, 117}, {100, 65}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opacity);
        Value step = Value::table();
        step.set("layer_opacity", c.opacity);
        auto layer = guides().createGuide({"newbie_guide_daily_mission"}, Value::list({step}));
        ASSERT_TRUE(layer);
        EXPECT_FLOAT_EQ(layer->shownDimAlpha(), c.shown);
        EXPECT_EQ(layer->bgLayer()->getOpacity(), static_cast<uint8_t>(c.shown));
        // Closing marks the tutorial done, yet createGuide() makes the next overlay for the same
        // id: unlike checkGuideShow(), it does not turn the request down for that mark.
        guides().closeCurrentGuide();
    }
}

TEST_F(GardenGuideTest, AnyTapStepAdvancesWhileItsLayerDelayStillHidesIt) {
    Value step = Value::table();
    // The list holds one table, so only step 1 is changed and gets a one-second delay; step 2
    // keeps what the entry says. No time is advanced before the tap, so step 1 is still hidden
    // then.
    step.set("layer_delay", 1.0);
    ASSERT_EQ(guides().checkGuideShow("newbie_guide_bv_show", Value::list({step})), true);
    auto layer = guides().getCurrentGuideLayer();
    EXPECT_FALSE(layer->isShown());
    testing_support::tapPoint({600, 300});
    EXPECT_EQ(layer->currentStep(), 2);
    ASSERT_TRUE(layer->arrowNode()) << "step 2's arrow";
    EXPECT_TRUE(layer->isShown()) << "step 2 has no delay";
}

TEST_F(GardenGuideTest, ACloseTypeTwoEntryRepeatsItsLastActionAndRecordUntilClosed) {
    // "106" is laid out for a tall screen: its hole lies above a 750-high one.
    ASSERT_EQ(guides().checkGuideShow("106"), true);
    auto layer = guides().getCurrentGuideLayer();
    int runs = 0;
    guides().setGuideStepCallBackById("106", 1, [&] { ++runs; });
    // The first tap finishes the tutorial: the mark is set and the status cleared. The overlay
    // remains on the scene all the same, and a further tap runs the step's action and sends its
    // record again.
    testing_support::tapPoint({5, 5});
    EXPECT_EQ(runs, 1) << "the off-screen hole advances on any tap";
    EXPECT_TRUE(done("106"));
    EXPECT_FALSE(guides().getGuideStatus());
    testing_support::tapPoint({600, 400});
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(layer->getParent(), scene.get()) << "it stays";
    EXPECT_EQ(guideRecords(), (std::vector<std::string>{"-/1", "-/1"})) << "no guide_id without guideIdx";
    guides().closeCurrentGuide();
    EXPECT_FALSE(layer->getParent());
    testing_support::tapPoint({600, 400});
    EXPECT_EQ(runs, 2);
}

TEST_F(GardenGuideTest, ALevelTutorialPlacesCellsOnTheBoardAndTellsTheBoardItStandsOverIt) {
    auto screen = boardScreen({250, 40}, 0.8f, 9);
    int below = 0;
    testing_support::addTouchCounter(*scene, below);
    auto layer = guides().createGuide({"level_1"});
    ASSERT_TRUE(layer);
    EXPECT_EQ(screen->count("setGuideLayerTouched true"), 1);
    // The cell's place depends on the screen: with the origin (250, 40) taken off and the scale
    // 0.8 divided out, (584.8, 449.2) is (418.5, 511.5) in the board's own points.
    const Vec2 cell = layer->getGridPos({4, 3});
    EXPECT_NEAR(cell.x, 584.8f, 1e-3);
    EXPECT_NEAR(cell.y, 449.2f, 1e-3);
    ASSERT_TRUE(layer->battleReza());

    // Steps 1 and 2 take any tap, also during a layer delay; step 3 is the cell.
    testing_support::tapPoint({5, 5});
    testing_support::tapPoint({5, 5});
    ASSERT_EQ(layer->currentStep(), 3);
    const auto hole = layer->holeRect();
    ASSERT_TRUE(hole);
    // The hole is 60 wide around the cell's centre: 584.8 - 30 = 554.8 and 449.2 - 30 = 419.2.
    // Scaling it with the board would give 48.
    EXPECT_NEAR(hole->origin.x, 554.8f, 1e-3);
    EXPECT_NEAR(hole->origin.y, 419.2f, 1e-3);
    EXPECT_FLOAT_EQ(hole->size.width, 60.f) << "screen points at any scale";
    advance(0.2f);  // the hand
    EXPECT_TRUE(testing_support::tapPoint({700, 449})) << "outside: swallowed";
    EXPECT_EQ(layer->currentStep(), 3);
    testing_support::tapPoint(cell);
    EXPECT_EQ(layer->currentStep(), 4);
    // The taps of steps 1 and 2 and the one outside were swallowed, so the count of 1 belongs to
    // this tap alone.
    EXPECT_EQ(below, 1) << "the cell's tap reaches the board";
    testing_support::tapPoint({5, 5});
    testing_support::tapPoint({5, 5});
    EXPECT_TRUE(done("level_1"));
    EXPECT_FALSE(layer->getParent());
    // The board is told of the end late: not within 0.45 s, but by 0.55 s. The notice therefore
    // has to outlive the overlay, which has already left the scene.
    advance(0.45f);
    EXPECT_EQ(screen->count("setGuideLayerTouched false"), 0);
    advance(0.1f);
    EXPECT_EQ(screen->count("setGuideLayerTouched false"), 1);
}

}  // namespace
