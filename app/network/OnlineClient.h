// The game-server client the game plugs into its GameServer seam: the
// reports, the catch-up request, the scores and the friends, lives, items,
// sign-in and task commands go out through ServerProxy.
#pragma once

#include <string>

#include "app/seams/GameServer.h"

namespace app::network {

class OnlineClient : public GameServer {
public:
    void logUserInfoERR(const std::string& typeName, double local, double server) override;
    void logUserItemERR(const engine::Value& itemId, double local, double server) override;
    void logLevelDataERR(double local, double server) override;
    void logFriendsDataERR(const std::string& type, double localCount, double serverCount) override;
    void sendCommandLog() override;

    void sendZoneRequest(const engine::Value& request) override;
    void getScores(ServerReply ok, ServerReply fail) override;
    void getServerFriends(ServerReply ok, ServerReply fail) override;
    void pullAllGardenData(const std::string& accountId, ServerReply ok, ServerReply fail) override;
    void submitGardenData(const engine::Value& merged, ServerReply ok, ServerReply fail) override;
    void getManualBirds(ServerReply ok, ServerReply fail) override;
    void updateManualBirds(const engine::Value& bird, ServerReply ok, ServerReply fail) override;
    void receiveLife(const engine::Value& requestId, bool flag, ServerReply ok, ServerReply fail) override;
    void getRequestLife(ServerReply ok, ServerReply fail) override;
    void sendLife(const engine::Value& requestId, bool give, ServerReply ok, ServerReply fail) override;
    void requestLifes(const engine::Value& friends, ServerReply ok, ServerReply fail) override;
    void sendFriendLivesCommand(const engine::Value& friends, ServerReply ok, ServerReply fail) override;
    void useHpJar(const engine::Value& itemId, ServerReply ok, ServerReply fail) override;
    void getDailySignReward(ServerReply ok, ServerReply fail) override;
    void getBvDailyReward(ServerReply ok, ServerReply fail) override;
    void bvGradeUp(int grade, ServerReply ok, ServerReply fail) override;
    void initBvSystem(ServerReply ok, ServerReply fail) override;
    void getDailyTaskList(ServerReply ok, ServerReply fail) override;
    void getDailyInit(ServerReply ok, ServerReply fail) override;
    void updateUserName(const std::string& name, ServerReply ok, ServerReply fail) override;
    void getDailyTaskReward(const engine::Value& id, const std::string& kind, ServerReply ok,
                            ServerReply fail) override;
    void sendTaskCommand(const std::string& command, const engine::Value& args, ServerReply ok,
                         ServerReply fail) override;
    /// Nothing is sent (and nothing called) without a purchase record in `info`.
    void buyDiamond(const engine::Value& purchase, ServerReply onResult) override;
    /// A registration chain that ran instead counts as unreachable: the command was not carried out.
    void sendQueueableCommand(const SyncCommand& command, ServerReply ok, ServerReply refused,
                              ServerReply unreachable) override;
};

}  // namespace app::network
