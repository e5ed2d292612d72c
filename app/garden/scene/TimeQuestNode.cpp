/*
 * A named node whose view update ignores both quest lists and whose speed-up offer ends in a log
 * line.
 */
#include "app/garden/scene/TimeQuestNode.h"

#include "engine/Log.h"

namespace app {

std::shared_ptr<TimeQuestNode> TimeQuestNode::create() {
    auto node = std::make_shared<TimeQuestNode>();
    node->setName(NAME);
    return node;
}

void TimeQuestNode::updateView(const std::vector<std::string>& /*running*/, const std::vector<std::string>& /*finished*/) {}

void TimeQuestNode::showSpeedConfirmBox(const std::string& questId, bool /*flag*/) {
    // The flag belongs to the node, so later quests are not logged either.
    if (m_offerLogged) return;
    m_offerLogged = true;
    engine::logInfo("TimeQuestNode: no speed-up offer is shown in this build (", questId, ")");
}

}  // namespace app
