// What the game asks of the game server: the reports, the commands the record,
// the garden, the friends modules and the shared popups send, and the task
// requests. Every module outside the online subsystem sends its commands
// through this seam (docs/ARCHITECTURE.md, "The roads of a server command").
// The game plugs in the online client (app/network/OnlineClient.h,
// plugGameSeams); without one every caller takes its offline road.
//
// Contract of every operation with replies: it sends, and later (on the main
// thread) calls exactly one of `ok(reply)` or `fail(result)`; a failure result
// carries `data` with `code` and `message`. Replies are decoded records.
#pragma once

#include <functional>
#include <string>

#include "engine/Value.h"

namespace app {

struct SyncCommand;

using ServerReply = std::function<void(const engine::Value& result)>;

/// A failure result: {data = {code, message}}.
[[nodiscard]] inline engine::Value failureRecord(double code, const std::string& message) {
    engine::Value data = engine::Value::table();
    data.set("code", code);
    data.set("message", message);
    engine::Value failure = engine::Value::table();
    failure.set("data", std::move(data));
    return failure;
}

/// The failure of a command sent while no game server is plugged (the offline road).
[[nodiscard]] inline engine::Value offlineFailure() { return failureRecord(-1, "offline"); }

class GameServer {
public:
    virtual ~GameServer() = default;

    // Reports of the player record
    /// "log/write" {"economy", 9401, {typeName, localCount, serverCount}}.
    virtual void logUserInfoERR(const std::string& typeName, double local, double server) = 0;
    /// Code 9402 with the item id.
    virtual void logUserItemERR(const engine::Value& itemId, double local, double server) = 0;
    /// Code 9501.
    virtual void logLevelDataERR(double local, double server) = 0;
    /// The friends-count report "log/write" {"level", 9601, {FriendsType, localCount, serverCount}}.
    virtual void logFriendsDataERR(const std::string& type, double localCount, double serverCount) = 0;
    /// The server-command log of LogData.
    virtual void sendCommandLog() = 0;

    // Commands
    /// A request to the zone server, sent at once; the reply is only printed.
    virtual void sendZoneRequest(const engine::Value& request) = 0;
    /// "score/getScores": ok gets the reply, whose data.scores lists {level, score, star}.
    virtual void getScores(ServerReply ok, ServerReply fail) = 0;
    /// "user/getallfriends" with the player's user id; ok with `data.friends`
    /// (uuid, customerId, username, uid, stars, new_level, ico).
    virtual void getServerFriends(ServerReply ok, ServerReply fail) = 0;
    /// "family/getInfo" for the account; ok with `data.quests`.
    virtual void pullAllGardenData(const std::string& accountId, ServerReply ok, ServerReply fail) = 0;
    /// "family/update" with the garden queue's merged record; the reply's content is not read.
    virtual void submitGardenData(const engine::Value& merged, ServerReply ok, ServerReply fail) = 0;
    /// "hatchling/getbirds"; ok with `data.birds`, a list of {birdId, exp, isLock}.
    virtual void getManualBirds(ServerReply ok, ServerReply fail) = 0;
    /// "hatchling/updatebird" with [{birdId, exp, isLock}], an absent member left out.
    virtual void updateManualBirds(const engine::Value& bird, ServerReply ok, ServerReply fail) = 0;
    /// "friends/receiveLives" with the request id and the flag.
    virtual void receiveLife(const engine::Value& requestId, bool flag, ServerReply ok, ServerReply fail) = 0;
    /// "friends/getRequest": the lives the player's friends asked for and gave; ok with the reply.
    virtual void getRequestLife(ServerReply ok, ServerReply fail) = 0;
    /// "friends/sendLives" for one request, given (true) or refused.
    virtual void sendLife(const engine::Value& requestId, bool give, ServerReply ok, ServerReply fail) = 0;
    /// Asks these friends (a list of account ids) for lives.
    virtual void requestLifes(const engine::Value& friends, ServerReply ok, ServerReply fail) = 0;
    /// Sends these friends (a list of account ids; empty: every friend) a life each.
    virtual void sendFriendLivesCommand(const engine::Value& friends, ServerReply ok, ServerReply fail) = 0;
    /// "Items/AddLife": a life jar of that item id used; on success the record takes the lives.
    virtual void useHpJar(const engine::Value& itemId, ServerReply ok, ServerReply fail) = 0;
    /// "task/sign": the daily sign-in reward; ok with the reply.
    virtual void getDailySignReward(ServerReply ok, ServerReply fail) = 0;
    /// "FlowerShopReward/DailyReward": the Bv daily reward; ok with the reply.
    virtual void getBvDailyReward(ServerReply ok, ServerReply fail) = 0;
    /// "FlowerShopReward/GradeUp" to the Bv stage `grade`; ok with `data.maxGrade`.
    virtual void bvGradeUp(int grade, ServerReply ok, ServerReply fail) = 0;
    /// "FlowerShopReward/Init": the flower shop's state (`isReceive`, `maxGrade`); with an `ok`
    /// the Bv and the stage follow the reply. Before the shop was opened it answers at once
    /// with no data.
    virtual void initBvSystem(ServerReply ok, ServerReply fail) = 0;
    /// "task/dailyList": the dig mission's task lists; ok with the reply.
    virtual void getDailyTaskList(ServerReply ok, ServerReply fail) = 0;
    /// "Dailymission/init": the dig mission's state (day, week, monday, price, residueNumber,
    /// weekOfYear, dailyTask); ok with the reply.
    virtual void getDailyInit(ServerReply ok, ServerReply fail) = 0;
    /// "user/updateusername" with the new name.
    virtual void updateUserName(const std::string& name, ServerReply ok, ServerReply fail) = 0;
    /// "task/rewardByType" with [id, kind]; kind is "daily" or "weekly".
    virtual void getDailyTaskReward(const engine::Value& id, const std::string& kind, ServerReply ok,
                                    ServerReply fail) = 0;
    /// A task command ("task/masterList", "task/questList") with its arguments (a list, or a
    /// record whose values go in the order of their names); ok gets the reply's `data`.
    virtual void sendTaskCommand(const std::string& command, const engine::Value& args, ServerReply ok,
                                 ServerReply fail) = 0;
    /// "shop/gold": the credit of a paid diamond package. `purchase` is {serverId (the shop
    /// key), info (the purchase record as JSON text), activityName}; `onResult` gets the reply
    /// or the failure record, once, whatever the outcome.
    virtual void buyDiamond(const engine::Value& purchase, ServerReply onResult) = 0;
    /// A command that can wait in the player's queue, sent now: `ok` with the reply when the
    /// server carried it out, `refused` with the decoded reply when it answered another code,
    /// `unreachable` with the failure record when it could not be asked (the caller may queue
    /// it). Exactly one of them is called.
    virtual void sendQueueableCommand(const SyncCommand& command, ServerReply ok, ServerReply refused,
                                      ServerReply unreachable) = 0;
};

}  // namespace app
