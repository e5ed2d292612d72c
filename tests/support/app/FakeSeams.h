// Doubles of the game's seams (app/seams) for tests: each operation runs the
// hook the test sets. An unset request hook fails at once with the offline
// record; an unset report does nothing, except the friends-count report, which
// goes to the user log as the real client writes it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/data/FriendsData.h"
#include "app/seams/CloudBackend.h"
#include "app/seams/GameServer.h"
#include "app/seams/GardenCharacter.h"

namespace testing_support {

using app::ServerReply;

// Each override forwards its arguments to the hook of the matching name. Replies are moved into
// the hook, which then decides when and whether to run them, so a test can answer inside the call,
// keep the reply and answer later to play a slow server, or leave the request pending. A request
// with a failure reply and no hook is answered through offline.
class FakeGameServer : public app::GameServer {
public:
    // The log hooks get no reply callback, so the code under test learns nothing from them and
    // leaving them unset changes nothing it can see.
    std::function<void(const std::string& typeName, double local, double server)> onLogUserInfoERR;
    std::function<void(const engine::Value& itemId, double local, double server)> onLogUserItemERR;
    std::function<void(double local, double server)> onLogLevelDataERR;
    std::function<void(const std::string& type, double localCount, double serverCount)> onLogFriendsDataERR;
    std::function<void()> onSendCommandLog;
    // Also without a reply: with no hook set the request is dropped silently instead of failing as
    // offline.
    std::function<void(const engine::Value& request)> onSendZoneRequest;
    std::function<void(ServerReply ok, ServerReply fail)> onGetScores;
    std::function<void(ServerReply ok, ServerReply fail)> onGetServerFriends;
    // Strings and values arrive by reference, so a hook that answers later should copy what it
    // still needs, while the replies are its own.
    std::function<void(const std::string& accountId, ServerReply ok, ServerReply fail)> onPullAllGardenData;
    std::function<void(const engine::Value& merged, ServerReply ok, ServerReply fail)> onSubmitGardenData;
    std::function<void(ServerReply ok, ServerReply fail)> onGetManualBirds;
    std::function<void(const engine::Value& bird, ServerReply ok, ServerReply fail)> onUpdateManualBirds;
    std::function<void(const engine::Value& requestId, bool flag, ServerReply ok, ServerReply fail)> onReceiveLife;
    std::function<void(ServerReply ok, ServerReply fail)> onGetRequestLife;
    std::function<void(const engine::Value& requestId, bool give, ServerReply ok, ServerReply fail)> onSendLife;
    std::function<void(const engine::Value& friends, ServerReply ok, ServerReply fail)> onRequestLifes;
    std::function<void(const engine::Value& friends, ServerReply ok, ServerReply fail)> onSendFriendLives;
    std::function<void(const engine::Value& itemId, ServerReply ok, ServerReply fail)> onUseHpJar;
    std::function<void(ServerReply ok, ServerReply fail)> onGetDailySignReward;
    std::function<void(ServerReply ok, ServerReply fail)> onGetBvDailyReward;
    std::function<void(int grade, ServerReply ok, ServerReply fail)> onBvGradeUp;
    std::function<void(ServerReply ok, ServerReply fail)> onInitBvSystem;
    std::function<void(ServerReply ok, ServerReply fail)> onGetDailyTaskList;
    std::function<void(ServerReply ok, ServerReply fail)> onGetDailyInit;
    std::function<void(const std::string& name, ServerReply ok, ServerReply fail)> onUpdateUserName;
    std::function<void(const engine::Value& id, const std::string& kind, ServerReply ok, ServerReply fail)>
        onGetDailyTaskReward;
    std::function<void(const std::string& command, const engine::Value& args, ServerReply ok, ServerReply fail)>
        onSendTaskCommand;
    // A purchase has a single reply for both outcomes, so the hook tells success from failure by
    // the record it passes.
    std::function<void(const engine::Value& purchase, ServerReply onResult)> onBuyDiamond;
    // Three endings instead of two: accepted, refused by the server, or server not reached. A test
    // picks the one it wants by calling that reply.
    std::function<void(const app::SyncCommand& command, ServerReply ok, ServerReply refused, ServerReply unreachable)>
        onSendQueueableCommand;

