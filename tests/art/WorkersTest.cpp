// The generators' worker threads: a thread the system refuses under load must not end
// the build; the jobs are shared by the threads that did start.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <system_error>

#include "tools/common/Workers.h"

namespace {

TEST(WorkersTest, RefusedThreadsLeaveTheJobsToThoseThatStarted) {
    struct Case {
        unsigned wanted, startable, runners;
    };
    for (const Case c : {Case{8, 100, 8}, Case{8, 3, 4}, Case{8, 0, 1}, Case{1, 0, 1}, Case{0, 100, 1}}) {
        constexpr int jobs = 500;
        std::atomic<int> next{0}, done{0}, started{0};
        auto work = [&] {
            for (int k; (k = next++) < jobs;) ++done;
        };
        const unsigned ran = generated::runOnThreads(c.wanted, work, [&](const std::function<void()>& w) {
            if (started++ >= static_cast<int>(c.startable))
                throw std::system_error(EAGAIN, std::generic_category(), "pthread_create");
            return std::thread(w);
        });
        EXPECT_EQ(ran, c.runners) << c.wanted << " wanted, " << c.startable << " startable";
        EXPECT_EQ(done.load(), jobs) << c.wanted << " wanted, " << c.startable << " startable";
    }
}

}  // namespace
