/*
 * Exercises the player record's dated counters, signs, friend lists and small caches through the
 * whole record instead of a fake host. Each test initialises the record, changes it, and often
 * restarts it to see what reached storage; a value that was changed only in memory is lost there.
 * Time comes from the fixture's clock, which the tests move across midnight, a day, two days or a
 * week to reach the edge of each rule.
 */
#include "tests/app/data/UserDataTestFixture.h"

#include <algorithm>

using app::UserData;
using engine::Value;
using testing_support::UserDataTest;

namespace {
constexpr int PASS_LEVEL_TWICE = 100002;
constexpr int ENTER_LEVEL_5_TIMES = 100003;
// 2026-12-31 23:59:59 UTC
constexpr double LAST_SECOND_OF_DAY = 1798761599.0;
}  // namespace

TEST_F(UserDataTest, DailyQuestCountersAreKeyedByTheUtcDay) {
    UserData& data = record();
    data.init();
    now = LAST_SECOND_OF_DAY;
    // Reading an unused counter gives 0 and also creates its entry under the current date, as the
    // next check shows.
    EXPECT_EQ(data.getDailyQuestData(PASS_LEVEL_TWICE), 0);
    EXPECT_TRUE(data.getDailyQuestData().get("12/31/26").has(std::to_string(PASS_LEVEL_TWICE)));
    data.updateDailyQuestData(PASS_LEVEL_TWICE);
    data.updateDailyQuestData(PASS_LEVEL_TWICE);
    data.updateDailyQuestData(ENTER_LEVEL_5_TIMES);
    EXPECT_EQ(data.getDailyQuestData(PASS_LEVEL_TWICE), 2);

    // Goes from 23:59:59 to 00:00:01, so the date key changes from 12/31/26 to 01/01/27 and the
    // count starts again at 0.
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
    // Yesterday's list is still the last one written, but it no longer answers for today.
    EXPECT_TRUE(data.getTodayCustomerData().isNil());
    data.updateCustomerData(Value::list({"tulip"}));
    // Writing the new day's list drops the old one: one entry remains, not two. The quest counters
    // differ, as they keep past days.
    EXPECT_EQ(data.getAllCustomerData().size(), 1u);
}

TEST_F(UserDataTest, SignsAndListsSurviveARestart) {
    UserData& data = record();
    data.init();
    data.setGuideSign(Value("level_7"), true);
    data.setGuideSign(Value(), true);  // ignored
    // Set by number and read back below by the text "12", so both forms have to reach the same
    // entry.
    data.setUnLockSign(Value(12), true);
    data.setDayGift(1);
    data.setPiggyLevelRewardSign(5);
    data.setPiggyTowerFirstSign("S3");
    data.setUpdateInfoList(Value("upd-9"));
    data.setRolesData("Dovaz", "story_1", 1);
    data.setUserVipLevel(2);
    data.setCurrentBv(350);

    UserData& again = restart();
    EXPECT_TRUE(again.getGuideSign(Value("level_7")));
    EXPECT_FALSE(again.getGuideSign(Value("level_8")));
    EXPECT_TRUE(again.getUnLockSign(Value("12")));
    EXPECT_TRUE(again.getDayGift(1));
    EXPECT_FALSE(again.getDayGift(2));
    // The piggy getters answer whether the reward is still open: false for the level 5 that was
    // signed, true for the untouched 6. The tower sign reads the same way.
    EXPECT_FALSE(again.getPiggyLevelRewardSign(5));
    EXPECT_TRUE(again.getPiggyLevelRewardSign(6));
    EXPECT_FALSE(again.getPiggyTowerFirstSign("S3"));
    EXPECT_TRUE(again.getPiggyTowerFirstSign("S4"));
    // True means the id has not been recorded yet, so the stored "upd-9" gives false and "upd-10"
    // gives true. A nil id gives false as well.
    EXPECT_FALSE(again.checkUpdateInfoList(Value("upd-9")));
    EXPECT_TRUE(again.checkUpdateInfoList(Value("upd-10")));
    EXPECT_FALSE(again.checkUpdateInfoList(Value()));
    EXPECT_EQ(again.getRolesData("Dovaz", "story_1").asNumber(), 1);
    EXPECT_EQ(again.getUserVipLevel(), 2);
    EXPECT_EQ(again.getUserMaxLife(), 6);
    EXPECT_EQ(again.getCurrentBv(), 350);
    // The getter returns 350, but the stored field holds something else, so code that needs the
    // value must use the getter and not read the table.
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
    // "b" occurs in both lists and is kept once, so the merged cache holds a, b and c.
    data.setFriendsData(Value::list({friendWith("b"), friendWith("c")}));
    EXPECT_EQ(data.getMapOldFriendsData().length(), 3u);
    // The friends were made without a level, and the panel's list supplies 1 for them.
    EXPECT_EQ(data.getPanelOldFriendsData().get(1).get("level").asNumber(), 1);
    // The first argument is a position in the list counted from 1, not an account id.
    data.updateFriendLevel(2, 9);
    EXPECT_EQ(data.getFriendsData().get(2).get("level").asNumber(), 9);

    data.setCheckUpdateFriendTime();
    EXPECT_FALSE(data.checkUpdateFriendTime());
    // Two days exactly, and the update is already due at that moment.
    now += 172800;
    EXPECT_TRUE(data.checkUpdateFriendTime());
}

