/*
 * Runs per-frame updates and keyed timers from one update call per frame. During that pass the two
 * main lists keep their size: additions wait in pending lists and removals just set a dead flag,
 * because callbacks may schedule or unschedule anything, themselves included. The merge at the end
 * of the frame drops the dead entries and takes in the waiting ones. Outside a pass, changes reach
 * the main lists at once. Pause state is kept per target, apart from the entries, so it covers a
 * target's update and all its timers.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/ErrorBoundary.h"
#include "engine/Types.h"

namespace engine {
namespace {
constexpr double kTimeEpsilon = TIME_EPSILON;

// Tells a handle that was never given from one whose object has died. Both fail to lock, but an
// expired handle still has its control block and so orders differently from an empty one.
bool isSet(const std::weak_ptr<void>& handle) {
    std::weak_ptr<void> empty;
    return handle.owner_before(empty) || empty.owner_before(handle);
}
}  // namespace

void Scheduler::schedule(Callback callback, const void* target, float intervalSec, unsigned repeat, float delaySec,
                         bool paused, const std::string& key, std::weak_ptr<void> alive) {
    unschedule(key, target);
    // A target already known keeps its pause state; the argument counts just for a new one.
    if (!m_paused.count(target)) m_paused[target] = paused;
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->guarded = isSet(alive);
    timer->alive = std::move(alive);
    timer->interval = std::max(0.f, intervalSec);
    timer->delay = std::max(0.f, delaySec);
    timer->useDelay = delaySec > 0.f;
    timer->repeat = repeat;
    (m_updating ? m_pendingTimers : m_timers).push_back(std::move(timer));
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused,
                               std::weak_ptr<void> alive) {
    unscheduleUpdate(target);
    if (!m_paused.count(target)) m_paused[target] = paused;
    auto update = std::make_unique<Update>();
    update->target = target;
    update->callback = std::move(callback);
    update->guarded = isSet(alive);
    update->alive = std::move(alive);
    update->priority = priority;
    // The growing number keeps arrival order among equal priorities, even for updates that wait in
    // the pending list.
    update->order = m_updateOrder++;
    if (m_updating) {
        m_pendingUpdates.push_back(std::move(update));
        return;
    }
    auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), update, [](const auto& a, const auto& b) {
        return a->priority < b->priority || (a->priority == b->priority && a->order < b->order);
    });
    m_updates.insert(pos, std::move(update));
}

// Marks instead of erasing, since the entry may be the one whose callback is running now; erasing
// it would destroy that callback in mid-call.
void Scheduler::unscheduleUpdate(const void* target) {
    auto kill = [&](auto& list) {
        for (auto& u : list)
            if (u->target == target) u->dead = true;
    };
    kill(m_updates);
    kill(m_pendingUpdates);
    if (!m_updating) mergePending();
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto kill = [&](auto& list) {
        for (auto& t : list)
            if (t->target == target && t->key == key) t->dead = true;
    };
    kill(m_timers);
    kill(m_pendingTimers);
    if (!m_updating) mergePending();
}

// Needs no merge of its own: unscheduleUpdate does it after the timers are marked. Forgetting the
// pause state lets the next schedule call for this target set it afresh.
void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto* list : {&m_timers, &m_pendingTimers})
        for (auto& t : *list)
            if (t->target == target) t->dead = true;
    unscheduleUpdate(target);
    m_paused.erase(target);
}

// Timers carry no priority, so all of them go; updates at PRIORITY_SYSTEM stay. Pause states are
// left as they are.
void Scheduler::unscheduleAll() {
    for (auto* list : {&m_timers, &m_pendingTimers})
        for (auto& t : *list) t->dead = true;
    for (auto* list : {&m_updates, &m_pendingUpdates})
        for (auto& u : *list)
            if (u->priority != PRIORITY_SYSTEM) u->dead = true;
    if (!m_updating) mergePending();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (auto* list : {&m_timers, &m_pendingTimers})
        for (auto& t : *list)
            if (!t->dead && t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::pauseTarget(const void* target) { m_paused[target] = true; }
void Scheduler::resumeTarget(const void* target) { m_paused[target] = false; }

bool Scheduler::isTargetPaused(const void* target) const { return pausedNow(target); }

// A target without an entry counts as running.
bool Scheduler::pausedNow(const void* target) const {
    auto it = m_paused.find(target);
    return it != m_paused.end() && it->second;
}

// Returns false only when a guarded owner is gone, which tells the caller to retire the entry. A
// callback that throws is reported and still returns true, so it stays scheduled and the rest of
// the frame goes on.
bool Scheduler::call(const Callback& callback, const std::weak_ptr<void>& alive, bool guarded, float dt,
                     const char* where) {
    std::shared_ptr<void> holder;
    if (guarded) {
        // Holding the owner keeps it alive until the callback returns, even if the callback drops
        // the last other reference.
        holder = alive.lock();
        if (!holder) return false;
    }
    try {
        callback(dt);
    } catch (...) {
        reportCallbackError(where);
    }
    return true;
}

bool Scheduler::runTimer(Timer& timer, double dt) {
    timer.elapsed += dt;
    auto fire = [&](double stepDt) {
        ++timer.timesExecuted;
        // `repeat` counts the calls after the first: with repeat 2 the third call is the last,
        // since 3 > 2.
        bool last = timer.repeat != REPEAT_FOREVER && timer.timesExecuted > timer.repeat;
        // A finished timer is marked before its last call, so that the callback can schedule
        // the same key again without losing the new timer.
        if (last) timer.dead = true;
        if (!call(timer.callback, timer.alive, timer.guarded, static_cast<float>(stepDt), "timer")) timer.dead = true;
        // The flag may also have been set by the callback itself, by unscheduling or replacing
        // this timer; that ends the catch-up loop too.
        return !timer.dead;
    };
    if (timer.useDelay) {
        if (timer.elapsed + kTimeEpsilon < timer.delay) return true;
        timer.elapsed -= timer.delay;
        timer.useDelay = false;
        if (!fire(timer.delay)) return false;
        if (timer.interval <= 0.0) {
            timer.elapsed = 0.0;  // an every-frame timer goes on from the next frame
            return true;
        }
    }
    if (timer.interval <= 0.0) {
        double stepDt = timer.elapsed;
        timer.elapsed = 0.0;
        return fire(stepDt);
    }
    // A long frame fires several times, each with the interval as its dt. The epsilon lets
    // 0.9999995 reach an interval of 1; the small negative rest is then set to zero so that it
    // doesn't delay the next call.
    while (timer.elapsed + kTimeEpsilon >= timer.interval) {
        timer.elapsed -= timer.interval;
        if (timer.elapsed < 0.0) timer.elapsed = 0.0;
        if (!fire(timer.interval)) return false;
    }
    return true;
}

void Scheduler::update(float rawDt) {
    double dt = static_cast<double>(rawDt) * m_timeScale;
    m_updating = true;
    // The entry is looked up by index and its flags are tested just before the call, so an update
    // killed or paused by an earlier callback is skipped in this same frame.
    for (size_t i = 0, n = m_updates.size(); i < n; ++i) {
        Update& u = *m_updates[i];
        if (u.dead || pausedNow(u.target)) continue;
        if (!call(u.callback, u.alive, u.guarded, static_cast<float>(dt), "update")) u.dead = true;
    }
    for (size_t i = 0, n = m_timers.size(); i < n; ++i) {
        Timer& t = *m_timers[i];
        // A paused timer gets no dt, so its clock stands still and it has nothing to catch up on
        // when resumed.
        if (t.dead || pausedNow(t.target)) continue;
        if (!runTimer(t, dt)) t.dead = true;
    }
    m_updating = false;
    // Must follow the clearing of m_updating, when no callback is running and entries can be
    // destroyed.
    mergePending();
}

void Scheduler::mergePending() {
    auto dead = [](const auto& p) { return p->dead; };
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), dead), m_timers.end());
    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(), dead), m_updates.end());
    for (auto& t : m_pendingTimers)
        if (!t->dead) m_timers.push_back(std::move(t));
    m_pendingTimers.clear();
    // Pending updates are not kept in priority order, so each is inserted at its sorted place;
    // timers are simply appended.
    for (auto& u : m_pendingUpdates) {
        if (u->dead) continue;
        auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), u, [](const auto& a, const auto& b) {
            return a->priority < b->priority || (a->priority == b->priority && a->order < b->order);
        });
        m_updates.insert(pos, std::move(u));
    }
    m_pendingUpdates.clear();
}

}  // namespace engine
