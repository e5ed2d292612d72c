/*
 * Drives one character through walks, animations, jumps to a point and removal, and compares its
 * position, animation, saved record and callback count at chosen times. The fixture puts the
 * character's record into the garden before it builds the character. A test then starts an action
 * and moves time on with step or advance, often checking once just before the expected moment and
 * once just after it. Callbacks write to local counters, so a call too many shows up as clearly as
 * a missing one.
 */
#include "app/garden/bird/BirdBase.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/garden/astar/PathfindManager.h"
#include "app/garden/base/MapCoordinates.h"
#include "tests/app/garden/StoryTestSupport.h"

namespace garden_test {
namespace {

using app::BirdBase;
using engine::Value;
using engine::Vec2;

class BirdBaseTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        plug(false);
        app::PathfindManager::getInstance()->init();
        // This record goes in before makeDovaz, and savedPos reads the same entry later to see
        // what a walk or a jump has stored.
        garden->birds()["reza"] = {{"id", "reza"}, {"pos", {{"x", 0}, {"y", 0}}}};
        dovaz = makeDovaz();
    }
    [[nodiscard]] std::string animation() const { return dovaz->getSpine()->getCurrent(0)->getAnimationName(); }
    /// Steps `seconds` in frames of 1/120 s and keeps each animation that became current.
    std::vector<std::string> watchAnimations(float seconds) {
        // Starting with the animation that plays before the first frame keeps seen.back() valid
        // and makes the starting animation part of the result.
        std::vector<std::string> seen = {animation()};
        for (float t = 0; t < seconds; t += 1.f / 120) {
            step(1.f / 120);
            // Only a change against the last entry counts: an animation that comes back later is
            // listed again, while one that begins and ends inside a single frame is missed.
            if (animation() != seen.back()) seen.push_back(animation());
        }
        return seen;
    }
    [[nodiscard]] app::MapPoint savedPos() const {
        const auto& pos = garden->birds()["reza"]["pos"];
        return {pos["x"].get<float>(), pos["y"].get<float>()};
    }

    std::shared_ptr<BirdBase> dovaz;
};

// The y axis grows upwards here. A purely sideways step takes the D form, so (100,100) to
// (190,100) is DR_walk, while the slanted step to (145,122.5) is UR_walk.
TEST(BirdFacingTest, NamesDirectionsAndFacings) {
    EXPECT_EQ(BirdBase::walkAnimationOf({100, 100}, {190, 100}), "DR_walk");
    EXPECT_EQ(BirdBase::walkAnimationOf({100, 100}, {10, 100}), "DL_walk");
    EXPECT_EQ(BirdBase::walkAnimationOf({100, 100}, {100, 145}), "U_walk");
    EXPECT_EQ(BirdBase::walkAnimationOf({100, 100}, {145, 122.5}), "UR_walk");
    EXPECT_EQ(BirdBase::walkAnimationOf({100, 100}, {55, 77.5}), "DL_walk");
    for (const char* right : {"UR_walk", "R_loop", "DR_cry"}) EXPECT_EQ(BirdBase::facingOf(right), "right") << right;
    // Left is the fallback: straight up or down, a name without a direction such as bus1, and the
    // empty name all end here.
    for (const char* left : {"U_walk", "D_walk", "DL_walk", "L_look", "UL_x", "bus1", ""})
        EXPECT_EQ(BirdBase::facingOf(left), "left") << left;
}

// A character is a node, and entering or leaving the scene is the node's business: its behaviour
// starts only when it is asked for (after its talk bubble is on), so it never talks without one.
TEST_F(BirdBaseTest, EnteringOrLeavingTheMapStartsOrDropsNoBehaviour) {
    plug(true);
    auto lily = BirdBase::create({{"id", "lily"}, {"spine", "lily"}}, factory.get());
    auto& ai = *factory->controllers.at("lily");
    // The second round covers entering again after a removal; the local pointer keeps the
    // character alive while it has no parent.
    for (int i = 0; i < 2; ++i) {
        scene->addChild(lily);
        step(0.1f);
        lily->removeFromParent();
    }
    EXPECT_EQ(ai.resumes, 0);
    EXPECT_EQ(ai.pauses, 0);
    lily->resumeBehaviour();
    lily->pauseBehaviour();
    EXPECT_EQ(ai.resumes, 1);
    EXPECT_EQ(ai.pauses, 1);
}

