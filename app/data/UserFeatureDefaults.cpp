/*
 * Gives a fresh player record the starting values of its feature members. Encoded members and
 * plain ones are filled by separate functions, because the encoded ones must go through
 * UserRecordGroup::encode() before they are stored.
 */
#include "app/data/UserFeatureDefaults.h"

#include <cmath>

#include "app/data/DataClock.h"
#include "app/data/UserRecordGroup.h"

namespace app {

using engine::Value;

void addFeatureEncodedDefaults(Value& d) {
    d.set("currentBv", UserRecordGroup::encode(100));
    d.set("userVipLevel", UserRecordGroup::encode(1));
}

void addFeatureDefaults(Value& d) {
    d.set("GuideRecordSigns", Value::table());
    d.set("unlockSigns", Value::table());
    // These members share one starting value, so a flag reads as not set and a time as long past.
    for (const char* member : {"letterSigh", "logoutSign", "closeServerSign", "firstEnterHouse", "isOpenningSigned",
                               "gdprStatus", "banishPigLastTimeStamp", "isOpenBvSystem", "checkFriendsTime",
                               "inviteTime", "inviteNum", "mailDotTime", "dailyBtnDotTime", "digMapTimeStamp",
                               "objective_cleared", "isLoginGameCenter", "adWatched", "adOfferd", "FBLoginComplete",
                               "FBFirstLoginSign", "UlvaneFirstLoginSign"})
        d.set(member, 0);
    d.set("updateInfoList", Value::array());
    d.set("piggyTowerFirstSign", Value::array());
    d.set("piggyTowerLevelReward", Value::array());
    d.set("rolesData", Value::table());
    // Rounded down to whole seconds.
    d.set("lastUpgradeTime", std::floor(data::clock::nowSeconds()));
    d.set("ulvaneFriendsInfo", Value::table());
    d.set("ulvaneGameFriendsList", Value::table());
    d.set("isDirectlySend", 1);
    d.set("panelDot", false);
    d.set("mailDot", false);
    d.set("dailyBtnDot", false);
    d.set("masterCompleted", Value::array());
    d.set("tasks", Value::table());
    // Today's date with a count of 1 means that the first updateRankShareTime() on the same day
    // gives 2.
    d.set("checkRankShareData", data::clock::getLocalDate());
    d.set("checkRankShareTime", 1);
    d.set("openGoldShopSign", Value::array());
    // Holds each number from 1 to 7 once. Positions count from 1, so position 1 gives 5 and
    // position 4 gives 7.
    d.set("digMapIndexTable", Value::list({5, 6, 1, 7, 2, 3, 4}));
    d.set("previous_time", Value::table());
    d.set("ExitScreen", "");
    d.set("enterShop", "");
    d.set("origin_screen", "map");
    d.set("rank", 1);
    d.set("enRank", 1);
    d.set("receiptId", "");
    d.set("isRate", false);
    d.set("isLogedGp", 1);
    d.set("isTransforItem", false);
    d.set("hasRefreashItem", false);
}

}  // namespace app
