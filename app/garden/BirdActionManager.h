// The story record: it collects the actions that a story script's commands
// append, hands a finished scene to the main character as its main-thread
// state, releases the scene's barriers when "CheckPoint" messages arrive and
// ends the story when the scene runs dry. It also loads the characters'
// behaviour scripts for their AI, and offers the action executor a few
// helpers.
//
// Each garden world holds one (GardenWorld::story). The garden scene
// registers it under "BirdActionManager" with its world's message registry as
// it builds the garden, and tells it the main character (G_Dovaz).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/garden/MessageCenter.h"
#include "app/garden/quest/QuestFlowHost.h"
#include "app/garden/story/StoryAction.h"
#include "app/garden/story/StoryRecord.h"
#include "app/garden/story/StoryState.h"
#include "app/utils/AliveToken.h"
#include "engine/nodes/Node.h"
#include "engine/Value.h"

namespace app {

class BirdBase;
class GardenCharacter;
class GardenWorld;

/// What loading a script file came to.
enum class ScriptLoad {
    Missing,  // no such file: nothing queued, no error
    Refused,  // the file is not a valid script (logged): nothing queued
    Ran,      // its commands were queued
};

class BirdActionManager : public MessageReceiver, public StoryState, public QuestStory {
public:
    using Done = std::function<void()>;
    static constexpr const char* MAIN_CHARACTER = "reza";

    /// `world` owns the record and outlives it.
    explicit BirdActionManager(GardenWorld& world);

    /// The current garden world's record; nullptr while no garden world stands.
    static BirdActionManager* getInstance();

    // ---- the record (read and set by the garden scene and the executor) ----
    std::optional<std::string> questId;      // the quest whose scene plays
    bool isPlayInit = false;                 // an opening scene is being collected and handed over
    bool inStory = false;                    // from the start of a quest scene to exitStoryPlay
    std::string type = "story";              // the type given to startBirdAction
    std::string storyBirdId;                 // whose current state holds the running scene
    int selectSkinId = 1;                    // the design option the player picked during the scene
    std::optional<std::string> storyState;   // `state` of the scene's first ExcuteRepair
    bool autoCompleteBuilding = true;        // false: the scene's repaired buildings wait for BuildOn

    [[nodiscard]] bool isInStory() const override { return inStory; }

    // ---- what the quest flow asks of the story (QuestStory) ----
    void clearStoryQueue() override { clear(); }
    void setInStory(bool story) override { inStory = story; }
    [[nodiscard]] std::string storyQuestId() const override { return questId.value_or(""); }
    void setStoryQuestId(const std::string& id) override;
    void setPlayInit(bool playInit) override { isPlayInit = playInit; }
    void setSelectSkinId(int position) override { selectSkinId = position; }
    [[nodiscard]] bool isAutoCompleteBuilding() const override { return autoCompleteBuilding; }
    [[nodiscard]] std::string storyType() const override { return type; }
    bool runStoryScript(const std::string& storyName) override { return loadSceneScript(storyName) == ScriptLoad::Ran; }
    /// startBirdAction for the main character.
    void startBirdAction() override { startBirdAction(MAIN_CHARACTER); }

    /// The node the garden scene makes each time it is entered (the HUD pauses it).
    void setActionNode(const engine::Node::Ptr& node) { m_actionNode = node; }
    [[nodiscard]] engine::Node::Ptr getActionNode() const { return m_actionNode.lock(); }

    /// The main character, set afresh by every garden build (held weakly: a garden that is gone
    /// leaves none).
    void setMainCharacter(const std::shared_ptr<GardenCharacter>& dovaz) { m_dovaz = dovaz; }
    [[nodiscard]] std::shared_ptr<GardenCharacter> getMainCharacter() const { return m_dovaz.lock(); }

    // ---- the pending queue ----
    void addAction(const std::string& bird, const std::string& name, engine::Value data = {}) override;
    void clear() { m_actionQueue.clear(); }
    [[nodiscard]] const ActionList& actionQueue() const { return m_actionQueue; }
    [[nodiscard]] ActionList& actionQueue() { return m_actionQueue; }

