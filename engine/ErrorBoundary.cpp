/*
 * Catches whatever a callback throws, turns it into a message and passes it to one process-wide
 * handler, or to the log when none is set or the handler itself throws.
 */
#include "engine/ErrorBoundary.h"

#include <exception>

#include "engine/Log.h"

namespace engine {
namespace {
ErrorHandler& handler() {
    static ErrorHandler h;
    return h;
}
}  // namespace

void setErrorHandler(ErrorHandler h) { handler() = std::move(h); }

void reportCallbackError(const std::string& where) {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception in flight to learn its type; with none being handled this would
        // end in std::terminate.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (handler()) {
        try {
            handler()(where, what);
            return;
        } catch (...) {
            logError("error handler threw while reporting: ", what);
        }
    }
    logError("uncaught error in ", where, ": ", what);
}

bool guardedCall(const std::string& where, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        reportCallbackError(where);
        return false;
    }
}

}  // namespace engine
