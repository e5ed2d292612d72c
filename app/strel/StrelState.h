// What the publisher-SDK account layer keeps for one game (Game::online().strel):
// the switch flag, the duration clock and the one resolution that may run at a time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "app/utils/AliveToken.h"
#include "engine/Value.h"

namespace app::strel {

struct StrelState {
    bool switchState = false;  // an account switch reported by the SDK is being resolved
    int64_t startTime = 0;     // stamp of the duration clock (tenths of a millisecond)

    // Sign-ins and switch resolutions run one at a time; the ones that arrive meanwhile wait here.
    bool resolving = false;
    uint64_t generation = 0;  // the running resolution's number; replies of an older one change nothing
    std::deque<std::function<void()>> waiting;
    engine::Value identityBackup;  // the identity an adoption replaced, until it settles (nil: none)
    AliveToken alive;
};

}  // namespace app::strel
