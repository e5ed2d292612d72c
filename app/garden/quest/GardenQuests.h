// The garden scene's side of a quest: advancing a quest the player bought
// (completeQuest), playing its story, applying its repair when the story
// reaches its repair command (with the design choice when the quest offers
// several options), recording the new state, the end of a story and the
// trigger check that plays the next opening story; and the tutorial hooks that
// run when a quest's story ends.
//
// No quest path holds the garden: a story file that is missing or defines no
// RunScript, and a repair without steps, end the story with a logged error,
// so the story flag is cleared and the controls come back.
//
// The garden world owns one once its scene has attached, and gives it the
// story record, the world's characters and the scene's side (QuestFlowHost.h);
// the flow's delayed work holds its AliveToken.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/garden/quest/GardenCustomers.h"
#include "app/garden/GardenManager.h"
#include "app/garden/quest/QuestFlowHost.h"
#include "app/garden/quest/TimedQuestCheck.h"
#include "app/utils/AliveToken.h"

namespace app {

class GardenQuests {
public:
    using Continuation = std::function<void()>;
    static constexpr const char* FIRST_QUEST_ID = "ch1_opening_remarks";
    /// After the trigger check of a timed quest's start, the speed-up offer waits this long.
    static constexpr float SPEED_CONFIRM_DELAY_SEC = 0.3f;

    /// The three must outlive the flow.
    GardenQuests(QuestStory& story, QuestCharacters& characters, QuestScene& scene);
    GardenQuests(const GardenQuests&) = delete;
    GardenQuests& operator=(const GardenQuests&) = delete;

    /// Plays the quest's next story by its state (nothing for an unknown id); `fast` is the
    /// timed-quest speed-up, which finishes it at once.
    void completeQuest(const std::string& questId, bool fast = false);
    void playStartStory();
    void playCompleteStory();
    void playStory(const std::string& storyName);
    /// An opening story, named quest id + "_init".
    void playInitStory(const std::string& storyName);
    /// The quest's places for the main character and the camera, then the story's commands, queued
    /// without starting a story: the story flag stays and no character takes the queue.
    void playAvatarStory(const std::string& questId, const std::string& storyName);
    /// Empty in this build.
    void checkQuest() {}
    /// Opens nothing in this build.
    void checkAutoShowQuestPanel() {}
    /// Advances the first quest of the game ("ch1_opening_remarks") unless it is complete.
    void checkDoFirstQuest();
    /// Whether every quest of the list is complete (an unknown id is not).
    [[nodiscard]] bool checkFinishAreaQuests(const std::vector<std::string>& questIds) const;

    /// The story's repair command: "complete" (default), "init" or "start"; any other state does nothing.
    void doRepair(const std::string& questId, const std::string& state, Continuation continuation);
    /// Records the state and step and applies the step to the map.
    void finishRepair(const std::string& questId, const std::string& state, const std::string& step,
                      Continuation continuation = nullptr);
    /// The design-option strip previews `step` of repair `repairId` ("SelectBuilding").
    void selectRepair(const std::string& repairId, const std::string& step);
    /// A long press (or the furniture overlay) on an element bound to a completed quest.
    void changeDesign(const std::string& elementId);
    /// Rebuilds the quest's buildings for its state.
    void initBuildsWithQuest(const std::string& questId);

    /// "StoryFinished".
    void storyFinished();
    void checkTriggerStory();
    /// The tutorial that the end of the story of the story engine's quest opens; whether one started.
    bool showNewbieGuide();
    /// The guided first visit of "olivia"; whether its tutorial started.
    bool openVisit();
    /// A tap on a customer: its quest's story and the flower order.
    void moveCameraWhenCustomer(const std::string& customerName);
    /// "SingleClick": a customer's order, a character's tap reaction or a building's tap animation;
    /// nothing during a story or with the notebook open.
    void onSingleClick(const engine::Vec2& screenPoint);
    /// "LongClick": the design change of the completed quest bound to the element under the point.
    void onLongClick(const engine::Vec2& screenPoint);

    /// A "GardenScene" message; a name the garden does not know is ignored.
    void checkMessage(const std::string& message, const engine::Value& data);
    /// The customers' check ("FlowerSelectLayer" names the customer whose order ended).
    void checkCustomer(const std::string& leavingName = "") { m_customers.checkCustomer(leavingName); }
    /// The timed-quest watch: once now, then every second until stopped.
    void startCheckTimeQuest() { m_timedQuests.start(); }
    void stopCheckTimeQuest() { m_timedQuests.stop(); }
    void updateCheckTimeQuest() { m_timedQuests.update(); }
    [[nodiscard]] bool isCheckingTimeQuests() const { return m_timedQuests.isRunning(); }

    [[nodiscard]] const std::string& currentQuestId() const { return m_currentQuestId; }
    [[nodiscard]] const std::string& firstTimeQuestId() const { return m_firstTimeQuestId; }
    void setFirstTimeQuestId(const std::string& id) { m_firstTimeQuestId = id; }
    [[nodiscard]] const std::string& lastPreviewStep() const { return m_lastPreviewStep; }

private:
    /// A story that cannot go on: logged, the main character's story dropped and the story ended.
    void abandonStory(const std::string& why);
    /// The strip during a story (states "complete" and "start").
    void openStoryDesignChoice(const GardenJson& quest, const std::string& state, Continuation continuation);
    void cancelStoryDesignChoice(const GardenJson& quest);
    void sendUpdateTimeQuest();
    /// Queues the quest's SetBirdToPoint and SetCameraToPoint for "reza" where it names places.
    void queueQuestPlacement(const std::string& questId);

    QuestStory& m_story;
    QuestCharacters& m_characters;
    QuestScene& m_scene;
    TimedQuestCheck m_timedQuests;
    GardenCustomers m_customers;
    std::string m_currentQuestId;
    std::string m_lastPreviewStep;
    std::string m_firstTimeQuestId;
    bool m_checkingTriggers = false;  // a trigger check is on the stack
    AliveToken m_alive;
};

}  // namespace app
