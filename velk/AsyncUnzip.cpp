/*
 * Hands zip jobs through a mutex-guarded queue to a single worker thread, which unpacks them in
 * order and passes each percentage to the director as a main-thread task. The destructor takes the
 * unstarted jobs off the queue under the same lock, waits for the running one, and then reports
 * the rest as failed.
 */
#include "velk/AsyncUnzip.h"

#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "velk/Utils.h"

namespace velk {

namespace {
std::unique_ptr<AsyncUnzip>& instanceSlot() {
    static std::unique_ptr<AsyncUnzip> instance;
    return instance;
}
}  // namespace

AsyncUnzip* AsyncUnzip::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<AsyncUnzip>();
    return slot.get();
}

void AsyncUnzip::resetInstance() { instanceSlot().reset(); }

AsyncUnzip::~AsyncUnzip() {
    std::deque<Job> left;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        // Emptied under the lock, so the worker can't start any of these and their one report
        // comes from here.
        left.swap(m_queue);
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
    for (const auto& job : left) post(job, FAILED);
}

void AsyncUnzip::asyncUnzip(const std::string& archive, const std::string& folder, Callback callback) {
    Job job{archive, folder, std::move(callback), engine::Director::getInstance(), Utils::UnzipLimits::fromConfig()};
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(job));
    if (!m_worker.joinable()) m_worker = std::thread([this] { workerLoop(); });
    m_wake.notify_one();
}

void AsyncUnzip::post(const Job& job, int percent) {
    if (!job.callback || !job.director) return;
    // The callback is copied into the task, because the job may be gone when the main thread runs
    // it.
    job.director->runOnMainThread([callback = job.callback, percent] {
        engine::guardedCall("unzip progress", [&] { callback(percent); });
    });
}

void AsyncUnzip::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        bool ok = Utils::unzipToDirectory(job.archive, job.folder, [&job](int percent) { post(job, percent); },
                                          job.limits);
        if (!ok) post(job, FAILED);
    }
}

}  // namespace velk
