// The game-server commands that ServerProxy wraps, one row each: the command
// name and its server, keyed by the wrapper. Every wrapper (ServerCommands
// below, reached as ServerProxy::<wrapper>) sends exactly one request built
// from its row, with its arguments in the order the row's comment gives, and
// calls exactly one of its callbacks; rows marked "effect" also change the
// player record, and only when the server carried the command out.
//
// The account commands, the notices and the logs have their own files.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/seams/GameServer.h"
#include "engine/Value.h"

namespace app::network {

using Reply = ServerReply;

enum class CommandServer { Center, Zone, Log };

enum class Command {
    // Shop, items and lives
    buyItem, buyGold, buyDiamond, buyPreItem, buyPromotion, changeItems, presentItem, useHpJar, buyLife,
    // Levels and scores
    levelUpdate, getScores, digModeLevelUpdate,
    // Friends and lives
    getRequestLife, sendLife, requestLifes, receiveLife, sendFriendLivesCommand, requestFriendLevel,
    getServerFriends,
    // Tasks, sign-in and unlimited lives
    getDailyTaskList, getTaskList, getMasterTaskList, getQuestReward, getDailyTaskReward, getDailySignReward,
    UlvaneFirstLoading, FBFirstLoading, getLifeBuffTime,
    // Daily dig mission
    getDailyInit, getDailyStart, setDailyBuy, setDailyGiveLife, getDailyMissionNum, getDailyTime,
    getDailyLifePrice, getUserEliminatePig, getRankInfo,
    // Flower-shop business value
    openBvSystem, initBvSystem, bvGradeUp, getBvGradeUpReward, getBvDailyReward, exchangeGoldByBvValue,
    // Raffle, daily quests and album
    initRaffle, rollNormalFree, rollNormalGold, initDailyQuest, getDailyQuestRewardById,
    getDailyQuestRewardByBoxId, getAlbumList, getAlbumRewardById,
    // Names
    updateShopName, updateUserName, updateAdditionName,
    // Garden and birds
    pullAllGardenData, submitGardenData, getGardenEventReward, checkGardenChapterReward, getRewardStatus,
    getManualBirds, updateManualBirds, getManualTime, setManualTime,
    // Pig tower
    piggyTowerInit, piggySeasion, piggyLevelUpdate, piggyRankingList, piggyTaskList, piggyRankReward,
    piggyChestReward, piggyLevelReward,
    // World and heartbeat
    sendWorldChestCollect, sendOnlineLog,
};

struct CommandRow {
    Command id;
    const char* wrapper;   // the ServerProxy operation
    const char* command;   // the action's name on the wire
    CommandServer server;
};

/// Every row, in the order of the Command enum.
[[nodiscard]] const std::vector<CommandRow>& commandRows();
[[nodiscard]] const CommandRow& commandRow(Command id);

/// The purchase record of buyDiamond: `info` is the store purchase as JSON text.
struct DiamondPurchase {
    engine::Value serverId;
    std::string info;
    std::string activityName;
    Reply onResult;  // gets the reply or the failure record
};

class ServerCommands {
public:
    /// Sends the row's command with `arguments` (a list) to the row's server.
    static void send(Command id, engine::Value arguments, Reply ok = {}, Reply fail = {});
    /// The address of a server, as the transport posts to it.
    [[nodiscard]] static std::string serverAddress(CommandServer server);

    // Shop, items and lives
    // The purchases paid on the server (buyItem, buyGold, buyLife, setDailyBuy, rollNormalGold)
    // go out once the queue ahead of them is sent (Synchronizer::flushAhead): a queued reward may
    // be what pays for them.
    /// {serverId, site, times, randItemId}; the back key is blocked until the reply.
    static void buyItem(const engine::Value& record, Reply ok = {}, Reply fail = {});
    /// The diamond-for-gold trade, "shop/buyGold" with the same four members as buyItem.
    static void buyGold(const engine::Value& record, Reply onSuccess = {}, Reply onFail = {});
    /// "shop/gold"; nothing is sent without `info`.
    static void buyDiamond(const DiamondPurchase& purchase);
    static void buyPreItem(const engine::Value& itemId, Reply onSuccess = {}, Reply onFail = {});
    static void buyPromotion(const engine::Value& info, Reply onSuccess = {}, Reply onFail = {});
    /// Item id text to signed amount.
    static void changeItems(const engine::Value& items, const std::string& reason, Reply ok = {}, Reply fail = {});
    /// The GM gift "user/gmSendItem" (b, a, c); a release build refuses it (code -3, nothing sent).
    static void presentItem(const engine::Value& a, const engine::Value& b, const engine::Value& c, Reply ok = {},
                            Reply fail = {});
    static void useHpJar(const engine::Value& itemId, Reply ok = {}, Reply fail = {});
    static void buyLife(Reply ok = {}, Reply fail = {});

