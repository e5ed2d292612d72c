// The garden scene's timed-quest node, on the map where a timed quest's
// countdown and its speed-up offer belong. It draws nothing yet: the running
// and finished quests it is shown change nothing, and the offer is only
// logged, once, so that its call can be seen without filling the log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace app {

class TimeQuestNode : public engine::Node {
public:
    static constexpr const char* NAME = "timeQuestUILayer";

    static std::shared_ptr<TimeQuestNode> create();

    /// The timed quests that run and those that are due.
    void updateView(const std::vector<std::string>& running, const std::vector<std::string>& finished);
    /// The speed-up offer for a quest just started (`flag`: offered at its start).
    void showSpeedConfirmBox(const std::string& questId, bool flag);

private:
    bool m_offerLogged = false;
};

}  // namespace app
