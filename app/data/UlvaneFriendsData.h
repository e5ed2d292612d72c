// The friend lists of the two social platforms "QQ" and "WX", kept in the
// player record (`ulvaneFriendsInfo`: `qqInfo` / `wxInfo`, each with its
// `updateTime`) and reused for 12 hours.
#pragma once

#include <functional>
#include <string>

#include "engine/Value.h"

namespace app {

class UlvaneFriendsData {
public:
    static constexpr double UPDATE_CACHE_TIME = 43200;  // s

    /// done(true, list) with a fresh stored list; done(false, {}) when the list would have
    /// to be fetched, which the platforms' friend query does not offer.
    using Done = std::function<void(bool ok, const engine::Value& list)>;

    /// True when at least 12 h passed since the platform's list was stored ("WX" the WX
    /// list, any other value the QQ list).
    [[nodiscard]] static bool checkUpdateTime(const std::string& platform);
    /// `platform` empty: the bound platform of the player record.
    static void getFriendsList(const Done& done, const std::string& platform = "");
    /// Stores a copy of the list with `updateTime` = now as the platform's list.
    static void analyFriendsList(const engine::Value& list, const std::string& platform);
    /// The platform's stored list ({} when none).
    [[nodiscard]] static engine::Value storedList(const std::string& platform);
};

}  // namespace app
