// The timed-quest watch: a started quest moves to "finish" at the first check
// once its cost_time has passed on the game clock, and a clock set back never
// lengthens what is left.
#include <gtest/gtest.h>

#include "app/garden/quest/TimedQuestCheck.h"
#include "app/utils/GameClock.h"
#include "tests/app/garden/QuestTestSupport.h"

namespace garden_test {
namespace {

class TimedQuestCheckTest : public QuestTest {
protected:
    void SetUp() override {
        QuestTest::SetUp();
        game().clock().setSource([this] { return now; });
    }
    void startTimer() { garden->updateQuestFinished("ch1_timer", "start", std::string("step_complete_0")); }

    app::TimedQuestCheck check{[this](const std::string& id, const std::string& state, const std::string& step) {
                              finished.push_back(id + " " + state + " " + step);
                              garden->updateQuestFinished(id, state, step);
                          },
                          [this](const std::vector<std::string>& r, const std::vector<std::string>& f) {
                              running = r;
                              done = f;
                          }};
    double now = 1'000'000.0;
    std::vector<std::string> finished, running, done;
};

TEST_F(TimedQuestCheckTest, FinishesAtTheFirstCheckAtOrAfterItsLength) {
    startTimer();
    EXPECT_EQ((*garden->getQuestById("ch1_timer"))["s_time"], 1'000'000);

    now += 59.9;
    check.update();
    EXPECT_EQ(state("ch1_timer"), "start");
    EXPECT_EQ(running, std::vector<std::string>{"ch1_timer"});
    EXPECT_TRUE(finished.empty());

    now += 0.1;
    check.update();
    EXPECT_EQ(state("ch1_timer"), "finish");
    EXPECT_EQ(finished, std::vector<std::string>{"ch1_timer finish step_complete_0"});
    EXPECT_EQ(done, std::vector<std::string>{"ch1_timer"});
    EXPECT_TRUE(running.empty());

    // A finished quest waits for the player; it is not finished again.
    check.update();
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_EQ(done, std::vector<std::string>{"ch1_timer"});
}

TEST_F(TimedQuestCheckTest, AClockSetBackDoesNotLengthenTheTimeLeft) {
    startTimer();
    now -= 3600;
    EXPECT_EQ(garden->getQuestDoingTime("ch1_timer"), 60);
    check.update();
    EXPECT_EQ(state("ch1_timer"), "start");
}

TEST_F(TimedQuestCheckTest, TheJobChecksEverySecondOnTheDirectorClockUntilStopped) {
    game().clock().setSource(nullptr);  // back to the director's virtual clock
    startTimer();
    check.start();
    EXPECT_TRUE(check.isRunning());
    advance(59.f, 0.5f);
    EXPECT_EQ(state("ch1_timer"), "start");
    advance(2.f, 0.5f);
    EXPECT_EQ(state("ch1_timer"), "finish");

    check.stop();
    garden->updateQuestFinished("ch1_timer", "start", std::string("step_complete_0"));
    advance(120.f, 1.f);
    EXPECT_EQ(state("ch1_timer"), "start");
}

}  // namespace
}  // namespace garden_test
