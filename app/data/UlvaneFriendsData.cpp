/*
 * Caches each platform's friend list in the player record with the time it was stored.
 * analyFriendsList writes a list, and getFriendsList hands it out until checkUpdateTime calls it
 * stale.
 */
#include "app/data/UlvaneFriendsData.h"

#include <cmath>

#include "app/data/UserData.h"
#include "app/utils/utils.h"

namespace app {

using engine::Value;

namespace {
const char* memberOf(const std::string& platform) { return platform == "WX" ? "wxInfo" : "qqInfo"; }
}  // namespace

Value UlvaneFriendsData::storedList(const std::string& platform) {
    const Value& list = UserData::getInstance().get("ulvaneFriendsInfo").get(memberOf(platform));
    return list.isTable() ? list : Value::table();
}

bool UlvaneFriendsData::checkUpdateTime(const std::string& platform) {
    // A missing time counts as 0, so a list never stored is stale. One stored at 1000000 is fresh
    // until 1043199 and stale from 1043200.
    return utils::now() - storedList(platform).get("updateTime").asNumber(0) >= UPDATE_CACHE_TIME;
}

// done runs before this method returns.
void UlvaneFriendsData::getFriendsList(const Done& done, const std::string& platform) {
    const std::string which = platform.empty() ? UserData::getInstance().get("ulvanePlatForm").asString() : platform;
    if (!checkUpdateTime(which)) {
        done(true, storedList(which));
        return;
    }
    done(false, Value::table());
}

void UlvaneFriendsData::analyFriendsList(const Value& list, const std::string& platform) {
    Value copy = list.isTable() ? list : Value::table();
    copy.set("updateTime", std::floor(utils::now()));
    UserData& user = UserData::getInstance();
    // Starts from the stored record so that the other platform's list survives the write.
    Value info = user.get("ulvaneFriendsInfo").isTable() ? user.get("ulvaneFriendsInfo") : Value::table();
    info.set(memberOf(platform), std::move(copy));
    user.setAndSave("ulvaneFriendsInfo", std::move(info));
}

}  // namespace app
