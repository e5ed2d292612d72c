/*
 * Feeds raw touches and wheel notches through the event dispatcher and checks which garden
 * messages reach a recording receiver. The fixture builds a map with one building bound to a quest
 * and one bound to none, and works out a world point that hits the house, the tree or bare ground
 * alone. A test then presses at such a point, lets frames run and releases. How long the finger
 * stayed, what lay under it and whether a popup, a story or the design strip was up decide between
 * a tap, a long click, a tip and silence.
 */
#include <gtest/gtest.h>

#include "app/AdministrateFrame.h"
#include "app/ModuleRegistry.h"
#include "app/garden/GardenTouchLayer.h"
#include "app/garden/base/BuildBase.h"
#include "app/language/Language.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/Scheduler.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/app/ScenesTestSupport.h"
#include "tests/app/garden/GardenMapTestSupport.h"

namespace {

// SetUp registers a plain test popup under this name, so that newBox can open it like any other
// box.
constexpr const char* LETTER = "tests.garden.GardenIncomingLetter";

class GardenTouchLayerTest : public garden_test::GardenMapTest {
protected:
    void SetUp() override {
        GardenMapTest::SetUp();
        scenes_test::registerTestPopups();
        app::ModuleRegistry::getInstance().registerPopup(
            LETTER, [](const engine::Value& p) { return scenes_test::TestPopup::create(p); });
        // The map has to stand first: the zoom, the elements and the touch layer below all work on
        // its view.
        buildMap();
        view->setZoomScale(0.5f);
        house = elements()->createElement("a_house");
        // The quest binding is what sets the house apart from the tree, which gets none: a long
        // press fills the bar on one and shows a tip on the other.
        house->bindQuestInfo("ch1_fix_the_roof", "1");
        elements()->createElement("b_tree");
        elements()->updateElementZOrder();
        story = std::make_shared<garden_test::FakeStoryState>();
        touch = app::GardenTouchLayer::create(view, story);
        scene->addChild(touch, 1);
        layer = house->getParent();
        // The points are given in the space of the house's parent node and converted once, at the
        // zoom of 0.5 set above. A test that changes the zoom still presses at these same world
        // points.
        onHouse = layer->convertToWorldSpace({960, 10470});  // the house's rectangle only
        onTree = layer->convertToWorldSpace({1120, 10200});  // the tree's rectangle only
        onGround = layer->convertToWorldSpace({3000, 9000});
        // Drops whatever the set-up itself sent, so that the counts in a test start from zero.
        receiver->messages.clear();
    }
    engine::EventDispatcher& input() { return *director->getEventDispatcher(); }
    void press(engine::Vec2 at) { input().handleTouchBegan(0, at); }
    void release(engine::Vec2 at) { input().handleTouchEnded(0, at); }
    // Frames of 0.01 s keep a threshold from being overshot by more than about a frame, which
    // matters for holds like 0.45 s and 1.05 s that end close to one.
    void hold(float seconds) { advance(seconds, 0.01f); }
    int messages(const char* name) const { return receiver->count(name); }

