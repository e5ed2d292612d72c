// The one handler for errors nothing else caught: the engine's error boundary
// hands it every exception that escapes a callback. It prints the error with
// where it happened and keeps the same text as script-error log 9901 for the
// next batch of logs to the game server; the game goes on.
#pragma once

#include <string>

namespace app {

inline constexpr const char* SCRIPT_ERROR_PREFIX = "GAME ";

/// Makes onUncaughtError the engine's error handler for the whole run.
void installGlobalErrorHandler();
/// `where`: the kind of callback (it stands in for the traceback); `what`: the error's text.
void onUncaughtError(const std::string& where, const std::string& what);

}  // namespace app
