// Analytics hooks of the level screens. The win panel passes a currency-gain
// event and the booster shop a currency-use event; neither is recorded
// anywhere, so both hooks do nothing.
#pragma once

#include "engine/Value.h"

namespace app {

class AnalyticsLog {
public:
    static void playerState(const engine::Value& /*event*/) {}
    static void logBydetail(const engine::Value& /*a*/, const engine::Value& /*b*/) {}
};

}  // namespace app