    std::shared_ptr<app::BuildBase> house;
    std::shared_ptr<garden_test::FakeStoryState> story;
    std::shared_ptr<app::GardenTouchLayer> touch;
    // The house's parent node, not owned here; the points below are converted through it.
    engine::Node* layer = nullptr;
    engine::Vec2 onHouse, onTree, onGround;
};

TEST_F(GardenTouchLayerTest, AQuickReleaseIsATapAndALongerOneOnTheGroundIsNothing) {
    press(onGround);
    hold(0.2f);
    release(onGround);
    ASSERT_EQ(messages("SingleClick"), 1);
    const engine::Value& pos = receiver->last("SingleClick")->get("pos");
    EXPECT_FLOAT_EQ(pos.get("x").asNumber(), onGround.x);
    EXPECT_FLOAT_EQ(pos.get("y").asNumber(), onGround.y);

    // The same press held for 0.4 s is too long for a tap, and with no building under it there is
    // neither a long click nor a tip. The count stays at the 1 of the first press.
    press(onGround);
    hold(0.4f);
    release(onGround);
    EXPECT_EQ(messages("SingleClick"), 1);
    EXPECT_EQ(messages("ShowTips"), 0);
}

TEST_F(GardenTouchLayerTest, ALongPressOnAQuestBuildingFillsTheBarAndSendsLongClickOnce) {
    press(onHouse);
    hold(0.45f);
    ASSERT_TRUE(touch->hasBar());
    EXPECT_TRUE(touch->getChildByName(app::GardenTouchLayer::BAR_NAME));
    // 0.45 s and 0.25 s make 0.7 s. Half full there and complete at 1 s fits a bar that starts
    // filling at about 0.4 s: 0.3 s of 0.6 s is 50 percent.
    hold(0.25f);  // 0.7 s: half full
    EXPECT_NEAR(touch->getProgressBar()->getPercentage(), 50.f, 5.f);
    // 0.7 s and 0.35 s make 1.05 s, so the bar has filled, gone away and sent its message with the
    // finger still down.
    hold(0.35f);  // past 1 s
    EXPECT_FALSE(touch->hasBar());
    ASSERT_EQ(messages("LongClick"), 1);
    const engine::Value& pos = receiver->last("LongClick")->get("pos");
    EXPECT_FLOAT_EQ(pos.get("x").asNumber(), onHouse.x);
    EXPECT_FLOAT_EQ(pos.get("y").asNumber(), onHouse.y);
    // Neither another second of holding nor the release may add anything: the long click has used
    // up this press.
    hold(1.f);
    release(onHouse);
    EXPECT_EQ(messages("LongClick"), 1);
    EXPECT_EQ(messages("SingleClick"), 0);
}

// On bare ground 0.4 s is already too long for a tap. On a quest building the release still counts
// as one while the bar is filling.
TEST_F(GardenTouchLayerTest, ReleasingAQuestBuildingBeforeASecondIsATap) {
    press(onHouse);
    hold(0.7f);
    ASSERT_TRUE(touch->hasBar());
    release(onHouse);
    EXPECT_EQ(messages("SingleClick"), 1);
    EXPECT_FALSE(touch->hasBar());
    EXPECT_FALSE(touch->getChildByName(app::GardenTouchLayer::BAR_NAME));
    // Had the release left the press running, 0.7 s and this second would pass the 1 s mark and
    // send a long click.
    hold(1.f);
    EXPECT_EQ(messages("LongClick"), 0);
}

TEST_F(GardenTouchLayerTest, ACancelledPressSendsNothingAndStartsOver) {
    press(onHouse);
    hold(0.6f);
    ASSERT_TRUE(touch->hasBar());
    input().handleTouchCancelled(0, onHouse);
    EXPECT_FALSE(touch->hasBar());
    EXPECT_FALSE(touch->isLongTouch());
    // The duration must stay at 0 through a whole second without a finger, which shows that the
    // cancel stopped the counting and did not merely hide the bar.
    hold(1.f);
    EXPECT_EQ(touch->getStartDur(), 0.f);
    EXPECT_EQ(messages("LongClick"), 0);
    EXPECT_EQ(messages("SingleClick"), 0);
    // The next press is a press of its own.
    press(onHouse);
    hold(1.05f);
    EXPECT_EQ(messages("LongClick"), 1);
}

TEST_F(GardenTouchLayerTest, AFingerDriftingTenPointsCancelsThePressAndTheTap) {
    press(onHouse);
    hold(0.1f);
    // One move of 10 points is enough. The finger then rests past the 1 s mark and lifts at the
    // new point, so both the long click and the tap would have had their chance.
    input().handleTouchMoved(0, onHouse + engine::Vec2(10, 0));
    hold(1.f);
    release(onHouse + engine::Vec2(10, 0));
    EXPECT_EQ(messages("LongClick"), 0);
    EXPECT_EQ(messages("SingleClick"), 0);
}

TEST_F(GardenTouchLayerTest, ALongPressOnABuildingWithoutAQuestShowsTheTip) {
    press(onTree);
    // The tip comes by 0.4 s, while the finger is still down. Holding on and releasing afterwards
    // must not turn the same press into a long click or a tap.
    hold(0.4f);
    ASSERT_EQ(messages("ShowTips"), 1);
    EXPECT_EQ(receiver->last("ShowTips")->get("text").asString(),
              app::Language::getLocalString("GardenTouch_NoAction"));
    hold(1.f);
    release(onTree);
    EXPECT_EQ(messages("LongClick"), 0);
    EXPECT_EQ(messages("SingleClick"), 0);
}

TEST_F(GardenTouchLayerTest, OnlyTheIncomingLetterLetsTouchesThroughAPopup) {
    auto* frame = app::AdministrateFrame::getInstance();
    auto box = frame->newBox("TipBox", scene);
    ASSERT_TRUE(box);
    press(onGround);
    release(onGround);
    EXPECT_EQ(messages("SingleClick"), 0);
    // The first box has to go before the letter opens, or it would still block the touches and
    // hide what the letter does.
    frame->removeBox(box);

    ASSERT_TRUE(frame->newBox(LETTER, scene));
    press(onGround);
    release(onGround);
    EXPECT_EQ(messages("SingleClick"), 1);
}

TEST_F(GardenTouchLayerTest, DuringAStoryOrTheDesignStripReleasesSendNothing) {
    // A zoom below the resting 0.5 makes a spring back visible: if the release during the story
    // started one, the 0.3 s of frames after it would move the zoom off 0.3.
    view->setZoomScale(0.3f);
    story->inStory = true;
    press(onHouse);
    hold(0.2f);
    release(onHouse);
    hold(0.3f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.3f);  // the zoom is left as it was
    story->inStory = false;

    // An empty node is enough to stand for the strip. It listens to no touches, so the silence
    // comes from the touch layer noticing it and not from a swallowed touch.
    auto strip = engine::Node::create();
    scene->addChild(strip, 100, app::GardenTouchLayer::DESIGN_STRIP);
    press(onHouse);
    hold(1.2f);
    release(onHouse);
    // Nothing has cleared the messages since SetUp, so this covers the release during the story as
    // well as the 1.2 s press under the strip.
    EXPECT_TRUE(receiver->messages.empty());
    strip->removeFromParent();

    // Without a story the release springs the view back to the resting zoom.
    press(onGround);
    release(onGround);
    hold(0.3f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f);
}

TEST_F(GardenTouchLayerTest, TheWheelZoomsTheMapWhereATouchWouldReachIt) {
    view->setMinScale(0.3f);
    view->setMaxScale(1.f);
    auto wheel = [&](float notches) { return input().handleMouseScroll({667.f, 375.f}, notches); };
    EXPECT_TRUE(wheel(1.f));
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f * engine::ScrollView::WHEEL_ZOOM_FACTOR);
    // Many more notches than the range needs, so the zoom runs into the limit and has to stop
    // exactly on it.
    for (int i = 0; i < 20; ++i) wheel(1.f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.f) << "the garden's largest zoom";
    for (int i = 0; i < 30; ++i) wheel(-1.f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.3f) << "and its smallest";

    auto* frame = app::AdministrateFrame::getInstance();
    auto box = frame->newBox("TipBox", scene);
    ASSERT_TRUE(box);
    EXPECT_FALSE(wheel(1.f)) << "a popup keeps the map still";
    frame->removeBox(box);
    story->inStory = true;
    EXPECT_FALSE(wheel(1.f)) << "so does a story";
    // The story is ended before touches are turned off, so that each reason for refusing the wheel
    // is tried alone.
    story->inStory = false;
    view->setTouchEnabled(false);
    EXPECT_FALSE(wheel(1.f));
    // The refused notches all zoomed in, so one that got through would have lifted the zoom above
    // 0.3.
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.3f);
}

TEST_F(GardenTouchLayerTest, LeavingTheTreeStopsTheLongPressJob) {
    // The fixture still holds the layer, so it is alive after the removal and its job could go on
    // running. That is why the scheduler is asked about it below.
    touch->removeFromParent();
    press(onHouse);  // nothing hears it any more
    hold(1.2f);
    EXPECT_EQ(messages("LongClick"), 0);
    EXPECT_FALSE(director->getScheduler()->isScheduled("GardenTouchLayer.longClickUpdate", touch.get()));
}

}  // namespace
