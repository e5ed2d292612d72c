// GardenQuests: the quest checks and the avatar story, which nothing in the
// game calls yet.
#include "app/garden/quest/GardenQuests.h"

#include <algorithm>

#include "engine/Log.h"

namespace app {

void GardenQuests::playAvatarStory(const std::string& questId, const std::string& storyName) {
    queueQuestPlacement(questId);
    // The placement goes first so that its actions precede the script's in the pending queue; when
    // the script fails they stay there, as nothing here clears them.
    if (!m_story.runStoryScript(storyName))
        engine::logError("GardenQuests: the avatar story \"", storyName, "\" cannot be played");
}

void GardenQuests::checkDoFirstQuest() {
    const GardenJson* quest = GardenManager::getInstance()->getQuestById(FIRST_QUEST_ID);
    // A quest without a state reads as an empty string, so it counts as incomplete and is
    // advanced.
    if (quest && quest->value("state", std::string()) != "complete") completeQuest(FIRST_QUEST_ID);
}

// Stops at the first unfinished quest; an empty list gives true.
bool GardenQuests::checkFinishAreaQuests(const std::vector<std::string>& questIds) const {
    const GardenManager& garden = *GardenManager::getInstance();
    return std::all_of(questIds.begin(), questIds.end(), [&garden](const std::string& id) {
        return garden.isQuestFinished(id);
    });
}

}  // namespace app
