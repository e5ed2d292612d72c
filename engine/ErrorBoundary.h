// The one error boundary: an exception escaping a callback (touch, action,
// timer, event, main-thread task, reply) is caught where the engine dispatches
// it and handed to the handler the game installs; the loop goes on.
#pragma once

#include <functional>
#include <string>

namespace engine {

/// `where` names the kind of callback; `what` is the exception's message.
using ErrorHandler = std::function<void(const std::string& where, const std::string& what)>;

/// Installs the handler (nullptr: errors are only logged).
void setErrorHandler(ErrorHandler handler);

/// Call from inside a catch block: reports the exception being handled.
void reportCallbackError(const std::string& where);

/// Runs `fn`, reporting anything it throws. Returns false when it threw.
bool guardedCall(const std::string& where, const std::function<void()>& fn);

}  // namespace engine
