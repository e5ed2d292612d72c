/*
 * Sorts the garden's timed quests into running, finished and due on each pass, then moves the due
 * ones to "finish" and passes the id lists to the view callback. start() runs one pass at once and
 * schedules a repeating job that runs the same update(). The job is keyed by JOB_KEY and this
 * object, so stop() must name both to cancel it, and m_running keeps the two calls paired.
 */
#include "app/garden/quest/TimedQuestCheck.h"

#include "app/garden/GardenManager.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"

namespace app {

namespace {

constexpr const char* JOB_KEY = "timeQuestUpdate";
constexpr float CHECK_INTERVAL_SEC = 1.f;

double number(const GardenJson& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_number() ? it->get<double>() : 0.0;
}

std::string text(const GardenJson& record, const char* key) {
    auto it = record.find(key);
    return it == record.end() ? std::string() : gardenIdText(*it);
}

}  // namespace

TimedQuestCheck::TimedQuestCheck(FinishRepair finishRepair, UpdateView updateView)
    : m_finishRepair(std::move(finishRepair)), m_updateView(std::move(updateView)) {}

TimedQuestCheck::~TimedQuestCheck() { stop(); }

void TimedQuestCheck::start() {
    // Runs before the m_running guard, so calling start() again still gives a fresh check without
    // a second job.
    update();
    if (m_running) return;
    m_running = true;
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float) { update(); }, this, CHECK_INTERVAL_SEC, engine::Scheduler::REPEAT_FOREVER, 0.f, false,
        JOB_KEY, m_alive.handle());
}

void TimedQuestCheck::stop() {
    if (!m_running) return;
    m_running = false;
    if (auto* director = engine::Director::getInstance()) director->getScheduler()->unschedule(JOB_KEY, this);
}

void TimedQuestCheck::update() {
    auto* garden = GardenManager::getInstance();
    if (!garden) return;
    std::vector<std::string> running, finished, due;
    for (const auto& quest : garden->quests()) {
        const double cost = number(quest, "cost_time");
        const std::string state = text(quest, "state");
        if (cost <= 0 || state == "complete") continue;
        const std::string id = text(quest, "id");
        if (state == "finish") {
            finished.push_back(id);
        } else if (state == "start") {
            // The value is read as time left: 5 keeps the quest running, 0 or less makes it due.
            if (garden->getQuestDoingTime(id) <= 0) due.push_back(id);
            else running.push_back(id);
        }
    }
    // Applied after the walk: finishing a quest rewrites the table being read.
    for (const auto& id : due) {
        const GardenJson* quest = garden->getQuestById(id);
        if (!quest) continue;
        // Copied out before setQuestState, because that call rewrites the table `quest` points
        // into. For the same reason each due id is looked up afresh.
        const std::string step = text(*quest, "step");
        garden->setQuestState(id, "finish");
        if (m_finishRepair) m_finishRepair(id, "finish", step);
        finished.push_back(id);
    }
    if (m_updateView) m_updateView(running, finished);
}

}  // namespace app
