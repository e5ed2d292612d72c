#include "app/mapscene/SchedulerManager.h"

#include <algorithm>

#include "app/Game.h"
#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/Scheduler.h"

namespace app {

namespace {
constexpr const char* SCHEDULE_KEY = "SchedulerManager";
}

SchedulerManager* SchedulerManager::getInstance() { return &Game::current().jobs(); }

int SchedulerManager::setFun(Job job) {
    m_funs.push_back({++m_num, std::move(job)});
    return m_num;
}

void SchedulerManager::starts(float intervalSec) {
    if (m_value != -1) return;
    m_value = ++m_nextHandle;
    m_interval = intervalSec;
    // The scheduler calls back only while `m_alive` holds.
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float) { tick(); }, this, intervalSec, engine::Scheduler::REPEAT_FOREVER, 0.f, false, SCHEDULE_KEY,
        m_alive.handle());
}

void SchedulerManager::tick() {
    // Newest first over a snapshot of ids: a job stopped by an earlier one in this tick is skipped,
    // one added during the tick waits for the next.
    std::vector<int> ids;
    ids.reserve(m_funs.size());
    for (const auto& entry : m_funs) ids.push_back(entry.id);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        auto found = std::find_if(m_funs.begin(), m_funs.end(), [&](const Entry& e) { return e.id == *it; });
        if (found == m_funs.end()) continue;
        Job job = found->job;  // the job may remove itself while it runs
        engine::guardedCall("SchedulerManager job", job);
    }
    if (m_funs.empty()) cancel();
}

void SchedulerManager::stop(int id) {
    auto found = std::find_if(m_funs.begin(), m_funs.end(), [&](const Entry& e) { return e.id == id; });
    if (found != m_funs.end()) m_funs.erase(found);
    if (m_funs.empty()) cancel();
}

void SchedulerManager::allStop() {
    m_funs.clear();
    cancel();
}

void SchedulerManager::cancel() {
    if (m_value == -1) return;
    if (auto* director = engine::Director::instanceIfAlive())
        director->getScheduler()->unschedule(SCHEDULE_KEY, this);
    m_value = -1;
}

}  // namespace app
