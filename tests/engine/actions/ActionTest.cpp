/*
 * Runs actions (moves, fades, sequences, repeats, eases and others) on nodes of a live scene and
 * checks where each node is, which calls have fired and how many actions are left after a chosen
 * amount of time. Tests start actions with runAction, then drive the clock by hand: step(dt) is a
 * single frame of dt seconds, while advance(t) splits t into small frames, 1/60 s unless told
 * otherwise. Instant calls append marks to a shared list or raise a counter, so both the order and
 * the number of calls can be compared. Ends are often compared exactly, points on the way with a
 * tolerance. The later tests change the tree or the action list from inside a running action and
 * use weak pointers to see how long nodes live.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/ActionSpline.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/Speed.h"
#include "engine/actions/TargetedAction.h"
#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

namespace {
// Fixture that gives each test one node already in the scene and an empty list of marks. Tests
// needing more nodes create them and add them to the same scene.
class ActionTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base must be set up first, since the scene used two lines below comes from it.
        EngineTest::SetUp();
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override {
        // Handlers installed by a test capture that test's local variables by reference. Clearing
        // the handler here keeps an error reported during teardown from calling into variables
        // that no longer exist.
        setErrorHandler(nullptr);
        // Dropped before the base tears down, so that this handle does not keep the node alive
        // beyond that.
        node.reset();
        EngineTest::TearDown();
    }
    /// A call that appends `mark` to `order`.
    std::shared_ptr<CallFunc> mark(const std::string& text) {
        // The text is copied into the call, but `order` is reached through the fixture: the mark
        // is written when the action fires, not when it is created, and once per firing, clones
        // and repeats included.
        return CallFunc::create([this, text] { order.push_back(text); });
    }

    // One of two owners of the node, the scene being the other. Tests about a node's lifetime
    // reset this handle so that removal from the scene can destroy it.
    Node::Ptr node;
    std::vector<std::string> order;
};

// Compares each axis on its own, for values that pass through float interpolation. A failure is
// reported at these lines, so a caller that loops needs a SCOPED_TRACE to tell its cases apart.
void expectNear(const Vec2& actual, const Vec2& expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}
}  // namespace

TEST_F(ActionTest, MoveToReachesItsEndExactlyWhateverTheFrames) {
    struct Case {
        const char* name;
        std::vector<float> frames;
    };
    // Values that binary floats cannot hold exactly: start + (end - start) may be off in the last
    // digit, so the exact comparison below holds only if the last step lands on the end itself.
    const Vec2 start{0.1f, 0.7f}, end{100.3f, -7.1f};
    // The frame lists reach one second in different ways: sixty additions that may miss 1 by
    // rounding, a single jump, uneven parts, and 1.4 s in total, which must not carry the node
    // past the end.
    for (const Case& c : {Case{"60 frames", std::vector<float>(60, 1.f / 60.f)}, Case{"one step", {1.f}},
                          Case{"uneven", {0.3f, 0.3f, 0.4f}}, Case{"overshooting", {0.7f, 0.7f}}}) {
        SCOPED_TRACE(c.name);
        // Each case leaves the node at `end`; without this reset the following cases would move
        // from the end to the end and prove nothing.
        node->setPosition(start);
        node->runAction(MoveTo::create(1.f, end));
        for (float dt : c.frames) step(dt);
        EXPECT_EQ(node->getPosition(), end);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, MoveToIsLinearOnTheWay) {
    node->setPosition(10, 10);
    node->runAction(MoveTo::create(1.f, {110, -90}));
    // A quarter of the way from (10, 10) to (110, -90) is 10 + 25 = 35 and 10 - 25 = -15; at 0.75
    // s it is 85 and -65.
    advance(0.25f);
    expectNear(node->getPosition(), {35, -15});
    advance(0.5f);
    expectNear(node->getPosition(), {85, -65});
}

TEST_F(ActionTest, SequenceCallsBackAfterLastStep) {
    int calls = 0;
    node->runAction(Sequence::create(MoveTo::create(0.5f, {10, 0}), CallFunc::create([&] { ++calls; })));
    // 0.49 s is just short of the 0.5 s move and the next step brings the total to 0.51 s. Staying
    // clear of the exact end keeps rounding from deciding the result.
    step(0.49f);
    EXPECT_EQ(calls, 0);
    step(0.02f);
    EXPECT_EQ(calls, 1);
    advance(1.f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, SequenceOfDelaysAndCallsFiresInOrderAtTheRightFrames) {
    node->runAction(Sequence::create(
        {DelayTime::create(0.5f), mark("a"), DelayTime::create(0.25f), mark("b"), mark("c"), DelayTime::create(1.f),
         mark("d")}));
    // The calls are due at 0.5 s (a), 0.75 s (b and c) and 1.75 s (d). The steps stop 0.01 s
    // before or after the first two of these times.
    step(0.49f);
    EXPECT_TRUE(order.empty());
    step(0.02f);
    EXPECT_EQ(order, std::vector<std::string>{"a"});
    step(0.23f);  // 0.74
    EXPECT_EQ(order.size(), 1u);
    step(0.02f);  // 0.76: both calls after the second delay, in order
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    advance(0.99f);  // 1.75 in 1/60 frames: the last delay ends exactly there
    EXPECT_EQ(order.back(), "d");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SeveralStepsInsideOneFrameAllRunInOrder) {
    std::vector<Vec2> seen;
    // Records the position at the moment the sequence reaches this call, which the final position
    // alone could not show.
    auto look = CallFuncN::create([&](Node* n) { seen.push_back(n->getPosition()); });
    node->runAction(Sequence::create(mark("1"), MoveBy::create(0.1f, {10, 0}), look, mark("2"),
                                     Sequence::create(DelayTime::create(0.1f), mark("3")), MoveBy::create(0.1f, {0, 5}),
                                     mark("4")));
    // The whole sequence lasts 0.3 s, so this one frame has to start and finish every step, the
    // nested sequence included.
    step(1.f);
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3", "4"}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], Vec2(10, 0));  // the move was finished before the next step began
    EXPECT_EQ(node->getPosition(), Vec2(10, 5));
}

TEST_F(ActionTest, NestedSequencesKeepTheirTiming) {
    node->runAction(Sequence::create(Sequence::create(DelayTime::create(0.2f), mark("a")),
                                     Sequence::create(DelayTime::create(0.2f), mark("b"), DelayTime::create(0.1f)),
                                     mark("c")));
    // Laid end to end, the inner sequences put a at 0.2 s, b at 0.4 s and c at 0.5 s, after the
    // trailing 0.1 s delay of the second one. The checks fall at about 0.19, 0.21, 0.41 and 0.51
    // s.
    advance(0.19f);
    EXPECT_TRUE(order.empty());
    advance(0.02f);
    EXPECT_EQ(order, std::vector<std::string>{"a"});
    advance(0.2f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    advance(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ActionTest, RepeatRunsExactlyItsCount) {
    int calls = 0;
    // Makes a new call object for every use, so no two repeats share an action, while all of them
    // raise the same counter.
    auto count = [&] { return CallFunc::create([&] { ++calls; }); };
    struct Case {
        const char* name;
        std::shared_ptr<Action> action;
        float runFor;
        float frame;
        int expected;
    };
    // Three runs of 0.1 s end long before 2 s, so further frames must add no calls; four runs fit
    // in one 5 s frame and must all happen inside it. The instant call has no duration to divide
    // time by, yet has to run five times in a single frame, and a count of zero must end without a
    // call.
    const Case cases[] = {
        {"delayed calls, small frames", Repeat::create(Sequence::create(DelayTime::create(0.1f), count()), 3), 2.f,
         1.f / 60.f, 3},
        {"delayed calls, one big frame", Repeat::create(Sequence::create(DelayTime::create(0.1f), count()), 4), 5.f,
         5.f, 4},
        {"instant call", Repeat::create(count(), 5), 0.1f, 0.1f, 5},
        {"zero times", Repeat::create(count(), 0), 0.1f, 0.1f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        node->runAction(c.action);
        advance(c.runFor, c.frame);
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, RepeatOfAMoveByAddsUpAndCallsFireAtEachRun) {
    node->runAction(Repeat::create(MoveBy::create(0.25f, {10, 0}), 4));
    // Two runs of 0.25 s give 20. After 1.1 s the four runs are over, and the sum must be exactly
    // 40 even though each run starts where the one before it ended.
    advance(0.5f);
    expectNear(node->getPosition(), {20, 0});
    advance(0.6f);
    EXPECT_EQ(node->getPosition(), Vec2(40, 0));
}

TEST_F(ActionTest, RepeatForeverKeepsTimeAcrossRuns) {
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }))));
    // 1.05 s is ten whole runs of 0.1 s plus half of the next, so a small rounding error cannot
    // change the count.
    advance(1.05f);
    EXPECT_EQ(calls, 10);
    step(0.3f);  // one long frame of three runs; the 0.05 s left over counts in the next
    EXPECT_EQ(calls, 13);
    step(0.06f);
    EXPECT_EQ(calls, 14);  // 1.41 s
    // The repeat never finishes by itself, so it still counts as running until it is stopped
    // below.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    advance(1.f);
    EXPECT_EQ(calls, 14);
}

TEST_F(ActionTest, RepeatedSequencesFollowTheirTimelineFrameByFrame) {
    // Most frames of a repeated sequence stay inside one of its steps; those that reach a step's
    // end, cross it or span whole runs must still land where the timeline says, every frame.
    constexpr double kHalfPi = 3.14159265358979 / 2;
    // The float literals are widened to double on purpose. 0.8f is not the same number as 0.8, and
    // over many runs that difference would add up and shift the expected phase away from the
    // action's own time.
    const double move = 0.8f, pulse = 0.3f, fade = 0.5f, gap = 0.25f;  // as the actions hold them
    int calls = 0;
    auto count = [&] { return CallFunc::create([&] { ++calls; }); };
    // One repeated sequence together with a model of it: `value` gives the property at a point of
    // a run and `calls` the number of calls due by a given time. `calls` is null where the
    // sequence holds no call. `make` builds a new action for each framing, so no elapsed time is
    // carried over.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<RepeatForever>()> make;
        double period;
        std::function<double(double phase)> value;  // the watched property at a point of a run
        std::function<double(const Node&)> read;
        std::function<int(double time)> calls;      // calls made by then
        double tolerance = 1e-3;
    };
    auto x = [](const Node& n) { return double(n.getPositionX()); };
    auto y = [](const Node& n) { return double(n.getPositionY()); };
    const Case cases[] = {
        {"there and back",
         [] {
             return RepeatForever::create(
                 Sequence::create(MoveBy::create(0.8f, {30, 0}), MoveBy::create(0.8f, {-30, 0})));
         },
         2 * move, [&](double p) { return p < move ? 30 * p / move : 30 * (2 - p / move); }, x, nullptr},
        {"eased pulse",
         [] {
             return RepeatForever::create(Sequence::create(EaseSineOut::create(ScaleTo::create(0.3f, 1.2f)),
                                                           EaseSineIn::create(ScaleTo::create(0.3f, 1.f))));
         },
         2 * pulse,
         [&](double p) {
             // Sine out on the way up and sine in on the way down. Half way through either part
             // the scale is about 1.141: 1 + 0.2 * sin(45°) going up, 1.2 - 0.2 * (1 - cos(45°))
             // going down.
             return p < pulse ? 1 + 0.2 * std::sin(p / pulse * kHalfPi)
                              : 1.2 - 0.2 * (1 - std::cos((p - pulse) / pulse * kHalfPi));
         },
         [](const Node& n) { return double(n.getScaleX()); }, nullptr},
        {"fades and a call at the end",
         [&] {
             return RepeatForever::create(
                 Sequence::create(FadeTo::create(0.5f, 80), FadeTo::create(0.5f, 255), count()));
         },
         2 * fade, [&](double p) { return p < fade ? 255 - 175 * p / fade : 80 + 175 * (p - fade) / fade; },
         [](const Node& n) { return double(n.getOpacity()); },
         [&](double t) { return int(std::floor((t + 1e-6) / (2 * fade))); }, 1.0},  // opacity: whole numbers
        {"a call between a wait and a hop",
         [&] {
             auto hop = MoveBy::create(0.25f, {0, 8});
             return RepeatForever::create(Sequence::create(DelayTime::create(0.25f), count(), hop,
                                                           MoveBy::create(0.25f, {0, -8})));
         },
         3 * gap, [&](double p) { return p < gap ? 0 : p < 2 * gap ? 8 * (p - gap) / gap : 8 * (3 - p / gap); }, y,
         [&](double t) {
             // The call comes after the first third of a run, so a run counts once its wait is
             // over. At t = 1.0 one run of 0.75 s is complete and 0.25 s of the next has passed,
             // which makes 1 + 1 = 2 calls.
             int runs = int(std::floor((t + 1e-6) / (3 * gap)));
             return runs + (t - runs * 3 * gap + 1e-6 >= gap ? 1 : 0);
         }},
    };
    // Each list is cycled through, 200 frames per case. The 1.7 s frame is longer than the longest
    // period here, 1.6 s, so it spans at least one whole run in every case.
    const std::vector<std::vector<float>> framings = {
        {1.f / 60.f}, {0.013f, 0.021f, 0.05f, 0.0071f, 0.25f}, {0.1f}, {1.7f, 0.01f}};
    for (const Case& c : cases) {
        for (size_t f = 0; f < framings.size(); ++f) {
            SCOPED_TRACE(std::string(c.name) + ", framing " + std::to_string(f));
            // The previous repeat never ends and would go on changing the node next to the new
            // one. The resets then restore the values that the formulas assume at phase 0:
            // position 0, scale 1, opacity 255.
            node->stopAllActions();
            node->setPosition(0, 0);
            node->setScale(1);
            node->setOpacity(255);
            calls = 0;
            auto repeat = c.make();
            node->runAction(repeat);
            double time = 0;
            for (int frame = 0; frame < 200; ++frame) {
                float dt = framings[f][static_cast<size_t>(frame) % framings[f].size()];
                step(dt);
                // Sums in double the same float steps the action receives, so the expected phase
                // does not pick up float rounding over the 200 frames.
                time += dt;
                double phase = std::fmod(time, c.period);
                ASSERT_NEAR(c.read(*node), c.value(phase), c.tolerance) << "frame " << frame << ", " << time << " s";
                double elapsed = repeat->getInnerAction()->getElapsed();
                // Phases wrap, so the distance is measured around the circle: with a period of 1,
                // an elapsed time of 0.999999 and a phase of 0.000001 differ by 0.999998 directly
                // but by only 0.000002 across the wrap.
                EXPECT_NEAR(std::min(std::abs(elapsed - phase), c.period - std::abs(elapsed - phase)), 0, 1e-5);
                if (c.calls) { ASSERT_EQ(calls, c.calls(time)) << "frame " << frame; }
            }
        }
    }
}

TEST_F(ActionTest, SpawnRunsTogetherAndEndsWithTheLongest) {
    int calls = 0;
    node->runAction(Spawn::create(MoveBy::create(1.f, {100, 0}), FadeOut::create(0.5f), CallFunc::create([&] { ++calls; })));
    // The call has no duration, so it fires in the very first frame without waiting for its longer
    // neighbours.
    step(0.01f);
    EXPECT_EQ(calls, 1);
    // At 0.5 s the fade is complete while the move is half done; the spawn lasts until the move
    // ends at 1 s.
    advance(0.49f);
    EXPECT_EQ(node->getOpacity(), 0);
    expectNear(node->getPosition(), {50, 0});
    advance(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, PropertyActionsLandOnTheirEnds) {
    // Each action runs alone for one second, exactly its duration where it has one, and must then
    // be gone. The node is not reset between checks, so an entry may start from the values the one
    // before it left: reordering them changes the expected results.
    auto check = [&](const char* name, std::shared_ptr<Action> action, const std::function<void()>& expect) {
        SCOPED_TRACE(name);
        node->runAction(action);
        advance(1.f);
        expect();
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    };
    node->setScale(2.f);
    check("ScaleTo", ScaleTo::create(1.f, 0.3f, 1.7f), [&] {
        EXPECT_EQ(node->getScaleX(), 0.3f);
        EXPECT_EQ(node->getScaleY(), 1.7f);
    });
    // Starts from the 0.3 left by ScaleTo: 0.3 * 2 = 0.6.
    check("ScaleBy", ScaleBy::create(1.f, 2.f), [&] { EXPECT_FLOAT_EQ(node->getScaleX(), 0.6f); });
    // The angle is kept as given, more than a full turn, and is not folded into one circle.
    check("RotateBy", RotateBy::create(1.f, -450.f), [&] { EXPECT_FLOAT_EQ(node->getRotation(), -450.f); });
    node->setOpacity(200);
    check("FadeTo", FadeTo::create(1.f, 37), [&] { EXPECT_EQ(node->getOpacity(), 37); });
    check("FadeIn", FadeIn::create(1.f), [&] { EXPECT_EQ(node->getOpacity(), 255); });
    node->setColor({10, 200, 30});
    check("TintTo", TintTo::create(1.f, 250, 0, 128), [&] { EXPECT_EQ(node->getColor(), Color3B(250, 0, 128)); });
    // Starts from (250, 0, 128): 260 is cut to 255, 0 + 20 stays 20 and -72 is cut to 0.
    check("TintBy clamps", TintBy::create(1.f, 10, 20, -200), [&] { EXPECT_EQ(node->getColor(), Color3B(255, 20, 0)); });
    node->setPosition(5, 5);
    check("JumpBy", JumpBy::create(1.f, {30, 0}, 50.f, 2), [&] { EXPECT_EQ(node->getPosition(), Vec2(35, 5)); });
    check("JumpTo", JumpTo::create(1.f, {-3.3f, 8.1f}, 50.f, 3),
          [&] { EXPECT_EQ(node->getPosition(), Vec2(-3.3f, 8.1f)); });
    // The first point of the list is where the curve ends; the two after it are its control
    // points.
    check("BezierTo", BezierTo::create(1.f, {{77.7f, 1.1f}, {0, 100}, {50, 100}}),
          [&] { EXPECT_EQ(node->getPosition(), Vec2(77.7f, 1.1f)); });
    check("CardinalSplineTo", CardinalSplineTo::create(1.f, {{0, 0}, {40, 80}, {90, 10.5f}}, 0.2f),
          [&] { EXPECT_EQ(node->getPosition(), Vec2(90, 10.5f)); });
    check("Place", Place::create({-1, -2}), [&] { EXPECT_EQ(node->getPosition(), Vec2(-1, -2)); });
}

TEST_F(ActionTest, CurvesPassWhereTheirFormulasSay) {
    // A jump's height peaks in the middle of each hop.
    node->setPosition(0, 0);
    node->runAction(JumpBy::create(1.f, {40, 0}, 30.f, 2));
    // Two hops in one second take 0.5 s each, so 0.25 s is the top of the first hop and 0.5 s its
    // landing, half way along x.
    advance(0.25f);
    expectNear(node->getPosition(), {10, 30});
    advance(0.25f);
    expectNear(node->getPosition(), {20, 0});
    // Lets the jump finish, since it would otherwise keep moving the node during the curve tested
    // next.
    advance(0.5f);

    // A cubic at t = 0.5: (a + 3b + 3c + d) / 8 of the relative points.
    node->setPosition(10, 10);
    node->runAction(BezierBy::create(1.f, {{80, 0}, {0, 40}, {80, 40}}));
    advance(0.5f);
    // In the list the end (80, 0) comes first and the control points follow, so b is (0, 40), c is
    // (80, 40) and d is (80, 0). The expected point is (10 + 40, 10 + 30) = (50, 40).
    expectNear(node->getPosition(), {10 + (0 + 0 + 240 + 80) / 8.f, 10 + (0 + 120 + 120 + 0) / 8.f});
    advance(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(90, 10));

    // A spline passes through each of its points at its share of the time.
    node->runAction(CatmullRomTo::create(1.f, {{0, 0}, {50, 50}, {100, 0}}));
    // Three points make two spans of half a second each, so the middle point is reached at 0.5 s.
    advance(0.5f);
    expectNear(node->getPosition(), {50, 50});
    EXPECT_GT(node->getPositionY(), 0.f);
}

TEST_F(ActionTest, RotateToTurnsTheShortWay) {
    struct Case {
        float from, to, halfway, end;
    };
    // The turn is never more than 180 degrees and the end may lie outside one circle: from 350 to
    // 10 it is +20, ending at 370. A start beyond a full turn is folded first, 750 becoming 30, so
    // half way to 90 is 60. An exact half turn goes the way the plain difference points: up from 0
    // to 180, down from 90 to -90.
    for (const Case& c : {Case{350, 10, 360, 370}, Case{-170, 170, -180, -190}, Case{750, 90, 60, 90},
                          Case{0, 180, 90, 180}, Case{90, -90, 0, -90}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1.f, c.to));
        advance(0.5f);
        EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3f);
        advance(0.5f);
        EXPECT_NEAR(node->getRotation(), c.end, 1e-3f);
        // Same direction on screen as the requested angle.
        EXPECT_NEAR(std::fmod(node->getRotation() - c.to + 720.f, 360.f), 0.f, 1e-3f);
    }
}

TEST_F(ActionTest, ReversedSequenceReturnsToTheStart) {
    node->setPosition(10, 20);
    node->setScale(1.f);
    // Uses relative actions, which can be undone without knowing where the node started. Five
    // steps of 0.5 s there and the same back fill the 5 s below.
    auto there = Sequence::create(MoveBy::create(0.5f, {30, -5}), ScaleBy::create(0.5f, 2.f), RotateBy::create(0.5f, 90),
                                  JumpBy::create(0.5f, {5, 5}, 10, 1),
                                  BezierBy::create(0.5f, {{10, 0}, {0, 10}, {5, 10}}));
    auto back = there->reverse();
    ASSERT_NE(back, nullptr);
    node->runAction(Sequence::create(there, std::static_pointer_cast<FiniteTimeAction>(back)));
    advance(5.f);
    expectNear(node->getPosition(), {10, 20});
    EXPECT_FLOAT_EQ(node->getScale(), 1.f);
    EXPECT_FLOAT_EQ(node->getRotation(), 0.f);

    // "To" actions have no undo, so neither has a sequence holding one.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {1, 1}), MoveTo::create(1, {0, 0}))->reverse(), nullptr);
}

TEST_F(ActionTest, CloneRunsIndependentlyOnAnotherNode) {
    auto other = Node::create();
    scene->addChild(other);
    auto move = Sequence::create(MoveBy::create(1.f, {10, 0}), mark("done"));
    node->runAction(move);
    advance(0.5f);
    // Cloned while the original is half way through: the copy must start at its own beginning, so
    // `other` is at 5 when `node` is at 10.
    other->runAction(move->clone());
    advance(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    expectNear(other->getPosition(), {5, 0});
    advance(0.5f);
    EXPECT_EQ(other->getPosition(), Vec2(10, 0));
    EXPECT_EQ(order, (std::vector<std::string>{"done", "done"}));
}

TEST_F(ActionTest, StopByTagAndByTarget) {
    auto other = Node::create();
    scene->addChild(other);
    // The moves are identical apart from the tag, so the distance a node covers also tells how
    // many of them were left running.
    auto tagged = [](int tag) {
        auto a = MoveBy::create(1.f, {10, 0});
        a->setTag(tag);
        return a;
    };
    node->runAction(tagged(1));
    node->runAction(tagged(2));
    node->runAction(tagged(2));
    other->runAction(tagged(1));
    EXPECT_NE(node->getActionByTag(2), nullptr);

    node->stopActionByTag(2);  // the first with that tag only
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopAllActionsByTag(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);  // another node's tag 1 is untouched
    // One move with tag 2 is left on `node`, so it travels 10 and not 20 or 30.
    advance(1.f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_EQ(other->getPosition(), Vec2(10, 0));

    node->runAction(tagged(3));
    other->runAction(tagged(3));
    // Stopped before a frame has passed, so the new move must leave no trace on `node`, while the
    // one on `other` brings it from 10 to 20.
    node->stopAllActions();
    advance(1.f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_EQ(other->getPosition(), Vec2(20, 0));
}

TEST_F(ActionTest, ActionsThatRemoveTheirOwnNodeAreSafe) {
    std::weak_ptr<Node> weak = node;
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), mark("after")));
    node->runAction(MoveBy::create(1.f, {10, 0}));
    node.reset();  // the scene holds the last reference
    advance(0.2f);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(order.empty());  // removal with cleanup stops the rest of the sequence
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);

    auto second = Node::create();
    scene->addChild(second);
    std::weak_ptr<Node> weakSecond = second;
    // The call captures a weak pointer because a shared one would keep the node alive for as long
    // as the action exists. With no delay in front, the node is removed in the first step of its
    // first action.
    second->runAction(Sequence::create(CallFunc::create([weakSecond] {
                                           if (auto n = weakSecond.lock()) n->removeFromParent();
                                       }),
                                       mark("after")));
    second.reset();
    step(0.1f);
    EXPECT_TRUE(weakSecond.expired());
    EXPECT_TRUE(order.empty());
}

// The manager takes no handle on nodes in a tree: one taken out of it during the walk, alone or
// with its parent, must live until the walk ends and go as soon as it has.
TEST_F(ActionTest, ANodeTakenOutOfItsTreeMidFrameLivesUntilTheFrameEnds) {
    struct Case {
        const char* name;
        bool removeParent;  // else the node itself
        bool cleanup;
    };
    for (const Case& c : {Case{"itself", false, true}, Case{"itself, no cleanup", false, false},
                          Case{"its parent", true, true}, Case{"its parent, no cleanup", true, false}}) {
        SCOPED_TRACE(c.name);
        auto parent = Node::create();
        scene->addChild(parent);
        auto child = Node::create();
        parent->addChild(child);
        auto later = Node::create();  // stepped after the removal, in the same walk
        scene->addChild(later);
        Node* raw = child.get();
        std::weak_ptr<Node> weakChild = child, weakParent = parent;
        bool aliveAfterRemoval = false;
        // Acts through the raw pointer because the test's own handles are dropped before the step.
        // Once the removal has taken the node from its tree, the manager alone can keep it alive
        // for the lines that follow.
        child->runAction(CallFunc::create([&] {
            (c.removeParent ? static_cast<Node*>(raw->getParent()) : raw)->removeFromParent(c.cleanup);
            raw->setPosition(7, 7);  // still its own node
            aliveAfterRemoval = !weakChild.expired();
        }));
        child->runAction(MoveBy::create(1.f, {10, 0}));  // pauses or stops with the removal
        later->runAction(MoveBy::create(1.f / 60, {5, 0}));
        // From here on the tree holds the only strong references, so the weak pointers show just
        // what the tree and the manager do.
        child.reset();
        parent.reset();
        step(1.f / 60);
        EXPECT_TRUE(aliveAfterRemoval);
        EXPECT_TRUE(weakChild.expired());
        // When only the child is taken out, the parent is still in the scene and must live on.
        EXPECT_EQ(weakParent.expired(), c.removeParent);
        EXPECT_EQ(later->getPosition(), Vec2(5, 0));
        // Without cleanup the child's long move would merely wait, but it has to go with its node,
        // and the one-frame move of `later` is already finished.
        EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
        scene->removeAllChildren();
    }
}

// A stencil is held by its clipping node, not as a child: one let go mid-frame lives on as well.
TEST_F(ActionTest, AStencilLetGoByAnActionOfItsChildLivesUntilTheFrameEnds) {
    auto clip = ClippingNode::create(Node::create());
    scene->addChild(clip);
    auto shape = Node::create();
    clip->getStencil()->addChild(shape);
    std::weak_ptr<Node> weakStencil = clip->getStencil(), weakShape = shape;
    Node* raw = shape.get();
    bool aliveAfter = false;
    shape->runAction(CallFunc::create([&] {
        // Replacing the stencil drops the clipping node's hold on the old one, which in turn is
        // what owns `shape`, the node whose action is running.
        clip->setStencil(Node::create());
        raw->setPosition(1, 1);
        aliveAfter = !weakShape.expired() && !weakStencil.expired();
    }));
    shape.reset();
    step(1.f / 60);
    EXPECT_TRUE(aliveAfter);
    EXPECT_TRUE(weakShape.expired());
    EXPECT_TRUE(weakStencil.expired());
}

// A node off the running tree (alone, or resumed by hand in a tree of its own) has no owner the
// manager knows of: it is held through its own step, which may let its tree go.
TEST_F(ActionTest, ANodeOffTheSceneResumedByHandLivesThroughTheStepThatDropsIt) {
    for (bool inATree : {false, true}) {
        SCOPED_TRACE(inATree ? "in a loose tree" : "alone");
        order.clear();
        auto root = Node::create();
        // In the first round both handles name the same node; in the second the node is a child
        // and its root owns it too. The callback therefore has to reset both to leave no owner
        // outside the manager.
        auto stepped = inATree ? Node::create() : root;
        if (inATree) root->addChild(stepped);
        std::weak_ptr<Node> weak = stepped;
        bool aliveAfterDrop = false;
        stepped->runAction(Sequence::create(CallFunc::create([&] {
                                                root.reset();
                                                stepped.reset();
                                                aliveAfterDrop = !weak.expired();
                                            }),
                                            mark("after the drop")));
        // Actions of a node outside the scene wait, so without this call the step below would not
        // run them.
        stepped->resume();
        step(1.f / 60);
        EXPECT_TRUE(aliveAfterDrop);
        // Unlike a removal with cleanup, dropping the handles does not stop the actions, so the
        // sequence goes on to its next call.
        EXPECT_EQ(order, std::vector<std::string>{"after the drop"});
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
    }
}

// Removals only mark; the list is compacted at the next frame. Targets keep the order in
// which they first got an action, also across a stop and a restart before the next frame;
// a target left without actions for a frame comes back as a new one, last.
TEST_F(ActionTest, TargetsKeepTheirOrderThroughRemovalsAndRestarts) {
    std::vector<Node::Ptr> nodes;
    for (int i = 0; i < 4; ++i) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back());
    }
    std::string frame;
    // Each repeat lasts exactly one 1/60 s frame and adds its digit once, so the string spells the
    // order in which the targets were stepped. `i` is copied because the calls outlive the loop
    // that creates them.
    auto record = [&](int i) {
        return RepeatForever::create(Sequence::create(
            DelayTime::create(1.f / 60), CallFunc::create([&frame, i] { frame += std::to_string(i); })));
    };
    for (int i = 0; i < 4; ++i) nodes[i]->runAction(record(i));
    step(1.f / 60);
    EXPECT_EQ(frame, "0123");

    // Node 1 gets a new action before the next frame and keeps its place. Node 2 goes through a
    // frame without actions, is dropped from the list, and comes back at the end: 013, then 0132.
    nodes[1]->stopAllActions();  // between frames
    nodes[1]->runAction(record(1));
    nodes[2]->stopAllActions();
    frame.clear();
    step(1.f / 60);
    EXPECT_EQ(frame, "013");
    nodes[2]->runAction(record(2));
    frame.clear();
    step(1.f / 60);
    EXPECT_EQ(frame, "0132");
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 4u);
}

TEST_F(ActionTest, AnActionMayStopItselfAndItsNeighboursDuringItsStep) {
    auto other = Node::create();
    scene->addChild(other);
    std::weak_ptr<Node> weakOther = other;
    Action* self = nullptr;
    // `self` is captured by reference because it gets its value only when runAction returns, well
    // before the call fires.
    auto stopper = Sequence::create(DelayTime::create(0.05f), CallFunc::create([&self, this, weakOther] {
                                        node->stopAction(self);  // frees nothing while it runs
                                        if (auto o = weakOther.lock()) o->stopAllActions();
                                    }),
                                    mark("never"));
    self = node->runAction(stopper);
    // With the test's handle gone, nothing here keeps the sequence alive while it stops itself
    // from inside its own call.
    stopper.reset();
    node->runAction(MoveBy::create(1.f, {60, 0}));
    other->runAction(MoveBy::create(1.f, {60, 0}));
    advance(0.5f);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
    // It moves 1 per frame and is stopped at about the third frame, when 0.05 s are over; had it
    // gone on, it would be near 30.
    EXPECT_LT(other->getPositionX(), 5.f);
}

TEST_F(ActionTest, CallbackMayReplaceAllActionsOfItsNode) {
    std::weak_ptr<Node> weak = node;
    // The call stops the sequence it belongs to along with the other two actions, then starts a
    // new move. That move must survive the clean-up and finishes about 0.6 s into the test.
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([weak] {
                                         auto n = weak.lock();
                                         n->stopAllActions();
                                         n->runAction(MoveBy::create(0.5f, {0, 50}));
                                     }),
                                     mark("never")));
    node->runAction(MoveBy::create(1.f, {100, 0}));
    node->runAction(RotateBy::create(1.f, 90));
    advance(1.f);
    EXPECT_TRUE(order.empty());
    // The call came in the sixth frame, before the others' sixth step: they had five.
    expectNear(node->getPosition(), {100.f * 5 / 60, 50});
    EXPECT_NEAR(node->getRotation(), 90.f * 5 / 60, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

namespace {
// Takes its node out of the tree, then fails: the manager must not touch the cleared list.
class RemoveThenThrow : public ActionInterval {
public:
    static std::shared_ptr<RemoveThenThrow> create() {
        auto a = std::shared_ptr<RemoveThenThrow>(new RemoveThenThrow());
        a->initWithDuration(1.f);
        return a;
    }
    // The action holds no settings of its own, so a fresh one is a full copy.
    std::shared_ptr<Action> clone() const override { return create(); }
    // The removal comes first so that the exception leaves through the manager when the node's
    // actions have already been cleared, this one among them.
    void update(float) override {
        getTarget()->removeFromParent();
        throw std::runtime_error("after removal");
    }
};
}  // namespace

TEST_F(ActionTest, ThrowingCallbacksGoToTheErrorBoundary) {
    std::vector<std::string> errors;
    // Collects the reports in a local list; TearDown takes the handler out again.
    setErrorHandler([&](const std::string& where, const std::string& what) { errors.push_back(where + ": " + what); });
    node->runAction(Sequence::create(CallFunc::create([] { throw std::runtime_error("bad call"); }), mark("next")));
    step(0.1f);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad call"), std::string::npos);
    EXPECT_EQ(order, std::vector<std::string>{"next"});  // the rest of the sequence still runs

    // Puts a move on either side of the throwing action, so that its removal clears a list with
    // entries both before and after the one being stepped.
    node->runAction(MoveBy::create(1.f, {1, 0}));
    node->runAction(RemoveThenThrow::create());
    node->runAction(MoveBy::create(1.f, {1, 0}));
    step(0.1f);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("after removal"), std::string::npos);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // A second frame shows that the failed action is gone: had it stayed, it would throw and be
    // reported again.
    step(0.1f);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsOutOfTheSceneOrPaused) {
    auto loose = Node::create();
    loose->runAction(MoveBy::create(1.f, {10, 0}));
    // The 2 s outside the scene must not count: once added, the node needs another 0.5 s to reach
    // 5.
    advance(2.f);
    EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
    scene->addChild(loose);
    advance(0.5f);
    expectNear(loose->getPosition(), {5, 0});

    loose->pause();
    advance(2.f);
    expectNear(loose->getPosition(), {5, 0});
    loose->resume();
    advance(0.5f);
    EXPECT_EQ(loose->getPosition(), Vec2(10, 0));

    // Taken out without cleanup, a node's actions wait for it to come back.
    node->runAction(MoveBy::create(1.f, {0, 10}));
    advance(0.5f);
    // The fixture's handle keeps the node alive while it is out of the scene, and `false` leaves
    // its actions in place.
    scene->removeChild(node, false);
    advance(2.f);
    expectNear(node->getPosition(), {0, 5});
    scene->addChild(node);
    advance(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(0, 10));
}

TEST_F(ActionTest, SpeedScalesTimeAndCanHold) {
    auto speed = Speed::create(MoveBy::create(1.f, {100, 0}), 2.f);
    node->runAction(speed);
    // 0.25 s at double speed is half of the move. At speed 0 a whole second adds nothing, and at
    // 0.5 the next second covers the other half.
    advance(0.25f);
    expectNear(node->getPosition(), {50, 0});
    speed->setSpeed(0.f);
    advance(1.f);
    expectNear(node->getPosition(), {50, 0});
    speed->setSpeed(0.5f);
    advance(1.f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // An endless action can be scaled as well: one second at speed 3 is three turns of 90 degrees.
    node->runAction(Speed::create(RepeatForever::create(RotateBy::create(1.f, 90)), 3.f));
    advance(1.f);
    EXPECT_NEAR(node->getRotation(), 270.f, 1e-2f);
}

TEST_F(ActionTest, TargetedActionMovesTheOtherNodeAndOutlivesIt) {
    auto other = Node::create();
    scene->addChild(other);
    node->runAction(Sequence::create(TargetedAction::create(other, MoveBy::create(0.5f, {20, 0})), mark("done")));
    advance(0.6f);
    EXPECT_EQ(other->getPosition(), Vec2(20, 0));
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(order, std::vector<std::string>{"done"});

    node->runAction(Sequence::create(TargetedAction::create(other, MoveBy::create(0.5f, {20, 0})), mark("again")));
    advance(0.2f);
    // The target leaves 0.2 s into its 0.5 s move, and the test's handle goes next. The sequence
    // on `node` must still get past that step and reach its call.
    scene->removeChild(other);
    other.reset();
    advance(0.5f);
    EXPECT_EQ(order.back(), "again");
}

TEST_F(ActionTest, VisibilityActions) {
    node->runAction(Sequence::create(Hide::create(), mark("hidden")));
    // A frame of zero length is enough for actions without a duration.
    step(0.f);
    EXPECT_FALSE(node->isVisible());
    node->runAction(Show::create());
    step(0.f);
    EXPECT_TRUE(node->isVisible());
    node->runAction(ToggleVisibility::create());
    step(0.f);
    EXPECT_FALSE(node->isVisible());
    node->setVisible(true);

    // Blink: each of the 2 blinks is half shown, half hidden; it ends as it began.
    node->runAction(Blink::create(1.f, 2));
    // Each blink lasts 0.5 s, shown for the first 0.25 s and hidden for the rest. The checks fall
    // at about 0.2 s (shown), 0.3 s (hidden) and 0.55 s (shown, in the second blink).
    advance(0.2f);
    EXPECT_TRUE(node->isVisible());
    advance(0.1f);
    EXPECT_FALSE(node->isVisible());
    advance(0.25f);
    EXPECT_TRUE(node->isVisible());
    node->stopAllActions();  // stopped half way through a hidden phase...
    node->runAction(Blink::create(1.f, 1));
    // A single blink over one second is hidden from 0.5 s on, so this stop falls inside the hidden
    // half.
    advance(0.75f);
    EXPECT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());  // ...a blink still restores the original state
}

TEST_F(ActionTest, EasedActionsEndExactlyAndFollowTheirCurve) {
    node->runAction(EaseIn::create(MoveTo::create(1.f, {100, 0}), 2.f));
    // With a rate of 2 the eased time is 0.5 squared, 0.25, so the node is at 25 and not at 50.
    advance(0.5f);
    expectNear(node->getPosition(), {25, 0});
    advance(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));

    // Curves that overshoot still end on the target.
    for (auto& eased : std::vector<std::shared_ptr<Action>>{
             EaseBackOut::create(MoveTo::create(1.f, {0, 0})), EaseElasticOut::create(MoveTo::create(1.f, {40, 0})),
             EaseExponentialIn::create(MoveTo::create(1.f, {-20, 0})),
             EaseBounceInOut::create(MoveTo::create(1.f, {60, 0}))}) {
        // Each move starts where the one before it ended and gets exactly its one second. The last
        // ends at 60, and the count below shows that none was left behind.
        node->runAction(eased);
        advance(1.f);
    }
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // An eased sequence: its calls fire once, its last step follows the overshoot.
    node->setPosition(0, 0);
    float highest = 0.f;
    // The elastic curve goes past 1 and swings back before it settles. The last move has to follow
    // it beyond 10, yet crossing the end more than once must not fire "end" again.
    node->runAction(EaseElasticOut::create(Sequence::create(mark("start"), MoveBy::create(0.5f, {0, 10}),
                                                            MoveBy::create(0.5f, {10, 0}), mark("end"))));
    // An interval of 0 runs this every frame, which catches the overshoot that the final position
    // no longer shows.
    node->schedule([&](float) { highest = std::max(highest, node->getPositionX()); }, 0.f, Node::REPEAT_FOREVER,
                   0.f, "watch");
    advance(1.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_GT(highest, 10.f);
}

TEST_F(ActionTest, EaseReverseMirrorsTheCurve) {
    auto in = EaseSineIn::create(MoveBy::create(1.f, {10, 0}));
    auto reversed = in->reverse();
    // Played backwards, a curve that starts slowly becomes one that ends slowly, so the reverse of
    // sine in is sine out around the reversed move.
    ASSERT_NE(std::dynamic_pointer_cast<EaseSineOut>(reversed), nullptr);
    auto cloned = std::dynamic_pointer_cast<EaseElasticIn>(EaseElasticIn::create(DelayTime::create(1.f), 0.45f)->clone());
    ASSERT_NE(cloned, nullptr);
    EXPECT_FLOAT_EQ(cloned->getEaseParam(), 0.45f);

    node->runAction(reversed);
    advance(0.5f);
    // Half way, sine out has covered sin(45°), about 0.707, of the reversed move, which puts the
    // node near -7.07.
    expectNear(node->getPosition(), {-10.f * std::sin(3.14159265f / 4.f), 0});
}

TEST_F(ActionTest, DestroyedNodeTakesItsActionsAlong) {
    auto loose = Node::create();
    scene->addChild(loose);
    loose->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 1u);
    // Without cleanup the removal does not stop the action, so it has to go because its node is
    // destroyed, here when the last handle is reset.
    scene->removeChild(loose, false);
    loose.reset();
    step(0.1f);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, MissingPartsAreSkippedWithAWarning) {
    // Must exist before the create calls below, because the warnings are logged while the actions
    // are being built.
    LogCapture log;
    node->runAction(Sequence::create({nullptr, mark("a"), nullptr, mark("b")}));
    // Whatever these calls give back for a null action goes straight into runAction, and nothing
    // of it may still be running after one frame.
    node->runAction(Repeat::create(nullptr, 3));
    node->runAction(RepeatForever::create(nullptr));
    node->runAction(Speed::create(nullptr, 2.f));
    step(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(log.contains("Sequence::create: a null action was skipped"));
    EXPECT_TRUE(log.contains("Repeat::create: no action"));
    EXPECT_TRUE(log.contains("RepeatForever::create: no action"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
