// The claim of a daily reward: the seven-day sign-in ("task/sign") or the
// flower shop's Bv daily reward ("FlowerShopReward/DailyReward"). What the
// server grants is credited here, when its reply comes, whether or not a panel
// still waits for it: the day is marked taken (the sign-in also counts one more
// signed day) and every reward goes to the player record, once. A refused or
// failed claim changes nothing. The panel only shows the outcome.
#pragma once

#include <string>

#include "app/seams/GameServer.h"
#include "engine/Value.h"

namespace app {

enum class DailyRewardPart { Common, Bv };

class DailySignClaim {
public:
    static constexpr const char* COMMON_TASK_ID = "DailySignReward";
    static constexpr const char* BV_TASK_ID = "BvDailyReward";
    /// The failure code of a claim refused because one of the same part still waits for its reply.
    static constexpr double CODE_PENDING = -10;
    /// At most this many rewards are taken from one reply.
    static constexpr size_t MAX_REWARDS = 32;

    /// Sends the claim. A granted reply is credited first, then `ok` gets the reward list
    /// ({id, num} entries); any failure leaves the record as it was and `fail` gets the failure
    /// record. Either way the publisher SDK hears of it (award_button_click, state 1 or 2).
    static void send(DailyRewardPart part, ServerReply ok, ServerReply fail);
    /// True while a claim of `part` waits for its reply.
    [[nodiscard]] static bool isPending(DailyRewardPart part);

    /// The reply data's `rewardDetail` (item id text to count), for the Bv reward followed by
    /// its `rewardRandom`, as a list of {id, num}; entries whose id or count is not a positive
    /// number are left out.
    [[nodiscard]] static engine::Value rewardList(const engine::Value& data, DailyRewardPart part);
    /// Credits each {id, num}: 1279 adds diamonds, 1280 gold coins, any other id adds to its count.
    static void creditRewards(const engine::Value& rewards);
};

}  // namespace app
