// The one handler for errors nothing else caught: the engine's error boundary
// hands it every exception that escapes a callback. It prints the error with
// where it happened and keeps the same text as script-error log 9901 for the
// next batch of logs to the game server; the game goes on.
#pragma once

#include <functional>
#include <string>

namespace app {

inline constexpr const char* SCRIPT_ERROR_PREFIX = "GAME ";

/// Makes onUncaughtError the engine's error handler for the whole run.
void installGlobalErrorHandler();
/// `where`: the kind of callback (it stands in for the traceback); `what`: the error's text.
void onUncaughtError(const std::string& where, const std::string& what);
/// The entry's protected call: runs the application's start with the installed handler
/// catching what it throws; a start that failed is also named on stderr, and stops where
/// it failed. Returns whether it ran through.
bool runGuardedStart(const std::function<void()>& start);

}  // namespace app
