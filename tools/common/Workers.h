// Sharing a generator's jobs among threads. On a loaded machine the system may refuse
// a thread (no pids or memory left); the work then goes on with the threads it has,
// the calling thread among them, instead of aborting the build.
#pragma once

#include <functional>
#include <thread>

namespace generated {

/// Starts one thread running `work`; throws std::system_error when the system refuses it.
using ThreadStarter = std::function<std::thread(const std::function<void()>& work)>;

/// Runs `work` on `wanted` threads at most (at least one: the calling thread) and returns
/// how many ran it. `work` takes jobs until none are left, so any number of runners does
/// them all. Every thread started is joined before this returns, whatever happens.
unsigned runOnThreads(unsigned wanted, const std::function<void()>& work, const ThreadStarter& start = {});

}  // namespace generated
