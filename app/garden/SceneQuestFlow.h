// The quest flow as the game plugs it (Game::Seams::gardenQuestFlow): for the
// running garden scene it keeps one GardenQuests and the garden around it (the
// story record, the main character and the other characters, the scene's
// builds, camera, effects and HUD), and it is the scene's side of the story
// actions (GameScreen::storyScene).
//
// The story actions run the scene's own operations (GardenScene::storyOps,
// the build effects, the design-option strip). What the neighbours do not
// offer yet (the letter popup, the new-area panel, the tutorials) is logged and
// passed over, so a story always goes on. A new garden scene gets a new flow;
// the old scene's is dropped with it.
//
// Development: the switch "gardenQuestToDo" (a quest id) advances that quest
// (toDoTask) in place of the first trigger check of a garden entry.
#pragma once

#include <memory>
#include <string>

#include "app/seams/GardenQuestFlow.h"

namespace app {

class GardenQuests;
class SceneQuestHost;
class StoryScene;

class SceneQuestFlow : public GardenQuestFlow {
public:
    SceneQuestFlow();
    ~SceneQuestFlow() override;

    void completeQuest(GardenScene& scene, const std::string& questId) override;
    void checkTriggerStory(GardenScene& scene) override;
    void startCheckTimeQuest(GardenScene& scene) override;
    void stopCheckTimeQuest(GardenScene& scene) override;
    void replaceGarden(GardenScene& scene, const engine::Value& data, bool own) override;
    void checkMessage(GardenScene& scene, const std::string& message, const engine::Value& data) override;
    StoryScene* storyScene(GardenScene& scene) override;

    /// The flow of that scene (made on first use).
    GardenQuests& questsOf(GardenScene& scene);

private:
    std::unique_ptr<SceneQuestHost> m_host;
    bool m_devQuestDone = false;
};

}  // namespace app
