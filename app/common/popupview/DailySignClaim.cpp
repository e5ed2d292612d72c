/*
 * Claims a daily reward from the game server and applies it to the local player data. On success
 * the reply becomes a list of id and num entries, the day is marked taken, the list is credited
 * and then handed to the caller; on failure the record is passed on and nothing is credited. One
 * weak pointer per reward part lets a single claim of that part wait at a time.
 */
#include "app/common/popupview/DailySignClaim.h"

#include <cmath>
#include <memory>

#include "app/Game.h"
#include "app/config/consts.h"
#include "app/data/DailySignData.h"
#include "app/data/UserData.h"
#include "app/network/PublisherSdk.h"
#include "app/seams/GameServer.h"

namespace app {

using engine::Value;

namespace {

// Alive while a claim of that part waits: the request's callbacks own it, so it also
// ends when the request is dropped unanswered (the game ended).
std::weak_ptr<int> g_pending[2];

std::weak_ptr<int>& pendingOf(DailyRewardPart part) { return g_pending[part == DailyRewardPart::Bv ? 1 : 0]; }

void appendRewards(Value& list, const Value& map) {
    if (!map.isTable()) return;
    for (const auto& [key, count] : map.textMembers()) {
        // The cap counts the whole list, so entries from an earlier map leave less room for a
        // later one.
        if (list.length() >= DailySignClaim::MAX_REWARDS) return;
        const auto id = Value::textToNumber(key);
        const double num = count.asNumber();
        // Skips keys that are not positive whole numbers and counts that are not finite and above
        // zero: {"7": 2, "x": 5, "8": 0} adds only id 7 with num 2.
        if (!id || *id <= 0 || std::floor(*id) != *id || !std::isfinite(num) || num <= 0) continue;
        Value entry = Value::table();
        entry.set("id", *id);
        entry.set("num", num);
        list.push(std::move(entry));
    }
}

/// Marks the day taken; the sign-in counts one more signed day, once a day.
void markTaken(DailyRewardPart part) {
    DailySignData& sign = DailySignData::getInstance();
    if (part == DailyRewardPart::Bv) {
        sign.setIsBvDailySign();
        return;
    }
    if (sign.getIsDailySign()) return;
    sign.setIsDailySign();
    sign.setDailySignTimes(sign.getDailySignTimes() + 1);
}

}  // namespace

bool DailySignClaim::isPending(DailyRewardPart part) { return !pendingOf(part).expired(); }

void DailySignClaim::send(DailyRewardPart part, ServerReply ok, ServerReply fail) {
    const std::string taskId = part == DailyRewardPart::Bv ? BV_TASK_ID : COMMON_TASK_ID;
    if (isPending(part)) {
        if (fail) fail(failureRecord(CODE_PENDING, "a claim waits for its reply"));
        return;
    }
    // Both callbacks hold this token, so the part still counts as pending while ok or fail runs,
    // and a new send of it from inside them gets CODE_PENDING.
    auto pending = std::make_shared<int>(0);
    pendingOf(part) = pending;

    ServerReply granted = [part, taskId, ok, pending](const Value& reply) {
        (void)pending;
        const Value rewards = rewardList(reply.get("data"), part);
        markTaken(part);
        creditRewards(rewards);
        network::PublisherSdk::sendAwardBtnClickRecord(taskId, 1);
        if (ok) ok(rewards);
    };
    ServerReply failed = [taskId, fail, pending](const Value& failure) {
        (void)pending;
        network::PublisherSdk::sendAwardBtnClickRecord(taskId, 2);
        if (fail) fail(failure);
    };
    GameServer* server = Game::current().gameServer();
    // Without a server, fail runs before send returns.
    if (!server)
        failed(offlineFailure());
    else if (part == DailyRewardPart::Bv)
        server->getBvDailyReward(std::move(granted), std::move(failed));
    else
        server->getDailySignReward(std::move(granted), std::move(failed));
}

Value DailySignClaim::rewardList(const Value& data, DailyRewardPart part) {
    Value list = Value::array();
    appendRewards(list, data.get("rewardDetail"));
    if (part == DailyRewardPart::Bv) appendRewards(list, data.get("rewardRandom"));
    return list;
}

void DailySignClaim::creditRewards(const Value& rewards) {
    UserData& user = UserData::getInstance();
    for (size_t i = 1; i <= rewards.length(); ++i) {
        const Value& reward = rewards.get(static_cast<double>(i));
        const double id = reward.get("id").asNumber();
        const double num = reward.get("num").asNumber();
        if (num <= 0) continue;
        // The amount passed is an increment for the two currencies but a new total for other
        // items: with 5 held and a reward of 2, a currency passes 2 and another item 7.
        if (id == USER_COIN_GOLD || id == USER_COIN_SILVER)
            user.updateItemAmount(Value(id), num);  // adds to the currency
        else
            user.updateItemAmount(Value(id), user.getItemAmount(Value(id)) + num);
    }
}

}  // namespace app