    // Levels and scores
    static void levelUpdate(const engine::Value& state, const engine::Value& level, const engine::Value& score,
                            const engine::Value& star, const engine::Value& itemsUsed, const engine::Value& removed,
                            const engine::Value& passData, const engine::Value& rewards, Reply ok = {},
                            Reply fail = {});
    static void getScores(Reply ok = {}, Reply fail = {});
    /// Sends {"10050": pigs} (0 when passData.giveUp is set) as the level's score.
    static void digModeLevelUpdate(const engine::Value& itemsUsed, const engine::Value& pigs,
                                   const engine::Value& passData, Reply ok = {}, Reply fail = {});

    // Friends and lives
    /// Effect: success stores now as the mail dot time.
    static void getRequestLife(Reply ok = {}, Reply fail = {});
    static void sendLife(const engine::Value& requestId, bool give, Reply ok = {}, Reply fail = {});
    static void requestLifes(const engine::Value& friends, Reply ok = {}, Reply fail = {});
    static void receiveLife(const engine::Value& messageId, bool add, Reply ok = {}, Reply fail = {});
    static void sendFriendLivesCommand(const engine::Value& friends, Reply ok = {}, Reply fail = {});
    static void requestFriendLevel(const engine::Value& accountId, Reply ok = {}, Reply fail = {});
    static void getServerFriends(Reply ok = {}, Reply fail = {});

    // Tasks, sign-in and unlimited lives
    /// Effect: success stores now as the daily-button dot time.
    static void getDailyTaskList(Reply ok = {}, Reply fail = {});
    /// Nothing when count <= 0. Flushes the queue first (a failed flush is logged, 9504)
    /// and sends either way; effect: success stores now as the mission dot time.
    static void getTaskList(double count, Reply ok = {}, Reply fail = {});
    /// As getTaskList, without a count.
    static void getMasterTaskList(Reply ok = {}, Reply fail = {});
    static void getQuestReward(const engine::Value& a, const engine::Value& b, Reply ok = {}, Reply fail = {});
    static void getDailyTaskReward(const engine::Value& taskId, const engine::Value& kind, Reply ok = {},
                                   Reply fail = {});
    static void getDailySignReward(Reply ok = {}, Reply fail = {});
    static void UlvaneFirstLoading(Reply ok = {}, Reply fail = {});
    static void FBFirstLoading(Reply ok = {}, Reply fail = {});
    static void getLifeBuffTime(const engine::Value& value, Reply ok = {}, Reply fail = {});
    /// "task/dailyList" and "Dailymission/init" in one request, each under its own stamp.
    static void getTaskNewData(Reply ok = {}, Reply fail = {});

    // Daily dig mission
    static void getDailyInit(Reply ok = {}, Reply fail = {});
    /// Effect: success counts one play for the daily quest 100004; ok gets no reply (nil).
    static void getDailyStart(Reply ok = {}, Reply fail = {});
    static void setDailyBuy(Reply ok = {}, Reply fail = {});
    static void setDailyGiveLife(Reply ok = {}, Reply fail = {});
    static void getDailyMissionNum(Reply ok = {}, Reply fail = {});
    static void getDailyTime(Reply ok = {}, Reply fail = {});
    static void getDailyLifePrice(Reply ok = {}, Reply fail = {});
    static void getUserEliminatePig(const engine::Value& value, Reply ok = {}, Reply fail = {});
    /// The dig leaderboards, "Dailymission/rank" (day rows, week rows): data.list.{daily,week}
    /// (rows {accountId, name, score, rank}) and data.own.{daily,week} ({rank, score}).
    static void getRankInfo(const engine::Value& counts, Reply ok = {}, Reply fail = {});