    /// Queues a quest scene's script ("garden_script/storyPlay/" + name). A refused file ends the
    /// story at once (logged), so that no scene waits for what will never come.
    ScriptLoad loadSceneScript(const std::string& sceneName);

    // ---- the story run ----
    /// Hands the collected scene to the main character (whatever `birdId` says); `options` may
    /// carry `type`.
    void startBirdAction(const std::string& birdId, const engine::Value& options = {});
    /// Appends the opening scene's init repair when the queue has no repair.
    void checkHaveInitRepair();
    /// Ends the story; nothing while no story runs.
    void exitStoryPlay() override;

    // ---- a scene cut short by a quit (the story record's file, StoryRecord) ----
    /// The executor's report that the story has done `finished`, `rest` being left: kept on disk
    /// once the scene's repair is done, after each action that leaves something behind.
    void storyAdvanced(const StoryAction& finished, const ActionList& rest);
    /// At a garden entry, before the garden is built from its saves: a story of a scene that has
    /// gone is dropped, and a scene the last run cut short before its repair gives back the cast
    /// it found (the quest is still to play). One cut short after its repair waits for
    /// resumeInterruptedScene.
    void restoreInterruptedScene();
    /// After the build: the rest of a scene cut short after its repair plays at once without its
    /// dialogue, walks, waits and effects (cast changes, visibility, skins, a name entry still
    /// owed), so that the garden ends as the scene would have left it; then the story ends as
    /// any story does. False when there is none.
    bool resumeInterruptedScene();

    void checkMessage(const std::string& message, const engine::Value& data) override;
    /// Releases (at the head) or drops (further back) the first checkpoint matching {event, step}.
    void checkPoint(const engine::Value& message);
    /// Drops every pending dialogue checkpoint; one at the head is released.
    void ignoreDrama();

    /// The behaviour script of that id ("garden_script/logic/" + id) as that character sees it.
    ActionList getActionListByStoryId(const std::string& birdId, const std::string& scriptId);
    /// Asks the running scene to show the character when no map element has its id.
    void checkCreateBird(const std::string& birdId);

    // ---- helpers of the executor; each calls `done` as the story command says ----
    void startDrama(const engine::Value& options, const Done& done);
    /// The "run" animation of each skeleton building, then its loop; done when the first ends.
    void showBuildingEffect(const std::vector<std::string>& elementIds, const Done& done);
    /// The iris wipe over the running scene; its phases send "CheckPoint" {"blackscreen", 1..3}.
    void blackScreen(const engine::Value& options, const Done& done);
    void setBuildingVisible(const engine::Value& options, const Done& done);
    void setShade(const engine::Value& options, const Done& done);
    void moveCameraToPoint(const engine::Value& options, const Done& done);
    [[nodiscard]] bool checkIsDramaPoint() const;
    /// The live list of the running story (storyBirdId's current state), head first; nullptr
    /// while no character holds one. The dialogue's taps and skip read and change it.
    [[nodiscard]] ActionList* getStoryActionList() const;
    void showText(const engine::Value& options, const Done& done);

private:
    /// The character whose current state holds the scene, when there is one.
    [[nodiscard]] std::shared_ptr<BirdBase> storyCharacter() const;
    /// Adds the end barrier of the first drama, and lets go of the barriers of dramas without steps.
    void guardDramaBarriers();
    /// Gives the collected queue to the main character as its story.
    void handOver(const engine::Value& options);
    /// Writes the story record of the scene about to be handed over (own garden only).
    void recordScene();
    void endRecordedScene();

    std::string m_sceneName;                      // the scene script loaded last
    std::optional<StoryRecord> m_record;          // the running scene's record, as on disk
    std::optional<StoryRecord> m_pendingResume;   // a scene cut short after its repair, to settle

    GardenWorld& m_world;
    ActionList m_actionQueue;
    std::weak_ptr<engine::Node> m_actionNode;
    std::weak_ptr<GardenCharacter> m_dovaz;
    AliveToken m_alive;
};

/// The main character, or nullptr until the garden scene has created it.
[[nodiscard]] std::shared_ptr<BirdBase> G_Dovaz();

}  // namespace app
