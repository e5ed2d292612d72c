// What the online client keeps for one game (Game::online()): the queue runner
// and the state of ServerProxy's requests. A new game starts them afresh.
#pragma once

#include "app/network/ServerProxy.h"
#include "app/network/Synchronizer.h"
#include "app/strel/StrelState.h"
#include "app/utils/AliveToken.h"

namespace app::network {

struct OnlineSession {
    Synchronizer synchronizer;
    double requestTimeoutSec = ServerProxy::REQUEST_TIMEOUT_SEC;
    bool creating = false;         // registration and creation are under way (isCreatting)
    bool userLogInFlight = false;  // one user-log batch at a time
    AliveToken alive;              // a reply that comes after its game ended is dropped
    strel::StrelState strel;       // the publisher-SDK account layer
};

}  // namespace app::network