    void logUserInfoERR(const std::string& typeName, double local, double server) override {
        if (onLogUserInfoERR) onLogUserInfoERR(typeName, local, server);
    }
    void logUserItemERR(const engine::Value& itemId, double local, double server) override {
        if (onLogUserItemERR) onLogUserItemERR(itemId, local, server);
    }
    void logLevelDataERR(double local, double server) override {
        if (onLogLevelDataERR) onLogLevelDataERR(local, server);
    }
    // Setting the hook replaces the log entry. A test that wants both has to call
    // writeFriendsCountReport from its hook.
    void logFriendsDataERR(const std::string& type, double localCount, double serverCount) override {
        if (onLogFriendsDataERR) onLogFriendsDataERR(type, localCount, serverCount);
        else app::writeFriendsCountReport(type, localCount, serverCount);
    }
    void sendCommandLog() override {
        if (onSendCommandLog) onSendCommandLog();
    }
    void sendZoneRequest(const engine::Value& request) override {
        if (onSendZoneRequest) onSendZoneRequest(request);
    }
    // The replies are moved only in the branch that has a hook, so the other branch still holds an
    // intact fail to call. The requests below follow the same pattern.
    void getScores(ServerReply ok, ServerReply fail) override {
        if (onGetScores) onGetScores(std::move(ok), std::move(fail));
        else offline(fail);
    }
    void getServerFriends(ServerReply ok, ServerReply fail) override {
        if (onGetServerFriends) onGetServerFriends(std::move(ok), std::move(fail));
        else offline(fail);
    }
    void pullAllGardenData(const std::string& accountId, ServerReply ok, ServerReply fail) override {
        if (onPullAllGardenData) onPullAllGardenData(accountId, std::move(ok), std::move(fail));
        else offline(fail);
    }
    void submitGardenData(const engine::Value& merged, ServerReply ok, ServerReply fail) override {
        if (onSubmitGardenData) onSubmitGardenData(merged, std::move(ok), std::move(fail));
        else offline(fail);
    }
    void getManualBirds(ServerReply ok, ServerReply fail) override {
        if (onGetManualBirds) onGetManualBirds(std::move(ok), std::move(fail));
        else offline(fail);
    }
    void updateManualBirds(const engine::Value& bird, ServerReply ok, ServerReply fail) override {
        if (onUpdateManualBirds) onUpdateManualBirds(bird, std::move(ok), std::move(fail));
        else offline(fail);
    }
    void receiveLife(const engine::Value& requestId, bool flag, ServerReply ok, ServerReply fail) override {
        if (onReceiveLife) onReceiveLife(requestId, flag, std::move(ok), std::move(fail));
        else offline(fail);
    }
    void getRequestLife(ServerReply ok, ServerReply fail) override {
        if (onGetRequestLife) onGetRequestLife(std::move(ok), std::move(fail));
        else offline(fail);
    }
    void sendLife(const engine::Value& requestId, bool give, ServerReply ok, ServerReply fail) override {
        if (onSendLife) onSendLife(requestId, give, std::move(ok), std::move(fail));
        else offline(fail);
    }
    void requestLifes(const engine::Value& friends, ServerReply ok, ServerReply fail) override {
        if (onRequestLifes) onRequestLifes(friends, std::move(ok), std::move(fail));
        else offline(fail);
    }
    // The hook drops the "Command" of the method's name: it is onSendFriendLives that answers this
    // call.
    void sendFriendLivesCommand(const engine::Value& friends, ServerReply ok, ServerReply fail) override {
        if (onSendFriendLives) onSendFriendLives(friends, std::move(ok), std::move(fail));
        else offline(fail);
    }
    void useHpJar(const engine::Value& itemId, ServerReply ok, ServerReply fail) override {
        if (onUseHpJar) onUseHpJar(itemId, std::move(ok), std::move(fail));
        else offline(fail);
    }
    void getDailySignReward(ServerReply ok, ServerReply fail) override {
        if (onGetDailySignReward) onGetDailySignReward(std::move(ok), std::move(fail));
        else offline(fail);
    }
    void getBvDailyReward(ServerReply ok, ServerReply fail) override {
        if (onGetBvDailyReward) onGetBvDailyReward(std::move(ok), std::move(fail));
        else offline(fail);
    }
    void bvGradeUp(int grade, ServerReply ok, ServerReply fail) override {
        if (onBvGradeUp) onBvGradeUp(grade, std::move(ok), std::move(fail));
        else offline(fail);
    }
    void initBvSystem(ServerReply ok, ServerReply fail) override {
        if (onInitBvSystem) onInitBvSystem(std::move(ok), std::move(fail));
        else offline(fail);
    }
    void getDailyTaskList(ServerReply ok, ServerReply fail) override {
        if (onGetDailyTaskList) onGetDailyTaskList(std::move(ok), std::move(fail));
        else offline(fail);
    }
    void getDailyInit(ServerReply ok, ServerReply fail) override {
        if (onGetDailyInit) onGetDailyInit(std::move(ok), std::move(fail));
        else offline(fail);
    }
    void updateUserName(const std::string& name, ServerReply ok, ServerReply fail) override {
        if (onUpdateUserName) onUpdateUserName(name, std::move(ok), std::move(fail));
        else offline(fail);
    }
    void getDailyTaskReward(const engine::Value& id, const std::string& kind, ServerReply ok,
                            ServerReply fail) override {
        if (onGetDailyTaskReward) onGetDailyTaskReward(id, kind, std::move(ok), std::move(fail));
        else offline(fail);
    }
    // One hook serves every task command, so a test that expects several has to branch on the
    // command string.
    void sendTaskCommand(const std::string& command, const engine::Value& args, ServerReply ok,
                         ServerReply fail) override {
        if (onSendTaskCommand) onSendTaskCommand(command, args, std::move(ok), std::move(fail));
        else offline(fail);
    }