TEST_F(BirdBaseTest, WalksAThreeCellPathAndCallsBackAtItsTime) {
    const Vec2 start = app::mapcoords::cellCentreNode({50, 100});
    dovaz->setPoint(app::mapcoords::nodeToMap(start));
    int calls = 0;
    // The row number goes from 100 to 106 over three cells, so one cell straight down counts as
    // two rows.
    const app::MapPoint goal = app::mapcoords::cellCentreMap({50, 106});  // three cells straight down
    dovaz->walkToPoint(record({{"x", goal.x}, {"y", goal.y}}), [&] { ++calls; });
    EXPECT_EQ(savedPos(), goal);  // the record holds the goal as soon as the walk begins

    const float total = 8.f / 60 + 3 * 28.f / 60 + 0.25f;  // 1.7833 s
    // This stops at 1.7633 s. The character already stands on the goal but still plays its walk,
    // because the closing 0.25 s runs before the callback and the standing animation. The 0.03 s
    // further down carry the clock past 1.7833 s.
    EXPECT_EQ(watchAnimations(total - 0.02f), (std::vector<std::string>{"D_walk"}));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(dovaz->getCurPoint(), app::mapcoords::mapToNode(goal));
    advance(0.03f, 1.f / 120);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(animation(), "D_stand");
    EXPECT_EQ(dovaz->getDirFace(), "left");
}

