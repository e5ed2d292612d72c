// The feature groups of the player record (signs, Bv, friends and badges,
// scratch values) over one member table, as the record holds them.
#include "app/data/UserBvRecord.h"
#include "app/data/UserFeatureDefaults.h"
#include "app/data/UserScratchRecords.h"
#include "app/data/UserSigns.h"
#include "app/data/UserSocialRecords.h"
#include "tests/app/data/UserDataTestFixture.h"
#include "tests/app/data/FakeRecordHost.h"

namespace {

using engine::Value;

// One fake host carries the member table and the save count for all four groups, so a test can mix
// groups and still read a single total from host.saves.
class UserFeatureGroupsTest : public testing_support::UserDataTest {
protected:
    void SetUp() override {
        UserDataTest::SetUp();
        // The groups are already built when this runs, since they are members of the fixture; the
        // defaults reach them through the shared table.
        app::addFeatureEncodedDefaults(host.table);
        app::addFeatureDefaults(host.table);
    }
    // Must stay above the groups: members are built in declaration order and destroyed in reverse,
    // so the host exists for as long as the groups that refer to it.
    testing_support::FakeRecordHost host;
    app::UserSigns signs{host};
    app::UserBvRecord bv{host};
    app::UserSocialRecords social{host};
    app::UserScratchRecords scratch{host};
};

// Writing under one id type and reading under the other shows that both reach the same entry: the
// false written under the number 7 replaces the true written under the text "7".
TEST_F(UserFeatureGroupsTest, SignsTakeNumberAndTextIdsAsOneAndIgnoreNil) {
    signs.setGuideSign(Value(40), true);
    EXPECT_TRUE(signs.getGuideSign(Value("40")));
    signs.setUnLockSign(Value("7"), true);
    signs.setUnLockSign(Value(7), false);
    EXPECT_FALSE(signs.getUnLockSign(Value("7")));
    // Taken after the real writes, so the comparison below isolates the nil id, which must not
    // cost a save.
    const int saves = host.saves;
    signs.setGuideSign(Value(), true);
    EXPECT_EQ(host.saves, saves);
    EXPECT_FALSE(signs.getGuideSign(Value()));
    // Only id 40 was written to this table, so a size of 1 shows that the nil write left no entry
    // behind.
    EXPECT_EQ(host.table.get("GuideRecordSigns").size(), 1u);
}

TEST_F(UserFeatureGroupsTest, ScratchValuesStayInMemoryWhileSignsAndTasksSave) {
    scratch.setExitScreen("failed_retry");
    scratch.setEnterShop("level");
    scratch.setOriginScreen("garden");
    scratch.setRank(4);
    scratch.setEnRank(2);
    scratch.setObjCleared(0.25);
    scratch.setIsLoginGameCenter(1);
    scratch.setReceiptId("r-9");
    scratch.setIsRate(true);
    scratch.setIsLoggedGP(0);
    scratch.setAdWatched(1);
    scratch.setAdOfferd(1);
    scratch.setIsTransforItem(true);
    scratch.setHasRefreashItem(true);
    scratch.setFBLoginComplete(1);
    EXPECT_EQ(host.saves, 0);
    EXPECT_EQ(scratch.getExitScreen(), "failed_retry");
    EXPECT_EQ(scratch.getOriginScreen(), "garden");
    EXPECT_EQ(scratch.getRank(), 4);
    // A fraction goes in and a whole percentage comes out: 0.25 reads back as 25.
    EXPECT_EQ(scratch.getObjCleared(), 25);
    EXPECT_TRUE(scratch.getIsRate());
    EXPECT_TRUE(scratch.getHasRefreashItem());
    EXPECT_EQ(scratch.getFBLoginComplete(), 1);

    EXPECT_EQ(scratch.getUlvaneFirstLoginSign(), 0);
    scratch.setUlvaneFirstLoginSign(true);
    scratch.setFBFirstLoginSign(true);
    social.setTask(Value(3), 2);
    social.setTask(Value(), 1);  // no id: nothing
    // Two first-login signs and one task make 3; the task with the nil id adds nothing.
    EXPECT_EQ(host.saves, 3);
    EXPECT_EQ(scratch.getUlvaneFirstLoginSign(), 1);
    EXPECT_EQ(scratch.getFBFirstLoginSign(), 1);
    EXPECT_EQ(social.getTask(Value("3")).asNumber(), 2);
    // Takes one off the stored value, so the task goes from 2 to 1.
    social.updateTask(Value(3));
    EXPECT_EQ(social.getTask(Value(3)).asNumber(), 1);
}

TEST_F(UserFeatureGroupsTest, TheStageAloneLeavesTheLivesToTheRecord) {
    bv.setUserVipLevel(3);
    EXPECT_EQ(bv.getUserVipLevel(), 3);
    // Only the feature defaults were put in this table, so a maxLife here could come only from
    // setting the stage.
    EXPECT_FALSE(host.table.has("maxLife"));

    // Through the record, a new stage also takes the stage's maximum lives.
    record().init();
    record().setUserVipLevel(3);
    EXPECT_EQ(record().getUserMaxLife(), 8);
}

TEST_F(UserFeatureGroupsTest, DevelopmentResetClearsStoryAndBvButKeepsOtherFlags) {
    signs.setRolesData("rose", "s1", 1);
    bv.setCurrentBv(900);
    bv.setUserVipLevel(4);
    bv.setIsOpenBvSystem(true);
    scratch.setUlvaneFirstLoginSign(true);
    signs.setGuideSign(Value(1), true);
    signs.setUnLockSign(Value(1), true);
    signs.setLogoutSign(true);
    // The setters above may save; the three resets must not, which leaves saving to whoever calls
    // them.
    const int saves = host.saves;

    signs.clearForDevelopment();
    bv.clearForDevelopment();
    scratch.clearForDevelopment();
    EXPECT_EQ(host.saves, saves);
    EXPECT_TRUE(signs.getRolesData("rose", "s1").isNil());
    EXPECT_EQ(bv.getCurrentBv(), 100);
    EXPECT_EQ(bv.getUserVipLevel(), 1);
    EXPECT_FALSE(bv.getIsOpenBvSystem());
    EXPECT_EQ(host.table.get("UlvaneFirstLoginSign").asNumber(), 0);
    EXPECT_FALSE(signs.getGuideSign(Value(1)));
    EXPECT_FALSE(signs.getUnLockSign(Value(1)));
    // The one sign set above that outlives the reset.
    EXPECT_TRUE(signs.getLogoutSign());
}

}  // namespace
