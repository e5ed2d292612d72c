// The player's friends: the friend list the game server returns, cached in the
// player record (`friendsData`), friends' gardens and leaderboard scores, and
// the avatar picture names.
//
// The requests go to the game server and the cloud backend through the game's
// seams (tests plug in doubles). Without one a request fails at once with the
// local offline record, so every `done` runs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Value.h"

namespace app {

/// The friends-count report as it goes to the user log: "log/write" {"level", 9601,
/// {FriendsType, localCount, serverCount}} (what the game server's logFriendsDataERR writes).
void writeFriendsCountReport(const std::string& type, double localCount, double serverCount);

class FriendsData {
public:
    static constexpr double GARDEN_CACHE_SEC = 86400;
    static constexpr int AVATAR_COUNT = 5;
    static constexpr const char* OWN_ROW_NAME_KEY = "Dailypanel_0006";

    using Done = std::function<void(bool ok)>;
    /// ok false: no answer, a refusal or a reply without quests (nothing is cached then).
    using QuestsDone = std::function<void(bool ok, const engine::Value& quests)>;
    /// The rows (uid, name, score, accountId); nothing without a user id or on a failed read.
    using RowsDone = std::function<void(std::optional<engine::Value> rows)>;

    /// The cached list; when online and the list is empty it also starts a refresh,
    /// whose result arrives later.
    static engine::Value getFriends();
    /// Refreshes the list from the server when forced, when the refresh time has passed or
    /// when the list is empty, then done(true) on success. done(false) when offline, on a
    /// failed request, and when nothing was due (nothing was fetched).
    static void updateFriendsData(bool force, Done done);
    /// Merges a server list into the stored one: an empty stored list takes it whole;
    /// otherwise new accounts are appended (stored friends stay unchanged) and a count
    /// mismatch is reported. Stored through UserData::setFriendsData.
    static void contrastFriendsData(const engine::Value& serverFriends);
    /// A friend record from an element of the server's `friends`.
    [[nodiscard]] static engine::Value friendFromServer(const engine::Value& element);

    [[nodiscard]] static engine::Value getFriendsWithLevel();
    [[nodiscard]] static engine::Value getFriendsUUID();
    [[nodiscard]] static engine::Value getMapOldFriendsData();
    [[nodiscard]] static engine::Value getPanelOldFriendsData();

    /// The friend's quest list: from the cache when fetched less than 24 h ago, else from
    /// the server (stored on a listed friend). done(false, empty list) when the fetch fails.
    static void getGardenInfoById(const std::string& accountId, QuestsDone done);
    /// The friends' rows on the level's cloud board, with the player's own row (text
    /// "Dailypanel_0006") when the player has a game uuid and `currentScore` >= 0; stores
    /// each friend's score for the level.
    static void loadNormalAllFriendsScore(int level, double currentScore, RowsDone done);
    /// The same on a named board, without storing scores; the own row when `currentScore` > 0.
    static void loadDigAllFriendScore(const std::string& boardName, double currentScore, RowsDone done);

    /// (uid mod 5) + 1.
    [[nodiscard]] static int getHeadByUID(int64_t uid);
    /// "#avatar_" + getHeadByUID(uid) + ".png".
    [[nodiscard]] static std::string getAvatarPathByID(int64_t uid);
    [[nodiscard]] static std::string getLocalAvatar(int64_t uid) { return getAvatarPathByID(uid); }

private:
    static void loadBoard(const std::string& boardName, double currentScore, bool storeLevel, int level,
                          bool ownRowFromZero, RowsDone done);
};

}  // namespace app
