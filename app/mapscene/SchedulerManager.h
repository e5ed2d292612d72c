// Runs any number of repeating jobs of the screens (life countdowns, panel
// timers) on one global engine schedule, so that the scene switcher can drop
// them all at once (allStop) on every scene change.
//
// Registering does not start the schedule: callers setFun, keep the id, call
// starts, and stop their id when done. On every tick the jobs run newest
// first; a job may stop itself or all jobs during its call. A tick that finds
// no job left cancels the schedule.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/utils/AliveToken.h"

namespace app {

class SchedulerManager {
public:
    /// A job; what the screen passes along is captured by it.
    using Job = std::function<void()>;
    static constexpr float DEFAULT_INTERVAL_SEC = 0.016f;

    /// The current game's.
    static SchedulerManager* getInstance();

    /// Registers `job` to run on every tick; returns its id (ids start at 1 and never repeat in a run).
    int setFun(Job job);
    /// Starts the global schedule unless one runs (then the first start's interval holds).
    void starts(float intervalSec = DEFAULT_INTERVAL_SEC);
    /// Removes the first job with `id`; with none left the schedule is cancelled.
    void stop(int id);
    /// Removes every job and cancels the schedule; ids keep growing.
    void allStop();

    [[nodiscard]] bool isRunning() const { return m_value != -1; }
    /// The interval of the running schedule (0 when idle).
    [[nodiscard]] float getInterval() const { return isRunning() ? m_interval : 0.f; }
    [[nodiscard]] size_t getJobCount() const { return m_funs.size(); }

    SchedulerManager(const SchedulerManager&) = delete;
    SchedulerManager& operator=(const SchedulerManager&) = delete;
    ~SchedulerManager() { allStop(); }

private:
    friend class Game;  // makes the one instance
    struct Entry {
        int id;
        Job job;
    };
    SchedulerManager() = default;
    void tick();
    void cancel();

    std::vector<Entry> m_funs;  // in registration order
    int m_num = 0;              // the last id given
    int m_value = -1;           // handle of the running schedule, -1 when none
    int m_nextHandle = 0;
    float m_interval = 0.f;
    AliveToken m_alive;  // the schedule checks it
};

}  // namespace app
