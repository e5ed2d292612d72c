// Timers on the director's clock. Each frame the scheduler runs the per-frame
// updates (by priority, lower first; equal priorities in arrival order), then
// the keyed timers in the order they were scheduled.
//
// A timer scheduled or replaced during a frame starts counting from the next
// frame; one removed during a frame (also from inside its own callback) never
// runs again. Targets are opaque keys: a node passes itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;
    /// The priority of system updates (the action manager): they run before all others.
    static constexpr int PRIORITY_SYSTEM = INT32_MIN;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls `callback` every `intervalSec` (0: every frame) once `delaySec` has passed;
    /// `repeat` further calls after the first, or REPEAT_FOREVER. The (key, target)
    /// pair names the timer: scheduling it again replaces it. With `paused`, a target
    /// seen for the first time starts paused. `alive`, when given, must still be
    /// lockable for the timer to run; the handle is held during the call.
    void schedule(Callback callback, const void* target, float intervalSec, unsigned repeat, float delaySec,
                  bool paused, const std::string& key, std::weak_ptr<void> alive = {});
    void schedule(Callback callback, const void* target, float intervalSec, bool paused, const std::string& key) {
        schedule(std::move(callback), target, intervalSec, REPEAT_FOREVER, 0.f, paused, key);
    }
    /// Calls `callback` every frame; one per target.
    void scheduleUpdate(Callback callback, const void* target, int priority, bool paused,
                        std::weak_ptr<void> alive = {});
    void unscheduleUpdate(const void* target);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    /// Removes every timer and update except the system ones.
    void unscheduleAll();
    [[nodiscard]] bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    [[nodiscard]] bool isTargetPaused(const void* target) const;

    /// Multiplies every dt (slow motion, fast-forward). 1 by default.
    void setTimeScale(float scale) { m_timeScale = scale; }
    [[nodiscard]] float getTimeScale() const { return m_timeScale; }

    void update(float dt);

private:
    struct Timer {
        const void* target = nullptr;
        std::string key;
        Callback callback;
        std::weak_ptr<void> alive;
        bool guarded = false;  // whether `alive` was given
        double interval = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        unsigned repeat = 0;
        uint64_t timesExecuted = 0;
        bool useDelay = false;
        bool dead = false;
    };
    struct Update {
        const void* target = nullptr;
        Callback callback;
        std::weak_ptr<void> alive;
        bool guarded = false;
        int priority = 0;
        uint64_t order = 0;
        bool dead = false;
    };

    bool runTimer(Timer& timer, double dt);  // false once the timer is finished
    bool call(const Callback& callback, const std::weak_ptr<void>& alive, bool guarded, float dt, const char* where);
    void mergePending();
    [[nodiscard]] bool pausedNow(const void* target) const;

    std::vector<std::unique_ptr<Timer>> m_timers;
    std::vector<std::unique_ptr<Timer>> m_pendingTimers;
    std::vector<std::unique_ptr<Update>> m_updates;  // sorted by (priority, order)
    std::vector<std::unique_ptr<Update>> m_pendingUpdates;
    std::unordered_map<const void*, bool> m_paused;
    uint64_t m_updateOrder = 0;
    float m_timeScale = 1.f;
    bool m_updating = false;
};

}  // namespace engine
