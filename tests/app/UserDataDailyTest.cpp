/*
 * Checks which parts of the player record belong to one UTC day and which outlive it, and that
 * both come back from the save file. The tests write through the record's setters, then either
 * move the shared clock "now" or call restart, and read the values again. init must run before the
 * first write. After a restart only the returned reference may be used, because the earlier
 * instance has been dropped.
 */
#include "tests/app/UserDataTestFixture.h"

using app::UserData;
using engine::Value;
using testing_support::UserDataTest;

namespace {
// Quest ids serve as text keys in a day's table, so this one is found under "100002".
constexpr int PASS_LEVEL_TWICE = 100002;
constexpr int ENTER_LEVEL_5_TIMES = 100003;
// 2026-12-31 23:59:59 UTC
constexpr double LAST_SECOND_OF_DAY = 1798761599.0;
}  // namespace

TEST_F(UserDataTest, DailyQuestCountersAreKeyedByTheUtcDay) {
    UserData& data = record();
    data.init();
    now = LAST_SECOND_OF_DAY;
    EXPECT_EQ(data.getDailyQuestData(PASS_LEVEL_TWICE), 0);
    // Asking for a counter is enough to open the day's entry; nothing has been counted yet.
    EXPECT_TRUE(data.getDailyQuestData().get("12/31/26").has(std::to_string(PASS_LEVEL_TWICE)));
    data.updateDailyQuestData(PASS_LEVEL_TWICE);
    data.updateDailyQuestData(PASS_LEVEL_TWICE);
    data.updateDailyQuestData(ENTER_LEVEL_5_TIMES);
    EXPECT_EQ(data.getDailyQuestData(PASS_LEVEL_TWICE), 2);

    // Two seconds on it is 00:00:01 on 1 January 2027, so the key changes from "12/31/26" to
    // "01/01/27" and counting starts at 0.
    now += 2;  // past UTC midnight
    EXPECT_EQ(data.getDailyQuestData(PASS_LEVEL_TWICE), 0);
    data.updateDailyQuestData(PASS_LEVEL_TWICE);
    UserData& again = restart();
    const Value& days = again.getDailyQuestData();
    EXPECT_EQ(days.get("12/31/26").get("100002").asNumber(), 2);  // old days stay
    EXPECT_EQ(days.get("12/31/26").get("100003").asNumber(), 1);
    EXPECT_EQ(days.get("01/01/27").get("100002").asNumber(), 1);
}

TEST_F(UserDataTest, CustomerDataKeepsOnlyToday) {
    UserData& data = record();
    data.init();
    now = LAST_SECOND_OF_DAY;
    data.updateCustomerData(Value::list({"rose"}));
    EXPECT_EQ(data.getTodayCustomerData(), Value::list({"rose"}));
    now += 2;
    EXPECT_TRUE(data.getTodayCustomerData().isNil());
    data.updateCustomerData(Value::list({"tulip"}));
    // Writing on the new day replaces yesterday's entry: two days were written and one remains.
    EXPECT_EQ(data.getAllCustomerData().size(), 1u);
}

TEST_F(UserDataTest, SignsAndListsSurviveARestart) {
    UserData& data = record();
    data.init();
    data.setGuideSign(Value("level_7"), true);
    data.setGuideSign(Value(), true);  // ignored
    data.setUnLockSign(Value(12), true);
    data.setDayGift(1);
    data.setPiggyLevelRewardSign(5);
    data.setPiggyTowerFirstSign("S3");
    data.setUpdateInfoList(Value("upd-9"));
    data.setRolesData("Dovaz", "story_1", 1);
    data.setUserVipLevel(2);
    data.setCurrentBv(350);

    // No save is asked for between the setters and the restart, so the values must reach the file
    // without one.
    UserData& again = restart();
    EXPECT_TRUE(again.getGuideSign(Value("level_7")));
    EXPECT_FALSE(again.getGuideSign(Value("level_8")));
    // Set with the number 12 and found with the text "12": both forms name the same sign.
    EXPECT_TRUE(again.getUnLockSign(Value("12")));
    EXPECT_TRUE(again.getDayGift(1));
    EXPECT_FALSE(again.getDayGift(2));
    // The piggy getters answer whether the sign is still open: 5 was set and gives false, 6 was
    // not and gives true.
    EXPECT_FALSE(again.getPiggyLevelRewardSign(5));
    EXPECT_TRUE(again.getPiggyLevelRewardSign(6));
    EXPECT_FALSE(again.getPiggyTowerFirstSign("S3"));
    EXPECT_TRUE(again.getPiggyTowerFirstSign("S4"));
    // True means an id not yet listed; nil is never reported as new.
    EXPECT_FALSE(again.checkUpdateInfoList(Value("upd-9")));
    EXPECT_TRUE(again.checkUpdateInfoList(Value("upd-10")));
    EXPECT_FALSE(again.checkUpdateInfoList(Value()));
    EXPECT_EQ(again.getRolesData("Dovaz", "story_1").asNumber(), 1);
    EXPECT_EQ(again.getUserVipLevel(), 2);
    EXPECT_EQ(again.getUserMaxLife(), 6);
    EXPECT_EQ(again.getCurrentBv(), 350);
    // The saved number differs from the 350 that the getter returns, so compare through the getter
    // and not with the file.
    EXPECT_NE(storedRecord()->get("currentBv").asNumber(), 350);
    again.cleanPiggyLevelRewardSign();
    EXPECT_TRUE(again.getPiggyLevelRewardSign(5));
}

TEST_F(UserDataTest, FriendsCacheKeepsEachAccountOnce) {
    UserData& data = record();
    data.init();
    EXPECT_TRUE(data.getFriendsData().empty());
    auto friendWith = [](const char* id) {
        Value f = Value::table();
        f.set("accountId", id);
        return f;
    };
    data.setFriendsData(Value::list({friendWith("a"), friendWith("b")}));
    data.setFriendsData(Value::list({friendWith("b"), friendWith("c")}));
    // "b" is in both lists and counts once: a, b and c make three.
    EXPECT_EQ(data.getMapOldFriendsData().length(), 3u);
    // The friends were given no level, and a missing one reads as 1.
    EXPECT_EQ(data.getPanelOldFriendsData().get(1).get("level").asNumber(), 1);
    data.updateFriendLevel(2, 9);
    EXPECT_EQ(data.getFriendsData().get(2).get("level").asNumber(), 9);

    data.setCheckUpdateFriendTime();
    EXPECT_FALSE(data.checkUpdateFriendTime());
    // 172800 s are two days, after which the friends are due for another update.
    now += 172800;
    EXPECT_TRUE(data.checkUpdateFriendTime());
}
