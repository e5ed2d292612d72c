/*
 * Runs registered jobs on a shared timer, checked here on the test clock. setFun adds a job and
 * returns its id, starts begins the ticking, and each tick walks the jobs from newest to oldest.
 * Ticking ends once no job is left, after which a new start may choose another interval.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/mapscene/SchedulerManager.h"
#include "tests/support/app/AppTest.h"

using app::SchedulerManager;

namespace {

class SchedulerManagerTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        manager = SchedulerManager::getInstance();
    }
    SchedulerManager* manager = nullptr;
};

TEST_F(SchedulerManagerTest, RunsJobsNewestFirstAtTheFirstStartsInterval) {
    std::vector<int> calls;
    manager->setFun([&] { calls.push_back(1); });
    manager->setFun([&] { calls.push_back(2); });
    manager->starts(1.f);
    manager->starts();  // already running: the 1 s interval holds
    EXPECT_FLOAT_EQ(manager->getInterval(), 1.f);
    advance(0.99f, 0.01f);
    EXPECT_TRUE(calls.empty());
    // The clock goes from 0.99 s to 1.01 s and crosses the first tick; one more second reaches
    // 2.01 s and the second, making four calls.
    advance(0.02f, 0.01f);
    EXPECT_EQ(calls, (std::vector<int>{2, 1}));
    advance(1.f, 0.01f);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(SchedulerManagerTest, AJobRegisteredWithoutStartWaits) {
    int calls = 0;
    manager->setFun([&] { ++calls; });
    advance(0.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(manager->isRunning());
}

TEST_F(SchedulerManagerTest, StartsWithNoJobRunsOneTickAndCancels) {
    manager->starts();
    // An empty start still counts as running until its first tick finds nothing to do.
    EXPECT_TRUE(manager->isRunning());
    step(0.02f);
    EXPECT_FALSE(manager->isRunning());
}

TEST_F(SchedulerManagerTest, StoppingTheLastJobCancelsAndANewStartRunsAgain) {
    int calls = 0;
    const int id = manager->setFun([&] { ++calls; });
    manager->starts();
    step(0.02f);
    EXPECT_EQ(calls, 1);
    manager->stop(id);
    // Stopping the last job cancels at once, without waiting for another tick.
    EXPECT_FALSE(manager->isRunning());
    step(0.02f);
    EXPECT_EQ(calls, 1);
    manager->setFun([&] { calls += 10; });
    manager->starts(0.5f);
    step(0.5f);
    EXPECT_EQ(calls, 11);
}

TEST_F(SchedulerManagerTest, JobsChangeTheListFromInsideATick) {
    std::vector<std::string> calls;
    // The ids live outside the jobs because the newest job captures them by reference and reads
    // them during the tick, after setFun has filled them in.
    int selfId = 0;
    int laterId = 0;
    manager->setFun([&] { calls.push_back("oldest"); });
    laterId = manager->setFun([&] { calls.push_back("stopped by newest"); });
    selfId = manager->setFun([&] {
        calls.push_back("newest");
        manager->stop(selfId);
        manager->stop(laterId);
        manager->setFun([&] { calls.push_back("added"); });
    });
    manager->starts();
    step(0.02f);
    // A job stopped before its turn is skipped in the same tick, and one added during a tick waits
    // for the next.
    EXPECT_EQ(calls, (std::vector<std::string>{"newest", "oldest"}));
    step(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"newest", "oldest", "added", "oldest"}));

    // The push after allStop shows that the running job finishes its body, while the older jobs no
    // longer get their turn.
    manager->setFun([&] { manager->allStop(); calls.push_back("all"); });
    calls.clear();
    step(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"all"}));
    EXPECT_FALSE(manager->isRunning());
    EXPECT_EQ(manager->getJobCount(), 0u);
}

TEST_F(SchedulerManagerTest, IdsAreNotReusedAfterAllStop) {
    const int first = manager->setFun([] {});
    manager->allStop();
    // Ids keep rising after allStop, so an old id cannot stop a newer job.
    EXPECT_GT(manager->setFun([] {}), first);
}

}  // namespace
