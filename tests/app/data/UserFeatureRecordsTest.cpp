/*
 * Tests one object that answers for signs, scratch values, tasks, the Bv stage and the story
 * roles, on a fake host instead of the full record. SetUp seeds host.table with the object's
 * defaults; the tests then write through setters, read back through getters or straight from the
 * table, and use host.saves to tell which calls ask for a save. The stage test also goes through
 * record(), because the maximum lives follow a new stage there and not here.
 */
#include "app/data/UserFeatureRecords.h"
#include "tests/app/data/UserDataTestFixture.h"
#include "tests/app/data/FakeRecordHost.h"

namespace {

using app::UserFeatureRecords;
using engine::Value;

class UserFeatureRecordsTest : public testing_support::UserDataTest {
protected:
    void SetUp() override {
        UserDataTest::SetUp();
        // Both default sets come from static functions that fill the table directly, so they work
        // although features was built on the host earlier.
        UserFeatureRecords::addEncodedDefaults(host.table);
        UserFeatureRecords::addDefaults(host.table);
    }
    // Declared before features, which is constructed from it and must be destroyed first.
    testing_support::FakeRecordHost host;
    UserFeatureRecords features{host};
};

TEST_F(UserFeatureRecordsTest, SignsTakeNumberAndTextIdsAsOneAndIgnoreNil) {
    features.setGuideSign(Value(40), true);
    EXPECT_TRUE(features.getGuideSign(Value("40")));
    features.setUnLockSign(Value("7"), true);
    // Uses the number form of the id that was just set as text. If the two forms had separate
    // keys, "7" would still read true below.
    features.setUnLockSign(Value(7), false);
    EXPECT_FALSE(features.getUnLockSign(Value("7")));
    const int saves = host.saves;
    features.setGuideSign(Value(), true);
    EXPECT_EQ(host.saves, saves);
    EXPECT_FALSE(features.getGuideSign(Value()));
    // Guards against a nil id being stored under some key of its own: id 40 must be the only
    // entry.
    EXPECT_EQ(host.table.get("GuideRecordSigns").size(), 1u);
}

TEST_F(UserFeatureRecordsTest, ScratchValuesStayInMemoryWhileSignsAndTasksSave) {
    features.setExitScreen("failed_retry");
    features.setEnterShop("level");
    features.setOriginScreen("garden");
    features.setRank(4);
    features.setEnRank(2);
    features.setObjCleared(0.25);
    features.setIsLoginGameCenter(1);
    features.setReceiptId("r-9");
    features.setIsRate(true);
    features.setIsLoggedGP(0);
    features.setAdWatched(1);
    features.setAdOfferd(1);
    features.setIsTransforItem(true);
    features.setHasRefreashItem(true);
    features.setFBLoginComplete(1);
    // The fifteen setters above have run by now, and a save from even one of them would show here.
    EXPECT_EQ(host.saves, 0);
    EXPECT_EQ(features.getExitScreen(), "failed_retry");
    EXPECT_EQ(features.getOriginScreen(), "garden");
    EXPECT_EQ(features.getRank(), 4);
    // Set as the fraction 0.25, read as the percentage 25.
    EXPECT_EQ(features.getObjCleared(), 25);
    EXPECT_TRUE(features.getIsRate());
    EXPECT_TRUE(features.getHasRefreashItem());
    EXPECT_EQ(features.getFBLoginComplete(), 1);

    EXPECT_EQ(features.getUlvaneFirstLoginSign(), 0);
    features.setUlvaneFirstLoginSign(true);
    features.setFBFirstLoginSign(true);
    features.setTask(Value(3), 2);
    features.setTask(Value(), 1);  // no id: nothing
    // The count started at 0, so 3 is exactly the two signs and the task with an id.
    EXPECT_EQ(host.saves, 3);
    EXPECT_EQ(features.getUlvaneFirstLoginSign(), 1);
    EXPECT_EQ(features.getFBFirstLoginSign(), 1);
    EXPECT_EQ(features.getTask(Value("3")).asNumber(), 2);
    features.updateTask(Value(3));
    EXPECT_EQ(features.getTask(Value(3)).asNumber(), 1);
}

TEST_F(UserFeatureRecordsTest, TheStageAloneLeavesTheLivesToTheRecord) {
    features.setUserVipLevel(3);
    EXPECT_EQ(features.getUserVipLevel(), 3);
    // The object must not write the maximum itself, or a caller that sets only the stage would
    // change the lives as well.
    EXPECT_FALSE(host.table.has("maxLife"));

    // Through the record, a new stage also takes the stage's maximum lives.
    record().init();
    record().setUserVipLevel(3);
    EXPECT_EQ(record().getUserMaxLife(), 8);
}

TEST_F(UserFeatureRecordsTest, DevelopmentResetClearsStoryAndBvButKeepsOtherFlags) {
    features.setRolesData("rose", "s1", 1);
    features.setCurrentBv(900);
    features.setUserVipLevel(4);
    features.setIsOpenBvSystem(true);
    features.setUlvaneFirstLoginSign(true);
    features.setGuideSign(Value(1), true);
    features.setUnLockSign(Value(1), true);
    features.setLogoutSign(true);
    const int saves = host.saves;

    // One call covers what the separate groups clear one by one, again without a save of its own.
    features.clearForDevelopment();
    EXPECT_EQ(host.saves, saves);
    EXPECT_TRUE(features.getRolesData("rose", "s1").isNil());
    EXPECT_EQ(features.getCurrentBv(), 100);
    EXPECT_EQ(features.getUserVipLevel(), 1);
    EXPECT_FALSE(features.getIsOpenBvSystem());
    // Read from the table, which shows that the reset writes a 0 there and does not merely change
    // what a getter answers.
    EXPECT_EQ(host.table.get("UlvaneFirstLoginSign").asNumber(), 0);
    EXPECT_FALSE(features.getGuideSign(Value(1)));
    EXPECT_FALSE(features.getUnLockSign(Value(1)));
    EXPECT_TRUE(features.getLogoutSign());
}

}  // namespace