TEST_F(UserDataTest, CustomerRewardRowsFallBackToTheBuiltInRows) {
    UserData& data = record();
    data.init();
    EXPECT_EQ(data.getCustomerRewardData(), app::CUSTOMER_REWARD_CONFIG());
    std::vector<app::CustomerRewardRow> rows = app::CUSTOMER_REWARD_CONFIG();
    ASSERT_FALSE(rows.empty());
    // Changed to a value that differs from the built-in row, so the comparison after the restart
    // can't be met by the fallback.
    rows[0].counter = -3;
    data.updateCustomerRewardData(rows);
    EXPECT_EQ(restart().getCustomerRewardData(), rows);
}

TEST_F(UserDataTest, DigMapOrderKeepsItsEntriesAndReshufflesAfterAWeek) {
    UserData& data = record();
    data.init();
    // Reads the saved order without going through getDigMapIndex, which may shuffle. Table
    // positions start at 1, so the loop runs from 1 up to and including the length.
    auto storedOrder = [](UserData& from) {
        std::vector<int> out;
        const Value& table = from.get("digMapIndexTable");
        for (size_t i = 1; i <= table.length(); ++i) out.push_back(static_cast<int>(table.get(double(i)).asNumber()));
        return out;
    };
    auto isPermutation = [](std::vector<int> order) {
        std::sort(order.begin(), order.end());
        return order == std::vector<int>{1, 2, 3, 4, 5, 6, 7};
    };
    std::vector<int> order;
    for (int i = 1; i <= 7; ++i) order.push_back(data.getDigMapIndex(i));
    EXPECT_TRUE(isPermutation(order));
    EXPECT_EQ(storedOrder(data), order);
    const double stamp = now;
    EXPECT_EQ(data.get("digMapTimeStamp").asNumber(), stamp);
    // An index past the seven entries still yields a valid one from 1 to 7, and the loop below
    // shows that the order is unchanged by it.
    int outside = data.getDigMapIndex(9);
    EXPECT_GE(outside, 1);
    EXPECT_LE(outside, 7);

    now += 7 * 86400 - 1;  // the last second of the week: the order stands
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(data.getDigMapIndex(i), order[static_cast<size_t>(i - 1)]);

    // From the seventh day every call shuffles again (the stamp stays); 50 random swaps can
    // give the same order back, but not twenty times running.
    now += 1;
    bool reshuffled = false;
    // Stops at the first order that differs. Each pass also checks that the numbers 1 to 7 are all
    // still there once, since a shuffle may only move them.
    for (int call = 0; call < 20 && !reshuffled; ++call) {
        data.getDigMapIndex(1);
        EXPECT_TRUE(isPermutation(storedOrder(data)));
        reshuffled = storedOrder(data) != order;
    }
    EXPECT_TRUE(reshuffled);
    EXPECT_EQ(data.get("digMapTimeStamp").asNumber(), stamp);
    const std::vector<int> shuffled = storedOrder(data);
    // The stored order must equal the latest shuffle, not the first order.
    EXPECT_EQ(storedOrder(restart()), shuffled) << "each shuffle is saved";
}