    // With no hook set, the only reply there is receives the offline record, so a caller sees a
    // failed purchase through the same path as a finished one.
    void buyDiamond(const engine::Value& purchase, ServerReply onResult) override {
        if (onBuyDiamond) onBuyDiamond(purchase, std::move(onResult));
        else offline(onResult);
    }

private:
    // Being private, this can't be called on the fake itself; it is reached through virtual
    // dispatch from the base class. Without a hook the command counts as unreachable, not refused,
    // so a test sees what the caller does when the server can't be reached. The ok and refused
    // replies are then dropped without being run.
    void sendQueueableCommand(const app::SyncCommand& command, ServerReply ok, ServerReply refused,
                              ServerReply unreachable) override {
        if (onSendQueueableCommand) onSendQueueableCommand(command, std::move(ok), std::move(refused), std::move(unreachable));
        else offline(unreachable);
    }
    // Runs the reply before the request returns, so the caller meets its failure handler while
    // still inside its own call. An empty reply is skipped, since calling an empty std::function
    // would throw.
    static void offline(const ServerReply& fail) {
        if (fail) fail(app::offlineFailure());
    }
};

// Works as the fake server does, with hooks that own the replies they are given and the offline
// record when none is set. Both operations here are requests, so neither is silently ignored while
// it has a fail reply.
class FakeCloudBackend : public app::CloudBackend {
public:
    // The ids come as one value, so a hook can build its answer from exactly the accounts that
    // were asked for.
    std::function<void(const std::string& boardName, const engine::Value& accountIds, ServerReply ok,
                       ServerReply fail)>
        onGetLeaderboardByIds;
    std::function<void(const engine::Value& info, ServerReply ok, ServerReply fail)> onUpdateAccountInfo;

    void getLeaderboardByIds(const std::string& boardName, const engine::Value& accountIds, ServerReply ok,
                             ServerReply fail) override {
        if (onGetLeaderboardByIds) onGetLeaderboardByIds(boardName, accountIds, std::move(ok), std::move(fail));
        else if (fail) fail(app::offlineFailure());
    }
    void updateAccountInfo(const engine::Value& info, ServerReply ok, ServerReply fail) override {
        if (onUpdateAccountInfo) onUpdateAccountInfo(info, std::move(ok), std::move(fail));
        else if (fail) fail(app::offlineFailure());
    }
};

/// A character that stands where the test puts it and counts what it is asked to do.
class FakeCharacter : public app::GardenCharacter {
public:
    std::string skin;
    // The last map point given to setPoint. A test that changes curPoint directly leaves this
    // alone, so the two can differ.
    app::MapPoint placedAt;
    // Node coordinates, not map coordinates: setPoint fills this by converting the map point, and
    // a test may also set it by hand.
    engine::Vec2 curPoint;  // what getCurPoint answers
    // The latest bubble handed over, held as a shared pointer and so kept alive until the next
    // call replaces it or the fake goes.
    engine::Node::Ptr talkBubble;
    // Grows by one entry per request in call order, so a test can check the sequence and not just
    // the last animation.
    std::vector<std::pair<std::string, bool>> animations;  // name, looping
    int randomActions = 0;
    // One entry per call, true for a won level: a win followed by a loss leaves {true, false}.
    std::vector<bool> levelActions;
    // Delays are noted in seconds but not waited for.
    std::vector<float> actionDelays;
    int fastFinishes = 0;

    void setSkin(const std::string& name) override { skin = name; }
    // The character arrives at once, with no walk in between. Both positions are written before
    // the callback runs, so code that asks for the current point from inside it already gets the
    // new one.
    void setPoint(const app::MapPoint& point, std::function<void()> callback = nullptr) override {
        placedAt = point;
        curPoint = app::mapcoords::mapToNode(point);
        if (callback) callback();
    }
    [[nodiscard]] engine::Vec2 getCurPoint() const override { return curPoint; }
    void setTalkBubble(const engine::Node::Ptr& bubble) override { talkBubble = bubble; }
    // Only records the request. The completion callback is left unnamed and isn't run, so steps
    // that wait for the animation's end don't follow here. Looping means a "loop" of exactly 1:
    // {animation: "walk", loop: 1} is kept as ("walk", true), while a loop of 2 is kept as false.
    void playAnimation(const engine::Value& options, std::function<void()> = nullptr) override {
        animations.emplace_back(options.get("animation").asString(), options.get("loop").asNumber() == 1);
    }
    void doRandomAction() override { ++randomActions; }
    void doLevelAction(bool won) override { levelActions.push_back(won); }
    void setActionDelay(float seconds) override { actionDelays.push_back(seconds); }
    // Counts the request and ends nothing, as the fake has no running behaviour of its own.
    void fastFinishCurrentBehaviuor() override { ++fastFinishes; }
};

}  // namespace testing_support
