// The Bv stage table ("json/vip_level.json"): per stage the Bv needed for the
// next stage, the life recovery shown, the maximum lives, the hourly income
// and the rewards. Read on first use and kept for the run; a field that is
// missing or of another type is logged and reads as nothing.
#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace app {

/// Item id and count, in item-id order.
using BvRewards = std::vector<std::pair<int, double>>;

struct BvStage {
    double progress = 0;  // Bv needed for the next stage
    double recover = 0;   // life recovery shown, in seconds
    int lifeMax = 0;
    double online = 0;    // Bv per whole hour
    BvRewards levelRewards;                  // once, on reaching the stage
    BvRewards dayRewards;                    // the fixed part of the daily reward
    std::vector<BvRewards> dayRewardsRandom; // candidates for its random part
};

/// The row of `stage`; none when the table has no such stage.
[[nodiscard]] std::optional<BvStage> bvStage(int stage);

}  // namespace app
