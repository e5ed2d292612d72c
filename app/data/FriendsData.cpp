/*
 * Fetches friends, their garden quests and their leaderboard points, and merges them into the one
 * friend list held by UserData. Requests are asynchronous: each callback first checks that the
 * game still exists, then reads the list afresh, changes it, stores it and only then calls `done`.
 * Friends are matched by accountId throughout, and the lists count from 1. The cached garden and
 * the scores per level live inside the friend records, so they are saved along with the list.
 */
#include "app/data/FriendsData.h"

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/data/LogData.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/seams/CloudBackend.h"
#include "app/seams/GameServer.h"
#include "app/utils/utils.h"
#include "engine/Log.h"

namespace app {

using engine::Value;

namespace {

void logCountMismatch(const std::string& type, double localCount, double serverCount) {
    if (auto* server = Game::current().gameServer()) {
        server->logFriendsDataERR(type, localCount, serverCount);
        return;
    }
    writeFriendsCountReport(type, localCount, serverCount);
}

/// The index (1-based) of the friend with this account id in the list, or 0.
size_t indexOf(const Value& friends, const std::string& accountId) {
    for (size_t i = 1; i <= friends.length(); ++i)
        if (friends.get(static_cast<double>(i)).get("accountId").asString() == accountId) return i;
    return 0;
}

}  // namespace

void writeFriendsCountReport(const std::string& type, double localCount, double serverCount) {
    Value params = Value::table();
    params.set("FriendsType", type);
    params.set("localCount", localCount);
    params.set("serverCount", serverCount);
    LogData::getInstance().addUserLog(makeLogWriteEntry("level", 9601, std::move(params)));
}

Value FriendsData::friendFromServer(const Value& element) {
    Value f = Value::table();
    f.set("accountId", element.get("uuid"));
    f.set("customerId", element.get("customerId"));
    f.set("name", element.get("username"));
    f.set("uid", element.get("uid"));
    f.set("stars", element.get("stars"));
    // A new_level of 13 is stored as 12. Without a number the level stays nil, and
    // getFriendsWithLevel() leaves that friend out.
    if (auto level = element.get("new_level").toNumber()) f.set("level", *level - 1);
    f.set("avatarImg", "#avatar_" + element.get("ico").asString() + ".png");
    // Starts empty; loadBoard() fills it with points keyed by level number.
    f.set("score", Value::table());
    return f;
}

Value FriendsData::getFriends() {
    Value friends = UserData::getInstance().getFriendsData();
    if (!utils::getInternetConnectionStatus() && friends.length() == 0) updateFriendsData(false, nullptr);
    return friends;
}

void FriendsData::updateFriendsData(bool force, Done done) {
    auto finish = [done](bool ok) {
        if (done) done(ok);
    };
    // A true status means no connection here, despite the name; getFriends() tests it the same
    // way.
    if (utils::getInternetConnectionStatus()) {
        finish(false);
        return;
    }
    UserData& user = UserData::getInstance();
    // An empty list is due at any time, so a player without stored friends does not wait for the
    // refresh time.
    if (!(force || user.checkUpdateFriendTime() || user.getFriendsData().length() == 0)) {
        finish(false);
        return;
    }
    auto* server = Game::current().gameServer();
    if (!server) {
        finish(false);
        return;
    }
    server->getServerFriends(
        [finish, alive = Game::current().aliveHandle()](const Value& reply) {
            // When the game is gone, the reply is dropped and `done` is not called at all, since
            // what it would touch may be gone too.
            if (alive.expired()) return;
            // Set on any reply, even one with no friends; the failure callback leaves it alone, so
            // a failed request stays due.
            UserData::getInstance().setCheckUpdateFriendTime();
            const Value& elements = reply.get("data").get("friends");
            Value list = Value::array();
            for (size_t i = 1; i <= elements.length(); ++i) list.push(friendFromServer(elements.get(static_cast<double>(i))));
            // An empty server list is not merged: the stored friends stay and no count mismatch is
            // reported, yet the refresh still counts as a success.
            if (list.length() > 0) contrastFriendsData(list);
            finish(true);
        },
        [finish, alive = Game::current().aliveHandle()](const Value&) {
            if (!alive.expired()) finish(false);
        });
}

void FriendsData::contrastFriendsData(const Value& serverFriends) {
    UserData& user = UserData::getInstance();
    Value stored = user.getFriendsData();
    if (stored.length() == 0) {
        user.setFriendsData(serverFriends);
        return;
    }
    // Compared before the merge, while both counts are still the original ones: 5 stored against 7
    // from the server reports 5 and 7. The merge only adds, so a friend the server no longer lists
    // stays stored and the mismatch can be reported again at the next refresh.
    if (stored.length() != serverFriends.length())
        logCountMismatch("local", static_cast<double>(stored.length()), static_cast<double>(serverFriends.length()));
    for (size_t i = 1; i <= serverFriends.length(); ++i) {
        const Value& f = serverFriends.get(static_cast<double>(i));
        // The search covers the friends appended so far, so an account that the server lists twice
        // is added once.
        if (indexOf(stored, f.get("accountId").asString()) == 0) stored.push(f);
    }
    user.setFriendsData(stored);
}

Value FriendsData::getFriendsWithLevel() {
    const Value friends = UserData::getInstance().getFriendsData();
    Value out = Value::array();
    for (size_t i = 1; i <= friends.length(); ++i)
        if (!friends.get(static_cast<double>(i)).get("level").isNil()) out.push(friends.get(static_cast<double>(i)));
    return out;
}

Value FriendsData::getFriendsUUID() {
    const Value friends = UserData::getInstance().getFriendsData();
    Value out = Value::array();
    for (size_t i = 1; i <= friends.length(); ++i) out.push(friends.get(static_cast<double>(i)).get("accountId"));
    return out;
}

Value FriendsData::getMapOldFriendsData() { return UserData::getInstance().getMapOldFriendsData(); }
Value FriendsData::getPanelOldFriendsData() { return UserData::getInstance().getPanelOldFriendsData(); }

void FriendsData::getGardenInfoById(const std::string& accountId, QuestsDone done) {
    const Value friends = UserData::getInstance().getFriendsData();
    if (size_t index = indexOf(friends, accountId)) {
        const Value& f = friends.get(static_cast<double>(index));
        // The age is in seconds: 86399 still answers from the cache, 86400 fetches again. A cached
        // answer calls `done` before this method returns, a fetched one later.
        if (f.get("gardenInfo").isTable() && utils::now() - f.get("gardenTime").asNumber() < GARDEN_CACHE_SEC) {
            done(true, f.get("gardenInfo"));
            return;
        }
    }
    auto* server = Game::current().gameServer();
    if (!server) {
        done(false, Value::array());
        return;
    }
    server->pullAllGardenData(
        accountId,
        [accountId, done, alive = Game::current().aliveHandle()](const Value& reply) {
            if (alive.expired()) return;
            const Value& quests = reply.get("data").get("quests");
            // Leaves the stored garden and its time as they were, so a bad reply cannot replace an
            // earlier good one.
            if (!quests.isTable()) {
                done(false, Value::array());
                return;
            }
            UserData& user = UserData::getInstance();
            // The list is read and searched again because it may have changed while the request
            // was under way; saving the earlier copy would undo such a change. For an account that
            // is not in the list, the quests are handed to `done` but not cached.
            Value list = user.getFriendsData();
            if (size_t index = indexOf(list, accountId)) {
                Value* f = list.find(static_cast<double>(index));
                f->set("gardenInfo", quests);
                f->set("gardenTime", std::floor(utils::now()));
                user.setAndSave("friendsData", std::move(list));
            }
            done(true, quests);
        },
        [done, alive = Game::current().aliveHandle()](const Value&) {
            if (!alive.expired()) done(false, Value::array());
        });
}

void FriendsData::loadNormalAllFriendsScore(int level, double currentScore, RowsDone done) {
    loadBoard(utils::getCloudLevelName(level), currentScore, true, level, true, std::move(done));
}

void FriendsData::loadDigAllFriendScore(const std::string& boardName, double currentScore, RowsDone done) {
    // The level 0 is a filler: loadBoard() uses the level only when it stores scores.
    loadBoard(boardName, currentScore, false, 0, false, std::move(done));
}

void FriendsData::loadBoard(const std::string& boardName, double currentScore, bool storeLevel, int level,
                            bool ownRowFromZero, RowsDone done) {
    UserData& user = UserData::getInstance();
    auto* cloud = Game::current().cloudBackend();
    if (user.getUserId().empty() || !cloud) {
        done(std::nullopt);
        return;
    }
    cloud->getLeaderboardByIds(
        boardName, getFriendsUUID(),
        [=, alive = Game::current().aliveHandle()](const Value& reply) {
            if (alive.expired()) return;
            UserData& user = UserData::getInstance();
            const Value& rankInfo = reply.get("rankInfo");
            // The pointer leads into the reply, so it must not be kept beyond this callback.
            auto boardEntry = [&](const std::string& accountId) -> const Value* {
                for (size_t i = 1; i <= rankInfo.length(); ++i)
                    if (rankInfo.get(static_cast<double>(i)).get("accountId").asString() == accountId)
                        return &rankInfo.get(static_cast<double>(i));
                return nullptr;
            };
            Value friends = user.getFriendsData();
            Value rows = Value::array();
            for (size_t i = 1; i <= friends.length(); ++i) {
                Value* f = friends.find(static_cast<double>(i));
                const Value* entry = boardEntry(f->get("accountId").asString());
                // A friend without an entry on the board gets no row, and the scores stored for
                // that friend stay as they are.
                if (!entry) continue;
                const double points = entry->get("points").asNumber(0);
                if (storeLevel) {
                    // Starts from the friend's existing table so that the points of other levels
                    // survive; only this level's entry is replaced.
                    Value scores = f->get("score").isTable() ? f->get("score") : Value::table();
                    scores.set(static_cast<double>(level), points);
                    f->set("score", std::move(scores));
                }
                Value row = Value::table();
                row.set("uid", f->get("uid"));
                row.set("name", f->get("name"));
                row.set("score", points);
                row.set("accountId", f->get("accountId"));
                rows.push(std::move(row));
            }
            // One save after the loop covers all friends, and it comes before `done`, which can
            // therefore already read the new scores.
            if (storeLevel) user.setAndSave("friendsData", std::move(friends));

            const std::string uuid = user.getGameUUID();
            // A score of 0 gives the player a row on a level board but not on a named one; a
            // negative score gives none on either.
            const bool ownRow = !uuid.empty() && (ownRowFromZero ? currentScore >= 0 : currentScore > 0);
            if (ownRow) {
                double score = storeLevel ? std::max(user.getLevelBestScore(level), currentScore) : currentScore;
                // The highest known score wins: with a stored best of 900, a current score of 700
                // and 1200 on the board, the row shows 1200. On a named board the stored best is
                // left out.
                if (const Value* own = boardEntry(uuid)) score = std::max(score, own->get("points").asNumber(0));
                Value row = Value::table();
                row.set("uid", user.getUserId());
                row.set("name", Language::getLocalString("Dailypanel_0006"));
                row.set("score", score);
                row.set("accountId", uuid);
                // The own row comes last, after the friends in list order; nothing here sorts by
                // score.
                rows.push(std::move(row));
            }
            done(std::move(rows));
        },
        [=, alive = Game::current().aliveHandle()](const Value&) {
            if (alive.expired()) return;
            engine::logInfo("---get level data error,level:", storeLevel ? std::to_string(level) : boardName);
            done(std::nullopt);
        });
}

int FriendsData::getHeadByUID(int64_t uid) {
    int64_t head = uid % AVATAR_COUNT;
    // The C++ remainder takes the sign of the uid, so a negative one is shifted up: -7 gives -2,
    // then 3, and head 4. A uid of 12 gives 2 and head 3. The result stays within 1 to 5.
    if (head < 0) head += AVATAR_COUNT;
    return static_cast<int>(head) + 1;
}

std::string FriendsData::getAvatarPathByID(int64_t uid) { return "#avatar_" + std::to_string(getHeadByUID(uid)) + ".png"; }

}  // namespace app