TEST_F(UserDataTest, SmallRecordsWithoutALiveCallerKeepTheirRules) {
    record().init();
    // Album gifts: filled from the album table, then saved as 1/0.
    auto gifts = record().getAlbumGiftList();
    EXPECT_EQ(gifts, (std::map<std::string, bool>{{"album_1", false}, {"album_2", false}}));
    // Names album_2 alone; album_1 keeps its false, so the update merges into the list and does
    // not replace it.
    record().updateAlbumGiftList({{"album_2", true}});
    EXPECT_EQ(restart().getAlbumGiftList(), (std::map<std::string, bool>{{"album_1", false}, {"album_2", true}}));

    // Cloud-edition scores: removal by the levels named, without a save.
    record().addLevelScorePlimm(4, 900);
    record().addLevelScorePlimm(5, 800);
    Value drop = Value::table();
    drop.set("4", 1);
    // Drops level 4 from memory only. The restart below brings back its 900, because the last save
    // was made when the scores were added.
    record().removeLevelScorePlimm(drop);
    EXPECT_TRUE(record().getLevelScorePlimm().get("4").isNil());
    EXPECT_EQ(record().getLevelScorePlimm().get("5").asNumber(), 800);
    EXPECT_EQ(restart().getLevelScorePlimm().get("4").asNumber(), 900);

    // Friends kept for the map: only those with a level, the uid standing in for a missing account.
    Value withLevel = Value::table();
    withLevel.set("uid", 41);
    withLevel.set("level", 3);
    Value withoutLevel = Value::table();
    withoutLevel.set("accountId", "b");
    // The list is put straight into the members, so the entries arrive as given: the first with a
    // uid and no account id, the second with no level.
    record().members().set("friendsData", Value::list({withLevel, withoutLevel}));
    record().updateMapOldFriendsData();
    ASSERT_EQ(record().getMapOldFriendsData().length(), 1u);
    EXPECT_EQ(record().getMapOldFriendsData().get(1).get("accountId").asNumber(), 41);
    // Position 2 is counted in the full friends list, not in the filtered map list, which has one
    // entry. The friend count covers both friends too.
    record().updateFriendAvatarImage(2, "#avatar_2.png");
    EXPECT_EQ(record().getFriendsData().get(2).get("avatarImg").asString(), "#avatar_2.png");
    EXPECT_EQ(record().getFriendsCount(), 2u);

    // Social lists: tables only; times 0 when absent.
    EXPECT_EQ(record().getQQFriendsInfoTime(), 0);
    Value qq = Value::table();
    qq.set("updateTime", now - 10);
    record().setQQFriendsInfo(qq);
    // A value that is not a table is ignored, so the earlier table and its time remain.
    record().setQQFriendsInfo(Value("not a table"));
    EXPECT_EQ(record().getQQFriendsInfoTime(), now - 10);
    record().cleanQQFriendsInfo();
    EXPECT_EQ(record().getQQFriendsInfoTime(), 0);

    // Invitations are due a day after the last one.
    record().setAndSave("inviteTime", now);
    EXPECT_FALSE(record().checkInviteTime());
    // The limit is inclusive: at exactly 86400 seconds the invitation is due.
    now += 86400;
    EXPECT_TRUE(record().checkInviteTime());

    // The sign-in flags are stored 1/0 and survive a restart (a true would not).
    record().setUlvaneFirstLoginSign(true);
    EXPECT_EQ(restart().get("UlvaneFirstLoginSign").asNumber(), 1);
}
