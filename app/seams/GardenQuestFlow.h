// What the garden scene hands to the quest flow (built later): advancing a
// quest, the trigger check that starts an opening story or lets the garden
// idle, the timed-quest check and the scene's messages that the scene does not
// answer itself. Each call gets the running garden scene. Plugged in by the
// game (Game::plugSeams); without one the garden only idles.
#pragma once

#include <string>

#include "engine/Value.h"

namespace app {

class GardenScene;
class StoryScene;

class GardenQuestFlow {
public:
    virtual ~GardenQuestFlow() = default;
    /// The quest page's "Go" (completeQuest of the scene).
    virtual void completeQuest(GardenScene& scene, const std::string& questId) = 0;
    /// After the garden is built and after each story.
    virtual void checkTriggerStory(GardenScene& scene) = 0;
    /// Starts the timed-quest check every 1 s; stopped when the scene exits.
    virtual void startCheckTimeQuest(GardenScene& scene) = 0;
    virtual void stopCheckTimeQuest(GardenScene& scene) = 0;
    /// Rebuilds the garden view from `data` ({quests, birds}) as the own garden or a friend's.
    virtual void replaceGarden(GardenScene& scene, const engine::Value& data, bool own) = 0;
    /// A "GardenScene" message that the scene leaves to the quest flow.
    virtual void checkMessage(GardenScene& scene, const std::string& message, const engine::Value& data) = 0;
    /// The scene's side of the story actions; nullptr when the flow offers none.
    virtual StoryScene* storyScene(GardenScene& /*scene*/) { return nullptr; }
};

}  // namespace app
