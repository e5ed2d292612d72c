// The game clock: it follows the wall clock across stalls and suspends, never
// runs backwards within a run, and the game's timed rules (lives, day keys)
// see a stall whole while animations move only by the capped frame delta.
#include <gtest/gtest.h>

#include <memory>

#include "app/common/ui/HpBar.h"
#include "app/common/ui/TopBarBox.h"
#include "app/config/consts.h"
#include "app/data/DailySignData.h"
#include "app/data/UserData.h"
#include "app/utils/GameClock.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/io/HttpClient.h"
#include "tests/support/app/AppTest.h"

namespace {

constexpr double MARCH_7_2025 = 1741305600.0;  // 2025-03-07 00:00:00 UTC

// Virtual wall and monotonic clocks that a test moves by hand.
struct VirtualTime {
    double wall = MARCH_7_2025;
    double monotonic = 500.0;
    app::GameClock::TimeSources sources() {
        return {[this] { return wall; }, [this] { return monotonic; }};
    }
};

TEST(GameClockReadings, FollowTheWallClockForwardAndCarryOnThroughAStepBack) {
    VirtualTime time;
    app::GameClock clock;
    clock.setTimeSources(time.sources());
    struct Reading {
        const char* what;
        double wallStep, monotonicStep;
        double expected;  // seconds after the first reading
    };
    const Reading readings[] = {
        {"a frame", 1.0 / 60.0, 1.0 / 60.0, 1.0 / 60.0},
        {"a stalled loop", 1.5, 1.5, 1.5 + 1.0 / 60.0},
        {"a suspend, which the monotonic clock misses", 8 * 3600.0, 0.0, 8 * 3600.0 + 1.5 + 1.0 / 60.0},
        {"the wall clock set back an hour", -3600.0, 2.0, 8 * 3600.0 + 3.5 + 1.0 / 60.0},
        {"time goes on by the monotonic clock", 10.0, 10.0, 8 * 3600.0 + 13.5 + 1.0 / 60.0},
        {"a monotonic reading that went back adds nothing", 0.0, -5.0, 8 * 3600.0 + 13.5 + 1.0 / 60.0},
        {"the wall clock past the game's time again", 7200.0, 0.0, 9 * 3600.0 + 11.5 + 1.0 / 60.0},
    };
    EXPECT_DOUBLE_EQ(clock.now(), MARCH_7_2025);
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.what);
        time.wall += r.wallStep;
        time.monotonic += r.monotonicStep;
        EXPECT_NEAR(clock.now() - MARCH_7_2025, r.expected, 1e-6);
    }
}

TEST(GameClockReadings, NewSourcesStartAgainFromTheirWallClockAndAnOutrightSourceWins) {
    VirtualTime time;
    app::GameClock clock;
    clock.setTimeSources(time.sources());
    time.wall += 100.0;
    EXPECT_DOUBLE_EQ(clock.now(), MARCH_7_2025 + 100.0);

    VirtualTime earlier;
    earlier.wall = MARCH_7_2025 - 86400.0;
    clock.setTimeSources(earlier.sources());
    EXPECT_DOUBLE_EQ(clock.now(), MARCH_7_2025 - 86400.0) << "a new run takes the wall clock as it is";

    clock.setSource([] { return 42.0; });
    EXPECT_DOUBLE_EQ(clock.now(), 42.0);
    clock.setSource(nullptr);
    EXPECT_DOUBLE_EQ(clock.now(), MARCH_7_2025 - 86400.0);
}

// The running game on virtual wall and monotonic clocks, its frames stepped as the
// platform loop does: the director moves by the capped delta of each frame's real time.
class GameClockStallTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::HttpClient::setReachabilityOverride(true);
        game().clock().setTimeSources(time.sources());
    }
    /// One frame of the loop that took `elapsedSec` of real time.
    void frame(double elapsedSec) {
        time.wall += elapsedSec;
        time.monotonic += elapsedSec;
        step(engine::Director::frameDeltaFor(elapsedSec));
    }
    /// Quick frames for a second of real time, so that the one-second jobs tick.
    void aSecondOfFrames() {
        for (int i = 0; i < 61; ++i) frame(1.0 / 60.0);
    }
    app::UserData& user() { return app::UserData::getInstance(); }

    VirtualTime time;
};

