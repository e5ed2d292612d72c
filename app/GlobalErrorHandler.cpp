#include "app/GlobalErrorHandler.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/network/ServerProxy.h"
#include "engine/ErrorBoundary.h"

namespace app {

void installGlobalErrorHandler() { engine::setErrorHandler(onUncaughtError); }

void onUncaughtError(const std::string& where, const std::string& what) {
    const std::string dashes(40, '-');
    std::fprintf(stderr, "%s\n%sERROR: %s\n%s\n%s\n", dashes.c_str(), SCRIPT_ERROR_PREFIX, what.c_str(),
                 where.c_str(), dashes.c_str());
    // After the game ended (its services gone) there is no log left to keep it in.
    if (Game::currentIfAlive()) network::ServerProxy::logLUAERROR(SCRIPT_ERROR_PREFIX + what + "\n" + where);
}

bool runGuardedStart(const std::function<void()>& start) {
    if (engine::guardedCall("application start", start)) return true;
    std::fprintf(stderr, "%s: the start stopped on an error\n", PROGRAM_NAME);
    return false;
}

}  // namespace app
