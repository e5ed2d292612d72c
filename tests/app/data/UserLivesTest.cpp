/*
 * Tests lives and timed unlimited play: the maximum that follows the stage, pending lives, the
 * clock that decides whether a grant still runs, and the scheduled tick that counts it down. Most
 * tests build the lives group on a fake host, with callbacks that answer the stage and the account
 * state. The one about a saved grant uses the full record and restarts it, since it depends on
 * what reached the file. Time has two sources that the tests move separately: the wall clock in
 * now, and the frames run by step and advance.
 */
#include <memory>

#include "app/data/UserLives.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "tests/app/data/UserDataTestFixture.h"
#include "tests/app/data/FakeRecordHost.h"

namespace {

using app::UserLives;

class UserLivesTest : public testing_support::UserDataTest {
protected:
    void SetUp() override {
        UserDataTest::SetUp();
        UserLives::addEncodedDefaults(host.table);
        UserLives::addDefaults(host.table);
    }
    // Both callbacks read the fixture's fields when called, so a test can change stage or
    // noAccount after the group is built.
    std::unique_ptr<UserLives> makeLives() {
        return std::make_unique<UserLives>(host, [this] { return stage; }, [this] { return noAccount; });
    }
    [[nodiscard]] bool tickScheduled(const UserLives& lives) const {
        // The tick is identified by its name together with the group's address, so a tick of
        // another group does not count.
        return director->getScheduler()->isScheduled("UserData.unlimitTime", &lives);
    }

    testing_support::FakeRecordHost host;
    int stage = 1;
    bool noAccount = false;
};

TEST_F(UserLivesTest, TheMaximumFollowsTheStageTheRecordAnswers) {
    auto lives = makeLives();
    stage = 3;
    // Far above any maximum used here, so the value is cut to the maximum for stage 3, which is 8.
    lives->setLife(999);
    EXPECT_EQ(lives->getUserMaxLife(), 8);
    EXPECT_EQ(lives->getLife(), 8);

    // A stage without a row keeps the maximum it had.
    stage = 12;
    // Must exist before the call below, or the message would not be captured.
    engine::LogCapture log;
    lives->setUserMaxLife();
    EXPECT_EQ(lives->getUserMaxLife(), 8);
    EXPECT_TRUE(log.contains("no life_max for Bv stage 12"));
}

TEST_F(UserLivesTest, PendingLivesFillTheRoomBelowTheMaximumAndAreSaved) {
    auto lives = makeLives();
    lives->setLife(999);
    const int max = lives->getUserMaxLife();
    lives->addPendingLife();
    lives->addPendingLife();
    lives->addPendingLife();
    EXPECT_EQ(host.table.get("pendingLives").asNumber(), 3) << "kept in the record's table, which is saved";
    lives->setLife(max);  // still full: nothing is used
    EXPECT_EQ(lives->getPendingLives(), 3);
    // Two of the three pending lives fill the gap up to the maximum, which leaves 3 - 2 = 1.
    lives->setLife(max - 2);  // room for two
    EXPECT_EQ(lives->getLife(), max);
    EXPECT_EQ(lives->getPendingLives(), 1);
    // The room is now the full maximum but only one pending life is left, so the result is 1 and
    // not 0.
    lives->setLife(0);
    EXPECT_EQ(lives->getLife(), 1);
    EXPECT_EQ(lives->getPendingLives(), 0);
}

TEST_F(UserLivesTest, WithoutAnAccountTheLocalClockDecidesEvenOnline) {
    auto lives = makeLives();
    lives->startUnlimitTimeTick(600.0);  // a server grant: net status on
    // Stops the tick but keeps the grant, so the values written into the table by hand below are
    // what the check reads.
    lives->unscheduleUnlimtTime();
    host.table.find("unlimitPlay")->set("netTimeStatus", 0);
    EXPECT_FALSE(lives->isGameInUnlimitTime());  // online with an account: the server's status
    noAccount = true;
    EXPECT_TRUE(lives->isGameInUnlimitTime());  // the local clock: 3000 s of 3600 used
    // All 3600 seconds are used up, so the local clock ends the grant too.
    host.table.find("unlimitPlay")->set("elapseTime", 3600);
    EXPECT_FALSE(lives->isGameInUnlimitTime());
}

TEST_F(UserLivesTest, EndingUnlimitedLivesAfterASavedGrantFreesTheLives) {
    record().init();
    record().startUnlimitTimeTick(600.0);
    record().save();  // the grant's status reaches the file
    now += 5000;
    // Builds the record again from the file, with the clock 5000 s further on, well past the 600 s
    // grant.
    app::UserData& again = restart();
    again.startUnlimitTimeTick(300.0);  // a tick is running when the login ends the grant
    again.disableUnlimitTime();         // as every server login does
    EXPECT_FALSE(tickScheduled(again.lives()));
    EXPECT_FALSE(again.isGameInUnlimitTime());
    again.setLife(1);
    // While unlimited play lasted, a lowered count would not be expected to stick; reading 1 shows
    // that lives are spent again.
    EXPECT_EQ(again.getLife(), 1);
    // Going offline changes which clock decides, and the ended grant must not come back that way.
    setOnline(false);
    EXPECT_FALSE(again.isGameInUnlimitTime());

    // A grant that comes later still starts the clock.
    setOnline(true);
    again.startUnlimitTimeTick(300.0);
    EXPECT_TRUE(again.isGameInUnlimitTime());
    EXPECT_EQ(restart().getLife(), 1);
}

TEST_F(UserLivesTest, TheTickEndsWithTheGroup) {
    auto lives = makeLives();
    lives->startUnlimitTimeTick(600.0);
    ASSERT_TRUE(tickScheduled(*lives));
    // Kept only as the key for the scheduler lookup and not dereferenced after the reset.
    const UserLives* gone = lives.get();
    lives.reset();
    EXPECT_FALSE(director->getScheduler()->isScheduled("UserData.unlimitTime", gone));
    advance(2.f);  // nothing runs on the freed group
}

TEST_F(UserLivesTest, TheTickCountsTheGrantDownAndSavesEveryThirtySeconds) {
    auto lives = makeLives();
    lives->startUnlimitTimeTick(600.0);
    // Read after the start, so that a save made by the start itself is not counted.
    const int before = host.saves;
    now += 30;
    // The wall clock and the frames move by the same 30 s: the first gives the 570 s left, the
    // second makes the one periodic save due.
    advance(30.f, 0.5f);
    EXPECT_NEAR(lives->getWirelessEndTime(), 570, 0.01);
    EXPECT_EQ(host.saves, before + 1);

    now += 600;
    // A single half-second frame ends the remaining 570 s, so the countdown follows the wall clock
    // and does not add up frame times.
    step(0.5f);
    EXPECT_EQ(lives->getWirelessEndTime(), 0);
    EXPECT_FALSE(tickScheduled(*lives));
}

}  // namespace
