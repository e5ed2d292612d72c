/*
 * Runs timers, per-frame updates and queued main-thread tasks on a virtual clock that moves only
 * when a test steps it, so firing times are exact and nothing waits. A timer is known by its
 * owner's address together with its key, and the owner itself is just a marker. Callbacks record
 * into locals, which the test compares after the steps. Two tests install an error handler to see
 * that one failing callback does not stop the others.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/ErrorBoundary.h"
#include "engine/Scheduler.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

namespace {
class SchedulerTest : public testing_support::EngineTest {
protected:
    Scheduler& scheduler() { return *director->getScheduler(); }
    int target = 0;  // an opaque timer owner
};
}  // namespace

TEST_F(SchedulerTest, IntervalDelayAndRepeatCountsOnTheVirtualClock) {
    std::vector<double> times;
    // The arguments after the owner are interval, repeats after the first call, delay before the
    // first call, and whether it starts paused. With 0.5, 2 and 1 it fires at 1.0, 1.5 and 2.0 and
    // then removes itself. Steps of 0.25 add up without rounding, which allows the exact
    // comparison.
    scheduler().schedule([&](float) { times.push_back(director->getTotalTime()); }, &target, 0.5f, 2, 1.f, false,
                         "tick");
    advance(3.f, 0.25f);
    ASSERT_EQ(times.size(), 3u);  // first call plus two repeats
    EXPECT_DOUBLE_EQ(times[0], 1.0);
    EXPECT_DOUBLE_EQ(times[1], 1.5);
    EXPECT_DOUBLE_EQ(times[2], 2.0);
    EXPECT_FALSE(scheduler().isScheduled("tick", &target));
}

TEST_F(SchedulerTest, OnceTimerFiresExactlyOnceAtItsDelay) {
    int calls = 0;
    scheduler().schedule([&](float) { ++calls; }, &target, 0.f, 0, 0.5f, false, "once");
    step(0.49f);
    EXPECT_EQ(calls, 0);
    // The two steps make 0.51 seconds, just past the delay.
    step(0.02f);
    EXPECT_EQ(calls, 1);
    advance(2.f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, UnscheduleFromInsideItsOwnCallback) {
    int calls = 0;
    // This shorter form has no repeat count and goes on until it is unscheduled. An interval of 0
    // means once per step, so without the removal the callback would run on each step of the
    // second.
    scheduler().schedule([&](float) {
        ++calls;
        scheduler().unschedule("self", &target);
    }, &target, 0.f, false, "self");
    advance(1.f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, TimerAddedDuringATickStartsNextFrame) {
    std::vector<int> order;
    scheduler().schedule([&](float) {
        order.push_back(1);
        // Holds on the first call only, as the list has grown by the second, so the late timer is
        // added once.
        if (order.size() == 1)
            scheduler().schedule([&](float) { order.push_back(2); }, &target, 0.f, false, "late");
    }, &target, 0.f, false, "first");
    step(0.1f);
    // The timer added during the tick must wait, or a callback that keeps adding timers could hold
    // up the step.
    EXPECT_EQ(order, std::vector<int>{1});
    step(0.1f);
    EXPECT_EQ(order, (std::vector<int>{1, 1, 2}));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityAndPauseStopsThem) {
    std::vector<int> order;
    int a = 0, b = 0, c = 0;
    // Lower numbers run first, whatever the order of registration. The three integers serve as
    // separate owners, which lets one be paused alone.
    scheduler().scheduleUpdate([&](float) { order.push_back(5); }, &a, 5, false);
    scheduler().scheduleUpdate([&](float) { order.push_back(-1); }, &b, -1, false);
    scheduler().scheduleUpdate([&](float) { order.push_back(0); }, &c, 0, false);
    step(0.1f);
    EXPECT_EQ(order, (std::vector<int>{-1, 0, 5}));
    scheduler().pauseTarget(&b);
    order.clear();
    step(0.1f);
    EXPECT_EQ(order, (std::vector<int>{0, 5}));
}

TEST_F(SchedulerTest, TimeScaleStretchesTheClock) {
    int calls = 0;
    scheduler().setTimeScale(2.f);
    scheduler().schedule([&](float) { ++calls; }, &target, 1.f, false, "t");
    // One second at double speed is two seconds to the timer, so an interval of 1 fires twice.
    advance(1.f, 0.1f);
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, ExceptionReachesTheHandlerAndLaterTimersStillRun) {
    std::vector<std::string> errors;
    setErrorHandler([&](const std::string& where, const std::string& what) { errors.push_back(where + ": " + what); });
    int later = 0;
    scheduler().schedule([&](float) { throw std::runtime_error("boom"); }, &target, 0.f, false, "bad");
    scheduler().schedule([&](float) { ++later; }, &target, 0.f, false, "good");
    step(0.1f);
    step(0.1f);
    // The handler refers to a local list and would outlive it if it stayed installed.
    setErrorHandler(nullptr);
    // Two reports from two steps show that a timer that throws stays scheduled.
    EXPECT_EQ(errors, (std::vector<std::string>{"timer: boom", "timer: boom"}));
    EXPECT_EQ(later, 2);
}

TEST_F(SchedulerTest, MainThreadQueueRunsAtTheNextStep) {
    int ran = 0;
    director->runOnMainThread([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    // A step of zero length is enough to empty the queue.
    step(0.f);
    EXPECT_EQ(ran, 1);
}

TEST_F(SchedulerTest, AThrowingMainThreadTaskIsReportedAndTheNextTasksRun) {
    std::vector<std::string> errors;
    setErrorHandler([&](const std::string& where, const std::string& what) { errors.push_back(where + ": " + what); });
    std::vector<int> ran;
    std::thread worker([&] {
        director->runOnMainThread([&] { ran.push_back(1); });
        director->runOnMainThread([] { throw std::runtime_error("bad reply"); });
        director->runOnMainThread([&] { ran.push_back(3); });
    });
    // Joining first makes sure all three tasks are queued before the step. They run on the
    // stepping thread, so the lists need no lock.
    worker.join();
    step(0.f);
    EXPECT_EQ(errors, (std::vector<std::string>{"main-thread task: bad reply"}));
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    step(0.f);
    EXPECT_EQ(errors.size(), 1u) << "a task runs once";
}
