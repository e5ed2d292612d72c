// The garden's watch over timed quests (a `cost_time` above 0): once a second
// it moves every quest in "start" whose time is up to "finish" and hands the
// running and finished quests to the timed-quest marker layer.
//
// A quest's start (`s_time`) and "now" are epoch seconds of the game clock. A
// device clock set back before the start counts as no time passed, so the
// remaining time never grows past the quest's length.
//
// The job runs on the engine's global scheduler from start() until stop() or
// the owner's end; the scene owns one while its own garden is shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/utils/AliveToken.h"

namespace app {

class TimedQuestCheck {
public:
    /// Records and applies a quest's new state and step (the scene's finishRepair).
    using FinishRepair = std::function<void(const std::string& questId, const std::string& state,
                                            const std::string& step)>;
    /// Shows the running and the finished timed quests (the marker layer's updateView).
    using UpdateView = std::function<void(const std::vector<std::string>& running,
                                          const std::vector<std::string>& finished)>;

    TimedQuestCheck(FinishRepair finishRepair, UpdateView updateView);
    ~TimedQuestCheck();
    TimedQuestCheck(const TimedQuestCheck&) = delete;
    TimedQuestCheck& operator=(const TimedQuestCheck&) = delete;

    /// Checks at once, then every second (the job is scheduled once).
    void start();
    void stop();
    [[nodiscard]] bool isRunning() const { return m_running; }
    /// One check (startCheckTimeQuest's and "UpdateTimeQuest"'s).
    void update();

private:
    FinishRepair m_finishRepair;
    UpdateView m_updateView;
    bool m_running = false;
    AliveToken m_alive;
};

}  // namespace app
