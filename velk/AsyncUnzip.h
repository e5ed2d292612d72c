// Unpacks zip archives on one worker thread, one archive at a time, and
// reports progress on the main thread (through Director::runOnMainThread).
//
// The callback gets 0..100 as the archive is written, each value at most once
// and rising, ending in exactly one 100 on success. A failure (missing or
// damaged archive, an entry that would leave the folder, a write error) ends
// instead in exactly one -1, after the reason is logged. A caller that only
// waits for 100 thus never mistakes a failure for the end.
//
// Reset the instance before the director (it joins the worker).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "velk/Utils.h"

namespace engine {
class Director;
}

namespace velk {

class AsyncUnzip {
public:
    /// percent: 0..100, or FAILED once on failure.
    using Callback = std::function<void(int percent)>;
    static constexpr int FAILED = -1;

    static AsyncUnzip* getInstance();
    /// Lets the running archive finish, fails the queued ones (FAILED), joins the worker.
    static void resetInstance();

    AsyncUnzip() = default;
    ~AsyncUnzip();
    AsyncUnzip(const AsyncUnzip&) = delete;
    AsyncUnzip& operator=(const AsyncUnzip&) = delete;

    void asyncUnzip(const std::string& archive, const std::string& folder, Callback callback);

private:
    struct Job {
        std::string archive;
        std::string folder;
        Callback callback;
        engine::Director* director = nullptr;  // where reports go; this is reset before it
        Utils::UnzipLimits limits;             // read on the main thread when queued
    };
    void workerLoop();
    static void post(const Job& job, int percent);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    bool m_stopping = false;
    std::thread m_worker;  // started with the first archive
};

}  // namespace velk