TEST_F(BirdBaseTest, TurnsItsWalkToEachStepsDirectionAtTwiceTheSpeed) {
    dovaz->getSpine()->setPosition(100, 100);
    int calls = 0;
    dovaz->doWalk({{190, 100}, {190, 145}, {100, 145}}, [&] { ++calls; }, 0.5f);  // speed 200
    // The factor 0.5 halves only the step time, from 28/60 to 14/60 s; the 8/60 s and 0.25 s parts
    // stay as they are. A step's time does not depend on its length: 90 px sideways and 45 px up
    // are both counted as 14/60 s.
    const auto seen = watchAnimations(8.f / 60 + 3 * 14.f / 60 + 0.25f + 0.01f);  // 1.0833 s
    EXPECT_EQ(seen, (std::vector<std::string>{"DR_walk", "U_walk", "DL_walk", "D_stand"}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dovaz->getCurPoint(), Vec2(100, 145));
}

TEST_F(BirdBaseTest, WalkVariantsPutOnTheirSkinAndAnimation) {
    const Vec2 start = app::mapcoords::cellCentreNode({50, 100});
    dovaz->getSpine()->setPosition(start);
    const app::MapPoint goal = app::mapcoords::cellCentreMap({50, 94});  // three cells straight up
    // Another skin has to be on first, or the change back to the default one by the empty skin
    // name could not be seen.
    dovaz->getSpine()->setSkin("apron");
    dovaz->walkToPoint(record({{"x", goal.x}, {"y", goal.y}, {"animation", "flower"}, {"skin", ""}}));
    EXPECT_EQ(dovaz->getSpine()->getSkin(), "default");
    step(0.2f);
    EXPECT_EQ(animation(), "U_walk_flower");
    EXPECT_EQ(dovaz->getDirFace(), "left");

    dovaz->getSpine()->setPosition(start);
    // With straight set, the animation name carries no direction. This walk starts while the
    // flower walk is only 0.2 s old, so it has to take over from it.
    dovaz->walkToPoint(record({{"x", goal.x}, {"y", goal.y}, {"animation", "bike"}, {"straight", 1}, {"skin", "apron"}}));
    EXPECT_EQ(animation(), "role_straight_bike");
    EXPECT_EQ(dovaz->getSpine()->getSkin(), "apron");
    // One move over the path's own length (90 px from its first to its last cell): 8/60 + 28/60 x 1.8 + 0.25.
    advance(8.f / 60 + 28.f / 60 * 1.8f - 0.02f, 1.f / 120);
    // The move should end at 0.1333 + 0.84 = 0.9733 s. This looks at 0.9533 s and the next check
    // at 0.9833 s, both before the closing 0.25 s are over.
    EXPECT_NE(dovaz->getCurPoint(), app::mapcoords::mapToNode(goal));
    advance(0.03f, 1.f / 120);
    EXPECT_EQ(dovaz->getCurPoint(), app::mapcoords::mapToNode(goal));
}

TEST_F(BirdBaseTest, AnUnreachableGoalCallsBackAtOnceAndFastFinishDropsTheWalk) {
    int calls = 0;
    dovaz->walkToPoint(record({{"x", -90000}, {"y", -90000}}), [&] { ++calls; });
    // No frame has run yet, so the callback must have been called inside walkToPoint itself.
    EXPECT_EQ(calls, 1);

    dovaz->getSpine()->setPosition(100, 100);
    dovaz->doWalk({{190, 100}, {280, 100}}, [&] { ++calls; }, 1.f);
    // Half a second ends inside the first step, which runs from about 0.13 to 0.6 s, so the walk
    // is cut off between two points.
    advance(0.5f);
    dovaz->fastFinishCurrentBehaviuor();
    const Vec2 stopped = dovaz->getCurPoint();
    advance(3.f);
    // The count is still the one from the unreachable goal: a dropped walk does not report its
    // end, even 3 s later.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dovaz->getCurPoint(), stopped);
}

TEST_F(BirdBaseTest, PlaysAnimationsWithTheirCallbacks) {
    int done = 0;
    // Once: when it completes (1 s authored, played at twice the speed).
    dovaz->playAnimation(record({{"animation", "D_wave"}, {"loop", -1}}), [&] { ++done; });
    // At double speed the animation ends at 0.5 s, between the checks at 0.45 and 0.55 s.
    advance(0.45f);
    EXPECT_EQ(done, 0);
    advance(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(animation(), "D_stand");

    // Once, replaced by another animation before it completes: the callback runs at the replacement.
    dovaz->playAnimation(record({{"animation", "D_wave"}}), [&] { ++done; });
    step(0.1f);
    dovaz->playAnimation(record({{"animation", "D_jump"}}));
    step(1.f / 60);
    EXPECT_EQ(done, 2);

    // A second callback for the same name replaces the first, and the first play's end is not its own.
    dovaz->playAnimation(record({{"animation", "D_wave"}}), [&] { ++done; });
    step(0.1f);
    // Adding 10 instead of 1 tells the two callbacks apart: 2 becomes 12 if only the second one
    // runs, and would be 13 if both did.
    dovaz->playAnimation(record({{"animation", "D_wave"}}), [&] { done += 10; });
    step(0.1f);
    EXPECT_EQ(done, 2);
    advance(0.5f);
    EXPECT_EQ(done, 12);

    // Looping: at once. With a delay: after it, rounded.
    dovaz->playAnimation(record({{"animation", "rattan_loop"}, {"loop", 1}}), [&] { ++done; });
    EXPECT_EQ(done, 13);
    dovaz->playAnimation(record({{"animation", "D_wave"}, {"delay", 2.5}}), [&] { ++done; });
    // The delay of 2.5 s is rounded up to 3 s, so nothing has happened at 2.9 s and the call has
    // come by 3.1 s.
    advance(2.9f);
    EXPECT_EQ(done, 13);
    advance(0.2f);
    EXPECT_EQ(done, 14);
}

TEST_F(BirdBaseTest, ACallbackReachingACharacterThatIsGoneDoesNothing) {
    int done = 0;
    dovaz->playAnimation(record({{"animation", "D_wave"}, {"delay", 1}}), [&] { ++done; });
    // Both the parent's hold and the fixture's pointer must go, so that the character is gone
    // before the delay of 1 s is over.
    dovaz->removeFromParent();
    dovaz.reset();
    advance(2.f);
    EXPECT_EQ(done, 0);
}

TEST_F(BirdBaseTest, SetPointFadesToThePointBeforeCallingBack) {
    int done = 0;
    dovaz->setPoint({4700, 6200}, [&] { ++done; });
    EXPECT_EQ(savedPos(), (app::MapPoint{4700, 6200}));
    // The character is already at the new point by 0.65 s, but the callback waits for the rest of
    // the fade and comes by 0.75 s.
    advance(0.65f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(dovaz->getCurPoint(), app::mapcoords::mapToNode({4700, 6200}));
    advance(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(dovaz->getRegionLeftPos(), dovaz->getCurPoint() - Vec2(45, 0));
}

TEST_F(BirdBaseTest, ItsRecordsTapRectangleStandsAboveItsFeetWhereverItIsAndNowhereWhileHidden) {
    auto customer = BirdBase::create(
        {{"id", "customer"}, {"spine", "customer"}, {"rectArr", {{{"x", -50}, {"y", 150}, {"width", 100}, {"height", 150}}}}});
    scene->addChild(customer);
    customer->setPoint({4120, 3640});
    advance(1.f);
    const Vec2 feet = app::mapcoords::mapToNode({4120, 3640});
    const auto rects = customer->getTouchRects();
    ASSERT_EQ(rects.size(), 1u);
    // The record's y is the top edge above the feet, while the rectangle's origin is its lower
    // left corner: 150 - 150 = 0, so the box begins at foot level.
    EXPECT_EQ(rects[0].origin, feet + Vec2(-50, 0));
    EXPECT_EQ(rects[0].size, engine::Size(100, 150));
    customer->setVisible(false);
    EXPECT_TRUE(customer->getTouchRects().empty());
    EXPECT_TRUE(dovaz->getTouchRects().empty());  // a record without rectangles is never hit
}

}  // namespace
}  // namespace garden_test
