/*
 * Runs one shared work function on the calling thread and on extra threads, which a local object's
 * destructor joins even when work throws here.
 */
#include "tools/common/Workers.h"

#include <cstdio>
#include <system_error>
#include <vector>

namespace generated {

unsigned runOnThreads(unsigned wanted, const std::function<void()>& work, const ThreadStarter& start) {
    std::vector<std::thread> threads;
    // Joined on every road out: a joinable thread left to its destructor ends the program.
    struct Joiner {
        std::vector<std::thread>& threads;
        ~Joiner() {
            for (auto& t : threads)
                if (t.joinable()) t.join();
        }
    } joiner{threads};
    // With the room reserved up front, storing a started thread needs no reallocation that could
    // throw.
    threads.reserve(wanted);
    // The calling thread is the first runner: wanted 4 starts three threads, 0 or 1 starts none.
    for (unsigned i = 1; i < wanted; ++i) {
        try {
            threads.push_back(start ? start(work) : std::thread(work));
        } catch (const std::system_error& e) {
            std::fprintf(stderr, "note: the system refused thread %u of %u (%s); going on with %u\n", i + 1, wanted,
                         e.what(), i);
            break;
        }
    }
    work();
    return static_cast<unsigned>(threads.size()) + 1;
}

}  // namespace generated
