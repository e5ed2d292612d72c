// Doubles of the game's seams (app/seams) for tests: each operation runs the
// hook the test sets. An unset request hook fails at once with the offline
// record; an unset report does nothing, except the friends-count report, which
// goes to the user log as the real client writes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/data/FriendsData.h"
#include "app/seams/CloudBackend.h"
#include "app/seams/GameServer.h"
#include "app/seams/GardenModel.h"
#include "app/seams/PigTower.h"
#include "app/seams/Tutorials.h"

namespace testing_support {

using app::ServerReply;

class FakeGameServer : public app::GameServer {
public:
    std::function<void(const std::string& typeName, double local, double server)> onLogUserInfoERR;
    std::function<void(const engine::Value& itemId, double local, double server)> onLogUserItemERR;
    std::function<void(double local, double server)> onLogLevelDataERR;
    std::function<void(const std::string& type, double localCount, double serverCount)> onLogFriendsDataERR;
    std::function<void()> onSendCommandLog;
    std::function<void(const engine::Value& request)> onSendZoneRequest;
    std::function<void(ServerReply ok, ServerReply fail)> onGetScores;
    std::function<void(ServerReply ok, ServerReply fail)> onGetServerFriends;
    std::function<void(const std::string& accountId, ServerReply ok, ServerReply fail)> onPullAllGardenData;
    std::function<void(const engine::Value& merged, ServerReply ok, ServerReply fail)> onSubmitGardenData;
    std::function<void(ServerReply ok, ServerReply fail)> onGetManualBirds;
    std::function<void(const engine::Value& bird, ServerReply ok, ServerReply fail)> onUpdateManualBirds;
    std::function<void(const engine::Value& requestId, bool flag, ServerReply ok, ServerReply fail)> onReceiveLife;
    std::function<void(const engine::Value& id, const std::string& kind, ServerReply ok, ServerReply fail)>
        onGetDailyTaskReward;
    std::function<void(const std::string& command, const engine::Value& args, ServerReply ok, ServerReply fail)>
        onSendTaskCommand;
    std::function<void(const engine::Value& purchase, ServerReply onResult)> onBuyDiamond;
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
    void getDailyTaskReward(const engine::Value& id, const std::string& kind, ServerReply ok,
                            ServerReply fail) override {
        if (onGetDailyTaskReward) onGetDailyTaskReward(id, kind, std::move(ok), std::move(fail));
        else offline(fail);
    }
    void sendTaskCommand(const std::string& command, const engine::Value& args, ServerReply ok,
                         ServerReply fail) override {
        if (onSendTaskCommand) onSendTaskCommand(command, args, std::move(ok), std::move(fail));
        else offline(fail);
    }

    void buyDiamond(const engine::Value& purchase, ServerReply onResult) override {
        if (onBuyDiamond) onBuyDiamond(purchase, std::move(onResult));
        else offline(onResult);
    }

private:
    void sendQueueableCommand(const app::SyncCommand& command, ServerReply ok, ServerReply refused,
                              ServerReply unreachable) override {
        if (onSendQueueableCommand) onSendQueueableCommand(command, std::move(ok), std::move(refused), std::move(unreachable));
        else offline(unreachable);
    }
    static void offline(const ServerReply& fail) {
        if (fail) fail(app::offlineFailure());
    }
};

class FakeCloudBackend : public app::CloudBackend {
public:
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

/// A garden model whose answers are plain fields; counts the calls that change it.
class FakeGardenModel : public app::GardenModel {
public:
    std::vector<int> parts;
    int curChapter = 1;
    int openChapter = 1;
    int stars = 0;
    bool buildSelectorOpen = false;
    int inits = 0;
    int localLoads = 0;

    [[nodiscard]] std::vector<int> getCurResBuildingPart() const override { return parts; }
    void init() override { ++inits; }
    void loadLocalSave() override { ++localLoads; }
    [[nodiscard]] int getCurChapterId() const override { return curChapter; }
    [[nodiscard]] int getOpenChapterId() const override { return openChapter; }
    [[nodiscard]] int getStarNum() const override { return stars; }
    [[nodiscard]] bool isOpenBuilSelectLayer() const override { return buildSelectorOpen; }
};

class FakeTutorials : public app::Tutorials {
public:
    std::function<bool(int level)> isGuideLevel;
    std::function<bool(int guideId)> isFinished;
    std::function<engine::Value(int level, int step)> guideData;
    bool running = false;

    [[nodiscard]] bool checkIsGuideLevel(int level) const override { return isGuideLevel && isGuideLevel(level); }
    [[nodiscard]] bool checkIsFinish(int guideId) const override { return !isFinished || isFinished(guideId); }
    [[nodiscard]] engine::Value getGuideData(int level, int step) const override {
        return guideData ? guideData(level, step) : engine::Value();
    }
    [[nodiscard]] bool getGuideStatus() const override { return running; }
};

class FakePigTower : public app::PigTower {
public:
    std::vector<engine::Value> configs;
    void setPiggyTowerCfg(const engine::Value& cfg) override { configs.push_back(cfg); }
};

}  // namespace testing_support