    // Flower-shop business value
    /// Already open: nothing is sent and ok gets {note}. Effect: success marks the system open.
    static void openBvSystem(Reply ok = {}, Reply fail = {});
    /// Not open: nothing is sent and ok gets {note}. Effect: success applies the Bv and the
    /// VIP level and tells the garden scene ("UpdateVipLevel").
    static void initBvSystem(Reply ok = {}, Reply fail = {});
    /// The grade travels as "80000" followed by its digits (12 -> 8000012).
    static void bvGradeUp(int grade, Reply ok = {}, Reply fail = {});
    static void getBvGradeUpReward(int grade, Reply ok = {}, Reply fail = {});
    static void getBvDailyReward(Reply ok = {}, Reply fail = {});
    static void exchangeGoldByBvValue(const engine::Value& arguments, Reply ok = {}, Reply fail = {});
    [[nodiscard]] static double bvGradeArgument(int grade);

    // Raffle, daily quests and album (the list wrappers send the list's elements)
    static void initRaffle(Reply ok = {}, Reply fail = {});
    static void rollNormalFree(const engine::Value& arguments, Reply ok = {}, Reply fail = {});
    static void rollNormalGold(const engine::Value& arguments, Reply ok = {}, Reply fail = {});
    static void initDailyQuest(Reply ok = {}, Reply fail = {});
    static void getDailyQuestRewardById(const engine::Value& questId, Reply ok = {}, Reply fail = {});
    static void getDailyQuestRewardByBoxId(const engine::Value& boxId, Reply ok = {}, Reply fail = {});
    static void getAlbumList(Reply ok = {}, Reply fail = {});
    static void getAlbumRewardById(const engine::Value& arguments, Reply ok = {}, Reply fail = {});

    // Names
    /// The callbacks come first here; 11 names the pig, 10 the shop.
    static void updateShopName(Reply ok, Reply fail, const std::string& name, bool pigName);
    static void updateUserName(const std::string& name, Reply ok = {}, Reply fail = {});
    static void updateAdditionName(const std::string& name, Reply ok = {}, Reply fail = {});

    // Garden and birds
    static void pullAllGardenData(const std::string& accountId, Reply ok = {}, Reply fail = {});
    /// An empty record when `records` is nil.
    static void submitGardenData(const engine::Value& records, Reply ok = {}, Reply fail = {});
    static void getGardenEventReward(const engine::Value& rewardId, Reply ok = {}, Reply fail = {});
    /// Sends the chapter only.
    static void checkGardenChapterReward(const engine::Value& a, const engine::Value& chapter, Reply ok = {},
                                         Reply fail = {});
    /// Sends the id only.
    static void getRewardStatus(const engine::Value& a, const engine::Value& id, Reply ok = {}, Reply fail = {});
    static void getManualBirds(Reply ok = {}, Reply fail = {});
    static void updateManualBirds(const engine::Value& birdId, const engine::Value& exp, bool isLock, Reply ok = {},
                                  Reply fail = {});
    static void getManualTime(Reply ok = {}, Reply fail = {});
    static void setManualTime(Reply ok = {}, Reply fail = {});

    // Pig tower
    static void piggyTowerInit(Reply ok = {}, Reply fail = {});
    static void piggySeasion(Reply ok = {}, Reply fail = {});
    static void piggyLevelUpdate(const engine::Value& state, const engine::Value& level, const engine::Value& score,
                                 const engine::Value& star, const engine::Value& itemsUsed,
                                 const engine::Value& removed, const engine::Value& passData,
                                 const engine::Value& normalTasksDone, const engine::Value& season, Reply ok = {},
                                 Reply fail = {});
    static void piggyRankingList(const engine::Value& friendIds, bool force, Reply ok = {}, Reply fail = {});
    static void piggyTaskList(Reply ok = {}, Reply fail = {});
    static void piggyRankReward(Reply ok = {}, Reply fail = {});
    static void piggyChestReward(const engine::Value& type, const engine::Value& id, const engine::Value& season,
                                 Reply ok = {}, Reply fail = {});
    static void piggyLevelReward(const engine::Value& level, const engine::Value& season, Reply ok = {},
                                 Reply fail = {});

    // World and heartbeat
    static void sendWorldChestCollect(Reply ok = {}, Reply fail = {});
    /// "online/setlog" on the log server.
    static void sendOnlineLog(Reply ok = {}, Reply fail = {});
    /// The heartbeat, skipped while offline.
    static void sendLineLog();
    /// One heartbeat now, and the 60 s heartbeat schedule (made once per run).
    static void startSendOnlineLog();
    [[nodiscard]] static bool hasOnlineLogSchedule();
    static constexpr float ONLINE_LOG_INTERVAL_SEC = 60.f;
};

}  // namespace app::network
