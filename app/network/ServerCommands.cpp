/*
 * Turns game-server operations into named commands with positional arguments and sends them to the
 * server their table row gives. Typically a wrapper builds its argument list, and send looks up
 * the row, wraps the command in an envelope and hands it to ServerProxy with the two callbacks.
 * Two detours lead to send: purchases first let the Synchronizer's queue go out, and two task
 * lists flush it and log a failed flush. Some wrappers put a change to UserData ahead of the
 * caller's success callback, so that callback sees the updated record. A repeating schedule tied
 * to the game's online session drives the heartbeat.
 */
#include "app/network/ServerCommands.h"

#include <cmath>
#include <memory>

#include "app/config/consts.h"
#include "app/Game.h"
#include "app/data/UserData.h"
#include "app/garden/MessageCenter.h"
#include "app/network/OnlineSession.h"
#include "app/network/ServerProxy.h"
#include "app/network/Synchronizer.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "velk/AppGameConfig.h"

namespace app::network {

using engine::Value;

namespace {

using S = CommandServer;
using C = Command;

// Indexed by the enum's number, so the rows must stand in the order of Command, and a new command
// takes the same position in both. A row out of place still compiles and makes a wrapper send
// another one's command. UlvaneFirstLoading and FBFirstLoading share "task/fbLogin", so the wire
// name does not identify a row.
const std::vector<CommandRow> ROWS = {
    {C::buyItem, "buyItem", "shop/buy", S::Zone},
    {C::buyGold, "buyGold", "shop/buyGold", S::Zone},
    {C::buyDiamond, "buyDiamond", "shop/gold", S::Zone},
    {C::buyPreItem, "buyPreItem", "shop/prebuy", S::Zone},
    {C::buyPromotion, "buyPromotion", "shop/goldVar", S::Zone},
    {C::changeItems, "changeItems", "shop/changeItem", S::Zone},
    {C::presentItem, "presentItem", "user/gmSendItem", S::Zone},
    {C::useHpJar, "useHpJar", "Items/AddLife", S::Zone},
    {C::buyLife, "buyLife", "FlowerShopReward/BuyLifes", S::Zone},
    {C::levelUpdate, "levelUpdate", "score/newLevelUpdate", S::Zone},
    {C::getScores, "getScores", "score/getScores", S::Zone},
    {C::digModeLevelUpdate, "digModeLevelUpdate", "dailymission/levelUpdate", S::Zone},
    {C::getRequestLife, "getRequestLife", "friends/getRequest", S::Zone},
    {C::sendLife, "sendLife", "friends/sendLives", S::Zone},
    {C::requestLifes, "requestLifes", "friends/requestLives", S::Zone},
    {C::receiveLife, "receiveLife", "friends/receiveLives", S::Zone},
    {C::sendFriendLivesCommand, "sendFriendLivesCommand", "friends/sendLivesDirectly", S::Zone},
    {C::requestFriendLevel, "requestFriendLevel", "user/getLevel", S::Zone},
    {C::getServerFriends, "getServerFriends", "user/getallfriends", S::Zone},
    {C::getDailyTaskList, "getDailyTaskList", "task/dailyList", S::Zone},
    {C::getTaskList, "getTaskList", "task/questList", S::Zone},
    {C::getMasterTaskList, "getMasterTaskList", "task/masterList", S::Zone},
    {C::getQuestReward, "getQuestReward", "task/questReward", S::Zone},
    {C::getDailyTaskReward, "getDailyTaskReward", "task/rewardByType", S::Zone},
    {C::getDailySignReward, "getDailySignReward", "task/sign", S::Zone},
    {C::UlvaneFirstLoading, "UlvaneFirstLoading", "task/fbLogin", S::Zone},
    {C::FBFirstLoading, "FBFirstLoading", "task/fbLogin", S::Zone},
    {C::getLifeBuffTime, "getLifeBuffTime", "task/unlimitedlife", S::Zone},
    {C::getDailyInit, "getDailyInit", "Dailymission/init", S::Zone},
    {C::getDailyStart, "getDailyStart", "Dailymission/start", S::Zone},
    {C::setDailyBuy, "setDailyBuy", "dailymission/buy", S::Zone},
    {C::setDailyGiveLife, "setDailyGiveLife", "dailymission/giveLife", S::Zone},
    {C::getDailyMissionNum, "getDailyMissionNum", "Dailymission/num", S::Zone},
    {C::getDailyTime, "getDailyTime", "Dailymission/ResidualTime", S::Zone},
    {C::getDailyLifePrice, "getDailyLifePrice", "Dailymission/lifePrice", S::Zone},
    {C::getUserEliminatePig, "getUserEliminatePig", "dailymission/eliminatePig", S::Zone},
    {C::getRankInfo, "getRankInfo", "Dailymission/rank", S::Zone},
    {C::openBvSystem, "openBvSystem", "FlowerShopReward/OpenFlowerShop", S::Zone},
    {C::initBvSystem, "initBvSystem", "FlowerShopReward/Init", S::Zone},
    {C::bvGradeUp, "bvGradeUp", "FlowerShopReward/GradeUp", S::Zone},
    {C::getBvGradeUpReward, "getBvGradeUpReward", "FlowerShopReward/Reward", S::Zone},
    {C::getBvDailyReward, "getBvDailyReward", "FlowerShopReward/DailyReward", S::Zone},
    {C::exchangeGoldByBvValue, "exchangeGoldByBvValue", "FlowerShopReward/ExchangeGold", S::Zone},
    {C::initRaffle, "initRaffle", "LuckDraw/Init", S::Zone},
    {C::rollNormalFree, "rollNormalFree", "LuckDraw/LuckDraw", S::Zone},
    {C::rollNormalGold, "rollNormalGold", "LuckDraw/BuyLuckDraw", S::Zone},
    {C::initDailyQuest, "initDailyQuest", "Quest/init", S::Zone},
    {C::getDailyQuestRewardById, "getDailyQuestRewardById", "Quest/Reward", S::Zone},
    {C::getDailyQuestRewardByBoxId, "getDailyQuestRewardByBoxId", "Quest/BoxReward", S::Zone},
    {C::getAlbumList, "getAlbumList", "Album/AlbumList", S::Zone},
    {C::getAlbumRewardById, "getAlbumRewardById", "Album/Reward", S::Zone},
    {C::updateShopName, "updateShopName", "User/UpdateExtraSimpleInfo", S::Zone},
    {C::updateUserName, "updateUserName", "user/updateusername", S::Zone},
    {C::updateAdditionName, "updateAdditionName", "user/updatebirdname", S::Zone},
    {C::pullAllGardenData, "pullAllGardenData", "family/getInfo", S::Zone},
    {C::submitGardenData, "submitGardenData", "family/update", S::Zone},
    {C::getGardenEventReward, "getGardenEventReward", "family/reward", S::Zone},
    {C::checkGardenChapterReward, "checkGardenChapterReward", "family/chapterrewarded", S::Zone},
    {C::getRewardStatus, "getRewardStatus", "family/getreward", S::Zone},
    {C::getManualBirds, "getManualBirds", "hatchling/getbirds", S::Zone},
    {C::updateManualBirds, "updateManualBirds", "hatchling/updatebird", S::Zone},
    {C::getManualTime, "getManualTime", "hatchling/getfreezing", S::Zone},
    {C::setManualTime, "setManualTime", "hatchling/setfreezing", S::Zone},
    {C::piggyTowerInit, "piggyTowerInit", "piggytower/init", S::Zone},
    {C::piggySeasion, "piggySeasion", "piggytower/seasion", S::Zone},
    {C::piggyLevelUpdate, "piggyLevelUpdate", "piggytower/levelUpdate", S::Zone},
    {C::piggyRankingList, "piggyRankingList", "piggytower/rankingList", S::Zone},
    {C::piggyTaskList, "piggyTaskList", "piggytower/taskList", S::Zone},
    {C::piggyRankReward, "piggyRankReward", "piggytower/rankReward", S::Zone},
    {C::piggyChestReward, "piggyChestReward", "piggytower/chestReward", S::Zone},
    {C::piggyLevelReward, "piggyLevelReward", "piggytower/levelBoxReward", S::Zone},
    {C::sendWorldChestCollect, "sendWorldChestCollect", "world/collect", S::Zone},
    {C::sendOnlineLog, "sendOnlineLog", "online/setlog", S::Log},
};

// The heartbeat's schedule belongs to the game's online session (its token is the target): one per game.
constexpr const char* ONLINE_LOG_KEY = "sendLiveLogSch";

// The order of the items is the order of the arguments on the wire, since nothing names them. No
// items give Value::array(), so a command without arguments still carries a list.
Value args(std::vector<Value> items) { return items.empty() ? Value::array() : Value::list(std::move(items)); }

/// The elements of an argument list (a lone value stands for a list of one).
Value elements(const Value& list) {
    // A list with elements passes through as it is. A list of 30 and 10 stays two arguments, the
    // lone number 30 becomes a list holding 30, and nil or an empty table becomes a list without
    // arguments.
    if (list.isTable()) return list.length() > 0 ? list : Value::array();
    return list.isNil() ? Value::array() : Value::list({list});
}

Reply orNothing(Reply reply) {
    if (reply) return reply;
    return [](const Value&) {};
}

/// A success that runs `effect` first (the server carried the command out).
Reply afterEffect(std::function<void(const Value& reply)> effect, Reply ok) {
    // The effect runs even when the caller passed no success callback, and it runs before that
    // callback, so code in ok reads the changed state.
    return [effect = std::move(effect), ok = std::move(ok)](const Value& reply) {
        effect(reply);
        if (ok) ok(reply);
    };
}

/// What a wrapper that sends nothing hands its success callback: shaped as a reply, without `data`.
Value noteReply(const std::string& note) {
    Value reply = Value::table();
    reply.set("success", true);
    reply.set("note", note);
    return reply;
}

/// The task lists: flush first, then send whatever the flush gave.
void sendAfterFlush(Command id, Value arguments, const std::string& site, Reply ok, Reply fail) {
    // Arguments, callbacks and site are held by value in the closure because the flush may finish
    // after this function has returned. The site text tells the error log which request was
    // waiting.
    Synchronizer::getInstance().runAllCommands([id, arguments = std::move(arguments), site, ok = std::move(ok),
                                                fail = std::move(fail)](bool sent) {
        if (!sent) ServerProxy::logSubmitSyncCommandERR(site);
        // The dot time is set when the list arrives, not when it is asked for, so a failed request
        // leaves the old time.
        ServerCommands::send(
            id, arguments,
            afterEffect([](const Value&) { UserData::getInstance().updateMissionDotTime(utils::now()); }, ok), fail);
    });
}

/// A purchase is charged on what the server has booked: what is queued (a reward that may pay
/// for it) goes first, and the purchase follows whatever the flush gave.
void sendPurchase(Command id, Value arguments, Reply ok, Reply fail) {
    Synchronizer::getInstance().flushAhead(
        [id, arguments = std::move(arguments), ok = std::move(ok), fail = std::move(fail)](bool) {
            // Calling send inside the callback also means that the server address is read after
            // the flush, not when the purchase was asked for.
            ServerCommands::send(id, arguments, ok, fail);
        });
}

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

// The scene is tested before the battle type, so a stored type of "dig" counts only while the
// battle scene is current. A battle of another type gives "normal", and any other scene gives
// "garden".
std::string sceneNameForPurchase() {
    UserData& user = UserData::getInstance();
    if (user.getCurrentScene() != "app.battlescene.BattleScene") return "garden";
    return user.getBattleType() == "dig" ? "dig" : "normal";
}

}  // namespace

const std::vector<CommandRow>& commandRows() { return ROWS; }

// Command values start at 0 and rise by one, so buyDiamond, the third name, is index 2 and finds
// "shop/gold". A value without a row makes at() throw std::out_of_range instead of reading past
// the table.
const CommandRow& commandRow(Command id) { return ROWS.at(static_cast<size_t>(id)); }

// The address is read from UserData at each call, so a changed server takes effect with the next
// request. Log leaves the switch by break and uses the return at the end.
std::string ServerCommands::serverAddress(CommandServer server) {
    UserData& user = UserData::getInstance();
    switch (server) {
        case CommandServer::Center: return user.getCenterServer();
        case CommandServer::Zone: return user.getZoneServer();
        case CommandServer::Log: break;
    }
    return user.getLogServer();
}

// Command and server come from the same row, so they cannot disagree. Empty callbacks are passed
// on as they are; a wrapper that calls one itself has to test it first.
void ServerCommands::send(Command id, Value arguments, Reply ok, Reply fail) {
    const CommandRow& row = commandRow(id);
    ServerProxy::runNetRequest(serverAddress(row.server), ServerProxy::buildCommandEnvelope(row.command, arguments),
                               std::move(ok), std::move(fail));
}

// ---- Shop, items and lives

void ServerCommands::buyItem(const Value& record, Reply ok, Reply fail) {
    // Set before the request goes out: if an answer came back within the call, setting it
    // afterwards would leave the back key blocked.
    UserData::getInstance().setStopBack(true);
    // Wraps both callbacks, so the block is lifted on success and failure alike, also when the
    // caller gave no callback. It is lifted before the caller's code runs, so a callback may start
    // another purchase without losing that purchase's block.
    auto unblockThen = [](Reply reply) {
        return [reply = orNothing(std::move(reply))](const Value& result) {
            UserData::getInstance().setStopBack(false);
            reply(result);
        };
    };
    sendPurchase(C::buyItem,
                 args({record.get("serverId"), record.get("site"), record.get("times"), record.get("randItemId")}),
                 unblockThen(std::move(ok)), unblockThen(std::move(fail)));
}

void ServerCommands::buyGold(const Value& record, Reply onSuccess, Reply onFail) {
    sendPurchase(C::buyGold,
                 args({record.get("serverId"), record.get("site"), record.get("times"), record.get("randItemId")}),
                 std::move(onSuccess), std::move(onFail));
}

void ServerCommands::buyDiamond(const DiamondPurchase& purchase) {
    // Returns without calling onResult and without touching the back key, so a caller must not
    // wait for an answer here.
    if (purchase.info.empty()) return;
    auto parsed = Value::parseJson(purchase.info);
    const Value info = parsed.ok ? parsed.value : Value::table();
    UserData& user = UserData::getInstance();
    Value order = Value::table();
    order.set("order_id", info.get("purchaseId"));
    order.set("skip_pay", info.get("skipPay"));
    order.set("map_version", Value(user.getMapVersion()).asNumber());
    order.set("map_name", user.get("mapName").asString("default"));
    order.set("sceneName", sceneNameForPurchase());
    order.set("sceneValue", user.getCurrentLevel());
    order.set("activityName", purchase.activityName);
    user.setStopBack(true);
    // One closure serves as both success and failure callback, so onResult has to tell a reply
    // from a failure record itself. The back key is freed before onResult runs.
    auto done = [onResult = orNothing(purchase.onResult)](const Value& result) {
        UserData::getInstance().setStopBack(false);
        onResult(result);
    };
    send(C::buyDiamond, args({purchase.serverId, std::move(order)}), done, done);
}

void ServerCommands::buyPreItem(const Value& itemId, Reply onSuccess, Reply onFail) {
    send(C::buyPreItem, args({itemId}), std::move(onSuccess), std::move(onFail));
}

void ServerCommands::buyPromotion(const Value& info, Reply onSuccess, Reply onFail) {
    send(C::buyPromotion, args({info}), std::move(onSuccess), std::move(onFail));
}

void ServerCommands::changeItems(const Value& items, const std::string& reason, Reply ok, Reply fail) {
    // A value that is not a table is replaced by an empty one, so the first argument is a table in
    // every case and the reason keeps second place.
    send(C::changeItems, args({items.isTable() ? items : Value::table(), reason}), std::move(ok), std::move(fail));
}

void ServerCommands::presentItem(const Value& a, const Value& b, const Value& c, Reply ok, Reply fail) {
    // The refusal reaches fail before this method returns, so the caller must be ready for its
    // callback during the call.
    if (!velk::AppGameConfig::GetIsDebugHotUpdate()) {
        engine::logWarning("presentItem: GM commands exist only in a development build");
        if (fail) fail(ServerProxy::failureRecord(-3, "development build only"));
        return;
    }
    send(C::presentItem, args({b, a, c}), std::move(ok), std::move(fail));
}

void ServerCommands::useHpJar(const Value& itemId, Reply ok, Reply fail) {
    send(C::useHpJar, args({itemId}), std::move(ok), std::move(fail));
}

void ServerCommands::buyLife(Reply ok, Reply fail) {
    sendPurchase(C::buyLife, args({}), std::move(ok), std::move(fail));
}

// ---- Levels and scores

void ServerCommands::levelUpdate(const Value& state, const Value& level, const Value& score, const Value& star,
                                 const Value& itemsUsed, const Value& removed, const Value& passData,
                                 const Value& rewards, Reply ok, Reply fail) {
    // The eight values go out in declaration order. Swapping two of them would still compile,
    // since they share one type, and would put each in the other's place on the wire.
    send(C::levelUpdate, args({state, level, score, star, itemsUsed, removed, passData, rewards}), std::move(ok),
         std::move(fail));
}

void ServerCommands::getScores(Reply ok, Reply fail) { send(C::getScores, args({}), std::move(ok), std::move(fail)); }

void ServerCommands::digModeLevelUpdate(const Value& itemsUsed, const Value& pigs, const Value& passData, Reply ok,
                                        Reply fail) {
    // With 12 pigs and no giveUp the score table is {"10050": 12}; with giveUp set it is {"10050":
    // 0}, whatever was collected. passData follows whole, so the give-up flag itself is sent too.
    Value score = Value::table();
    score.set("10050", passData.get("giveUp").isTruthy() ? Value(0) : Value(pigs.asNumber()));
    send(C::digModeLevelUpdate, args({itemsUsed, std::move(score), passData}), std::move(ok), std::move(fail));
}

// ---- Friends and lives

void ServerCommands::getRequestLife(Reply ok, Reply fail) {
    // The mail dot time moves on success alone, and also when the caller gave no ok, because
    // afterEffect accepts an empty callback.
    send(C::getRequestLife, args({}),
         afterEffect([](const Value&) { UserData::getInstance().updateMailDotTime(utils::now()); }, std::move(ok)),
         std::move(fail));
}

void ServerCommands::sendLife(const Value& requestId, bool give, Reply ok, Reply fail) {
    send(C::sendLife, args({requestId, give}), std::move(ok), std::move(fail));
}

void ServerCommands::requestLifes(const Value& friends, Reply ok, Reply fail) {
    send(C::requestLifes, args({friends}), std::move(ok), std::move(fail));
}

void ServerCommands::receiveLife(const Value& messageId, bool add, Reply ok, Reply fail) {
    send(C::receiveLife, args({messageId, add}), std::move(ok), std::move(fail));
}

void ServerCommands::sendFriendLivesCommand(const Value& friends, Reply ok, Reply fail) {
    // Nil friends become an empty array, so the command's one argument is still a list.
    // requestLifes, by contrast, passes its value on unchanged.
    send(C::sendFriendLivesCommand, args({friends.isNil() ? Value::array() : friends}), std::move(ok), std::move(fail));
}

void ServerCommands::requestFriendLevel(const Value& accountId, Reply ok, Reply fail) {
    send(C::requestFriendLevel, args({accountId}), std::move(ok), std::move(fail));
}

void ServerCommands::getServerFriends(Reply ok, Reply fail) {
    send(C::getServerFriends, args({UserData::getInstance().getUserId()}), std::move(ok), std::move(fail));
}

// ---- Tasks, sign-in and unlimited lives

void ServerCommands::getDailyTaskList(Reply ok, Reply fail) {
    // This wrapper moves the daily-button dot time; getTaskNewData asks for the same list without
    // doing so.
    send(C::getDailyTaskList, args({}),
         afterEffect([](const Value&) { UserData::getInstance().updatedailyBtnDotTime(utils::now()); }, std::move(ok)),
         std::move(fail));
}

void ServerCommands::getTaskList(double count, Reply ok, Reply fail) {
    // Neither callback runs for a count of zero or below, so a caller must not wait for one. A
    // count of 3 goes out as the single argument 3.
    if (count <= 0) return;
    sendAfterFlush(C::getTaskList, args({count}), "get task questList", std::move(ok), std::move(fail));
}

void ServerCommands::getMasterTaskList(Reply ok, Reply fail) {
    sendAfterFlush(C::getMasterTaskList, args({}), "get task masterList", std::move(ok), std::move(fail));
}

void ServerCommands::getQuestReward(const Value& a, const Value& b, Reply ok, Reply fail) {
    send(C::getQuestReward, args({a, b}), std::move(ok), std::move(fail));
}

void ServerCommands::getDailyTaskReward(const Value& taskId, const Value& kind, Reply ok, Reply fail) {
    send(C::getDailyTaskReward, args({taskId, kind}), std::move(ok), std::move(fail));
}

void ServerCommands::getDailySignReward(Reply ok, Reply fail) {
    send(C::getDailySignReward, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::UlvaneFirstLoading(Reply ok, Reply fail) {
    send(C::UlvaneFirstLoading, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::FBFirstLoading(Reply ok, Reply fail) {
    send(C::FBFirstLoading, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::getLifeBuffTime(const Value& value, Reply ok, Reply fail) {
    send(C::getLifeBuffTime, args({value}), std::move(ok), std::move(fail));
}

void ServerCommands::getTaskNewData(Reply ok, Reply fail) {
    // The request is put together here because send carries one command, and this one needs two
    // actions in one envelope. Each base command is a table keyed by text, so the members of the
    // second can be added to the first.
    Value actions = ServerProxy::createBaseCommand(commandRow(C::getDailyTaskList).command);
    const Value second = ServerProxy::createBaseCommand(commandRow(C::getDailyInit).command);
    // Setting a key that is already there replaces its action, so the two base commands need
    // different keys for both to be sent.
    for (const auto& [key, action] : second.textMembers()) actions.set(key, action);
    // Both rows name the zone server, which is why one address will do. If either row moved to
    // another server, the two could no longer share a request.
    ServerProxy::runNetRequest(serverAddress(CommandServer::Zone), ServerProxy::buildEnvelope(actions), std::move(ok),
                               std::move(fail));
}

// ---- Daily dig mission

void ServerCommands::getDailyInit(Reply ok, Reply fail) {
    send(C::getDailyInit, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::getDailyStart(Reply ok, Reply fail) {
    // A closure of its own instead of afterEffect, which would hand the reply on: here ok gets nil
    // and learns only that the start succeeded. The play is counted first, and also when there is
    // no ok.
    send(
        C::getDailyStart, args({}),
        [ok = std::move(ok)](const Value&) {
            UserData::getInstance().updateDailyQuestData(DAILY_QUEST_ID_PLAY_DAILY_MISSION_TWICE);
            if (ok) ok(Value());
        },
        std::move(fail));
}

void ServerCommands::setDailyBuy(Reply ok, Reply fail) {
    // A purchase, so it waits for the queue, while setDailyGiveLife goes out at once.
    sendPurchase(C::setDailyBuy, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::setDailyGiveLife(Reply ok, Reply fail) {
    send(C::setDailyGiveLife, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::getDailyMissionNum(Reply ok, Reply fail) {
    send(C::getDailyMissionNum, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::getDailyTime(Reply ok, Reply fail) {
    send(C::getDailyTime, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::getDailyLifePrice(Reply ok, Reply fail) {
    send(C::getDailyLifePrice, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::getUserEliminatePig(const Value& value, Reply ok, Reply fail) {
    send(C::getUserEliminatePig, args({value}), std::move(ok), std::move(fail));
}

void ServerCommands::getRankInfo(const Value& counts, Reply ok, Reply fail) {
    // A list of two counts becomes two arguments. Wrapping it with args instead would send one
    // argument holding a nested list.
    send(C::getRankInfo, elements(counts), std::move(ok), std::move(fail));
}

// ---- Flower-shop business value

void ServerCommands::openBvSystem(Reply ok, Reply fail) {
    // An open shop is reported as success before this method returns. That note has no data
    // member, so ok must not count on one.
    if (UserData::getInstance().getIsOpenBvSystem()) {
        if (ok) ok(noteReply("the flower shop is open already"));
        return;
    }
    Reply success;
    if (ok) success = afterEffect([](const Value&) { UserData::getInstance().setIsOpenBvSystem(true); }, std::move(ok));
    send(C::openBvSystem, args({}), std::move(success), std::move(fail));
}

void ServerCommands::initBvSystem(Reply ok, Reply fail) {
    // The guard is the reverse of the one in openBvSystem. A shop that is not open yet is no
    // failure: ok gets the note and fail stays silent.
    if (!UserData::getInstance().getIsOpenBvSystem()) {
        if (ok) ok(noteReply("the flower shop is not open"));
        return;
    }
    Reply success;
    if (ok)
        success = afterEffect(
            [](const Value& reply) {
                const Value& data = reply.get("data");
                const double experience = data.get("TaskExperience").asNumber();
                UserData& user = UserData::getInstance();
                // A TaskExperience of 0 leaves the stored value and the VIP level as they were,
                // and offLiveExperience is not applied either. With 120 and 30 the new value is
                // 150.
                if (experience != 0) {
                    user.setCurrentBv(experience + data.get("offLiveExperience").asNumber());
                    user.setUserVipLevel(static_cast<int>(data.get("maxGrade").asInt()));
                }
                // Sent after the record is changed, so a garden scene that reads the level finds
                // the new one, and sent also when the experience was 0. The caller's ok runs after
                // this.
                MessageCenter::getInstance()->SendMessage("GardenScene", "UpdateVipLevel");
            },
            std::move(ok));
    send(C::initBvSystem, args({}), std::move(success), std::move(fail));
}

double ServerCommands::bvGradeArgument(int grade) {
    // The digits are joined as text and then read as a number, so the result grows with the digit
    // count: 3 gives 800003 and 12 gives 8000012, not the sum 80012. The sign is dropped, so -3
    // also gives 800003.
    return Value("80000" + std::to_string(grade < 0 ? -grade : grade)).asNumber();
}

void ServerCommands::bvGradeUp(int grade, Reply ok, Reply fail) {
    send(C::bvGradeUp, args({bvGradeArgument(grade)}), std::move(ok), std::move(fail));
}

void ServerCommands::getBvGradeUpReward(int grade, Reply ok, Reply fail) {
    send(C::getBvGradeUpReward, args({bvGradeArgument(grade)}), std::move(ok), std::move(fail));
}

void ServerCommands::getBvDailyReward(Reply ok, Reply fail) {
    send(C::getBvDailyReward, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::exchangeGoldByBvValue(const Value& arguments, Reply ok, Reply fail) {
    send(C::exchangeGoldByBvValue, elements(arguments), std::move(ok), std::move(fail));
}

// ---- Raffle, daily quests and album

void ServerCommands::initRaffle(Reply ok, Reply fail) { send(C::initRaffle, args({}), std::move(ok), std::move(fail)); }

void ServerCommands::rollNormalFree(const Value& arguments, Reply ok, Reply fail) {
    // Unlike rollNormalGold, the free roll does not wait for the queue. Both use the caller's list
    // as the argument list itself.
    send(C::rollNormalFree, elements(arguments), std::move(ok), std::move(fail));
}

void ServerCommands::rollNormalGold(const Value& arguments, Reply ok, Reply fail) {
    sendPurchase(C::rollNormalGold, elements(arguments), std::move(ok), std::move(fail));
}

void ServerCommands::initDailyQuest(Reply ok, Reply fail) {
    send(C::initDailyQuest, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::getDailyQuestRewardById(const Value& questId, Reply ok, Reply fail) {
    send(C::getDailyQuestRewardById, args({questId}), std::move(ok), std::move(fail));
}

void ServerCommands::getDailyQuestRewardByBoxId(const Value& boxId, Reply ok, Reply fail) {
    send(C::getDailyQuestRewardByBoxId, args({boxId}), std::move(ok), std::move(fail));
}

void ServerCommands::getAlbumList(Reply ok, Reply fail) {
    send(C::getAlbumList, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::getAlbumRewardById(const Value& arguments, Reply ok, Reply fail) {
    // The caller's list is spread into arguments here, while getDailyQuestRewardById wraps its one
    // value, so a list given there would arrive nested.
    send(C::getAlbumRewardById, elements(arguments), std::move(ok), std::move(fail));
}

// ---- Names

void ServerCommands::updateShopName(Reply ok, Reply fail, const std::string& name, bool pigName) {
    // Both names share one command, and the leading number tells them apart: the name "Momo" with
    // pigName set goes out as 11, "Momo", and without it as 10, "Momo".
    send(C::updateShopName, args({pigName ? 11 : 10, name}), std::move(ok), std::move(fail));
}

void ServerCommands::updateUserName(const std::string& name, Reply ok, Reply fail) {
    send(C::updateUserName, args({name}), std::move(ok), std::move(fail));
}

void ServerCommands::updateAdditionName(const std::string& name, Reply ok, Reply fail) {
    send(C::updateAdditionName, args({name}), std::move(ok), std::move(fail));
}

// ---- Garden and birds

void ServerCommands::pullAllGardenData(const std::string& accountId, Reply ok, Reply fail) {
    send(C::pullAllGardenData, args({accountId}), std::move(ok), std::move(fail));
}

void ServerCommands::submitGardenData(const Value& records, Reply ok, Reply fail) {
    // Only nil is replaced; a value of another type is sent as it is.
    send(C::submitGardenData, args({records.isNil() ? Value::table() : records}), std::move(ok), std::move(fail));
}

void ServerCommands::getGardenEventReward(const Value& rewardId, Reply ok, Reply fail) {
    send(C::getGardenEventReward, args({rewardId}), std::move(ok), std::move(fail));
}

// The first parameter is unnamed and does not reach the request. It still holds its place in the
// signature, so callers must pass something ahead of the chapter.
void ServerCommands::checkGardenChapterReward(const Value&, const Value& chapter, Reply ok, Reply fail) {
    send(C::checkGardenChapterReward, args({chapter}), std::move(ok), std::move(fail));
}

void ServerCommands::getRewardStatus(const Value&, const Value& id, Reply ok, Reply fail) {
    send(C::getRewardStatus, args({id}), std::move(ok), std::move(fail));
}

void ServerCommands::getManualBirds(Reply ok, Reply fail) {
    send(C::getManualBirds, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::updateManualBirds(const Value& birdId, const Value& exp, bool isLock, Reply ok, Reply fail) {
    // The three values travel as members of one record, which is a single argument. Their names
    // are therefore part of the message and must keep their spelling, unlike the names of
    // positional arguments.
    Value bird = Value::table();
    bird.set("birdId", birdId);
    bird.set("exp", exp);
    bird.set("isLock", isLock);
    send(C::updateManualBirds, args({std::move(bird)}), std::move(ok), std::move(fail));
}

void ServerCommands::getManualTime(Reply ok, Reply fail) {
    send(C::getManualTime, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::setManualTime(Reply ok, Reply fail) {
    send(C::setManualTime, args({}), std::move(ok), std::move(fail));
}

// ---- Pig tower

void ServerCommands::piggyTowerInit(Reply ok, Reply fail) {
    send(C::piggyTowerInit, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::piggySeasion(Reply ok, Reply fail) {
    send(C::piggySeasion, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::piggyLevelUpdate(const Value& state, const Value& level, const Value& score, const Value& star,
                                      const Value& itemsUsed, const Value& removed, const Value& passData,
                                      const Value& normalTasksDone, const Value& season, Reply ok, Reply fail) {
    // The first seven values match those of levelUpdate. After them come normalTasksDone and
    // season, where levelUpdate has rewards, so the two lists are not interchangeable.
    send(C::piggyLevelUpdate, args({state, level, score, star, itemsUsed, removed, passData, normalTasksDone, season}),
         std::move(ok), std::move(fail));
}

void ServerCommands::piggyRankingList(const Value& friendIds, bool force, Reply ok, Reply fail) {
    // Nil friend ids go out as an empty array, so the first place holds a list and force stays
    // second.
    send(C::piggyRankingList, args({friendIds.isNil() ? Value::array() : friendIds, force}), std::move(ok),
         std::move(fail));
}

void ServerCommands::piggyTaskList(Reply ok, Reply fail) {
    send(C::piggyTaskList, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::piggyRankReward(Reply ok, Reply fail) {
    send(C::piggyRankReward, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::piggyChestReward(const Value& type, const Value& id, const Value& season, Reply ok, Reply fail) {
    send(C::piggyChestReward, args({type, id, season}), std::move(ok), std::move(fail));
}

void ServerCommands::piggyLevelReward(const Value& level, const Value& season, Reply ok, Reply fail) {
    send(C::piggyLevelReward, args({level, season}), std::move(ok), std::move(fail));
}

// ---- World and heartbeat

void ServerCommands::sendWorldChestCollect(Reply ok, Reply fail) {
    send(C::sendWorldChestCollect, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::sendOnlineLog(Reply ok, Reply fail) {
    // This command's row names the log server, while the other rows in the table name the zone
    // server.
    send(C::sendOnlineLog, args({}), std::move(ok), std::move(fail));
}

void ServerCommands::sendLineLog() {
    if (utils::getInternetConnectionStatus()) return;
    // A failed heartbeat is written to the debug log and is not retried here. The empty first
    // callback means that a success has no follow-up.
    sendOnlineLog({}, [](const Value& failure) { engine::logDebug("online/setlog: ", failure.toJsonText()); });
}

void ServerCommands::startSendOnlineLog() {
    // Stands before the check, so a repeated call still tries a beat at once while the schedule
    // stays single.
    sendLineLog();
    if (hasOnlineLogSchedule()) return;
    OnlineSession& session = Game::current().online();
    // The closure holds a handle to session.alive and not the session, so a tick that comes after
    // the session is gone finds it expired and sends nothing. The address of the same member is
    // the schedule's target, which keeps one game's heartbeat apart from another's.
    scheduler()->schedule(
        [alive = session.alive.handle()](float) {
            if (!alive.expired()) sendLineLog();
        },
        &session.alive, ONLINE_LOG_INTERVAL_SEC, engine::Scheduler::REPEAT_FOREVER, 0.f, false, ONLINE_LOG_KEY);
}

bool ServerCommands::hasOnlineLogSchedule() {
    // Key and target must be the pair that startSendOnlineLog gives to schedule. With a different
    // pair this would not find the running heartbeat, and the guard there would ask for a second
    // one.
    return scheduler()->isScheduled(ONLINE_LOG_KEY, &Game::current().online().alive);
}

}  // namespace app::network