TEST_F(GameClockStallTest, LivesRefillAcrossAStalledLoopWhileAnimationsMoveByTheCap) {
    user().setLife(3);
    ASSERT_EQ(user().getUserMaxLife(), 5);
    user().setTimeStamp(app::utils::now() * 1000.0);  // full in an hour
    auto bar = app::TopBarBox::create(std::vector<int>{app::TOP_BAR_ITEM_HP});
    scene->addChild(bar);
    auto hp = bar->getHpBar();
    ASSERT_EQ(hp->lifeLabel->getString(), "3");

    auto mover = engine::Node::create();
    scene->addChild(mover);
    mover->runAction(engine::MoveBy::create(1.f, {100, 0}));
    const double gameBefore = app::utils::now();
    const double framesBefore = director->getTotalTime();
    frame(1.5);
    EXPECT_NEAR(app::utils::now() - gameBefore, 1.5, 1e-6) << "game time: the whole stall";
    EXPECT_NEAR(director->getTotalTime() - framesBefore, 0.1, 1e-6) << "animation time: one capped frame";
    EXPECT_NEAR(mover->getPositionX(), 10.f, 1e-3);

    frame(31 * 60.0);  // half an hour and more in one frame
    aSecondOfFrames();
    EXPECT_EQ(user().getLife(), 4);
    EXPECT_EQ(hp->lifeLabel->getString(), "4");

    time.wall += 3 * 3600.0;  // a suspend of three hours, which the monotonic clock does not count
    aSecondOfFrames();
    EXPECT_EQ(user().getLife(), 5);
    EXPECT_EQ(hp->lifeLabel->getString(), "5");
    EXPECT_EQ(hp->timeLabel->getString(), "FULL");
}

TEST_F(GameClockStallTest, TheDayChangesAcrossAStallOfHours) {
    time.wall = MARCH_7_2025 + 86400.0 - 60.0;  // 23:59 UTC
    auto& sign = app::DailySignData::getInstance();
    sign.setIsDailySign();
    user().updateDailyQuestData(app::DAILY_QUEST_ID_LOGIN);
    frame(1.0 / 60.0);
    ASSERT_EQ(app::utils::getToday(), "03/07/25");
    ASSERT_TRUE(sign.getIsDailySign());
    ASSERT_EQ(user().getDailyQuestData(app::DAILY_QUEST_ID_LOGIN), 1);

    frame(5 * 3600.0);
    EXPECT_EQ(app::utils::getToday(), "03/08/25");
    EXPECT_FALSE(sign.getIsDailySign()) << "a new day to sign in";
    EXPECT_EQ(user().getDailyQuestData(app::DAILY_QUEST_ID_LOGIN), 0) << "the daily counts start again";
}

TEST_F(GameClockStallTest, AWallClockSetBackKeepsTheDayAndTheTimeStampsRising) {
    time.wall = MARCH_7_2025 + 86400.0 + 30.0;  // 00:00:30 UTC on 8 March
    frame(1.0 / 60.0);
    auto& sign = app::DailySignData::getInstance();
    sign.setIsDailySign();
    const double before = app::utils::now();
    const int64_t stamp = app::utils::getTimeStamp();

    time.wall -= 3600.0;  // set back an hour, into 7 March
    frame(1.0 / 60.0);
    EXPECT_GE(app::utils::now(), before);
    EXPECT_EQ(app::utils::getToday(), "03/08/25");
    EXPECT_TRUE(sign.getIsDailySign()) << "still the day signed in";
    EXPECT_GT(app::utils::getTimeStamp(), stamp);
    frame(1.0);
    EXPECT_NEAR(app::utils::now() - before, 1.0 + 1.0 / 60.0, 1e-6) << "time goes on at its pace";
}

}  // namespace
