// The Bv stage table ("json/vip_level.json"): per stage the Bv needed for the
// next stage, the maximum lives and the hourly income. Read on first use and
// kept for the run.
#pragma once

#include <optional>

namespace app {

struct BvStage {
    double progress = 0;  // Bv needed for the next stage
    int lifeMax = 0;
    double online = 0;    // Bv per whole hour
};

/// The row of `stage`; none when the table has no such stage.
[[nodiscard]] std::optional<BvStage> bvStage(int stage);

}  // namespace app
